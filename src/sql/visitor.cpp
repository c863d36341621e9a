// The depth-first visitor: pre- and post-order hooks for statements, queries
// and expressions, every recursive step under the stack guard.
// Tests: tests/cpp/sql/visitor_test.cpp.

#include "sql/visitor.hpp"

#include "sql/overloaded.hpp"

namespace quarn::sql {

namespace {

using detail::overloaded;

// Each walk returns true when a hook asked to stop.
struct W {
    Visitor& v;

    static bool stop(VisitControl c) { return c == VisitControl::Stop; }

    bool exprs(const std::vector<Expr>& es) {
        for (const auto& e : es)
            if (expr(e)) return true;
        return false;
    }
    bool opt(const Box<Expr>& e) { return e && expr(*e); }
    bool order_items(const std::vector<OrderByItem>& items) {
        for (const auto& i : items)
            if (expr(i.expr)) return true;
        return false;
    }
    bool window(const WindowSpec& w) {
        if (exprs(w.partition_by) || order_items(w.order_by)) return true;
        if (w.frame) {
            if (opt(w.frame->start.value) || opt(w.frame->end.value)) return true;
        }
        return false;
    }
    bool args(const std::vector<FunctionArg>& as) {
        for (const auto& a : as)
            if (expr(a.value)) return true;
        return false;
    }
    bool wildcard_options(const WildcardOptions* o) {
        if (!o) return false;
        for (const auto& r : o->replace)
            if (expr(r.expr)) return true;
        return false;
    }

    bool expr(const Expr& e) {
        return with_stack([&] { return expr_inner(e); });
    }
    bool expr_inner(const Expr& e) {
        if (stop(v.pre_expr(e))) return true;
        bool s = std::visit(
            overloaded{
                [&](const Ident&) { return false; },
                [&](const CompoundIdentifier&) { return false; },
                [&](const Literal&) { return false; },
                [&](const Placeholder&) { return false; },
                [&](const UnaryOp& u) { return expr(*u.expr); },
                [&](const BinaryOp& b) { return expr(*b.left) || expr(*b.right); },
                [&](const IsCheck& c) { return expr(*c.expr); },
                [&](const IsDistinctFrom& d) { return expr(*d.left) || expr(*d.right); },
                [&](const Between& b) { return expr(*b.expr) || expr(*b.low) || expr(*b.high); },
                [&](const InList& l) { return expr(*l.expr) || exprs(l.list); },
                [&](const InSubquery& s) { return expr(*s.expr) || query(*s.subquery); },
                [&](const InUnnest& u) { return expr(*u.expr) || expr(*u.array); },
                [&](const Like& l) { return expr(*l.expr) || expr(*l.pattern) || opt(l.escape); },
                [&](const AnyAll& a) { return expr(*a.left) || expr(*a.right); },
                [&](const Extract& x) { return expr(*x.expr); },
                [&](const Nested& n) { return expr(*n.expr); },
                [&](const Tuple& t) { return exprs(t.items); },
                [&](const Box<Array>& a) { return exprs(a->items); },
                [&](const Subquery& s) { return query(*s.query); },
                [&](const Exists& x) { return query(*x.query); },
                [&](const Collate& c) { return expr(*c.expr); },
                [&](const AtTimeZone& a) { return expr(*a.expr) || expr(*a.zone); },
                [&](const Subscript& s) {
                    return expr(*s.expr) || opt(s.index) || opt(s.upper) || opt(s.stride);
                },
                [&](const JsonPath& j) { return expr(*j.expr); },
                [&](const Box<Lambda>& l) { return expr(*l->body); },
                [&](const Wildcard& w) { return wildcard_options(w.options.get()); },
                [&](const GroupingSet& g) { return exprs(g.items); },
                [&](const Box<Case>& c) {
                    if (opt(c->operand)) return true;
                    for (const auto& w : c->whens)
                        if (expr(w.condition) || expr(w.result)) return true;
                    return opt(c->else_result);
                },
                [&](const Box<MapLiteral>& m) {
                    for (const auto& en : m->entries)
                        if (expr(en.key) || expr(en.value)) return true;
                    return false;
                },
                [&](const Box<TypedString>&) { return false; },
                [&](const Box<Cast>& c) { return expr(c->expr) || opt(c->format); },
                [&](const Box<Interval>& i) { return expr(i->value); },
                [&](const Box<Function>& f) {
                    if (f->subquery && query(*f->subquery)) return true;
                    if (args(f->args) || order_items(f->order_by) || opt(f->limit) ||
                        order_items(f->within_group) || opt(f->filter))
                        return true;
                    if (f->over && f->over->spec && window(*f->over->spec)) return true;
                    return false;
                },
                [&](const Box<FieldAccess>& f) { return expr(*f->expr); },
                [&](const Box<StructLiteral>& s) {
                    for (const auto& f : s->fields)
                        if (expr(f.value)) return true;
                    return false;
                },
                [&](const Box<ListComprehension>& l) {
                    return expr(l->element) || expr(l->list) || opt(l->condition);
                },
                [&](const Box<SpecialFunction>& s) {
                    for (const auto& p : s->parts)
                        if (expr(p.value)) return true;
                    return false;
                },
            },
            e.node);
        if (s) return true;
        return stop(v.post_expr(e));
    }

    bool alias_free_list(const std::vector<ExprWithAlias>& l) {
        for (const auto& e : l)
            if (expr(e.expr)) return true;
        return false;
    }
    bool sample(const Box<TableSample>& s) { return s && (opt(s->quantity) || opt(s->seed)); }
    bool table_factor(const TableFactor& t) {
        return with_stack([&] { return table_factor_inner(t); });
    }
    bool table_factor_inner(const TableFactor& t) {
        if (stop(v.pre_table_factor(t))) return true;
        return std::visit(overloaded{
                              [&](const NamedTable& n) {
                                  if (stop(v.pre_relation(n.name))) return true;
                                  if (n.args && args(*n.args)) return true;
                                  if (n.version && expr(n.version->value)) return true;
                                  return sample(n.sample);
                              },
                              [&](const Box<DerivedTable>& d) {
                                  return query(*d->subquery) || sample(d->sample);
                              },
                              [&](const Box<TableFunction>& f) { return expr(f->expr); },
                              [&](const Box<UnnestTable>& u) { return exprs(u->exprs); },
                              [&](const Box<NestedJoin>& n) { return table_with_joins(*n->inner); },
                              [&](const Box<Pivot>& p) {
                                  if (table_factor(*p->table)) return true;
                                  if (alias_free_list(p->aggregates) || exprs(p->for_columns) ||
                                      order_items(p->any_order_by) ||
                                      alias_free_list(p->in_values) || opt(p->default_on_null))
                                      return true;
                                  return p->in_subquery && query(*p->in_subquery);
                              },
                              [&](const Box<Unpivot>& u) {
                                  return table_factor(*u->table) || alias_free_list(u->columns);
                              },
                          },
                          t.node);
    }
    bool table_with_joins(const TableWithJoins& t) {
        if (table_factor(t.relation)) return true;
        for (const auto& j : t.joins) {
            if (table_factor(j.relation) || opt(j.match_condition) || opt(j.on)) return true;
        }
        return false;
    }
    bool from_list(const std::vector<TableWithJoins>& l) {
        for (const auto& t : l)
            if (table_with_joins(t)) return true;
        return false;
    }
    bool select_items(const std::vector<SelectItem>& items) {
        for (const auto& i : items) {
            if (i.is_wildcard()) {
                if (wildcard_options(i.options.get())) return true;
            } else if (expr(i.expr)) {
                return true;
            }
        }
        return false;
    }
    bool select(const Select& s) {
        if (exprs(s.distinct_on)) return true;
        if (s.top && opt(s.top->quantity)) return true;
        if (s.from_first && from_list(s.from)) return true;
        if (select_items(s.items)) return true;
        if (!s.from_first && from_list(s.from)) return true;
        if (opt(s.where)) return true;
        if (s.group_by && exprs(s.group_by->exprs)) return true;
        if (opt(s.having)) return true;
        for (const auto& w : s.windows)
            if (window(w.spec)) return true;
        return opt(s.qualify);
    }
    bool set_expr(const SetExpr& s) {
        return with_stack([&] { return set_expr_inner(s); });
    }
    bool set_expr_inner(const SetExpr& s) {
        return std::visit(
            overloaded{
                [&](const Box<Select>& sel) { return select(*sel); },
                [&](const SetOperation& op) { return set_expr(*op.left) || set_expr(*op.right); },
                [&](const Values& vals) {
                    for (const auto& row : vals.rows)
                        if (exprs(row)) return true;
                    return false;
                },
                [&](const Box<Query>& q) { return query(*q); },
                [&](const TableRef& t) { return stop(v.pre_relation(t.name)); },
                [&](const Box<Statement>& st) { return statement(*st); },
                [&](const Box<PivotStatement>& p) {
                    return table_factor(p->source) || alias_free_list(p->on) ||
                           alias_free_list(p->using_) || exprs(p->group_by);
                },
            },
            s.node);
    }
    bool query(const Query& q) {
        return with_stack([&] { return query_inner(q); });
    }
    bool query_inner(const Query& q) {
        if (stop(v.pre_query(q))) return true;
        if (q.with) {
            for (const auto& c : q.with->ctes)
                if (query(*c.query)) return true;
        }
        if (q.body && set_expr(*q.body)) return true;
        if (q.order_by && order_items(q.order_by->items)) return true;
        if (q.limit) {
            if (opt(q.limit->limit)) return true;
            if (q.limit->offset && expr(q.limit->offset->value)) return true;
        }
        if (q.fetch && opt(q.fetch->quantity)) return true;
        for (const auto& s : q.settings)
            if (expr(s.value)) return true;
        for (const auto& p : q.pipes) {
            if (select_items(p.items) || exprs(p.group_by) || order_items(p.order_by) ||
                opt(p.expr) || opt(p.offset))
                return true;
            for (const auto& j : p.joins)
                if (table_factor(j.relation) || opt(j.match_condition) || opt(j.on)) return true;
        }
        return stop(v.post_query(q));
    }
    bool assignments(const std::vector<Assignment>& as) {
        for (const auto& a : as)
            if (expr(a.value)) return true;
        return false;
    }
    bool options(const std::vector<SqlOption>& os) {
        for (const auto& o : os)
            if (expr(o.value)) return true;
        return false;
    }
    bool copy_endpoint(const CopyEndpoint& ep) {
        if (ep.kind == CopyEndpointKind::Table) return stop(v.pre_relation(ep.table));
        return ep.query && query(*ep.query);
    }
    bool copy_options(const std::vector<CopyOption>& os) {
        for (const auto& o : os)
            if (opt(o.value) || copy_options(o.group)) return true;
        return false;
    }
    bool statement(const Statement& s) {
        return with_stack([&] { return statement_inner(s); });
    }
    bool statement_inner(const Statement& s) {
        if (stop(v.pre_statement(s))) return true;
        bool r = std::visit(
            overloaded{
                [&](const Query& q) { return query(q); },
                [&](const Insert& i) {
                    if (stop(v.pre_relation(i.table))) return true;
                    if (i.source && query(*i.source)) return true;
                    return select_items(i.returning);
                },
                [&](const Update& u) {
                    return table_with_joins(u.table) || assignments(u.assignments) ||
                           from_list(u.from) || opt(u.where) || select_items(u.returning);
                },
                [&](const Delete& d) {
                    return from_list(d.from) || from_list(d.using_) || opt(d.where) ||
                           order_items(d.order_by) || opt(d.limit) || select_items(d.returning);
                },
                [&](const Merge& m) {
                    if (table_factor(m.target) || table_factor(m.source) || expr(m.on)) return true;
                    for (const auto& c : m.clauses)
                        if (opt(c.predicate) || assignments(c.assignments) || exprs(c.values))
                            return true;
                    return false;
                },
                [&](const CreateTable& c) {
                    if (stop(v.pre_relation(c.name))) return true;
                    if (options(c.options) || opt(c.partition_by) || exprs(c.cluster_by))
                        return true;
                    return c.query && query(*c.query);
                },
                [&](const CreateView& c) {
                    if (stop(v.pre_relation(c.name))) return true;
                    if (options(c.options)) return true;
                    return c.query && query(*c.query);
                },
                [&](const Explain& e) { return statement(*e.statement); },
                [&](const SetVariable& sv) { return exprs(sv.values); },
                [&](const AlterSession& a) { return options(a.options); },
                [&](const Use&) { return false; },
                [&](const Transaction&) { return false; },
                [&](const Block& b) {
                    for (const auto& st : b.statements)
                        if (statement(st)) return true;
                    return false;
                },
                [&](const Declare& d) { return opt(d.default_value); },
                [&](const Drop&) { return false; },
                [&](const Truncate&) { return false; },
                [&](const Call& c) { return expr(c.function); },
                [&](const Show& sh) {
                    if (sh.kind == ShowKind::Create && stop(v.pre_relation(sh.names.front())))
                        return true;
                    return opt(sh.filter) || opt(sh.starts_with) || opt(sh.limit) ||
                           opt(sh.limit_from);
                },
                [&](const Copy& c) {
                    return copy_endpoint(c.target) || copy_endpoint(c.other) ||
                           opt(c.partition_by) || copy_options(c.options);
                },
                [&](const CreateFunction& f) {
                    for (const auto& p : f.params)
                        if (opt(p.default_value)) return true;
                    if (options(f.properties) || options(f.options) || opt(f.body)) return true;
                    return f.table_body && query(*f.table_body);
                },
            },
            s.node);
        if (r) return true;
        return stop(v.post_statement(s));
    }
};

VisitControl result(bool stopped) { return stopped ? VisitControl::Stop : VisitControl::Continue; }

}  // namespace

VisitControl visit(const Statement& s, Visitor& v) { return result(W{v}.statement(s)); }
VisitControl visit(const Query& q, Visitor& v) { return result(W{v}.query(q)); }
VisitControl visit(const Expr& e, Visitor& v) { return result(W{v}.expr(e)); }

}  // namespace quarn::sql
