#pragma once
// Internal: the rendering of CREATE, DROP and TRUNCATE (ddl_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const CreateTable& c);
void write(Writer& w, const CreateView& v);
void write(Writer& w, const CreateFunction& f);
void write(Writer& w, const Drop& d);
void write(Writer& w, const Truncate& t);

}  // namespace quarn::sql::detail
