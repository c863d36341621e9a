#pragma once
// Argument matching and conversion shared by the six functions.

#include <cstdint>
#include <optional>
#include <string_view>

#include "python/python_api.hpp"

namespace quarn::python {

struct Parameter {
    const char* name;
    bool required;
};

// What a function accepts: its name (as shown in messages) and its parameters
// in order. Parameters are positional-or-keyword; required ones come first.
struct Signature {
    const char* function;
    const Parameter* parameters;
    int count;
};

// Fills `slots` (borrowed references, nullptr where not given) from a fast call
// with keywords. Raises TypeError and gives false when the call does not fit.
bool match_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                     PyObject* kwnames, PyObject** slots);

// Conversions. Each gives nullopt with the Python error set, and the note
// "while processing '<parameter>'" added to that error.
std::optional<std::string_view> convert_str(PyObject* value, const char* parameter);
std::optional<std::string_view> convert_bytes(PyObject* value, const char* parameter);
std::optional<std::uint8_t> convert_tolerance(PyObject* value, const char* parameter);
bool check_dict(PyObject* value, const char* parameter);

// The UTF-8 form of a str (or str subclass) without a note; raises TypeError
// "'<type>' object is not an instance of 'str'" for anything else.
std::optional<std::string_view> str_utf8(PyObject* value);

// Raises TypeError "'<type>' object is not an instance of '<expected>'", or
// "'None' is not an instance of '<expected>'" for None.
void raise_not_instance(PyObject* value, const char* expected);

// Adds the note "while processing '<parameter>'" to the error being raised.
void add_processing_note(const char* parameter);

}  // namespace quarn::python
