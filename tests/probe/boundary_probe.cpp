// A test-only extension (built with the C++ tests, never installed) whose
// functions fail inside the same boundary that guards the six functions of
// quarn._core, since none of those can be made to fail that way on purpose.

#include <stdexcept>

#include "python/boundary.hpp"

namespace {

using quarn::python::guarded;

PyObject* throw_with_message(PyObject*, PyObject* arg) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        const char* text = PyUnicode_AsUTF8AndSize(arg, nullptr);
        if (text == nullptr) return nullptr;
        throw std::out_of_range(text);
    });
}

PyObject* throw_without_message(PyObject*, PyObject*) {
    return guarded(static_cast<PyObject*>(nullptr), []() -> PyObject* { throw 42; });
}

PyObject* return_normally(PyObject*, PyObject*) {
    return guarded(static_cast<PyObject*>(nullptr), []() -> PyObject* { Py_RETURN_NONE; });
}

PyObject* panic_type(PyObject*, PyObject*) {
    PyObject* type = quarn::python::panic_exception_type();
    Py_XINCREF(type);
    return type;
}

PyMethodDef probe_methods[] = {
    {"throw_with_message", throw_with_message, METH_O, nullptr},
    {"throw_without_message", throw_without_message, METH_NOARGS, nullptr},
    {"return_normally", return_normally, METH_NOARGS, nullptr},
    {"panic_type", panic_type, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef probe_module = {
    PyModuleDef_HEAD_INIT,
    "_boundary_probe",
    "",
    0,
    probe_methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__boundary_probe() {
    return PyModuleDef_Init(&probe_module);
}
