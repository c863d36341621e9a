#pragma once
// The one place the module surface includes the CPython headers, for the
// stable ABI of CPython 3.11.

#if !defined(Py_LIMITED_API)
#define Py_LIMITED_API 0x030B0000
#elif Py_LIMITED_API != 0x030B0000
#error "the module is built for the stable ABI of CPython 3.11"
#endif
#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace quarn::python {

// Signature of a METH_FASTCALL | METH_KEYWORDS function; the public name of
// this type is not part of the 3.11 limited API headers.
using FastCallWithKeywords = PyObject* (*)(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                           PyObject* kwnames);

// An owned reference that is released when it goes out of scope.
class Ref {
  public:
    Ref() = default;
    explicit Ref(PyObject* owned) : obj_(owned) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : obj_(other.release()) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Py_XDECREF(obj_);
            obj_ = other.release();
        }
        return *this;
    }
    ~Ref() { Py_XDECREF(obj_); }

    PyObject* get() const { return obj_; }
    PyObject* release() {
        PyObject* obj = obj_;
        obj_ = nullptr;
        return obj;
    }
    explicit operator bool() const { return obj_ != nullptr; }

  private:
    PyObject* obj_ = nullptr;
};

}  // namespace quarn::python
