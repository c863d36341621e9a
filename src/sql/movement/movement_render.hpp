#pragma once
// Internal: the rendering of COPY / COPY INTO, UNLOAD, EXPORT DATA and LIST / REMOVE
// (movement_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Copy& c);
void write(Writer& w, const Unload& u);
void write(Writer& w, const ExportData& e);
void write(Writer& w, const StageFiles& s);

}  // namespace quarn::sql::detail
