#pragma once
// A depth-first visitor over the syntax tree. Each hook is called before
// (pre_*) or after (post_*) the node's children are visited; a hook returning
// VisitControl::Stop ends the whole walk. The walk reaches every statement
// (including those behind EXPLAIN, in blocks and as query bodies), every query
// (the statement's own, CTEs, subqueries in expressions, derived tables,
// parenthesised queries, source queries of INSERT / CREATE ... AS) and every
// expression wherever it stands: it follows the members each node lists
// (QUARN_SQL_MEMBERS), so a member added to a node is walked too. The walk runs
// under the stack guard, so trees of any depth can be visited.

#include "sql/tree.hpp"

namespace quarn::sql {

enum class VisitControl { Continue, Stop };

class Visitor {
  public:
    virtual ~Visitor() = default;
    virtual VisitControl pre_statement(const Statement&) { return VisitControl::Continue; }
    virtual VisitControl post_statement(const Statement&) { return VisitControl::Continue; }
    virtual VisitControl pre_query(const Query&) { return VisitControl::Continue; }
    virtual VisitControl post_query(const Query&) { return VisitControl::Continue; }
    virtual VisitControl pre_expr(const Expr&) { return VisitControl::Continue; }
    virtual VisitControl post_expr(const Expr&) { return VisitControl::Continue; }
    // A table (or table function) named in FROM, INSERT INTO, UPDATE, ...
    virtual VisitControl pre_relation(const ObjectName&) { return VisitControl::Continue; }
    virtual VisitControl pre_table_factor(const TableFactor&) { return VisitControl::Continue; }
};

// Each returns Stop when a hook stopped the walk, else Continue.
VisitControl visit(const Statement& s, Visitor& v);
VisitControl visit(const Query& q, Visitor& v);
VisitControl visit(const Expr& e, Visitor& v);

}  // namespace quarn::sql
