#pragma once
// Internal: the productions of the procedural statements (procedural_parse.cpp),
// each called at its first word.

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// `BEGIN stmt; ... END` (a BEGIN that starts a transaction is session's).
Block parse_block(Parser& p);
Declare parse_declare(Parser& p);
Call parse_call(Parser& p);

}  // namespace quarn::sql::detail
