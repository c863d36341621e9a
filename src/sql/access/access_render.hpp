#pragma once
// Internal: the rendering of access control (access_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Grant& g);
void write(Writer& w, const Revoke& r);
void write(Writer& w, const Deny& d);

}  // namespace quarn::sql::detail
