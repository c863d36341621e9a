#pragma once
// Internal: the productions of expressions, names and data types, for the
// other families' productions. Names and types: name_parse.cpp; precedence
// climbing and infix operators: expr_parse.cpp; fields, subscripts and paths:
// expr_parse_access.cpp; prefix forms: expr_parse_prefix.cpp;
// function calls, windows, ORDER BY items and wildcard options:
// expr_parse_function.cpp.

#include <cstddef>
#include <string>
#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// ---- names and data types
Ident ident_of(const Token& t);
Literal literal_of(const Token& t);
// A string token usable as a name: single-quoted, or double-quoted (BigQuery)
// without quotes or backslashes inside, never triple-quoted.
bool string_as_name(const Parser& p, const Token& t);
Ident parse_identifier(Parser& p);
// `table_name`: a table's name, which may be BigQuery's my-project.dataset.table.
ObjectName parse_object_name(Parser& p, bool table_name = false);
std::vector<Ident> parse_paren_ident_list(Parser& p);
// A name where a statement's grammar takes a string for one too (GRANT's
// objects and grantees, USE, DESCRIBE, ...): `orders`, `"Orders"`, 'orders'.
Ident parse_name_or_string(Parser& p);
// Dotted parts, each as parse_name_or_string reads it.
ObjectName parse_object_name_or_strings(Parser& p);
DataType parse_data_type(Parser& p);
std::string parse_data_type_text(Parser& p);
// Appends the type read to `out` (nested types append to the same text).
void append_data_type_text(Parser& p, std::string& out);
// An option's name (COPY's options, Snowflake's function properties): a word
// of the statement's grammar, upper-cased unless quoted.
Ident option_name(Ident name);

// ---- expressions
Expr parse_subexpr(Parser& p, int precedence);
inline Expr parse_expr(Parser& p) { return parse_subexpr(p, 0); }
std::vector<Expr> parse_comma_exprs(Parser& p);
// SELECT or WITH at token `off`: a subquery starts there.
bool peek_subquery_start(const Parser& p, std::size_t off = 0);
Expr parse_prefix(Parser& p);
// A lambda (`x -> ...`, `x NUMBER -> ...`) where one may stand, else an expression.
Expr parse_lambda_or_expr(Parser& p);

// ---- what is read from a value after it (expr_parse_access.cpp)
// Whether the `:` next starts a path (else it ends the expression).
bool colon_starts_path(const Parser& p);
// Whether the `.` next continues `left` (else it ends the expression).
bool period_continues(const Parser& p, const Expr& left);
Expr parse_bracket_access(Parser& p, Expr left);  // at `[`
Expr parse_field_access(Parser& p, Expr left);    // at `.`
Expr parse_path(Parser& p, Expr left);            // at `:`

// ---- function calls, windows, ORDER BY items, wildcard options
Expr parse_function_call(Parser& p, ObjectName name, SourcePos pos);
// The inside of a call's parentheses: DISTINCT / ALL, the arguments and the
// clauses after them.
void parse_function_arguments(Parser& p, Function& f);
FunctionArg parse_function_arg(Parser& p);
// `name . name . *` next: the index of the `*`, else 0.
std::size_t qualified_wildcard_ahead(const Parser& p);
std::vector<FunctionArg> parse_table_function_args(Parser& p);
WindowSpec parse_window_spec_body(Parser& p);
std::vector<OrderByItem> parse_order_by_items(Parser& p);
// The options after a wildcard (`* EXCLUDE (a) REPLACE (...)`); null when none.
Box<WildcardOptions> parse_wildcard_options(Parser& p);

}  // namespace quarn::sql::detail
