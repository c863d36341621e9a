#pragma once
// Internal: the rendering of queries and their parts (query_render.cpp: the
// query, its body and clauses; query_render_from.cpp: FROM, joins and table
// factors), for the other families' rendering.

#include <vector>

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Query& q);
void write(Writer& w, const SetExpr& s);
void write(Writer& w, const Select& s);
void write(Writer& w, const SelectItem& item);
void write(Writer& w, const OrderBy& order_by);
void write(Writer& w, const TableFactor& t);
void write(Writer& w, const TableWithJoins& t);
void write(Writer& w, const Join& j);
void write(Writer& w, const PipeOperator& pipe);  // query_render_pipe.cpp
void write_sample(Writer& w, const Box<TableSample>& s);
void write(Writer& w, const ExprWithAlias& e);
// ` AS name (columns)`; nothing when absent.
void write_alias(Writer& w, const std::optional<TableAlias>& alias);

}  // namespace quarn::sql::detail
