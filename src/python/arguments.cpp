#include "python/arguments.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "python/once.hpp"

namespace quarn::python {

namespace {

// Compares exact UTF-8 bytes, so a keyword matches only a parameter spelled identically.
bool keyword_equals(PyObject* keyword, const char* name) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(keyword, &size);
    if (utf8 == nullptr) {
        // A keyword without a UTF-8 form equals no parameter name.
        PyErr_Clear();
        return false;
    }
    return std::string_view(utf8, std::size_t(size)) == name;
}

// For example "diff_png()", the prefix of every TypeError message below.
std::string function_label(const Signature& s) { return std::string(s.function) + "()"; }

// The interned "add_note" str, shared by every add_processing_note call and made on first use.
OnceObject add_note_name;

}  // namespace

// slots must have room for sig.count entries. The k-th keyword's value sits in args at nargs + k,
// after the positional values.
bool match_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs,
                     PyObject* kwnames, PyObject** slots) {
    // Clears every slot while counting the required parameters, so a slot still nullptr afterwards
    // means the argument was not given.
    int required = 0;
    for (int i = 0; i < sig.count; ++i) {
        slots[i] = nullptr;
        required += sig.parameters[i].required ? 1 : 0;
    }
    const std::string label = function_label(sig);

    // The message depends on whether optional parameters exist. For diff_png, with 2 required of
    // 3, four positionals give "diff_png() takes from 2 to 3 positional arguments but 4 were
    // given".
    if (nargs > sig.count) {
        const char* verb = nargs == 1 ? "was" : "were";
        if (required == sig.count) {
            PyErr_Format(PyExc_TypeError, "%s takes %d positional arguments but %zd %s given",
                         label.c_str(), sig.count, nargs, verb);
        } else {
            PyErr_Format(PyExc_TypeError,
                         "%s takes from %d to %d positional arguments but %zd %s given",
                         label.c_str(), required, sig.count, nargs, verb);
        }
        return false;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) slots[i] = args[i];

    // Without keywords kwnames is nullptr and the loop is skipped.
    const Py_ssize_t nkw = kwnames == nullptr ? 0 : PyTuple_Size(kwnames);
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* keyword = PyTuple_GetItem(kwnames, k);
        if (keyword == nullptr) return false;
        int index = -1;
        for (int i = 0; i < sig.count; ++i) {
            if (keyword_equals(keyword, sig.parameters[i].name)) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            PyErr_Format(PyExc_TypeError, "%s got an unexpected keyword argument '%U'",
                         label.c_str(), keyword);
            return false;
        }
        // The slot was already filled by a positional value or an earlier keyword, so the same
        // parameter would get two values.
        if (slots[index] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s got multiple values for argument '%s'", label.c_str(),
                         sig.parameters[index].name);
            return false;
        }
        slots[index] = args[nargs + k];
    }

    std::string missing;
    int missing_count = 0;
    std::vector<std::string> unfilled;
    // Collects each required parameter left unfilled, quoted, in parameter order.
    for (int i = 0; i < sig.count; ++i) {
        if (sig.parameters[i].required && slots[i] == nullptr)
            unfilled.push_back(std::string("'") + sig.parameters[i].name + "'");
    }
    missing_count = int(unfilled.size());
    if (missing_count == 0) return true;
    // Joins the names as an English list: a single name alone, two with " and ", three or more
    // with commas and "and " before the last. For 'a', 'b', 'c' the steps are 'a', then ", 'b'",
    // then ", and 'c'".
    for (std::size_t i = 0; i < unfilled.size(); ++i) {
        if (i > 0) missing += (unfilled.size() == 2) ? " and " : ", ";
        if (unfilled.size() > 2 && i + 1 == unfilled.size()) missing += "and ";
        missing += unfilled[i];
    }
    PyErr_Format(PyExc_TypeError, "%s missing %d required positional %s: %s", label.c_str(),
                 missing_count, missing_count == 1 ? "argument" : "arguments", missing.c_str());
    return false;
}

// None is named literally, and anything else by its type's qualified name. If fetching that name
// fails, its error stays set instead of the TypeError.
void raise_not_instance(PyObject* value, const char* expected) {
    if (value == Py_None) {
        PyErr_Format(PyExc_TypeError, "'None' is not an instance of '%s'", expected);
        return;
    }
    Ref qualname(PyType_GetQualName(Py_TYPE(value)));
    if (!qualname) return;
    PyErr_Format(PyExc_TypeError, "'%U' object is not an instance of '%s'", qualname.get(),
                 expected);
}

// Takes the pending error out, normalises it to an exception instance, calls that instance's
// add_note and puts the error back. With no error pending, nothing changes.
void add_processing_note(const char* parameter) {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr) {
        PyObject* name = add_note_name.get([] { return PyUnicode_InternFromString("add_note"); });
        Ref note(PyUnicode_FromFormat("while processing '%s'", parameter));
        if (name != nullptr && note) {
            // The call's result is dropped at once; only its effect on the exception matters.
            Ref result(PyObject_CallMethodObjArgs(value, name, note.get(), nullptr));
        }
        // The error is raised without the note if adding it failed.
        PyErr_Clear();
    }
    // PyErr_Restore takes over the references that PyErr_Fetch handed out, so none are leaked.
    PyErr_Restore(type, value, traceback);
}

// Accepts str subclasses too, since PyUnicode_Check is not an exact check. If the str has no UTF-8
// form, the encoding error stays set.
std::optional<std::string_view> str_utf8(PyObject* value) {
    if (!PyUnicode_Check(value)) {
        raise_not_instance(value, "str");
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
    if (utf8 == nullptr) return std::nullopt;
    return std::string_view(utf8, std::size_t(size));
}

// The note is added on either failure, the type check or the encoding.
std::optional<std::string_view> convert_str(PyObject* value, const char* parameter) {
    auto text = str_utf8(value);
    if (!text) add_processing_note(parameter);
    return text;
}

// bytes and its subclasses pass, and other buffer types fail. The view carries its length, so
// embedded NUL bytes are kept.
std::optional<std::string_view> convert_bytes(PyObject* value, const char* parameter) {
    if (!PyBytes_Check(value)) {
        raise_not_instance(value, "bytes");
        add_processing_note(parameter);
        return std::nullopt;
    }
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(value, &data, &size) < 0) {
        add_processing_note(parameter);
        return std::nullopt;
    }
    return std::string_view(data, std::size_t(size));
}

// An absent tolerance means 0. A value without an integer form raises TypeError through
// PyLong_AsLong. Anything outside 0..255, for example -1 or 256, raises OverflowError with the
// note.
std::optional<std::uint8_t> convert_tolerance(PyObject* value, const char* parameter) {
    if (value == nullptr) return std::uint8_t{0};
    const long number = PyLong_AsLong(value);
    // -1 is also an ordinary result, so only a set error marks failure.
    if (number == -1 && PyErr_Occurred()) {
        add_processing_note(parameter);
        return std::nullopt;
    }
    if (number < 0 || number > 255) {
        PyErr_SetString(PyExc_OverflowError, "out of range integral type conversion attempted");
        add_processing_note(parameter);
        return std::nullopt;
    }
    return std::uint8_t(number);
}

// dict subclasses pass too.
bool check_dict(PyObject* value, const char* parameter) {
    if (PyDict_Check(value)) return true;
    raise_not_instance(value, "dict");
    add_processing_note(parameter);
    return false;
}

}  // namespace quarn::python
