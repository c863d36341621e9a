#pragma once
// The data-changing statements: INSERT, UPDATE, DELETE and MERGE.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// `a = expr`, `(a, b) = expr` in UPDATE ... SET and MERGE's UPDATE SET.
struct Assignment {
    std::vector<ObjectName> targets;  // one target, or several for `(a, b) = ...`
    bool tuple = false;
    Expr value;
    QUARN_SQL_MEMBERS(targets, tuple, value)
    bool operator==(const Assignment&) const = default;
};

enum class InsertOr : std::uint8_t { None, Replace, Ignore };
template <>
struct Words<InsertOr> {
    static constexpr std::string_view text[] = {"", "OR REPLACE", "OR IGNORE"};
};

struct Insert {
    InsertOr or_ = InsertOr::None;
    bool overwrite = false;
    bool into = true;
    bool table_keyword = false;
    ObjectName table;
    std::optional<TableAlias> alias;
    std::vector<Ident> columns;
    Box<Query> source;  // VALUES, SELECT or a parenthesised query; null for DEFAULT VALUES
    bool default_values = false;
    std::vector<SelectItem> returning;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(or_, overwrite, into, table_keyword, table, alias, columns, source,
                      default_values, returning)
    bool operator==(const Insert&) const = default;
};

struct Update {
    TableWithJoins table;
    std::vector<Assignment> assignments;
    std::vector<TableWithJoins> from;
    Box<Expr> where;
    std::vector<SelectItem> returning;
    QUARN_SQL_MEMBERS(table, assignments, from, where, returning)
    bool operator==(const Update&) const = default;
};

struct Delete {
    bool from_keyword = true;
    std::vector<TableWithJoins> from;
    std::vector<TableWithJoins> using_;
    Box<Expr> where;
    std::vector<OrderByItem> order_by;
    Box<Expr> limit;
    std::vector<SelectItem> returning;
    QUARN_SQL_MEMBERS(from_keyword, from, using_, where, order_by, limit, returning)
    bool operator==(const Delete&) const = default;
};

enum class MergeMatch : std::uint8_t {
    Matched,
    NotMatched,
    NotMatchedByTarget,
    NotMatchedBySource
};
template <>
struct Words<MergeMatch> {
    static constexpr std::string_view text[] = {"MATCHED", "NOT MATCHED", "NOT MATCHED BY TARGET",
                                                "NOT MATCHED BY SOURCE"};
};
enum class MergeActionKind : std::uint8_t { Update, Delete, Insert, InsertRow, InsertDefault };

struct MergeClause {
    MergeMatch match = MergeMatch::Matched;
    Box<Expr> predicate;
    MergeActionKind action = MergeActionKind::Delete;
    std::vector<Assignment> assignments;  // Update
    std::vector<Ident> columns;           // Insert
    std::vector<Expr> values;             // Insert
    QUARN_SQL_MEMBERS(match, predicate, action, assignments, columns, values)
    bool operator==(const MergeClause&) const = default;
};

struct Merge {
    bool into = true;
    TableFactor target;
    TableFactor source;
    Expr on;
    std::vector<MergeClause> clauses;
    QUARN_SQL_MEMBERS(into, target, source, on, clauses)
    bool operator==(const Merge&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using DmlStatements = KindList<Insert, Update, Delete, Merge>;

}  // namespace quarn::sql
