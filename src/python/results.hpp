#pragma once
// Building fresh Python objects from result records. Every function gives a
// new reference, or nullptr with the Python error set.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "python/python_api.hpp"

namespace quarn::python {

PyObject* to_python(std::string_view text);
inline PyObject* to_python(const std::string& text) { return to_python(std::string_view(text)); }
inline PyObject* to_python(const char* text) { return to_python(std::string_view(text)); }
PyObject* to_python(const std::optional<std::string>& text);
PyObject* to_python_bool(bool value);
PyObject* to_python_u64(std::uint64_t value);
PyObject* to_python_i64(std::int64_t value);
PyObject* to_python_bytes(std::string_view bytes);
PyObject* to_python(const std::vector<std::string>& texts);
PyObject* to_python(const std::vector<std::pair<std::string, std::string>>& pairs);
PyObject* to_python(const std::map<std::string, std::string>& entries);
PyObject* to_python(const std::map<std::string, std::int64_t>& entries);
// A 2-tuple of ints, as for an image's width and height.
PyObject* to_python_size(std::uint32_t width, std::uint32_t height);

// A dict whose entries are inserted in the order of the calls. The first
// failure (a null value or a failed insertion) is remembered; `finish` then
// discards the partly built dict and gives nullptr.
class DictBuilder {
  public:
    DictBuilder() : dict_(PyDict_New()) {}

    // Takes ownership of `value` (which may be nullptr after a failure).
    DictBuilder& set(const char* key, PyObject* value) {
        Ref owned(value);
        if (!dict_) return *this;
        if (!owned || PyDict_SetItemString(dict_.get(), key, owned.get()) < 0) dict_ = Ref();
        return *this;
    }
    // Same with a key object (borrowed).
    DictBuilder& set(PyObject* key, PyObject* value) {
        Ref owned(value);
        if (!dict_) return *this;
        if (!owned || PyDict_SetItem(dict_.get(), key, owned.get()) < 0) dict_ = Ref();
        return *this;
    }

    PyObject* finish() { return dict_.release(); }

  private:
    Ref dict_;
};

}  // namespace quarn::python
