#pragma once
// The statements that define objects: CREATE TABLE, CREATE VIEW,
// CREATE FUNCTION / MACRO (ALTER, DROP and their kin: ddl_alter_tree.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/ddl/ddl_create_snowflake_tree.hpp"
#include "sql/ddl/ddl_create_tree.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct ColumnDef {
    Ident name;
    DataType type;
    std::string constraints;  // the rest of the definition, normalised (e.g. "NOT NULL")
    QUARN_SQL_MEMBERS(name, type, constraints)
    bool operator==(const ColumnDef&) const = default;
};

// A table constraint, an element of CREATE TABLE or added by ALTER TABLE ...
// ADD [CONSTRAINT name] ...:
// `PRIMARY KEY (a)`, `UNIQUE (a)`, `FOREIGN KEY (a) REFERENCES t (b)`,
// `CHECK (expr)`; what follows the column lists (ON DELETE ..., NOT ENFORCED,
// ...) is kept as normalised words.
enum class ConstraintKind : std::uint8_t { PrimaryKey, Unique, ForeignKey, Check };
template <>
struct Words<ConstraintKind> {
    static constexpr std::string_view text[] = {"PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK"};
};
struct TableConstraint {
    std::optional<Ident> name;  // CONSTRAINT name
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    std::optional<Ident> index_name;  // UNIQUE ix (...)
    std::vector<Expr> columns;
    // Per key column of PRIMARY KEY / UNIQUE: its operator class and ordering as
    // written after it ("" when none).
    std::vector<std::string> column_options;
    std::optional<ObjectName> references;  // FOREIGN KEY ... REFERENCES t
    std::vector<Ident> referenced_columns;
    Box<Expr> check;                     // CHECK (expr)
    std::vector<Ident> characteristics;  // the words after it, as written
    QUARN_SQL_MEMBERS(name, kind, index_name, columns, column_options, references,
                      referenced_columns, check, characteristics)
    bool operator==(const TableConstraint&) const = default;
};

// What a temporary table does at COMMIT.
enum class OnCommit : std::uint8_t { None, DeleteRows, PreserveRows, Drop };
template <>
struct Words<OnCommit> {
    static constexpr std::string_view text[] = {"", "DELETE ROWS", "PRESERVE ROWS", "DROP"};
};

struct CreateTable {
    bool or_replace = false;
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    TableKind kind = TableKind::Plain;
    bool if_not_exists = false;
    ObjectName name;
    std::optional<std::string> on_cluster;  // ON CLUSTER name, as written
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;    // written after the columns
    std::vector<ColumnDef> partitioned_by;       // an external table's PARTITIONED BY (...)
    std::optional<std::vector<SqlOption>> with;  // WITH (name = value, ...)
    bool copy_grants = false;
    std::vector<SqlOption> options;  // OPTIONS (...)
    Box<Expr> partition_by;
    bool cluster_parens = false;
    std::vector<Expr> cluster_by;
    OnCommit on_commit = OnCommit::None;
    Box<Query> query;                // AS query
    std::optional<ObjectName> like;  // LIKE other / CLONE other
    bool clone = false;
    TableExtras extras;  // properties, policies and tags (Snowflake, external tables)
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(or_replace, or_alter, modifiers, kind, if_not_exists, name, on_cluster,
                      columns, constraints, partitioned_by, with, copy_grants, options, on_commit,
                      partition_by, cluster_parens, cluster_by, query, like, clone, extras)
    bool operator==(const CreateTable&) const = default;
};

// A column of a view's column list: `name [COMMENT 'text']`.
struct ViewColumn {
    Ident name;
    std::optional<std::string> comment;  // the string literal, as written
    QUARN_SQL_MEMBERS(name, comment)
    bool operator==(const ViewColumn&) const = default;
};

struct CreateView {
    bool or_replace = false;
    bool or_alter = false;
    bool secure = false;
    bool materialized = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::vector<ViewColumn> columns;
    std::optional<std::vector<SqlOption>> with;  // WITH (name = value, ...)
    bool copy_grants = false;
    std::vector<SqlOption> options;
    std::optional<std::string> comment;  // COMMENT = 'text', the literal as written
    Box<Query> query;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(or_replace, or_alter, secure, materialized, modifiers, if_not_exists, name,
                      columns, with, copy_grants, options, comment, query)
    bool operator==(const CreateView&) const = default;
};

// A parameter of CREATE FUNCTION (`x INT64`, `a NUMBER DEFAULT 1`) or of a
// DuckDB macro (`a`, `b := 5`): macro parameters have no type.
struct FunctionParam {
    Ident name;
    std::optional<DataType> type;
    Box<Expr> default_value;
    QUARN_SQL_MEMBERS(name, type, default_value)
    bool operator==(const FunctionParam&) const = default;
};

enum class FunctionKeyword : std::uint8_t { Function, Macro };
template <>
struct Words<FunctionKeyword> {
    static constexpr std::string_view text[] = {"FUNCTION", "MACRO"};
};

// The characteristics of CREATE FUNCTION, as written.
enum class FunctionCharacteristic : std::uint8_t {
    Deterministic,
    Immutable,
    Stable,
    Volatile,
    Strict,
    Memoizable,
    NotDeterministic,
    CalledOnNullInput,
    ReturnsNullOnNullInput,
};
template <>
struct Words<FunctionCharacteristic> {
    // The first six are one word each.
    static constexpr std::string_view text[] = {"DETERMINISTIC",
                                                "IMMUTABLE",
                                                "STABLE",
                                                "VOLATILE",
                                                "STRICT",
                                                "MEMOIZABLE",
                                                "NOT DETERMINISTIC",
                                                "CALLED ON NULL INPUT",
                                                "RETURNS NULL ON NULL INPUT"};
};

// `CREATE [OR REPLACE] [TEMP] FUNCTION name(params) [RETURNS type] [LANGUAGE l]
// [...] AS body`, and DuckDB's `CREATE MACRO name(params) AS expr` /
// `AS TABLE query` (DuckDB reads CREATE FUNCTION as a macro too).
struct CreateFunction {
    FunctionKeyword keyword = FunctionKeyword::Function;
    bool or_replace = false;
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool secure = false;
    bool if_not_exists = false;
    ObjectName name;
    std::vector<FunctionParam> params;
    std::optional<DataType> returns;
    std::optional<Ident> language;
    std::vector<FunctionCharacteristic> characteristics;
    std::vector<SqlOption> properties;  // Snowflake's `HANDLER = 'h'`, `COMMENT = '...'`
    std::vector<SqlOption> options;     // OPTIONS (...)
    bool return_keyword = false;        // body written `RETURN expr`, not `AS expr`
    Box<Expr> body;                     // `AS (x + 1)`, `AS 'js code'`, macro expression
    Box<Query> table_body;              // macro `AS TABLE query`
    // BigQuery's `REMOTE WITH CONNECTION c`, in place of a body.
    std::optional<ObjectName> remote_connection;
    QUARN_SQL_MEMBERS(keyword, or_replace, or_alter, modifiers, secure, if_not_exists, name, params,
                      returns, language, characteristics, properties, options, return_keyword, body,
                      table_body, remote_connection)
    bool operator==(const CreateFunction&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using DdlStatements =
    KindList<CreateTable, CreateView, CreateFunction, CreateSchema, CreateDatabase, CreateRole,
             CreateUser, CreateIndex, CreateType, CreatePolicy, CreateConnector, CreateStage>;

}  // namespace quarn::sql
