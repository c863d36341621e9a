/*
 * Declares the write overloads that render each ALTER, DROP, TRUNCATE, RENAME TABLE, COMMENT ON
 * and ANALYZE tree node into a Writer; overload resolution on the node's type picks the one used
 * for a statement.
 */
#pragma once
// Internal: the rendering of ALTER, DROP and their kin (ddl_alter_render.cpp).

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const AlterTable& t);
void write(Writer& w, const AlterView& v);
void write(Writer& w, const AlterSchema& s);
void write(Writer& w, const AlterIndex& a);
void write(Writer& w, const AlterType& t);
void write(Writer& w, const AlterPolicy& a);
void write(Writer& w, const AlterConnector& c);
void write(Writer& w, const AlterUser& u);
void write(Writer& w, const Drop& d);
void write(Writer& w, const Truncate& t);
void write(Writer& w, const RenameTable& r);
void write(Writer& w, const CommentOn& c);
void write(Writer& w, const Analyze& a);

}  // namespace quarn::sql::detail
