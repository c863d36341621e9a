#pragma once
// Internal: the rendering of the procedural statements (procedural_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// ` BEGIN stmt; ... END` or ` stmt; ...`
void write(Writer& w, const StatementSequence& s);
void write(Writer& w, const Block& b);
void write(Writer& w, const If& s);
void write(Writer& w, const CaseStatement& s);
void write(Writer& w, const Declare& d);
void write(Writer& w, const OpenCursor& c);
void write(Writer& w, const CloseCursor& c);
void write(Writer& w, const FetchCursor& f);
void write(Writer& w, const Call& c);
void write(Writer& w, const Execute& e);
void write(Writer& w, const Raise& r);
void write(Writer& w, const Return& r);
void write(Writer& w, const Assert& a);

}  // namespace quarn::sql::detail
