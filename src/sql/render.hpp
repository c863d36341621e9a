#pragma once
// Rendering of syntax-tree nodes as canonical SQL text. Identifiers keep their
// quotes, compound identifiers are joined by ".", literals are written as they
// were read. Stable under re-parse: render(parse(render(x))) == render(x).

#include <string>
#include <vector>

#include "sql/tree.hpp"

namespace quarn::sql {

std::string to_sql(const Statement& s);
std::string to_sql(const std::vector<Statement>& statements);  // joined by "; "
std::string to_sql(const Query& q);
std::string to_sql(const SetExpr& s);
std::string to_sql(const Select& s);
std::string to_sql(const SelectItem& item);
std::string to_sql(const Expr& e);
std::string to_sql(const Ident& i);
std::string to_sql(const ObjectName& n);
std::string to_sql(const OrderByItem& item);
std::string to_sql(const OrderBy& order_by);
std::string to_sql(const TableFactor& t);
std::string to_sql(const TableWithJoins& t);
std::string to_sql(const DataType& t);

}  // namespace quarn::sql
