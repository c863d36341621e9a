#pragma once
// The utility statements of a database's own upkeep: ATTACH / DETACH of a
// database, INSTALL / LOAD of an extension, PRAGMA, PREPARE / DEALLOCATE,
// VACUUM, and CACHE / UNCACHE TABLE.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/expr/name_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct Statement;

// SQLite's `ATTACH [DATABASE] file AS name`, the file an expression.
struct AttachDatabase {
    bool database_keyword = false;
    Expr file;
    Ident name;
    QUARN_SQL_MEMBERS(database_keyword, file, name)
    bool operator==(const AttachDatabase&) const = default;
};

// An option of DuckDB's ATTACH: `READ_ONLY [TRUE|FALSE]` or `TYPE name`.
enum class AttachOptionKind : std::uint8_t { ReadOnly, Type };
struct AttachOption {
    AttachOptionKind kind = AttachOptionKind::ReadOnly;
    std::optional<bool> read_only;  // READ_ONLY TRUE|FALSE; none for the bare flag
    Ident type;
    QUARN_SQL_MEMBERS(kind, read_only, type)
    bool operator==(const AttachOption&) const = default;
};

// DuckDB's `ATTACH [DATABASE] [IF NOT EXISTS] 'path' [AS alias] [(option, ...)]`.
struct AttachDuckDb {
    bool database_keyword = false;
    bool if_not_exists = false;
    Ident path;  // a string or a name
    std::optional<Ident> alias;
    std::vector<AttachOption> options;
    QUARN_SQL_MEMBERS(database_keyword, if_not_exists, path, alias, options)
    bool operator==(const AttachDuckDb&) const = default;
};

// `DETACH [DATABASE] [IF EXISTS] alias`
struct Detach {
    bool database_keyword = false;
    bool if_exists = false;
    Ident alias;
    QUARN_SQL_MEMBERS(database_keyword, if_exists, alias)
    bool operator==(const Detach&) const = default;
};

enum class ExtensionAction : std::uint8_t { Install, Load };
template <>
struct Words<ExtensionAction> {
    static constexpr std::string_view text[] = {"INSTALL", "LOAD"};
};

// `INSTALL name`, `LOAD name` (an extension, a name or a string).
struct Extension {
    ExtensionAction action = ExtensionAction::Load;
    Ident name;
    QUARN_SQL_MEMBERS(action, name)
    bool operator==(const Extension&) const = default;
};

enum class PragmaForm : std::uint8_t { Bare, Equals, Call };

// `PRAGMA name`, `PRAGMA name = value`, `PRAGMA name(value)`: the value a
// number, a string or a placeholder.
struct Pragma {
    ObjectName name;
    PragmaForm form = PragmaForm::Bare;
    Box<Expr> value;
    QUARN_SQL_MEMBERS(name, form, value)
    bool operator==(const Pragma&) const = default;
};

// `PREPARE name [(type, ...)] AS statement`
struct Prepare {
    Ident name;
    std::vector<DataType> types;
    Box<Statement> statement;
    QUARN_SQL_MEMBERS(name, types, statement)
    bool operator==(const Prepare&) const = default;
};

// `DEALLOCATE [PREPARE] name` (ALL is a name here)
struct Deallocate {
    bool prepare_keyword = false;
    Ident name;
    QUARN_SQL_MEMBERS(prepare_keyword, name)
    bool operator==(const Deallocate&) const = default;
};

// `VACUUM [FULL] [SORT ONLY] [DELETE ONLY] [REINDEX] [RECLUSTER] [table [TO n
// PERCENT] [BOOST]]`, the words in that order.
struct Vacuum {
    bool full = false;
    bool sort_only = false;
    bool delete_only = false;
    bool reindex = false;
    bool recluster = false;
    std::optional<ObjectName> table;
    std::optional<Literal> threshold;  // TO n PERCENT
    bool boost = false;
    const ObjectName* relation() const { return table ? &*table : nullptr; }
    QUARN_SQL_MEMBERS(full, sort_only, delete_only, reindex, recluster, table, threshold, boost)
    bool operator==(const Vacuum&) const = default;
};

// `CACHE [flag] TABLE name [OPTIONS (k = v, ...)] [[AS] query]`
struct Cache {
    std::optional<ObjectName> flag;  // LAZY, ...
    ObjectName table;
    bool has_options = false;
    std::vector<SqlOption> options;
    bool as = false;
    Box<Query> query;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(flag, table, has_options, options, as, query)
    bool operator==(const Cache&) const = default;
};

// `UNCACHE TABLE [IF EXISTS] name`
struct Uncache {
    bool if_exists = false;
    ObjectName table;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(if_exists, table)
    bool operator==(const Uncache&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using UtilityStatements = KindList<AttachDatabase, AttachDuckDb, Detach, Extension, Pragma, Prepare,
                                   Deallocate, Vacuum, Cache, Uncache>;

}  // namespace quarn::sql
