#pragma once
// Internal: the productions of CREATE. CREATE TABLE / VIEW and the CREATE
// head: ddl_parse.cpp; CREATE FUNCTION / MACRO:
// ddl_parse_function.cpp.

#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// What stands between CREATE and the object kind, into the head.
void parse_create_head(Parser& p, StatementHead& head);
// A column's definition: `name type [constraints ...]`, up to the `,` or `)`
// that ends it (CREATE TABLE, ALTER TABLE ... ADD COLUMN).
ColumnDef parse_column_def(Parser& p);
// `OPTIONS (name = value, ...)`, at the parenthesis.
std::vector<SqlOption> parse_options_list(Parser& p);

// Called at the object kind (TABLE, VIEW, FUNCTION / MACRO).
CreateTable parse_create_table(Parser& p, const StatementHead& head);
CreateView parse_create_view(Parser& p, const StatementHead& head);
CreateFunction parse_create_function(Parser& p, const StatementHead& head);

}  // namespace quarn::sql::detail
