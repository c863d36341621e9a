#pragma once
// Internal: the productions of queries for the other families. The query and
// its clauses: query_parse.cpp; SELECT and its items: query_parse_select.cpp;
// FROM, joins and table factors (PIVOT / UNPIVOT included, and DuckDB's
// PIVOT statements): query_parse_from.cpp; Snowflake's SEMANTIC_VIEW:
// query_parse_semantic_view.cpp; pipe operators: query_parse_pipe.cpp and
// query_parse_pipe_tables.cpp.

#include <optional>
#include <vector>

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// A whole query: WITH, body, ORDER BY, LIMIT / OFFSET / FETCH, FOR UPDATE,
// pipe operators, SETTINGS.
Query parse_query(Parser& p);
Values parse_values(Parser& p);

Select parse_select(Parser& p, bool from_first);
SelectItem parse_select_item(Parser& p);

std::vector<TableWithJoins> parse_from_list(Parser& p);
TableWithJoins parse_table_and_joins(Parser& p);
TableFactor parse_table_factor(Parser& p);
// One join onto `joins`; false (nothing read) when no join starts here.
bool parse_join(Parser& p, std::vector<Join>& joins);
std::vector<ExprWithAlias> parse_expr_with_alias_list(Parser& p);
// `TABLESAMPLE ...`, `SAMPLE ...`, `USING SAMPLE ...`; nothing read when none starts here.
std::optional<TableSample> parse_table_sample(Parser& p);
// `[AS] name [(columns)]` after a table; nothing read when no alias follows.
std::optional<TableAlias> parse_table_alias(Parser& p);
// At `SEMANTIC_VIEW (`.
SemanticView parse_semantic_view(Parser& p);
// DuckDB's `PIVOT t ON ... USING ...` / `UNPIVOT t ON ... INTO NAME ... VALUE ...`.
PivotStatement parse_pivot_statement(Parser& p);

// The unquoted LIMIT, OFFSET or FETCH next is an alias, not its clause: the
// dialect reads them so (Snowflake) and no count (or FIRST / NEXT) follows.
bool limit_word_is_alias(const Parser& p);

// One operator after `|>`.
PipeOperator parse_pipe_operator(Parser& p);
// The operators on whole tables: at UNION / INTERSECT / EXCEPT; after CALL,
// PIVOT, UNPIVOT.
PipeOperator parse_pipe_set_operation(Parser& p);
PipeOperator parse_pipe_call(Parser& p);
PipeOperator parse_pipe_pivot(Parser& p);
PipeOperator parse_pipe_unpivot(Parser& p);

}  // namespace quarn::sql::detail
