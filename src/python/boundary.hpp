#pragma once
// The boundary between Python and the core: every entry point runs behind it,
// so that no C++ exception ever reaches the interpreter. An unexpected internal
// failure is raised as quarn._core.PanicException, a direct subclass of
// BaseException (a handler for Exception does not swallow it).
//
// Memory that cannot be had (std::bad_alloc, from the allocator or from a
// size check that refuses a buffer larger than the machine) is no internal
// failure: it is raised as MemoryError, the exception CPython itself raises
// when an allocation fails, and which the caller may catch and go on.

#include <exception>
#include <new>

#include "python/python_api.hpp"

namespace quarn::python {

// The dedicated exception type, created once per process; nullptr with the
// Python error set if it cannot be created.
PyObject* panic_exception_type();

// Raises the exception currently being handled (inside a catch block) as the
// dedicated exception type. Ends the process if that itself fails.
void raise_internal_failure() noexcept;

// Raises the std::bad_alloc currently being handled (inside a catch block) as
// MemoryError, with its text when it carries one of its own.
void raise_out_of_memory() noexcept;

// Runs `body` and turns any C++ exception it lets out into a Python exception:
// MemoryError for std::bad_alloc, the dedicated exception for anything else;
// `failed` is what the entry returns after a failure.
template <class Body, class Value>
auto guarded(Value failed, Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        raise_out_of_memory();
        return failed;
    } catch (...) {
        raise_internal_failure();
        return failed;
    }
}

}  // namespace quarn::python
