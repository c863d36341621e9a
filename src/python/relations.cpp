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

// The keys a relation is built from, in the order their absence is reported,
// and the fields their texts go to.
constexpr std::string_view kRequiredKeys[] = {"unique_id", "name", "relation_name",
                                              "resource_type"};
constexpr std::string ManifestRelation::*kRequiredFields[] = {
    &ManifestRelation::unique_id, &ManifestRelation::name, &ManifestRelation::relation_name,
    &ManifestRelation::resource_type};
constexpr std::string_view kOptionalKeys[] = {"package_name", "source_name"};
constexpr std::optional<std::string> ManifestRelation::*kOptionalFields[] = {
    &ManifestRelation::package_name, &ManifestRelation::source_name};
constexpr unsigned kAllRequired = (1u << std::size(kRequiredKeys)) - 1;

// The first required key, in their order, that a mapping lacks or holds None
// for; the literal's bytes end with a NUL.
const char* first_missing_key(unsigned present) {
    for (unsigned i = 0; i < std::size(kRequiredKeys); ++i)
        if ((present & (1u << i)) == 0) return kRequiredKeys[i].data();
    return nullptr;
}

// Walks one relation mapping: every key must be a str and every value a str
// or None. The texts of the kept keys are copied into `relation` on the spot:
// no Python code runs during the walk, but once it is over, code that the
// sequence runs for its next item (or another thread) may rewrite this dict
// and free its strs. Gives the required keys present with a text, one bit
// each, or -1 with the Python error set. A key met again (a str subclass may
// hash apart) does not count: the first in the dict's order does.
int read_relation_map(PyObject* item, ManifestRelation& relation) {
    if (!PyDict_Check(item)) {
        raise_not_instance(item, "dict");
        return -1;
    }
    unsigned seen = 0;  // required keys in the low bits, optional ones above
    unsigned present = 0;
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(item, &pos, &key, &value)) {
        auto key_text = str_utf8(key);
        if (!key_text) return -1;
        std::optional<std::string_view> text;
        if (value != Py_None) {
            text = str_utf8(value);
            if (!text) return -1;
        }
        for (unsigned i = 0; i < std::size(kRequiredKeys); ++i) {
            if (*key_text != kRequiredKeys[i]) continue;
            const unsigned bit = 1u << i;
            if ((seen & bit) == 0 && text) {
                relation.*kRequiredFields[i] = *text;
                present |= bit;
            }
            seen |= bit;
            break;
        }
        for (unsigned i = 0; i < std::size(kOptionalKeys); ++i) {
            if (*key_text != kOptionalKeys[i]) continue;
            const unsigned bit = 1u << (std::size(kRequiredKeys) + i);
            if ((seen & bit) == 0 && text) relation.*kOptionalFields[i] = *text;
            seen |= bit;
            break;
        }
    }
    return int(present);
}

// Room set aside for the mappings of a sequence whose length is only a claim
// (its __len__ is the sequence's own code): one that claims billions of items
// may hold none. A list's or tuple's length counts items it already holds.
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
    std::vector<ManifestRelation> relations;
    const Py_ssize_t hint = PySequence_Size(member);
    if (hint < 0) {
        PyErr_Clear();
    } else if (PyList_CheckExact(member) || PyTuple_CheckExact(member)) {
        relations.reserve(std::size_t(hint));
    } else {
        relations.reserve(std::size_t(std::min(hint, kMostItemsReservedFromHint)));
    }
    Ref iterator(PyObject_GetIter(member));
    if (!iterator) return std::nullopt;
    // Every item is checked for its shape before a missing required key is
    // reported, so the first mapping that lacks one is only remembered.
    const char* missing = nullptr;
    ManifestRelation spare;  // read into once a mapping lacked a key
    while (Ref item{PyIter_Next(iterator.get())}) {
        ManifestRelation& relation = missing ? spare : relations.emplace_back();
        const int present = read_relation_map(item.get(), relation);
        if (present < 0) return std::nullopt;
        if (missing == nullptr && unsigned(present) != kAllRequired)
            missing = first_missing_key(unsigned(present));
    }
    if (PyErr_Occurred()) return std::nullopt;
    if (missing) {
        PyErr_Format(PyExc_ValueError, "manifest relation missing %s", missing);
        return std::nullopt;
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
