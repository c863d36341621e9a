// Rendering of expressions: operators from their table, predicates, literals
// as written, function calls with their windows, and the guards that keep
// neighbouring tokens apart ("- -x", "52 .a", "[1: :3]", "NOT: e", "(a,)").
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/expr/expr_render.hpp"

#include "sql/overloaded.hpp"
#include "sql/query/query_render.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

// The nodes only expressions contain. Like every family's write() overloads
// they are not in an unnamed namespace: write_list finds a node's write() by
// argument-dependent lookup, which does not look into unnamed namespaces.

void write_nulls(Writer& w, NullTreatment n) {
    // Writes nothing for NullTreatment::None. Any other treatment gets a leading space, so callers
    // can append it straight after an argument or a closing parenthesis.
    if (n == NullTreatment::None) return;
    w.o += ' ';
    w.o += text_of(n);
}

// Preceding and Following dereference b.value without a check, so a bound of either kind must
// carry its offset expression. The three fixed kinds never read it.
void write(Writer& w, const FrameBound& b) {
    std::string& o = w.o;
    switch (b.kind) {
        case FrameBoundKind::CurrentRow:
            o += "CURRENT ROW";
            break;
        case FrameBoundKind::UnboundedPreceding:
            o += "UNBOUNDED PRECEDING";
            break;
        case FrameBoundKind::UnboundedFollowing:
            o += "UNBOUNDED FOLLOWING";
            break;
        case FrameBoundKind::Preceding:
            // The offset goes through the general expression writer, so any expression can stand
            // before PRECEDING or FOLLOWING, e.g. "5 PRECEDING".
            write(w, *b.value);
            o += " PRECEDING";
            break;
        case FrameBoundKind::Following:
            write(w, *b.value);
            o += " FOLLOWING";
            break;
    }
}

void write(Writer& w, const WindowFrame& f) {
    std::string& o = w.o;
    o += text_of(f.units);
    o += ' ';
    // Without between, only the start bound is written and f.end is ignored, giving "units start".
    // With it, both bounds appear as "units BETWEEN start AND end".
    if (f.between) {
        o += "BETWEEN ";
        write(w, f.start);
        o += " AND ";
        write(w, f.end);
    } else {
        write(w, f.start);
    }
    // The exclusion clause comes after the bounds and is dropped entirely for
    // FrameExclusion::None.
    if (f.exclusion != FrameExclusion::None) {
        o += " EXCLUDE ";
        o += text_of(f.exclusion);
    }
}

// Declared ahead because write(Function) below calls it before its definition.
void write_call(Writer& w, const Function& f);

void write(Writer& w, const Function& f) {
    // A plain call is written bare. An ODBC call wraps the same text as "{fn NAME(args)}".
    if (!f.odbc) return write_call(w, f);
    w.o += "{fn ";
    write_call(w, f);
    w.o += '}';
}

void write_call(Writer& w, const Function& f) {
    std::string& o = w.o;
    // The name is always written first. Without parentheses nothing else of the node is written,
    // including FILTER, OVER and null treatment.
    write(w, f.name);
    if (!f.has_parens) return;
    o += '(';
    // A subquery argument replaces the whole argument section, so quantifier, arguments, ORDER BY,
    // LIMIT, HAVING and ON OVERFLOW are all skipped.
    if (f.subquery) {
        write(w, *f.subquery);
    } else {
        if (f.quantifier == SetQuantifier::Distinct) o += "DISTINCT ";
        if (f.quantifier == SetQuantifier::All) o += "ALL ";
        // Inside the parentheses the clauses after the arguments keep a fixed order: null
        // treatment, ORDER BY, LIMIT, HAVING with its bound, then ON OVERFLOW.
        write_list(w, f.args);
        write_nulls(w, f.args_nulls);
        if (!f.order_by.empty()) {
            o += " ORDER BY ";
            write_list(w, f.order_by);
        }
        if (f.limit) {
            o += " LIMIT ";
            write(w, *f.limit);
        }
        if (f.having) {
            o += " HAVING ";
            o += text_of(f.having_bound);
            o += ' ';
            write(w, *f.having);
        }
        if (f.on_overflow) {
            o += " ON OVERFLOW ";
            // Without truncation this writes ERROR. Otherwise the optional filler text is copied
            // as written, followed by the count choice, e.g. "ON OVERFLOW TRUNCATE '...' WITH
            // COUNT".
            if (!f.on_overflow->truncate) {
                o += "ERROR";
            } else {
                o += "TRUNCATE ";
                if (f.on_overflow->filler) {
                    o += f.on_overflow->filler->text;
                    o += ' ';
                }
                o += f.on_overflow->with_count ? "WITH COUNT" : "WITHOUT COUNT";
            }
        }
    }
    // Everything after the closing parenthesis sits outside the argument list, in this order:
    // WITHIN GROUP, FILTER, the outer null treatment, then OVER.
    o += ')';
    if (!f.within_group.empty()) {
        o += " WITHIN GROUP (ORDER BY ";
        write_list(w, f.within_group);
        o += ')';
    }
    if (f.filter) {
        o += " FILTER (WHERE ";
        write(w, *f.filter);
        o += ')';
    }
    write_nulls(w, f.nulls);
    if (f.over) {
        o += " OVER ";
        // A named window is written bare as "OVER w". An inline one is parenthesised, and an
        // absent spec yields "OVER ()".
        if (f.over->name) {
            write(w, *f.over->name);
        } else {
            o += '(';
            if (f.over->spec) write(w, *f.over->spec);
            o += ')';
        }
    }
}

void write(Writer& w, const SpecialFunction& s) {
    std::string& o = w.o;
    o += text_of(s.name);
    o += '(';
    // first decides whether a separator is due, so the side and each part are joined by single
    // spaces. With side S and parts (no keyword, x) and (keyword K, y) the text is NAME(S x K y).
    bool first = true;
    if (s.trim_where != TrimSide::None) {
        o += text_of(s.trim_where);
        first = false;
    }
    for (const auto& part : s.parts) {
        if (!first) o += ' ';
        first = false;
        // A part's keyword precedes its value with one space. For ArgumentKeyword::None only the
        // value is written.
        if (part.keyword != ArgumentKeyword::None) {
            o += text_of(part.keyword);
            o += ' ';
        }
        write(w, part.value);
    }
    o += ')';
}

void write(Writer& w, const Convert& c) {
    std::string& o = w.o;
    o += c.is_try ? "TRY_CONVERT(" : "CONVERT(";
    write(w, c.expr);
    // A target type selects the comma form "CONVERT(x, T)". Without one, the charset form
    // "CONVERT(x USING c)" is written. is_try only changes the function name.
    if (c.type) {
        o += ", ";
        o += c.type->text;
    } else {
        o += " USING ";
        write(w, c.charset);
    }
    o += ')';
}

void write(Writer& w, const CeilFloor& c) {
    std::string& o = w.o;
    o += c.floor ? "FLOOR(" : "CEIL(";
    write(w, c.expr);
    // A non-empty field wins over a scale, so "CEIL(x TO f)" is written even when a scale is set.
    // With neither, the call is just "CEIL(x)".
    if (!c.field.empty()) {
        o += " TO ";
        o += c.field;
    } else if (c.scale) {
        o += ", ";
        o += c.scale->text;
    }
    o += ')';
}

void write(Writer& w, const TypedString& t) {
    std::string& o = w.o;
    // The ODBC escape picks its prefix from the type text. DATE gives "{d ", TIME gives "{t ", and
    // every other type gives "{ts ". The value text and "}" follow.
    if (t.odbc) {
        o += t.type.text == "DATE" ? "{d " : t.type.text == "TIME" ? "{t " : "{ts ";
        o += t.value.text;
        o += '}';
        return;
    }
    // Otherwise the type and value text are written as stored with one space between them, so the
    // value keeps its own quotes.
    o += t.type.text;
    o += ' ';
    o += t.value.text;
}

// A precision of INTERVAL's fields: ` (3)`, or ` (3, 2)` for SECOND's both.
void write_interval_precision(std::string& o, const std::string& first, const std::string& second) {
    // An empty first precision writes nothing at all, even when second is non-empty.
    if (first.empty()) return;
    o += " (";
    o += first;
    if (!second.empty()) {
        o += ", ";
        o += second;
    }
    o += ')';
}

void write(Writer& w, const Interval& i) {
    std::string& o = w.o;
    o += "INTERVAL ";
    write(w, i.value);
    // With no leading unit the result is just "INTERVAL v", although the precisions are still
    // written when set.
    if (i.leading_unit != IntervalUnit::None) {
        o += ' ';
        o += text_of(i.leading_unit);
    }
    // Single-unit form: both precisions share one parenthesis. A leading precision "3" and a
    // fractional precision "2" give "INTERVAL v U (3, 2)".
    if (i.last_unit == IntervalUnit::None) {
        write_interval_precision(o, i.leading_precision, i.fractional_precision);
        return;
    }
    // Range form: the leading precision follows the leading unit, and the fractional precision
    // moves after the last unit, e.g. "INTERVAL v U1 (2) TO U2 (3)".
    write_interval_precision(o, i.leading_precision, "");
    o += " TO ";
    o += text_of(i.last_unit);
    write_interval_precision(o, i.fractional_precision, "");
}

void write(Writer& w, const Lambda& l) {
    std::string& o = w.o;
    // The keyword form "lambda x, y: body" ignores parens and param_types. The arrow form writes
    // each parameter with its optional type.
    if (l.keyword) {
        o += "lambda ";
        write_list(w, l.params);
        o += ": ";
    } else {
        if (l.parens) o += '(';
        for (std::size_t k = 0; k < l.params.size(); ++k) {
            if (k) o += ", ";
            write(w, l.params[k]);
            // param_types is read in step with params, but it may be shorter or hold empty
            // strings. In either case the parameter gets no type, so params x, y with the single
            // type "INT" give "(x INT, y) -> body".
            if (k < l.param_types.size() && !l.param_types[k].empty()) {
                o += ' ';
                o += l.param_types[k];
            }
        }
        if (l.parens) o += ')';
        o += " -> ";
    }
    write(w, *l.body);
}

void write(Writer& w, const Case& c) {
    std::string& o = w.o;
    o += "CASE";
    // With an operand this is the simple form "CASE x WHEN 1 THEN r". Without one, each WHEN holds
    // a full condition. Zero whens still produce "CASE ... END".
    if (c.operand) {
        o += ' ';
        write(w, *c.operand);
    }
    for (const auto& when : c.whens) {
        o += " WHEN ";
        write(w, when.condition);
        o += " THEN ";
        write(w, when.result);
    }
    if (c.else_result) {
        o += " ELSE ";
        write(w, *c.else_result);
    }
    o += " END";
}

void write(Writer& w, const Cast& c) {
    std::string& o = w.o;
    // The postfix form "x::T" returns early and never writes c.format. Every other kind writes
    // "KIND(x AS T)", with an optional FORMAT clause inside the parentheses.
    if (c.kind == CastKind::DoubleColon) {
        write(w, c.expr);
        o += "::";
        o += c.type.text;
        return;
    }
    o += text_of(c.kind);
    o += '(';
    write(w, c.expr);
    o += " AS ";
    o += c.type.text;
    if (c.format) {
        o += " FORMAT ";
        write(w, *c.format);
    }
    o += ')';
}

void write(Writer& w, const Access& a) {
    std::string& o = w.o;
    // A field access is written as ".name". keep_period_apart runs before the period is appended,
    // so it sees the text up to the preceding operand, as in the "52 .a" case.
    if (a.kind == AccessKind::Field) {
        keep_period_apart(w);
        o += '.';
        write(w, *a.value);
        return;
    }
    o += '[';
    // An index is written as "[i]". In a slice either side may be absent, e.g. "[:3]" or "[1:]".
    if (a.value) write(w, *a.value);
    if (a.kind == AccessKind::Slice) {
        o += ':';
        if (a.upper) write(w, *a.upper);
        // A stride adds a second colon, giving "[1:2:3]" when the upper bound is present.
        if (a.stride) {
            // "[1: :3]": two adjacent colons would read as "::".
            o += a.upper ? ":" : " :";
            write(w, *a.stride);
        }
    }
    o += ']';
}

// The steps of a path after its operand: `:key.key[index]`.
void write_path_steps(Writer& w, const JsonPath& j) {
    std::string& o = w.o;
    // Steps are written in order. A bracket step writes "[index]" and needs its index set. A key
    // step is joined with ':' only when it is the very first step and with '.' otherwise, so steps
    // a, b, [0] give ":a.b[0]" while [0], a give "[0].a".
    for (std::size_t k = 0; k < j.path.size(); ++k) {
        const PathStep& step = j.path[k];
        if (step.bracket) {
            o += '[';
            write(w, *step.index);
            o += ']';
            continue;
        }
        if (k > 0) {
            o += '.';
        } else {
            o += ':';
            // "NOT: e", not "NOT:e", the keyword applied to the placeholder ":e".
            if (const Ident* base = j.expr->as<Ident>(); base && reads_as_keyword(*base)) o += ' ';
        }
        o += step.key;
    }
}

void write(Writer& w, const Like& l) {
    std::string& o = w.o;
    // The shape is "x [NOT] KIND [quantifier] pattern [ESCAPE e]". A negated kind with a
    // quantifier therefore reads "x NOT KIND Q p".
    write(w, *l.expr);
    o += l.negated ? " NOT " : " ";
    o += text_of(l.kind);
    o += ' ';
    if (l.quantifier != Quantifier::None) {
        o += text_of(l.quantifier);
        o += ' ';
    }
    write(w, *l.pattern);
    if (l.escape) {
        o += " ESCAPE ";
        write(w, *l.escape);
    }
}

// What a level of a left-deep chain (ChainLink<Expr>) writes after its link.
void write_after_link(Writer& w, const Expr& e) {
    std::string& o = w.o;
    // Only BinaryOp and JsonPath add text here; any other node writes nothing. The left side or
    // base is never written here, because the caller has already written it.
    if (const auto* b = e.as<BinaryOp>()) {
        o += ' ';
        o += binary_operator_text(b->op);
        o += ' ';
        write(w, *b->right);
    } else if (const auto* j = e.as<JsonPath>()) {
        write_path_steps(w, *j);
    }
}

// Dispatches on the node's variant alternative. Nested operands go back through write(Expr), so a
// chain nested anywhere still gets the loop treatment.
void write_inner(Writer& w, const Expr& e) {
    std::string& o = w.o;
    std::visit(overloaded{
                   [&](const Ident& i) { write(w, i); },
                   [&](const CompoundIdentifier& c) { write_list(w, c.parts, "."); },
                   [&](const Literal& l) { o += l.text; },
                   [&](const Placeholder& p) { o += p.text; },
                   [&](const UnaryOp& u) {
                       // NOT, PRIOR and CONNECT_BY_ROOT end in a space; the symbol operators do
                       // not.
                       switch (u.op) {
                           case UnaryOperator::Plus:
                               o += '+';
                               break;
                           case UnaryOperator::Minus:
                               o += '-';
                               break;
                           case UnaryOperator::Not:
                               o += "NOT ";
                               break;
                           case UnaryOperator::BitwiseNot:
                               o += '~';
                               break;
                           case UnaryOperator::Prior:
                               o += "PRIOR ";
                               break;
                           case UnaryOperator::ConnectByRoot:
                               o += "CONNECT_BY_ROOT ";
                               break;
                       }
                       // at marks where the operand's text begins. It is handed to
                       // keep_operator_apart so the join between symbol and operand can be
                       // checked, as in the "- -x" case.
                       std::size_t at = o.size();
                       write(w, *u.expr);
                       // The keyword operators are skipped because their trailing space already
                       // separates them from the operand.
                       if (u.op != UnaryOperator::Not && u.op != UnaryOperator::Prior &&
                           u.op != UnaryOperator::ConnectByRoot)
                           keep_operator_apart(w, at);
                   },
                   [&](const BinaryOp& b) {
                       // A single-level binary operation writes its left operand, then the same "
                       // op right" suffix the chain loop uses, so both paths produce identical
                       // text.
                       write(w, *b.left);
                       write_after_link(w, e);
                   },
                   [&](const IsCheck& c) {
                       write(w, *c.expr);
                       o += c.negated ? " IS NOT " : " IS ";
                       o += text_of(c.kind);
                   },
                   [&](const IsDistinctFrom& d) {
                       write(w, *d.left);
                       o += d.negated ? " IS NOT DISTINCT FROM " : " IS DISTINCT FROM ";
                       write(w, *d.right);
                   },
                   [&](const Between& b) {
                       write(w, *b.expr);
                       o += b.negated ? " NOT BETWEEN " : " BETWEEN ";
                       write(w, *b.low);
                       o += " AND ";
                       write(w, *b.high);
                   },
                   [&](const InList& l) {
                       write(w, *l.expr);
                       // The list and subquery forms differ only in what sits inside the
                       // parentheses. An empty list writes "x IN ()".
                       o += l.negated ? " NOT IN (" : " IN (";
                       write_list(w, l.list);
                       o += ')';
                   },
                   [&](const InSubquery& s) {
                       write(w, *s.expr);
                       o += s.negated ? " NOT IN (" : " IN (";
                       write(w, *s.subquery);
                       o += ')';
                   },
                   [&](const InUnnest& u) {
                       write(w, *u.expr);
                       o += u.negated ? " NOT IN UNNEST(" : " IN UNNEST(";
                       write(w, *u.array);
                       o += ')';
                   },
                   [&](const Like& l) { write(w, l); },
                   [&](const AnyAll& a) {
                       write(w, *a.left);
                       o += ' ';
                       // The shape is "left op Q right", e.g. "x = ANY y". The operator text comes
                       // from the same table as binary operations.
                       o += binary_operator_text(a.op);
                       o += ' ';
                       o += text_of(a.quantifier);
                       o += ' ';
                       write(w, *a.right);
                   },
                   [&](const Extract& x) {
                       o += "EXTRACT(";
                       o += x.field;
                       o += " FROM ";
                       write(w, *x.expr);
                       o += ')';
                   },
                   [&](const Nested& n) {
                       o += '(';
                       write(w, *n.expr);
                       o += ')';
                   },
                   [&](const Tuple& t) {
                       o += '(';
                       write_list(w, t.items);
                       if (t.items.size() == 1) o += ',';  // "(a,)": a tuple, not parentheses
                       o += ')';
                   },
                   [&](const Box<Array>& ab) {
                       const Array& a = *ab;
                       // The ARRAY keyword and the element type are independent, so "ARRAY<T>[1,
                       // 2]" and a bare "[1, 2]" are both possible.
                       if (a.keyword) o += "ARRAY";
                       if (!a.element_type.empty()) {
                           o += '<';
                           o += a.element_type;
                           o += '>';
                       }
                       o += '[';
                       write_list(w, a.items);
                       o += ']';
                   },
                   [&](const Subquery& s) {
                       o += '(';
                       write(w, *s.query);
                       o += ')';
                   },
                   [&](const Exists& x) {
                       o += x.negated ? "NOT EXISTS (" : "EXISTS (";
                       write(w, *x.query);
                       o += ')';
                   },
                   [&](const Collate& c) {
                       write(w, *c.expr);
                       o += " COLLATE ";
                       write(w, c.collation);
                   },
                   [&](const AtTimeZone& a) {
                       write(w, *a.expr);
                       o += " AT TIME ZONE ";
                       write(w, *a.zone);
                   },
                   [&](const CompoundAccess& c) {
                       write(w, *c.root);
                       for (const Access& a : c.chain) write(w, a);
                   },
                   [&](const JsonPath& j) {
                       // A single-level path writes its base expression, then its steps, matching
                       // the chain loop's output.
                       write(w, *j.expr);
                       write_after_link(w, e);
                   },
                   [&](const Box<Lambda>& l) { write(w, *l); },
                   [&](const Wildcard& wc) {
                       // An empty qualifier gives a bare "*", otherwise "t.*". Any options follow
                       // either form.
                       if (!wc.qualifier.parts.empty()) {
                           write(w, wc.qualifier);
                           o += '.';
                       }
                       o += '*';
                       write_wildcard_options(w, wc.options.get());
                   },
                   [&](const GroupingSet& g) {
                       o += text_of(g.kind);
                       o += " (";
                       write_list(w, g.items);
                       o += ')';
                   },
                   [&](const Box<Case>& c) { write(w, *c); },
                   [&](const Box<MapLiteral>& m) {
                       if (m->map_keyword) o += "MAP ";
                       o += '{';
                       for (std::size_t k = 0; k < m->entries.size(); ++k) {
                           if (k) o += ", ";
                           // A key expression wins. Without one, the raw key_text is copied as
                           // written, as in "MAP {k: 1}".
                           if (m->entries[k].key)
                               write(w, *m->entries[k].key);
                           else
                               o += m->entries[k].key_text;
                           o += ": ";
                           write(w, m->entries[k].value);
                       }
                       o += '}';
                   },
                   [&](const Box<TypedString>& t) { write(w, *t); },
                   [&](const Box<Cast>& c) { write(w, *c); },
                   [&](const Box<Interval>& i) { write(w, *i); },
                   [&](const Box<Function>& f) { write(w, *f); },
                   [&](const Box<StructLiteral>& s) {
                       o += "STRUCT";
                       if (!s->field_types.empty()) {
                           o += '<';
                           o += s->field_types;
                           o += '>';
                       }
                       o += '(';
                       // Each field is written as "value" or "value AS name", e.g. "STRUCT<...>(1
                       // AS a, 2)".
                       for (std::size_t k = 0; k < s->fields.size(); ++k) {
                           if (k) o += ", ";
                           write(w, s->fields[k].value);
                           if (s->fields[k].name) {
                               o += " AS ";
                               write(w, *s->fields[k].name);
                           }
                       }
                       o += ')';
                   },
                   [&](const Box<ListComprehension>& l) {
                       o += '[';
                       write(w, l->element);
                       o += " FOR ";
                       write(w, l->variable);
                       o += " IN ";
                       write(w, l->list);
                       // The optional filter closes the comprehension, e.g. "[x FOR x IN l IF x >
                       // 0]".
                       if (l->condition) {
                           o += " IF ";
                           write(w, *l->condition);
                       }
                       o += ']';
                   },
                   [&](const Box<SpecialFunction>& s) { write(w, *s); },
                   [&](const Box<CeilFloor>& c) { write(w, *c); },
                   [&](const Box<Convert>& c) { write(w, *c); },
               },
               e.node);
}

// A left-deep chain is written in a loop: its innermost operand, then what
// each level adds, from the innermost level out.
void write(Writer& w, const Expr& e) {
    // A level whose link is no chain of its own is written as any other node.
    const Box<Expr>* first = ChainLink<Expr>::link(e);
    // With no link, or a link whose target has none, the node is at most one level deep, so it
    // goes straight to write_inner.
    if (!first || !ChainLink<Expr>::link(**first)) {
        with_stack([&] { write_inner(w, e); });
        return;
    }
    // levels collects the chain from the outermost node inward, and at stops on the innermost
    // operand, which has no link. For a + b + c held as ((a + b) + c), levels is [outer, inner]
    // and at is a.
    std::vector<const Expr*> levels;
    const Expr* at = &e;
    while (const Box<Expr>* link = ChainLink<Expr>::link(*at)) {
        levels.push_back(at);
        at = link->get();
    }
    // The innermost operand is written once, then the levels in reverse: inner adds " + b" and
    // outer adds " + c", giving "a + b + c". A loop replaces one nested call per level.
    with_stack([&] { write_inner(w, *at); });
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        with_stack([&] { write_after_link(w, **level); });
}

void write(Writer& w, const OrderByItem& item) {
    std::string& o = w.o;
    write(w, item.expr);
    // Asc and Desc write their keyword, and Using appends the stored operator text as written. Any
    // other direction writes nothing.
    switch (item.direction) {
        case OrderDirection::Asc:
            o += " ASC";
            break;
        case OrderDirection::Desc:
            o += " DESC";
            break;
        case OrderDirection::Using:
            o += " USING ";
            o += item.using_operator;
            break;
        default:
            break;
    }
    // Nulls ordering follows the direction with one leading space and is independent of it.
    if (item.nulls != NullsOrder::None) {
        o += ' ';
        o += text_of(item.nulls);
    }
}

void write(Writer& w, const FunctionArg& a) {
    std::string& o = w.o;
    if (a.name) {
        write(w, *a.name);
        // Assign gives " := ", Equals gives " = ", and any other operator gives " => ", e.g. "n =>
        // 1". An unnamed argument is just its value.
        o += a.op == ArgOperator::Assign ? " := " : a.op == ArgOperator::Equals ? " = " : " => ";
    }
    write(w, a.value);
}

void write(Writer& w, const WindowSpec& spec) {
    std::string& o = w.o;
    bool spaced = false;
    // space() writes a separator before every clause except the first, in the fixed order base,
    // PARTITION BY, ORDER BY, frame. An empty spec writes nothing, which leaves "OVER ()" to the
    // caller.
    auto space = [&] {
        if (spaced) o += ' ';
        spaced = true;
    };
    if (spec.base) {
        space();
        write(w, *spec.base);
    }
    if (!spec.partition_by.empty()) {
        space();
        o += "PARTITION BY ";
        write_list(w, spec.partition_by);
    }
    if (!spec.order_by.empty()) {
        space();
        o += "ORDER BY ";
        write_list(w, spec.order_by);
    }
    if (spec.frame) {
        space();
        write(w, *spec.frame);
    }
}

void write_wildcard_options(Writer& w, const WildcardOptions* options) {
    // Null options write nothing. The clauses follow a fixed order whatever their order in the
    // source: ILIKE, EXCLUDE, EXCEPT, REPLACE, RENAME.
    if (!options) return;
    std::string& o = w.o;
    const WildcardOptions& wo = *options;
    if (wo.ilike) {
        o += " ILIKE ";
        o += wo.ilike->text;
    }
    // The has_ flags decide presence independently of the lists, so a set flag with an empty list
    // still writes text, e.g. " EXCEPT ()".
    if (wo.has_exclude) {
        o += " EXCLUDE ";
        // EXCLUDE and RENAME write parentheses only when their flag is set, while EXCEPT and
        // REPLACE always write them.
        if (wo.exclude_parens) o += '(';
        write_list(w, wo.exclude);
        if (wo.exclude_parens) o += ')';
    }
    if (wo.has_except) {
        o += " EXCEPT (";
        write_list(w, wo.except);
        o += ')';
    }
    if (wo.has_replace) {
        o += " REPLACE (";
        // Entries are comma-separated, each written as "expr AS name".
        for (std::size_t k = 0; k < wo.replace.size(); ++k) {
            if (k) o += ", ";
            write(w, wo.replace[k].expr);
            o += " AS ";
            write(w, wo.replace[k].name);
        }
        o += ')';
    }
    if (wo.has_rename) {
        o += " RENAME ";
        if (wo.rename_parens) o += '(';
        for (std::size_t k = 0; k < wo.rename.size(); ++k) {
            if (k) o += ", ";
            write(w, wo.rename[k].from);
            o += " AS ";
            write(w, wo.rename[k].to);
        }
        if (wo.rename_parens) o += ')';
    }
}

}  // namespace quarn::sql::detail
