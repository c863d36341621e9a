#pragma once
// Internal: the rendering of COPY / COPY INTO (movement_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Copy& c);

}  // namespace quarn::sql::detail
