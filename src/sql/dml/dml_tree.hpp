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

// `OR REPLACE|IGNORE|ABORT|FAIL|ROLLBACK` after INSERT / UPDATE (SQLite's conflict clause).
enum class ConflictResolution : std::uint8_t { None, Replace, Ignore, Abort, Fail, Rollback };
template <>
struct Words<ConflictResolution> {
    static constexpr std::string_view text[] = {"",         "OR REPLACE", "OR IGNORE",
                                                "OR ABORT", "OR FAIL",    "OR ROLLBACK"};
};

// `ON CONFLICT [(cols) | ON CONSTRAINT name] DO NOTHING | DO UPDATE SET ... [WHERE ...]`
struct OnConflict {
    std::vector<Ident> columns;
    std::optional<ObjectName> constraint;
    bool do_update = false;  // else DO NOTHING
    std::vector<Assignment> assignments;
    Box<Expr> where;
    QUARN_SQL_MEMBERS(columns, constraint, do_update, assignments, where)
    bool operator==(const OnConflict&) const = default;
};

struct Insert {
    ConflictResolution or_ = ConflictResolution::None;
    bool overwrite = false;
    bool into = true;
    bool table_keyword = false;
    ObjectName table;
    std::vector<Ident> columns;
    Box<Query> source;  // VALUES, SELECT or a parenthesised query; null for DEFAULT VALUES
    bool default_values = false;
    std::optional<OnConflict> on_conflict;
    std::vector<Assignment> on_duplicate_key_update;  // ON DUPLICATE KEY UPDATE a = v, ...
    std::vector<SelectItem> returning;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(or_, overwrite, into, table_keyword, table, columns, source, default_values,
                      on_conflict, on_duplicate_key_update, returning)
    bool operator==(const Insert&) const = default;
};

// `UPDATE [OR ...] t [FROM ...] SET ... [FROM ...] [WHERE ...] [RETURNING ...] [LIMIT n]`
struct Update {
    ConflictResolution or_ = ConflictResolution::None;
    TableWithJoins table;
    bool from_before_set = false;  // FROM written between the table and SET
    std::vector<TableWithJoins> from;
    std::vector<Assignment> assignments;
    Box<Expr> where;
    std::vector<SelectItem> returning;
    Box<Expr> limit;
    QUARN_SQL_MEMBERS(or_, table, from_before_set, from, assignments, where, returning, limit)
    bool operator==(const Update&) const = default;
};

// `DELETE [t, ... FROM | FROM] tables [USING ...] [WHERE ...] [RETURNING ...]
// [ORDER BY ...] [LIMIT n]`; the tables before FROM are DuckDB's and Snowflake's.
struct Delete {
    std::vector<ObjectName> targets;
    bool from_keyword = true;
    std::vector<TableWithJoins> from;
    std::vector<TableWithJoins> using_;
    Box<Expr> where;
    std::vector<SelectItem> returning;
    std::vector<OrderByItem> order_by;
    Box<Expr> limit;
    QUARN_SQL_MEMBERS(targets, from_keyword, from, using_, where, returning, order_by, limit)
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
enum class MergeActionKind : std::uint8_t { Update, Delete, Insert, InsertRow };

struct MergeClause {
    MergeMatch match = MergeMatch::Matched;
    Box<Expr> predicate;
    MergeActionKind action = MergeActionKind::Delete;
    std::vector<Assignment> assignments;  // Update
    std::vector<ObjectName> columns;      // Insert, InsertRow: the columns, maybe qualified
    std::vector<Expr> values;             // Insert
    QUARN_SQL_MEMBERS(match, predicate, action, assignments, columns, values)
    bool operator==(const MergeClause&) const = default;
};

// `RETURNING items` or `OUTPUT items [INTO table]` after MERGE's clauses.
struct MergeOutput {
    bool output_keyword = false;  // OUTPUT rather than RETURNING
    std::vector<SelectItem> items;
    std::optional<ObjectName> into;
    QUARN_SQL_MEMBERS(output_keyword, items, into)
    bool operator==(const MergeOutput&) const = default;
};

struct Merge {
    bool into = true;
    TableFactor target;
    TableFactor source;
    Expr on;
    std::vector<MergeClause> clauses;
    std::optional<MergeOutput> output;
    QUARN_SQL_MEMBERS(into, target, source, on, clauses, output)
    bool operator==(const Merge&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using DmlStatements = KindList<Insert, Update, Delete, Merge>;

}  // namespace quarn::sql
