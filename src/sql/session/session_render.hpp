#pragma once
// Internal: the rendering of the session statements (session_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Explain& e);
void write(Writer& w, const SetVariable& v);
void write(Writer& w, const AlterSession& a);
void write(Writer& w, const Use& u);
void write(Writer& w, const Transaction& t);
void write(Writer& w, const Reset& r);
void write(Writer& w, const Discard& d);
void write(Writer& w, const Show& sh);

}  // namespace quarn::sql::detail
