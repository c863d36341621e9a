#include "python/relations.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/once.hpp"
#include "python/results.hpp"

namespace quarn::python {

namespace {

OnceObject sequence_type;

// collections.abc.Sequence, looked up once; only its name is used, in the
// message for a member that is not a sequence.
PyObject* sequence_abc() {
    return sequence_type.get([]() -> PyObject* {
        Ref module(PyImport_ImportModule("collections.abc"));
        if (!module) return nullptr;
        return PyObject_GetAttrString(module.get(), "Sequence");
    });
}

// Raises the "not an instance of 'Sequence'" TypeError, naming the type as the
// imported Sequence type names itself.
void raise_not_sequence(PyObject* value) {
    PyObject* sequence = sequence_abc();
    if (sequence == nullptr) {
        // The standard library is broken: an internal failure, not a user error.
        PyErr_Clear();
        try {
            throw std::runtime_error("cannot import collections.abc.Sequence");
        } catch (...) {
            raise_internal_failure();
        }
        return;
    }
    Ref name(PyType_GetName(reinterpret_cast<PyTypeObject*>(sequence)));
    if (!name) return;
    Ref utf8_name(PyUnicode_AsUTF8String(name.get()));
    if (!utf8_name) return;
    raise_not_instance(value, PyBytes_AsString(utf8_name.get()));
}

// The six keys a relation is built from, and where each one's text goes.
struct KeptKey {
    const char* key;
    std::optional<std::string> RelationTexts::*field;
};
constexpr KeptKey kKeptKeys[] = {
    {"unique_id", &RelationTexts::unique_id},
    {"name", &RelationTexts::name},
    {"relation_name", &RelationTexts::relation_name},
    {"resource_type", &RelationTexts::resource_type},
    {"package_name", &RelationTexts::package_name},
    {"source_name", &RelationTexts::source_name},
};

// Walks one mapping: every key must be a str and every value a str or None,
// and the texts of the six kept keys are copied out. No Python code runs
// during the walk, so the views taken here are not used past it.
bool read_relation_map(PyObject* item, RelationTexts& texts) {
    if (!PyDict_Check(item)) {
        raise_not_instance(item, "dict");
        return false;
    }
    unsigned seen = 0;  // one bit per kept key: a repeated key does not count
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(item, &pos, &key, &value)) {
        auto key_text = str_utf8(key);
        if (!key_text) return false;
        std::optional<std::string_view> value_text;
        if (value != Py_None) {
            value_text = str_utf8(value);
            if (!value_text) return false;
        }
        for (unsigned i = 0; i < std::size(kKeptKeys); ++i) {
            if (*key_text != kKeptKeys[i].key) continue;
            if ((seen & (1u << i)) == 0 && value_text) texts.*kKeptKeys[i].field = *value_text;
            seen |= 1u << i;
            break;
        }
    }
    return true;
}

// Room set aside from a sequence's claimed length: a length is only a hint,
// and a sequence that claims billions of items may hold none.
constexpr Py_ssize_t kMostItemsReservedFromHint = 1024;

std::optional<std::vector<ManifestRelation>> read_relations(PyObject* member) {
    if (PyUnicode_Check(member)) {
        PyErr_SetString(PyExc_TypeError, "a str cannot be taken as a list of relation mappings");
        return std::nullopt;
    }
    if (!PySequence_Check(member)) {
        raise_not_sequence(member);
        return std::nullopt;
    }
    // Every item is checked for its shape before any required key is looked
    // for, so the texts of all items are kept until the sequence ends.
    std::vector<RelationTexts> mappings;
    const Py_ssize_t hint = PySequence_Size(member);
    if (hint < 0) {
        PyErr_Clear();
    } else {
        mappings.reserve(std::size_t(std::min(hint, kMostItemsReservedFromHint)));
    }
    Ref iterator(PyObject_GetIter(member));
    if (!iterator) return std::nullopt;
    while (Ref item{PyIter_Next(iterator.get())}) {
        if (!read_relation_map(item.get(), mappings.emplace_back())) return std::nullopt;
    }
    if (PyErr_Occurred()) return std::nullopt;

    std::vector<ManifestRelation> relations;
    relations.reserve(mappings.size());
    for (auto& texts : mappings) {
        auto relation = relation_from_python_map(std::move(texts));
        if (!relation) return std::nullopt;
        relations.push_back(std::move(*relation));
    }
    return relations;
}

// Looks a member up in the dict's own storage; nullptr without an error when
// absent, nullptr with the error set when the lookup itself failed.
PyObject* member(PyObject* dict, const char* key) {
    Ref name(PyUnicode_FromString(key));
    if (!name) return nullptr;
    return PyDict_GetItemWithError(dict, name.get());
}

}  // namespace

PyObject* relations_to_python(std::vector<ManifestRelation> relations) {
    Ref list(PyList_New(Py_ssize_t(relations.size())));
    if (!list) return nullptr;
    static const char* const key_names[] = {"unique_id",     "name",         "relation_name",
                                            "resource_type", "package_name", "source_name",
                                            "pii_columns",   "parents",      "path"};
    // The same nine key objects serve every dict of the call.
    Ref keys[9];
    for (int i = 0; i < 9; ++i) {
        keys[i] = Ref(PyUnicode_InternFromString(key_names[i]));
        if (!keys[i]) return nullptr;
    }
    for (std::size_t i = 0; i < relations.size(); ++i) {
        ManifestRelation relation = std::move(relations[i]);
        DictBuilder dict;
        dict.set(keys[0].get(), to_python(relation.unique_id))
            .set(keys[1].get(), to_python(relation.name))
            .set(keys[2].get(), to_python(relation.relation_name))
            .set(keys[3].get(), to_python(relation.resource_type))
            .set(keys[4].get(), to_python(relation.package_name))
            .set(keys[5].get(), to_python(relation.source_name))
            .set(keys[6].get(), to_python(relation.pii_columns))
            .set(keys[7].get(), to_python(relation.parents))
            .set(keys[8].get(), to_python(relation.path));
        PyObject* built = dict.finish();
        if (built == nullptr) return nullptr;
        PyList_SetItem(list.get(), Py_ssize_t(i), built);
    }
    return list.release();
}

std::optional<ManifestRelation> relation_from_python_map(RelationTexts&& texts) {
    ManifestRelation relation;
    std::string* required[] = {&relation.unique_id, &relation.name, &relation.relation_name,
                               &relation.resource_type};
    for (int i = 0; i < 4; ++i) {
        auto& text = texts.*kKeptKeys[i].field;
        if (!text) {
            PyErr_Format(PyExc_ValueError, "manifest relation missing %s", kKeptKeys[i].key);
            return std::nullopt;
        }
        *required[i] = std::move(*text);
    }
    relation.package_name = std::move(texts.package_name);
    relation.source_name = std::move(texts.source_name);
    return relation;
}

std::optional<DbtManifest> manifest_from_python(PyObject* manifest) {
    DbtManifest result;

    PyObject* path = member(manifest, "path");
    if (path == nullptr) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "manifest missing path");
        return std::nullopt;
    }
    auto path_text = str_utf8(path);
    if (!path_text) return std::nullopt;
    result.path = std::string(*path_text);

    struct Member {
        const char* key;
        const char* missing;
        std::vector<ManifestRelation>* into;
    };
    const Member members[] = {{"nodes", "manifest missing nodes", &result.nodes},
                              {"sources", "manifest missing sources", &result.sources}};
    for (const auto& m : members) {
        PyObject* value = member(manifest, m.key);
        if (value == nullptr) {
            if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, m.missing);
            return std::nullopt;
        }
        // The borrowed value could be dropped by code the iteration runs.
        Py_INCREF(value);
        Ref held(value);
        auto relations = read_relations(value);
        if (!relations) return std::nullopt;
        *m.into = std::move(*relations);
    }
    return result;
}

}  // namespace quarn::python
