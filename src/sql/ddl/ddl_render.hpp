#pragma once
// Internal: the rendering of CREATE (ddl_render.cpp; schemas, databases,
// roles, users, indexes and types: ddl_render_create_objects.cpp).

#include <vector>

#include "sql/render/writer.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// `CREATE [OR REPLACE] [OR ALTER] [modifiers] `
void write_create(Writer& w, bool or_replace, bool or_alter,
                  const std::vector<CreateModifier>& modifiers);
// ` WITH (name = value, ...)`
void write_with(Writer& w, const std::vector<SqlOption>& options);
// ` OPTIONS (name = value, ...)`
void write_options(Writer& w, const std::vector<SqlOption>& options);
void write(Writer& w, const SqlOption& option);

void write(Writer& w, const CreateTable& c);
void write(Writer& w, const CreateView& v);
void write(Writer& w, const CreateFunction& f);
void write(Writer& w, const CreateSchema& c);
void write(Writer& w, const CreateDatabase& c);
void write(Writer& w, const CreateRole& c);
void write(Writer& w, const CreateUser& c);
void write(Writer& w, const CreateIndex& c);
void write(Writer& w, const CreateType& c);
// Procedures, secrets, sequences, extensions: ddl_render_create_routine.cpp.
void write(Writer& w, const CreateProcedure& c);
void write(Writer& w, const CreateSecret& c);
void write(Writer& w, const CreateSequence& c);
void write(Writer& w, const CreateExtension& c);
void write(Writer& w, const UserOption& option);
// Policies, connectors, stages, and what tables of other kinds add:
// ddl_render_create_snowflake.cpp.
void write(Writer& w, const CreatePolicy& c);
void write(Writer& w, const CreateConnector& c);
void write(Writer& w, const CreateStage& c);
void write(Writer& w, const TableProperty& property);
void write(Writer& w, const TableTag& tag);
// The properties, policies, tags and TBLPROPERTIES of a table, each after a space.
void write_table_extras(Writer& w, const TableExtras& e);
void write(Writer& w, const ColumnDef& c);
void write(Writer& w, const FunctionParam& p);
void write(Writer& w, const SqlOption& option);
// ` OPTIONS (name = value, ...)`
void write_options(Writer& w, const std::vector<SqlOption>& options);

}  // namespace quarn::sql::detail
