#pragma once
// Relations crossing between Python and the core: relation dicts out of
// load_manifest_json, relation mappings into resolve_refs.

#include <optional>
#include <string>
#include <vector>

#include "models/models.hpp"
#include "python/python_api.hpp"

namespace quarn::python {

// A Python list of relation dicts in the list's order (new reference), or
// nullptr with the Python error set.
PyObject* relations_to_python(std::vector<ManifestRelation> relations);

// The manifest mapping given to resolve_refs, read member by member; nullopt
// with the Python error set at the first problem.
std::optional<DbtManifest> manifest_from_python(PyObject* manifest);

// What one relation mapping gives, copied out of its str objects as the dict
// is walked: nothing of it points into Python objects, so it stays valid
// whatever Python code runs afterwards (a sequence's __getitem__ or __iter__,
// another thread rewriting the dict meanwhile). Absent keys and None values
// are both nullopt; the first key of each name in the dict's order counts.
struct RelationTexts {
    std::optional<std::string> unique_id;
    std::optional<std::string> name;
    std::optional<std::string> relation_name;
    std::optional<std::string> resource_type;
    std::optional<std::string> package_name;
    std::optional<std::string> source_name;
};

// The relation a mapping describes (its texts are moved out); nullopt with
// ValueError "manifest relation missing <key>" set for a required key that is
// absent or None.
std::optional<ManifestRelation> relation_from_python_map(RelationTexts&& texts);

}  // namespace quarn::python
