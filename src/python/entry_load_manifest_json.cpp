#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"text", true}, {"path", true}};
constexpr Signature signature{"load_manifest_json", parameters, 2};

}  // namespace

PyObject* load_manifest_json(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[2];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto text = convert_str(slots[0], "text");
        if (!text) return nullptr;
        auto path = convert_str(slots[1], "path");
        if (!path) return nullptr;
        return not_built_yet("load_manifest_json");
    });
}

}  // namespace quarn::python
