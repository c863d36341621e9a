#pragma once
// Internal: the productions of CREATE. CREATE TABLE / VIEW and the CREATE
// head: ddl_parse.cpp; CREATE FUNCTION / MACRO: ddl_parse_function.cpp;
// schemas, databases, roles, users, indexes, types:
// ddl_parse_create_objects.cpp; procedures, secrets, sequences, extensions:
// ddl_parse_create_routine.cpp; the elements of CREATE TABLE's list:
// ddl_parse_table_elements.cpp.

#include <string>
#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// What stands between CREATE and the object kind, into the head.
void parse_create_head(Parser& p, StatementHead& head);
// `IF NOT EXISTS`, when it stands at the cursor.
bool parse_if_not_exists(Parser& p);
// A column's definition: `name type [constraints ...]`, up to the `,` or `)`
// that ends it (CREATE TABLE, ALTER TABLE ... ADD COLUMN).
ColumnDef parse_column_def(Parser& p);
// `OPTIONS (name = value, ...)`, at the parenthesis.
std::vector<SqlOption> parse_options_list(Parser& p);

// Whether a table constraint (rather than a column) starts at the cursor in
// CREATE TABLE's list.
bool at_table_constraint(const Parser& p);
// `[NOT] DEFERRABLE`, `INITIALLY DEFERRED|IMMEDIATE`, `[NOT] ENFORCED`, each at
// most once (only `[NOT] ENFORCED` after CHECK), as normalised words onto `out`;
// a repeated one is left at the cursor.
void read_characteristics(Parser& p, std::string& out, bool check);

// Called at the object kind (TABLE, VIEW, FUNCTION / MACRO).
CreateTable parse_create_table(Parser& p, const StatementHead& head);
CreateView parse_create_view(Parser& p, const StatementHead& head);
CreateFunction parse_create_function(Parser& p, const StatementHead& head);
// CREATE SCHEMA / DATABASE / ROLE / USER / INDEX / TYPE: ddl_parse_create_objects.cpp.
CreateSchema parse_create_schema(Parser& p, const StatementHead& head);
CreateDatabase parse_create_database(Parser& p, const StatementHead& head);
CreateRole parse_create_role(Parser& p, const StatementHead& head);
CreateUser parse_create_user(Parser& p, const StatementHead& head);
// At UNIQUE or INDEX.
CreateIndex parse_create_index(Parser& p, const StatementHead& head);
CreateType parse_create_type(Parser& p, const StatementHead& head);
// CREATE PROCEDURE / SECRET / SEQUENCE / EXTENSION: ddl_parse_create_routine.cpp.
CreateProcedure parse_create_procedure(Parser& p, const StatementHead& head);
CreateSecret parse_create_secret(Parser& p, const StatementHead& head);
CreateSequence parse_create_sequence(Parser& p, const StatementHead& head);
CreateExtension parse_create_extension(Parser& p, const StatementHead& head);
// `NAME = value ...` up to the end of the statement or a WITH.
std::vector<UserOption> parse_user_options(Parser& p);

// Tables of other kinds, policies, connectors and stages.
// CREATE TABLE's list of columns and constraints, at its parenthesis.
void parse_table_elements(Parser& p, CreateTable& c);
// After ON COMMIT.
OnCommit parse_on_commit(Parser& p);
// A string, or a word that is no keyword, as written (`TYPE 'mysql'`, `TYPE mysql`).
std::string parse_literal_text(Parser& p);
// CREATE TABLE in Snowflake (called after TABLE), and at DYNAMIC / ICEBERG /
// EXTERNAL: ddl_parse_create_snowflake_table.cpp.
CreateTable parse_snowflake_table(Parser& p, const StatementHead& head, TableKind kind);
CreateTable parse_create_table_of_kind(Parser& p, const StatementHead& head);
// `COMMENT [=] 'text'`, repeated, as other dialects write it after a table's columns.
void parse_table_comments(Parser& p, TableExtras& extras);
CreatePolicy parse_create_policy(Parser& p);
CreateConnector parse_create_connector(Parser& p);
CreateStage parse_create_stage(Parser& p, const StatementHead& head);

}  // namespace quarn::sql::detail
