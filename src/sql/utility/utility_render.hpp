/*
 * Declares a write overload for each utility statement kind except AttachOption, whose write stays
 * in utility_render.cpp; each appends the statement as SQL text to the Writer's output string.
 */
#pragma once
// Internal: the rendering of the utility statements (utility_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const AttachDatabase& a);
void write(Writer& w, const AttachDuckDb& a);
void write(Writer& w, const Detach& d);
void write(Writer& w, const Extension& e);
void write(Writer& w, const Pragma& p);
void write(Writer& w, const Prepare& p);
void write(Writer& w, const Deallocate& d);
void write(Writer& w, const Vacuum& v);
void write(Writer& w, const Cache& c);
void write(Writer& w, const Uncache& u);

}  // namespace quarn::sql::detail
