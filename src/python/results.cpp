/*
 * Turns strings, optional strings, integers, bytes, string vectors, string pairs and string-keyed
 * maps into new Python objects. Each container is held in a Ref while it is filled item by item
 * and is released only once every item is in. Any failure therefore drops the partial container
 * and gives nullptr, with the Python error left as the failing call set it.
 */
#include "python/results.hpp"

namespace quarn::python {

PyObject* to_python(std::string_view text) {
    return PyUnicode_FromStringAndSize(text.data(), Py_ssize_t(text.size()));
}

PyObject* to_python(const std::optional<std::string>& text) {
    // An empty optional gives None, with the new reference that Py_RETURN_NONE takes.
    if (!text) Py_RETURN_NONE;
    return to_python(std::string_view(*text));
}

PyObject* to_python_bool(bool value) { return PyBool_FromLong(value ? 1 : 0); }

PyObject* to_python_u64(std::uint64_t value) { return PyLong_FromUnsignedLongLong(value); }

PyObject* to_python_i64(std::int64_t value) { return PyLong_FromLongLong(value); }

PyObject* to_python_bytes(std::string_view bytes) {
    return PyBytes_FromStringAndSize(bytes.data(), Py_ssize_t(bytes.size()));
}

PyObject* to_python(const std::vector<std::string>& texts) {
    Ref list(PyList_New(Py_ssize_t(texts.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PyObject* item = to_python(std::string_view(texts[i]));
        // The list is still owned by its Ref here, so returning drops it along with the items
        // already stored.
        if (item == nullptr) return nullptr;
        PyList_SetItem(list.get(), Py_ssize_t(i), item);  // steals item
    }
    return list.release();
}

PyObject* to_python(const std::vector<std::pair<std::string, std::string>>& pairs) {
    Ref list(PyList_New(Py_ssize_t(pairs.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        Ref first(to_python(std::string_view(pairs[i].first)));
        Ref second(to_python(std::string_view(pairs[i].second)));
        // Both conversions run before the check, so whichever one failed, the other is still freed
        // by its Ref.
        if (!first || !second) return nullptr;
        // PyTuple_Pack takes its own references to both items, so first and second are dropped by
        // their Refs when each loop pass ends.
        PyObject* tuple = PyTuple_Pack(2, first.get(), second.get());
        if (tuple == nullptr) return nullptr;
        PyList_SetItem(list.get(), Py_ssize_t(i), tuple);
    }
    return list.release();
}

namespace {

// Keys become str. `convert` must give a new reference or nullptr. The dict's insertion order
// follows the map's sorted key order.
template <class Map, class Convert>
PyObject* map_to_python(const Map& entries, Convert convert) {
    Ref dict(PyDict_New());
    if (!dict) return nullptr;
    for (const auto& [key, value] : entries) {
        Ref k(to_python(std::string_view(key)));
        Ref v(convert(value));
        // PyDict_SetItem does not steal, so k and v release their own references whether the
        // insertion worked or not.
        if (!k || !v || PyDict_SetItem(dict.get(), k.get(), v.get()) < 0) return nullptr;
    }
    return dict.release();
}

}  // namespace

PyObject* to_python(const std::map<std::string, std::string>& entries) {
    return map_to_python(entries,
                         [](const std::string& v) { return to_python(std::string_view(v)); });
}

PyObject* to_python(const std::map<std::string, std::int64_t>& entries) {
    return map_to_python(entries, [](std::int64_t v) { return to_python_i64(v); });
}

PyObject* to_python_size(std::uint32_t width, std::uint32_t height) {
    Ref w(PyLong_FromUnsignedLong(width));
    Ref h(PyLong_FromUnsignedLong(height));
    if (!w || !h) return nullptr;
    return PyTuple_Pack(2, w.get(), h.get());
}

}  // namespace quarn::python
