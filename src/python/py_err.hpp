#pragma once

#include "core_error.hpp"
#include "python/python_api.hpp"

namespace quarn::python {

// Raises a core error as ValueError with its message, unchanged, as the only
// argument. Always gives nullptr, for `return py_err(...)`.
PyObject* py_err(const CoreError& error);

}  // namespace quarn::python
