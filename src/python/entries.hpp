#pragma once
// The six Python functions of quarn._core, one file each (entry_<name>.cpp).
// Each matches and converts its arguments, calls one core operation behind the
// boundary and builds its result.

#include "python/python_api.hpp"

namespace quarn::python {

PyObject* parse_vistrel(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
PyObject* load_manifest_json(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                             PyObject* kwnames);
PyObject* resolve_refs(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
PyObject* validate_dashboard_json(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                  PyObject* kwnames);
PyObject* diff_png(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
PyObject* order_tiebreak(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                         PyObject* kwnames);

}  // namespace quarn::python
