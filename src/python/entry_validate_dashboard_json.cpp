/*
 * Python entry validate_dashboard_json(text, path). It checks dashboard JSON text and returns None
 * when the check passes. A failed check is raised as ValueError carrying the core message.
 */
#include "dashboard/dashboard.hpp"
#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/py_err.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"text", true}, {"path", true}};
constexpr Signature signature{"validate_dashboard_json", parameters, 2};

}  // namespace

PyObject* validate_dashboard_json(PyObject*, PyObject* const* args, Py_ssize_t nargs,
                                  PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[2];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto text = convert_str(slots[0], "text");
        if (!text) return nullptr;
        auto path = convert_str(slots[1], "path");
        if (!path) return nullptr;
        const Status checked = dashboard::validate_dashboard_json_text(*text, *path);
        if (!checked.ok()) return py_err(checked.error());
        Py_RETURN_NONE;
    });
}

}  // namespace quarn::python
