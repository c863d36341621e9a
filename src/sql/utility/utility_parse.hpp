#pragma once
// Internal: the productions of the utility statements, each called at its
// first word (utility_parse.cpp: ATTACH, DETACH, INSTALL, LOAD, PRAGMA,
// PREPARE, DEALLOCATE; utility_parse_tables.cpp: VACUUM, CACHE, UNCACHE).

#include "sql/parser/parser.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// ATTACH: DuckDB's form where the dialect has it, else SQLite's.
Statement parse_attach(Parser& p, const StatementHead& head);
Detach parse_detach(Parser& p);
Extension parse_install(Parser& p);
// LOAD: an extension where the dialect has them, else refused.
Extension parse_load(Parser& p);
Pragma parse_pragma(Parser& p);
Prepare parse_prepare(Parser& p);
Deallocate parse_deallocate(Parser& p);

Vacuum parse_vacuum(Parser& p);
Cache parse_cache(Parser& p);
Uncache parse_uncache(Parser& p);

}  // namespace quarn::sql::detail
