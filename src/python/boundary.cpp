#include "python/boundary.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "python/once.hpp"

namespace quarn::python {

namespace {

OnceObject panic_type;

[[noreturn]] void abort_at_boundary() noexcept {
    std::fputs("uncaught panic at ffi boundary\n", stderr);
    std::abort();
}

}  // namespace

PyObject* panic_exception_type() {
    return panic_type.get([] {
        return PyErr_NewException("quarn._core.PanicException", PyExc_BaseException, nullptr);
    });
}

void raise_internal_failure() noexcept {
    try {
        std::string message = "internal failure without a message";
        try {
            throw;
        } catch (const std::exception& e) {
            if (e.what() != nullptr && e.what()[0] != '\0') message = e.what();
        } catch (...) {
        }
        // A Python error half-set by the failed call is replaced.
        PyErr_Clear();
        PyObject* type = panic_exception_type();
        if (type == nullptr) return;  // the creation error is set instead
        PyObject* text =
            PyUnicode_DecodeUTF8(message.data(), Py_ssize_t(message.size()), "replace");
        if (text == nullptr) return;
        PyErr_SetObject(type, text);
        Py_DECREF(text);
    } catch (...) {
        abort_at_boundary();
    }
}

void raise_out_of_memory() noexcept {
    // The library's own bad_alloc says only its type name; a size check's says
    // what could not be had.
    const char* message = "out of memory";
    try {
        throw;
    } catch (const std::bad_alloc& e) {
        const std::type_info& type = typeid(e);
        if (type != typeid(std::bad_alloc) && type != typeid(std::bad_array_new_length) &&
            e.what() != nullptr && e.what()[0] != '\0')
            message = e.what();
    } catch (...) {
    }
    // A Python error half-set by the failed call is replaced. Should even the
    // message's str not fit in memory, a bare MemoryError is raised.
    PyErr_Clear();
    PyObject* text = PyUnicode_DecodeUTF8(message, Py_ssize_t(std::strlen(message)), "replace");
    if (text == nullptr) {
        PyErr_NoMemory();
        return;
    }
    PyErr_SetObject(PyExc_MemoryError, text);
    Py_DECREF(text);
}

}  // namespace quarn::python
