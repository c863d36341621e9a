#pragma once
// Internal: the rendering of CREATE (ddl_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const CreateTable& c);
void write(Writer& w, const CreateView& v);
void write(Writer& w, const CreateFunction& f);
void write(Writer& w, const ColumnDef& c);
void write(Writer& w, const FunctionParam& p);
void write(Writer& w, const SqlOption& option);
// ` OPTIONS (name = value, ...)`
void write_options(Writer& w, const std::vector<SqlOption>& options);

}  // namespace quarn::sql::detail
