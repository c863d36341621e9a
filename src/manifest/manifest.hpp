#pragma once
// The dbt manifest loader: reads the text of a manifest.json into the relations
// that SQL may name (models, seeds and snapshots; sources), each list sorted by
// unique id, with the manifest's generation time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core_error.hpp"
#include "json/json.hpp"
#include "models/models.hpp"

namespace quarn {

// The manifest document as read, before any check of the loader's own: its
// members "nodes" (required), "sources" and "metadata" (null when absent) as
// generic JSON values. Every other top-level member is validated and skipped.
// The values refer into the text, which must outlive the RawManifest.
class RawManifest {
  public:
    static json::Parsed<RawManifest> read(std::string_view text);

    const json::Value& nodes() const { return record_[0]; }
    const json::Value& sources() const { return record_[1]; }
    const json::Value& metadata() const { return record_[2]; }

  private:
    explicit RawManifest(json::Record record) : record_(std::move(record)) {}
    json::Record record_;
};

// Reads a manifest's text. `path` is never opened: it becomes the result's path
// and is named in the "Invalid manifest JSON: " message.
Result<DbtManifest> load_manifest_json_text(std::string_view text, std::string_view path);

// One member of "nodes" or "sources" as a relation, or nothing when the entry
// lacks what a relation needs. Never fails.
std::optional<ManifestRelation> manifest_relation(std::string_view unique_id,
                                                  const json::Value& node);

// The relation name built from database, schema and identifier (alias, identifier
// or name: the first of them present decides), or nothing when no part is left.
std::optional<std::string> relation_from_parts(const json::Value& node);

// The names (or keys) of the node's columns marked as personal data, in the
// columns' key order.
std::vector<std::string> pii_columns(const json::Value& node);

}  // namespace quarn
