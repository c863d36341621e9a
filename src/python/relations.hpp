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
// with the Python error set at the first problem. The relations own their
// texts: nothing of them points into the Python objects read.
std::optional<DbtManifest> manifest_from_python(PyObject* manifest);

}  // namespace quarn::python
