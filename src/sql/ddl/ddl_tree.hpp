#pragma once
// The statements that define objects: CREATE TABLE, CREATE VIEW,
// CREATE FUNCTION / MACRO (ALTER, DROP and their kin: ddl_alter_tree.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// The words between CREATE [OR REPLACE] and the object kind, in the order
// written (`CREATE LOCAL TEMPORARY TABLE`).
enum class CreateModifier : std::uint8_t { Temporary, Temp, Transient, Volatile, Local, Global };
template <>
struct Words<CreateModifier> {
    static constexpr std::string_view text[] = {"TEMPORARY", "TEMP",  "TRANSIENT",
                                                "VOLATILE",  "LOCAL", "GLOBAL"};
};

struct ColumnDef {
    Ident name;
    DataType type;
    std::string constraints;  // the rest of the definition, normalised (e.g. "NOT NULL")
    QUARN_SQL_MEMBERS(name, type, constraints)
    bool operator==(const ColumnDef&) const = default;
};

struct CreateTable {
    bool or_replace = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::vector<ColumnDef> columns;
    bool copy_grants = false;
    std::vector<SqlOption> options;  // OPTIONS (...)
    Box<Expr> partition_by;
    bool cluster_parens = false;
    std::vector<Expr> cluster_by;
    Box<Query> query;                // AS query
    std::optional<ObjectName> like;  // LIKE other / CLONE other
    bool clone = false;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(or_replace, modifiers, if_not_exists, name, columns, copy_grants, options,
                      partition_by, cluster_parens, cluster_by, query, like, clone)
    bool operator==(const CreateTable&) const = default;
};

struct CreateView {
    bool or_replace = false;
    bool secure = false;
    bool materialized = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::vector<Ident> columns;
    bool copy_grants = false;
    std::vector<SqlOption> options;
    Box<Query> query;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(or_replace, secure, materialized, modifiers, if_not_exists, name, columns,
                      copy_grants, options, query)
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
    QUARN_SQL_MEMBERS(keyword, or_replace, modifiers, secure, if_not_exists, name, params, returns,
                      language, characteristics, properties, options, return_keyword, body,
                      table_body)
    bool operator==(const CreateFunction&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using DdlStatements = KindList<CreateTable, CreateView, CreateFunction>;

}  // namespace quarn::sql
