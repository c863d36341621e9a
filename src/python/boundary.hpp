#pragma once
// The boundary between Python and the core: every entry point runs behind it,
// so that no C++ exception ever reaches the interpreter. An unexpected internal
// failure is raised as quarn._core.PanicException, a direct subclass of
// BaseException (a handler for Exception does not swallow it).

#include <exception>

#include "python/python_api.hpp"

namespace quarn::python {

// The dedicated exception type, created once per process; nullptr with the
// Python error set if it cannot be created.
PyObject* panic_exception_type();

// Raises the exception currently being handled (inside a catch block) as the
// dedicated exception type. Ends the process if that itself fails.
void raise_internal_failure() noexcept;

// Runs `body` and turns any C++ exception it lets out into the dedicated Python
// exception; `failed` is what the entry returns after a failure.
template <class Body, class Value>
auto guarded(Value failed, Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        raise_internal_failure();
        return failed;
    }
}

}  // namespace quarn::python
