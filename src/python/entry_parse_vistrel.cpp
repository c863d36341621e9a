#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"text", true}, {"name", true}, {"path", false}, {"dialect", false}};
constexpr Signature signature{"parse_vistrel", parameters, 4};

}  // namespace

PyObject* parse_vistrel(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[4];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto text = convert_str(slots[0], "text");
        if (!text) return nullptr;
        auto name = convert_str(slots[1], "name");
        if (!name) return nullptr;
        // An absent path and None both mean no path.
        std::optional<std::string_view> path;
        if (slots[2] != nullptr && slots[2] != Py_None) {
            path = convert_str(slots[2], "path");
            if (!path) return nullptr;
        }
        std::optional<std::string_view> dialect = std::string_view("generic");
        if (slots[3] != nullptr) {
            dialect = convert_str(slots[3], "dialect");
            if (!dialect) return nullptr;
        }
        return not_built_yet("parse_vistrel");
    });
}

}  // namespace quarn::python
