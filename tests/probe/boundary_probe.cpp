// A test-only extension (built with the C++ tests, never installed) whose
// functions fail inside the same boundary that guards the six functions of
// quarn._core, since none of those can be made to fail that way on purpose.

#include <new>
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

// A bad_alloc of the library's own, or one that says what could not be had.
PyObject* throw_out_of_memory(PyObject*, PyObject* arg) {
    struct Described : std::bad_alloc {
        const char* what() const noexcept override { return "a buffer of 2^50 bytes"; }
    };
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        if (arg == Py_None) throw std::bad_alloc();
        throw Described();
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
    {"throw_out_of_memory", throw_out_of_memory, METH_O, nullptr},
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
