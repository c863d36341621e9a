#pragma once
// Internal: the productions of ALTER, DROP and their kin. ALTER TABLE and its
// actions: ddl_alter_table.cpp; ALTER VIEW / SCHEMA / INDEX / TYPE / POLICY /
// CONNECTOR: ddl_alter_objects.cpp; ALTER USER: ddl_alter_user.cpp; DROP,
// TRUNCATE, RENAME TABLE, COMMENT ON, ANALYZE: ddl_drop.cpp. The helpers they
// share: ddl_alter_common.cpp.

#include <cstddef>
#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// ---- shared helpers
// `IF EXISTS` / `IF NOT EXISTS` at the cursor (read when present).
bool accept_if_exists(Parser& p);
bool accept_if_not_exists(Parser& p);
// After a comma: whether the list ends there (a trailing comma, where the
// dialect allows one: before the end, `;`, `)` or a word that cannot be a name).
bool list_ends_after_comma(const Parser& p);
// An identifier, or a single-quoted string read as one (`'key'`).
Ident parse_identifier_or_string(Parser& p);
// A single-quoted (or, where strings may be, double-quoted) string literal.
Literal parse_literal_string(Parser& p);
// `CASCADE` / `RESTRICT` when written.
DropBehavior parse_drop_behavior(Parser& p);
// The tokens from `from` up to the cursor as written, one space between
// tokens: the form a column definition keeps.
std::string words_since(const Parser& p, std::size_t from);
// `(name = value, ...)` at the parenthesis, values being expressions.
std::vector<SqlOption> parse_paren_options(Parser& p);

// ---- productions, called at the object kind (after ALTER / DROP) or at the
// statement's first word.
AlterTable parse_alter_table(Parser& p);
// The column definition of ADD COLUMN / CHANGE / MODIFY: name, type and the
// column options, up to the first word that continues none of them; the
// expressions of its DEFAULT and CHECK options onto `exprs`.
ColumnDef parse_alter_column_def(Parser& p, std::vector<Expr>& exprs);
TableConstraint parse_table_constraint(Parser& p);
AlterView parse_alter_view(Parser& p);
AlterSchema parse_alter_schema(Parser& p);
AlterIndex parse_alter_index(Parser& p);
AlterType parse_alter_type(Parser& p);
AlterPolicy parse_alter_policy(Parser& p);
AlterConnector parse_alter_connector(Parser& p);
Statement parse_alter_role(Parser& p, const StatementHead& head);
AlterUser parse_alter_user(Parser& p);
Drop parse_drop(Parser& p);
Truncate parse_truncate(Parser& p);
RenameTable parse_rename_table(Parser& p);
CommentOn parse_comment_on(Parser& p);
Analyze parse_analyze(Parser& p);

}  // namespace quarn::sql::detail
