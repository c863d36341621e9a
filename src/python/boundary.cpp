#include "python/boundary.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace quarn::python
