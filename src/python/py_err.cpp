/*
 * The message is decoded with invalid UTF-8 replaced. If the str cannot be made, that error stays
 * set instead, and nullptr is still returned.
 */
#include "python/py_err.hpp"

namespace quarn::python {

PyObject* py_err(const CoreError& error) {
    const std::string& message = error.message();
    PyObject* text = PyUnicode_DecodeUTF8(message.data(), Py_ssize_t(message.size()), "replace");
    if (text == nullptr) return nullptr;
    PyErr_SetObject(PyExc_ValueError, text);
    Py_DECREF(text);
    return nullptr;
}

}  // namespace quarn::python
