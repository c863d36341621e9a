#pragma once
// Internal: the rendering of the procedural statements (procedural_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Block& b);
void write(Writer& w, const Declare& d);
void write(Writer& w, const Call& c);

}  // namespace quarn::sql::detail
