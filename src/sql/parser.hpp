#pragma once
// The SQL parser: recursive descent with precedence climbing, one parser for
// the four dialects (enum class Dialect, in sql/dialect.hpp) with dialect
// capabilities as hooks.
//
// Errors (SqlError::text()) read "sql parser error: " followed by
//   "Expected: <what>, found: <token as SQL text or EOF> at Line: L, Column: C"
//   (no position after EOF), the tokenizer's "<description> at Line: L,
//   Column: C", or "recursion limit exceeded" (nesting deeper than 50).

#include <string_view>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/error.hpp"
#include "sql/tree.hpp"

namespace quarn::sql {

inline constexpr int kRecursionLimit = 50;

// The statements of `sql` in text order; empty when the text holds only white
// space, comments or semicolons.
SqlResult<std::vector<Statement>> parse_sql(std::string_view sql, Dialect dialect);

// One expression and nothing else (for tests and tools).
SqlResult<Expr> parse_expression(std::string_view sql, Dialect dialect);

}  // namespace quarn::sql
