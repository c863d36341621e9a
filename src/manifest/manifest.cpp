/*
 * Turns a manifest's JSON text into the relations that SQL may name. RawManifest::read hands the
 * text to json::read_record, and load_manifest_json_text then checks the shapes of "nodes" and
 * "sources". relations_of passes each member of those objects to manifest_relation, keeps only the
 * accepted resource types, and leaves the result in unique-id order. manifest_relation gathers a
 * node's fields in one scan through NodeFields and builds the relation name, PII column list and
 * parents from them.
 */
#include "manifest/manifest.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace quarn {

namespace {

// The order here fixes the record indexes that RawManifest's accessors use (0 nodes, 1 sources, 2
// metadata). "nodes" is required, so a document without it is refused. The two optional members
// read as null when absent.
constexpr std::array<json::RecordMember, 3> kRawManifestMembers = {{
    {"nodes", true},
    {"sources", false},
    {"metadata", false},
}};

// The members of a node that a relation is built from, found in one pass over
// the node's members: the node's text is touched once, in order, instead of once
// per binary search (a manifest's tree is far larger than the caches).
struct NodeFields {
    const json::Value* name = nullptr;
    const json::Value* resource_type = nullptr;
    const json::Value* relation_name = nullptr;
    const json::Value* alias = nullptr;
    const json::Value* identifier = nullptr;
    const json::Value* schema = nullptr;
    const json::Value* database = nullptr;
    const json::Value* package_name = nullptr;
    const json::Value* source_name = nullptr;
    const json::Value* columns = nullptr;
    const json::Value* depends_on = nullptr;
    const json::Value* original_file_path = nullptr;

    explicit NodeFields(const json::Value& node) {
        for (const json::Member& m : node.members()) {
            const std::string_view key = m.key();
            const json::Value* value = &m.value();
            // Switching on the key's length means each key is compared with at most two names.
            // Object keys are unique, so each pointer is set at most once. Keys with other names
            // leave every field null.
            switch (key.size()) {
                case 4:
                    if (key == "name") name = value;
                    break;
                case 5:
                    if (key == "alias") alias = value;
                    break;
                case 6:
                    if (key == "schema") schema = value;
                    break;
                case 7:
                    if (key == "columns") columns = value;
                    break;
                case 8:
                    if (key == "database") database = value;
                    break;
                case 10:
                    if (key == "identifier") {
                        identifier = value;
                    } else if (key == "depends_on") {
                        depends_on = value;
                    }
                    break;
                case 11:
                    if (key == "source_name") source_name = value;
                    break;
                case 12:
                    if (key == "package_name") package_name = value;
                    break;
                case 13:
                    if (key == "relation_name") {
                        relation_name = value;
                    } else if (key == "resource_type") {
                        resource_type = value;
                    }
                    break;
                case 18:
                    if (key == "original_file_path") original_file_path = value;
                    break;
                default:
                    break;
            }
        }
    }
};

// The value when it is a string, else nothing.
std::optional<std::string_view> string_of(const json::Value* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->as_string();
}

std::optional<std::string> owned(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

bool is_pii_tag(std::string_view tag) {
    if (tag.size() != 3) return false;
    // Lowercases ASCII letters only, so "PII" and "Pii" match and any other byte is compared as it
    // stands.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return lower(tag[0]) == 'p' && lower(tag[1]) == 'i' && lower(tag[2]) == 'i';
}

// For a column marked as personal data: its non-empty string "name", or `key`.
std::optional<std::string_view> pii_column_name(std::string_view key, const json::Value& column) {
    const json::Value* name = nullptr;
    const json::Value* meta = nullptr;
    const json::Value* tags = nullptr;
    // When the column is not an object, members() is empty, so nothing is found and the column is
    // unmarked.
    for (const json::Member& m : column.members()) {
        const std::string_view k = m.key();
        if (k == "name") {
            name = &m.value();
        } else if (k == "meta") {
            meta = &m.value();
        } else if (k == "tags") {
            tags = &m.value();
        }
    }
    bool marked = false;
    if (meta != nullptr) {
        // find gives nullptr when meta is not an object. Only the literal true marks the column: a
        // string "true" or the number 1 does not.
        const json::Value* pii = meta->find("pii");
        marked = pii != nullptr && pii->is_true();
    }
    // Tags are looked at only when meta did not already mark the column. items() is empty when
    // tags is not a list, and tags that are not strings are skipped.
    if (!marked && tags != nullptr) {
        for (const json::Value& tag : tags->items()) {
            if (tag.is_string() && is_pii_tag(tag.as_string())) {
                marked = true;
                break;
            }
        }
    }
    if (!marked) return std::nullopt;
    // An absent, non-string or empty "name" falls back to the column's key in "columns".
    if (name != nullptr && name->is_string() && name->size() > 0) return name->as_string();
    return key;
}

std::vector<std::string> pii_columns_of(const NodeFields& fields) {
    std::vector<std::string> out;
    // When "columns" is absent the result is empty, and the same holds when it is present but not
    // an object, since members() is then empty.
    if (fields.columns == nullptr) return out;
    for (const json::Member& m : fields.columns->members()) {
        if (std::optional<std::string_view> name = pii_column_name(m.key(), m.value())) {
            out.emplace_back(*name);
        }
    }
    return out;
}

std::optional<std::string> relation_from_fields(const NodeFields& fields) {
    // The first of these present decides, whatever its value: a present member
    // that is not a string means there is no identifier.
    const json::Value* first = fields.alias        ? fields.alias
                               : fields.identifier ? fields.identifier
                                                   : fields.name;
    // as_string gives an empty view for a non-string, so a present alias of another kind drops the
    // identifier part instead of falling through to identifier or name.
    const std::string_view identifier = first != nullptr ? first->as_string() : std::string_view();
    std::string out;
    for (std::string_view part :
         {string_of(fields.database).value_or(std::string_view()),
          string_of(fields.schema).value_or(std::string_view()), identifier}) {
        // Empty parts are skipped, so no dot is doubled. For example, database absent, schema "s"
        // and alias "t" give "s.t", while database "db", schema "" and alias "t" give "db.t".
        if (part.empty()) continue;
        if (!out.empty()) out += '.';
        out += part;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool by_unique_id(const ManifestRelation& a, const ManifestRelation& b) {
    // std::string's operator< compares bytes as unsigned char values, which is the same bytewise
    // order the JSON object keeps its keys in.
    return a.unique_id < b.unique_id;
}

// Relations of the accepted resource types from the members of an object, in
// ascending unique-id order.
template <class Accept>
std::vector<ManifestRelation> relations_of(const json::Value& entries, Accept accept) {
    std::vector<ManifestRelation> out;
    for (const json::Member& m : entries.members()) {
        // Entries that manifest_relation rejects, and entries of a resource type accept refuses,
        // are dropped without any error.
        std::optional<ManifestRelation> rel = manifest_relation(m.key(), m.value());
        if (rel && accept(rel->resource_type)) out.push_back(std::move(*rel));
    }
    // The walk is already in key order; the sort keeps the result in unique-id
    // order whatever order the members are walked in.
    if (!std::is_sorted(out.begin(), out.end(), by_unique_id)) {
        std::stable_sort(out.begin(), out.end(), by_unique_id);
    }
    return out;
}

}  // namespace

json::Parsed<RawManifest> RawManifest::read(std::string_view text) {
    json::Parsed<json::Record> record = json::read_record(text, kRawManifestMembers);
    // The json Error is passed on unchanged.
    if (!record) return record.error();
    return RawManifest(std::move(record).value());
}

Result<DbtManifest> load_manifest_json_text(std::string_view text, std::string_view path) {
    json::Parsed<RawManifest> raw = RawManifest::read(text);
    // Every read failure gets this same message, whether the JSON is malformed or "nodes" is
    // missing, and the Error's position is not carried into it.
    if (!raw) {
        return CoreError(CoreError::Manifest, "Invalid manifest JSON: " + std::string(path));
    }
    const RawManifest& doc = raw.value();
    // read_record also accepts a top-level list in the declared order, so "nodes" may come from
    // either form. Here it must be an object.
    if (!doc.nodes().is_object()) {
        return CoreError(CoreError::Manifest,
                         "Invalid manifest: expected top-level 'nodes' object");
    }
    DbtManifest out;
    out.nodes = relations_of(doc.nodes(), [](std::string_view type) {
        return type == "model" || type == "seed" || type == "snapshot";
    });
    // An absent "sources" reads as null and leaves the sources empty. Any other kind that is not
    // an object refuses the manifest.
    if (doc.sources().is_object()) {
        out.sources =
            relations_of(doc.sources(), [](std::string_view type) { return type == "source"; });
    } else if (!doc.sources().is_null()) {
        return CoreError(CoreError::Manifest,
                         "Invalid manifest: expected top-level 'sources' object");
    }
    // When "metadata" is null or not an object, find gives nullptr and string_of gives nothing. An
    // empty generated_at is ignored.
    if (std::optional<std::string_view> generated = string_of(doc.metadata().find("generated_at"));
        generated && !generated->empty()) {
        out.generated_at = std::string(*generated);
    }
    out.path = std::string(path);
    return out;
}

std::optional<ManifestRelation> manifest_relation(std::string_view unique_id,
                                                  const json::Value& node) {
    if (!node.is_object()) return std::nullopt;
    const NodeFields fields(node);
    std::optional<std::string_view> name = string_of(fields.name);
    // A node without a non-empty string "name" is not a relation.
    if (!name || name->empty()) return std::nullopt;

    std::string_view resource_type;
    // An empty string type refuses the node. An absent or non-string type falls back to the unique
    // id's text before its first dot, so "model.pkg.orders" gives "model". An id with no dot, or
    // one that starts with a dot, refuses the node.
    if (std::optional<std::string_view> type = string_of(fields.resource_type)) {
        if (type->empty()) return std::nullopt;
        resource_type = *type;
    } else {
        const std::size_t dot = unique_id.find('.');
        if (dot == std::string_view::npos || dot == 0) return std::nullopt;
        resource_type = unique_id.substr(0, dot);
    }

    std::string relation_name;
    // A string relation_name is used as given, even when empty. Only a missing or non-string one
    // makes relation_from_fields build one from database, schema and identifier.
    if (std::optional<std::string_view> given = string_of(fields.relation_name)) {
        relation_name = std::string(*given);
    } else if (std::optional<std::string> built = relation_from_fields(fields)) {
        relation_name = std::move(*built);
    } else {
        return std::nullopt;
    }

    ManifestRelation rel;
    rel.unique_id = std::string(unique_id);
    rel.name = std::string(*name);
    rel.relation_name = std::move(relation_name);
    rel.resource_type = std::string(resource_type);
    rel.package_name = owned(string_of(fields.package_name));
    rel.source_name = owned(string_of(fields.source_name));
    rel.pii_columns = pii_columns_of(fields);
    if (fields.depends_on != nullptr) {
        // find gives nullptr when depends_on is not an object. For a string "nodes", reserve uses
        // its byte count, but items() is empty for anything but a list, so only the string items
        // of a list become parents.
        if (const json::Value* parents = fields.depends_on->find("nodes")) {
            rel.parents.reserve(parents->size());
            for (const json::Value& parent : parents->items()) {
                if (parent.is_string()) rel.parents.emplace_back(parent.as_string());
            }
        }
    }
    if (std::optional<std::string_view> file = string_of(fields.original_file_path);
        file && !file->empty()) {
        rel.path = std::string(*file);
    }
    return rel;
}

// A node that is not an object yields no fields, so the result is nothing.
std::optional<std::string> relation_from_parts(const json::Value& node) {
    return relation_from_fields(NodeFields(node));
}

// A node that is not an object, or one without "columns", gives an empty list.
std::vector<std::string> pii_columns(const json::Value& node) {
    return pii_columns_of(NodeFields(node));
}

}  // namespace quarn
