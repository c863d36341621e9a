#pragma once
// Resolution of dbt `ref` and `source` template calls in SQL text.

#include <re2/re2.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/models.hpp"

namespace quarn {

struct ResolvedRefs {
    std::string sql;
    std::vector<std::string> refs;
    std::vector<std::string> missing_refs;
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::pair<std::string, std::string>> missing_sources;
};

namespace resolver {

// {{ ref('name') }}: group 1 is the model name.
const re2::RE2& ref_regex();
// {{ source('source', 'table') }}: group 1 is the source name, group 2 the table name.
const re2::RE2& source_regex();

}  // namespace resolver

// Replaces each call by the relation name that the manifest records for it;
// calls without a relation stay as written and are reported as missing.
ResolvedRefs resolve_refs_text(std::string_view sql, const DbtManifest& manifest);

}  // namespace quarn
