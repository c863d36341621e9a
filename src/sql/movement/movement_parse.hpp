#pragma once
// Internal: the productions of COPY / COPY INTO (movement_parse.cpp), UNLOAD,
// EXPORT DATA and LIST / REMOVE (movement_parse_unload.cpp).

#include <string>
#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// Called at COPY.
Copy parse_copy(Parser& p);

// A Snowflake stage at `@` (`@s/p/`, `@db.s.stage/p`, `@%t`, `@~/p`), as written.
std::string parse_stage_text(Parser& p);

// `(name = value, ...)` at the parenthesis, a name a word or a string and a
// value an expression; `()` where `empty_allowed`, a trailing comma where the
// dialect has them.
std::vector<SqlOption> parse_option_list(Parser& p, bool empty_allowed);

// movement_parse_unload.cpp, each called at its first word.
Unload parse_unload(Parser& p);
ExportData parse_export_data(Parser& p);
StageFiles parse_stage_files(Parser& p);

}  // namespace quarn::sql::detail
