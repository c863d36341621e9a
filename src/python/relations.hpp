#pragma once
// Relations crossing between Python and the core: relation dicts out of
// load_manifest_json, relation mappings into resolve_refs.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// One relation mapping already read as text keys to optional texts (None is
// an absent text), in the dict's order; the texts are borrowed from the str
// objects for the length of the call.
using RelationMap = std::vector<std::pair<std::string_view, std::optional<std::string_view>>>;

// The relation a mapping describes; nullopt with ValueError
// "manifest relation missing <key>" set for a required key that is absent or
// None.
std::optional<ManifestRelation> relation_from_python_map(const RelationMap& map);

}  // namespace quarn::python
