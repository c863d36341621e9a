#pragma once
// Records shared by several subsystems. Plain data: they own their texts and
// hold no reference into a caller's input.

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// One dbt node or source seen as a relation. The field order is the key order
// of its Python dict form.
struct ManifestRelation {
    std::string unique_id;
    std::string name;
    std::string relation_name;
    std::string resource_type;
    std::optional<std::string> package_name;
    std::optional<std::string> source_name;
    std::vector<std::string> pii_columns;
    std::vector<std::string> parents;
    std::optional<std::string> path;
};

struct DbtManifest {
    std::string path;
    std::optional<std::string> generated_at;
    std::vector<ManifestRelation> nodes;
    std::vector<ManifestRelation> sources;
};

// One item of a chart query file's VISUALISE line.
struct VisualiseMapping {
    std::string field;
    std::string role;
};

}  // namespace quarn
