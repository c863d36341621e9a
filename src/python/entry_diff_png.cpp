#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"before", true}, {"after", true}, {"tolerance", false}};
constexpr Signature signature{"diff_png", parameters, 3};

}  // namespace

PyObject* diff_png(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[3];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto before = convert_bytes(slots[0], "before");
        if (!before) return nullptr;
        auto after = convert_bytes(slots[1], "after");
        if (!after) return nullptr;
        auto tolerance = convert_tolerance(slots[2], "tolerance");
        if (!tolerance) return nullptr;
        return not_built_yet("diff_png");
    });
}

}  // namespace quarn::python
