#pragma once
// The chart query parser: a chart query file is a SQL query followed by a
// directive section (VISUALISE, DRAW, LABEL, CONFIG, INTERACT). The parser
// splits the file, analyses the SQL (read_sql.hpp), reads the directives and
// checks them against the chart type (draw_spec.hpp).

#include <re2/re2.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core_error.hpp"
#include "models/models.hpp"

namespace quarn::vistrel {

// One parsed chart query file. The field order is the key order of the
// Python result dict.
struct ChartQuery {
    std::string path;
    std::string name;
    std::string sql;  // trimmed; dbt template calls kept as written
    std::vector<VisualiseMapping> visualise;
    std::string draw_type;  // canonical chart type name
    std::map<std::string, std::string> labels;
    std::map<std::string, std::int64_t> config;
    std::vector<std::string> interactions;
    bool has_order_by = false;
    std::optional<std::string> sql_warning;
    std::vector<std::string> sql_columns;
    bool sql_selects_star = false;
};

// Parses a chart query file. `path` absent means "use the name"; `dialect` is
// the SQL dialect name, handed unchanged to read_sql. Every problem is a
// CoreError::Query with one message; the first one ends the parse.
Result<ChartQuery> parse_vistrel_text(std::string_view text, std::string_view name,
                                      std::optional<std::string_view> path,
                                      std::string_view dialect);

// The rest of `line` after `keyword` (ASCII, compared ignoring ASCII case),
// leading white space removed on both sides; nothing when the line does not
// begin with the keyword. Nothing is required after the keyword, so "DRAWING"
// begins with DRAW.
std::optional<std::string_view> strip_keyword(std::string_view line, std::string_view keyword);

// A "KEYWORD key => value" line: the key trimmed and lower-cased, the value
// trimmed. Nothing when the keyword or the "=>" is missing.
std::optional<std::pair<std::string, std::string>> parse_key_value_directive(
    std::string_view line, std::string_view keyword);

// The two patterns of a VISUALISE item, compiled once per process:
//   mapping_regex: "field AS role" (group 1 field, group 2 role)
//   column_regex:  "field" or "*"  (group 1 field)
const re2::RE2& mapping_regex();
const re2::RE2& column_regex();

}  // namespace quarn::vistrel
