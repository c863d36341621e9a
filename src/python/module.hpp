#pragma once

#include "python/python_api.hpp"

namespace quarn::python {

// The module's execution step: checks that it was handed a module and adds the
// six functions and __all__. 0 on success, -1 with the Python error set.
int exec_module(PyObject* module);

}  // namespace quarn::python
