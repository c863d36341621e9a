#pragma once
// The order tiebreak: appends to a query's ORDER BY the output columns that it
// does not sort by yet, so that rows tying on the existing keys come out in one
// fixed order. The query's own text is kept: the terms are inserted where the
// ORDER BY list ends, and the new text is accepted only when it parses back to
// the same query with exactly those terms appended.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/location.hpp"
#include "sql/tree.hpp"

namespace quarn::tiebreak {

// Why a query that was read is left as written.
inline constexpr std::string_view kSetOperationReason =
    "its ORDER BY orders a set operation, which quarn leaves as written";
inline constexpr std::string_view kWildcardReason =
    "it selects *, so quarn cannot name the columns to add before it runs";
inline constexpr std::string_view kRewriteReason = "quarn could not find where its ORDER BY ends";

struct TiebreakResult {
    std::optional<std::string> sql;  // the rewritten text, only when terms were appended
    std::vector<std::string> added;  // names of the appended columns, in SELECT order
    std::vector<std::string> keys;   // the columns the existing ORDER BY sorts by
    std::optional<std::string> reason;
    bool limited = false;  // LIMIT, OFFSET or FETCH
};

// A SELECT position, counted from 0. A position reference may name any
// position up to 2^64 - 2, far beyond the SELECT list.
using Position = std::uint64_t;

// The output name of each SELECT item; absent where the item has none.
using Outputs = std::vector<std::optional<std::string>>;

// The whole operation; never fails.
TiebreakResult order_tiebreak(std::string_view sql, std::string_view dialect);

// The alias of an aliased item, the (last) name of an identifier item, else none.
std::optional<std::string> output_name(const sql::SelectItem& item);

// The SELECT position that an ORDER BY expression refers to: a position
// reference (1, +2), an item written the same way, or an output name equal to
// a bare identifier ignoring ASCII case.
std::optional<Position> position_of(const sql::Expr& expr,
                                    const std::vector<sql::SelectItem>& items,
                                    const Outputs& outputs);

// The output names the ORDER BY sorts by, in ORDER BY order; empty as soon as
// one expression cannot be named.
std::vector<std::string> key_columns(const std::vector<const sql::Expr*>& order_exprs,
                                     const std::vector<sql::SelectItem>& items,
                                     const Outputs& outputs);

// position_of of each ORDER BY expression that has one, in order.
std::vector<Position> used_positions(const std::vector<const sql::Expr*>& order_exprs,
                                     const std::vector<sql::SelectItem>& items,
                                     const Outputs& outputs);

// The text with ", " and the terms inserted right after the last token of the
// ORDER BY list whose first expression starts at `first_expr`; none when the
// list's end cannot be found.
std::optional<std::string> insert_order_terms(std::string_view sql, sql::Dialect dialect,
                                              sql::Location first_expr,
                                              const std::vector<std::string>& terms);
std::optional<std::string> insert_order_terms(std::string_view sql, std::string_view dialect,
                                              sql::Location first_expr,
                                              const std::vector<std::string>& terms);

// The rewritten text back when it parses to `old_query` with exactly `terms`
// appended to its ORDER BY; none otherwise (and when given none).
std::optional<std::string> accept_rewrite(std::optional<std::string> text, sql::Dialect dialect,
                                          const sql::Query& old_query,
                                          const std::vector<std::string>& terms);
std::optional<std::string> accept_rewrite(std::optional<std::string> text, std::string_view dialect,
                                          const sql::Query& old_query,
                                          const std::vector<std::string>& terms);

// Whether `new_query` is `old_query` with exactly `terms` appended, without
// direction, to its ORDER BY and nothing else changed.
bool same_query_with_keys(const sql::Query& old_query, const sql::Query& new_query,
                          const std::vector<std::string>& terms);

}  // namespace quarn::tiebreak
