#pragma once
// Internal: the rendering of expressions and their parts (expr_render.cpp),
// for the other families' rendering.

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Expr& e);
void write(Writer& w, const OrderByItem& item);
void write(Writer& w, const FunctionArg& a);
void write(Writer& w, const WindowSpec& spec);
// ` ILIKE ... EXCLUDE ... REPLACE ...` after a wildcard; nothing for null.
void write_wildcard_options(Writer& w, const WildcardOptions* options);

}  // namespace quarn::sql::detail
