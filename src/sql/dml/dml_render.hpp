#pragma once
// Internal: the rendering of INSERT, UPDATE, DELETE and MERGE (dml_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Insert& i);
void write(Writer& w, const Update& u);
void write(Writer& w, const Delete& d);
void write(Writer& w, const Merge& m);

}  // namespace quarn::sql::detail
