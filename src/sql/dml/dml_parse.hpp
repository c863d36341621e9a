#pragma once
// Internal: the productions of INSERT, UPDATE, DELETE and MERGE (dml_parse.cpp),
// each called at its first word.

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

Insert parse_insert(Parser& p);
Update parse_update(Parser& p);
Delete parse_delete(Parser& p);
Merge parse_merge(Parser& p);

}  // namespace quarn::sql::detail
