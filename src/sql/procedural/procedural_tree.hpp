#pragma once
// The procedural statements: BEGIN ... END blocks, DECLARE and CALL.

#include <optional>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"

namespace quarn::sql {

struct Statement;

// A procedural block: `BEGIN stmt; ... END`
struct Block {
    std::vector<Statement> statements;
    QUARN_SQL_MEMBERS(statements)
    bool operator==(const Block&) const = default;
};

// `DECLARE name [, ...] [type] [DEFAULT expr]` (BigQuery, Snowflake)
struct Declare {
    std::vector<Ident> names;
    std::optional<DataType> type;
    Box<Expr> default_value;
    QUARN_SQL_MEMBERS(names, type, default_value)
    bool operator==(const Declare&) const = default;
};

// `CALL proc(args)`
struct Call {
    Expr function;
    QUARN_SQL_MEMBERS(function)
    bool operator==(const Call&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using ProceduralStatements = KindList<Block, Declare, Call>;

}  // namespace quarn::sql
