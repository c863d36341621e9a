// Rendering of FROM: tables with their joins, and each table factor with its
// time travel, alias, sample and PIVOT / UNPIVOT suffixes, and Snowflake's
// SEMANTIC_VIEW(...).
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/expr/expr_render.hpp"
#include "sql/overloaded.hpp"
#include "sql/query/query_render.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

// Appends nothing for a null box; otherwise writes a leading space, then the keyword and method.
// Both quantity and, whenever seed_keyword is not None, seed are dereferenced, so they must be
// set. For example, BERNOULLI, parens, quantity 5 and REPEATABLE 42 give ` TABLESAMPLE BERNOULLI
// (5) REPEATABLE (42)`.
void write_sample(Writer& w, const Box<TableSample>& s) {
    if (!s) return;
    std::string& o = w.o;
    o += ' ';
    o += text_of(s->keyword);
    if (s->method != SampleMethod::None) {
        o += ' ';
        o += text_of(s->method);
    }
    o += s->parens ? " (" : " ";
    write(w, *s->quantity);
    // The `%` sign is glued to the quantity so `USING SAMPLE 10%` round-trips; a word unit takes a
    // space, as in `10 PERCENT`.
    if (s->unit == SampleUnit::PercentSign) {
        o += '%';
    } else if (s->unit != SampleUnit::None) {
        o += ' ';
        o += text_of(s->unit);
    }
    if (s->parens) o += ')';
    if (s->seed_keyword != SampleSeed::None) {
        o += ' ';
        o += text_of(s->seed_keyword);
        o += " (";
        write(w, *s->seed);
        o += ')';
    }
}

// Writes in this order: LATERAL, the name, the argument list, time travel, alias and sample. An
// engaged but empty args writes `()`, which keeps `f()` apart from a bare name `f`.
void write(Writer& w, const NamedTable& n) {
    std::string& o = w.o;
    if (n.lateral) o += "LATERAL ";
    write(w, n.name);
    if (n.args) {
        o += '(';
        write_list(w, *n.args);
        o += ')';
    }
    if (n.version) {
        o += ' ';
        o += text_of(n.version->keyword);
        // FOR SYSTEM_TIME AS OF takes its value bare. AT and BEFORE wrap the kind and the value:
        // kind "TIMESTAMP" gives ` AT (TIMESTAMP => value)`.
        if (n.version->keyword == VersionKeyword::ForSystemTimeAsOf) {
            o += ' ';
            write(w, n.version->value);
        } else {
            o += " (";
            o += n.version->kind;
            o += " => ";
            write(w, n.version->value);
            o += ')';
        }
    }
    write_alias(w, n.alias);
    write_sample(w, n.sample);
}

// Writes the source factor first and then the suffix. The IN list is chosen in this order: ANY,
// then a subquery, then the values. When in_any is set, in_values and in_subquery are not written.
void write(Writer& w, const Pivot& p) {
    std::string& o = w.o;
    write(w, *p.table);
    o += " PIVOT(";
    write_list(w, p.aggregates);
    o += " FOR ";
    write_list(w, p.for_columns);
    o += " IN (";
    if (p.in_any) {
        o += "ANY";
        if (!p.any_order_by.empty()) {
            o += " ORDER BY ";
            write_list(w, p.any_order_by);
        }
    } else if (p.in_subquery) {
        write(w, *p.in_subquery);
    } else {
        write_list(w, p.in_values);
    }
    // Closes the IN list; DEFAULT ON NULL sits between this and the PIVOT's own closing paren.
    o += ')';
    if (p.default_on_null) {
        o += " DEFAULT ON NULL (";
        write(w, *p.default_on_null);
        o += ')';
    }
    o += ')';
    write_alias(w, p.alias);
}

void write(Writer& w, const Unpivot& u) {
    std::string& o = w.o;
    write(w, *u.table);
    o += " UNPIVOT";
    // The null option goes between UNPIVOT and its open paren, giving ` UNPIVOT INCLUDE NULLS(`.
    if (u.nulls != NullInclusion::None) {
        o += ' ';
        o += text_of(u.nulls);
    }
    o += '(';
    write(w, *u.value);
    o += " FOR ";
    write(w, u.name);
    o += " IN (";
    write_list(w, u.columns);
    // Closes both the IN list and the UNPIVOT.
    o += "))";
    write_alias(w, u.alias);
}

// Always writes the clauses as DIMENSIONS, METRICS, FACTS, then WHERE, whatever order the source
// used, and skips empty lists. A view written with METRICS first therefore comes back reordered.
void write(Writer& w, const SemanticView& v) {
    std::string& o = w.o;
    o += "SEMANTIC_VIEW(";
    write(w, v.name);
    auto clause = [&](std::string_view word, const std::vector<Expr>& items) {
        if (items.empty()) return;
        o += ' ';
        o += word;
        o += ' ';
        write_list(w, items);
    };
    clause("DIMENSIONS", v.dimensions);
    clause("METRICS", v.metrics);
    clause("FACTS", v.facts);
    if (v.where) {
        o += " WHERE ";
        write(w, *v.where);
    }
    o += ')';
    write_alias(w, v.alias);
}

// Dispatches on the factor's kind; each branch writes its own alias. Of the branches written
// inline here, only the named and derived tables write a sample.
void write_inner(Writer& w, const TableFactor& t) {
    std::string& o = w.o;
    std::visit(overloaded{
                   [&](const NamedTable& n) { write(w, n); },
                   [&](const Box<DerivedTable>& d) {
                       if (d->lateral) o += "LATERAL ";
                       // parens is false only for Snowflake's bare `FROM VALUES (1), (2)`.
                       if (d->parens) o += '(';
                       write(w, *d->subquery);
                       if (d->parens) o += ')';
                       write_alias(w, d->alias);
                       write_sample(w, d->sample);
                   },
                   [&](const Box<TableFunction>& f) {
                       if (f->lateral) o += "LATERAL ";
                       o += "TABLE(";
                       write(w, f->expr);
                       o += ')';
                       write_alias(w, f->alias);
                   },
                   [&](const Box<UnnestTable>& u) {
                       o += "UNNEST(";
                       write_list(w, u->exprs);
                       o += ')';
                       // WITH ORDINALITY goes before the alias, while WITH OFFSET and its alias go
                       // after it.
                       if (u->with_ordinality) o += " WITH ORDINALITY";
                       write_alias(w, u->alias);
                       if (u->with_offset) {
                           o += " WITH OFFSET";
                           if (u->offset_alias) {
                               o += " AS ";
                               write(w, *u->offset_alias);
                           }
                       }
                   },
                   [&](const Box<NestedJoin>& n) {
                       // The inner joins are always parenthesised, giving `(a JOIN b ON c) AS x`.
                       o += '(';
                       write(w, *n->inner);
                       o += ')';
                       write_alias(w, n->alias);
                   },
                   [&](const Box<Pivot>& p) { write(w, *p); },
                   [&](const Box<Unpivot>& u) { write(w, *u); },
                   [&](const Box<SemanticView>& v) { write(w, *v); },
               },
               t.node);
}

// Every factor passes through with_stack here, including the sources of PIVOT and UNPIVOT and the
// factors inside nested joins, since factors can nest to any depth.
void write(Writer& w, const TableFactor& t) {
    with_stack([&] { write_inner(w, t); });
}

// The column list appears only when non-empty: ` AS t (a, b)` versus ` AS t`.
void write_alias(Writer& w, const std::optional<TableAlias>& alias) {
    if (!alias) return;
    std::string& o = w.o;
    o += " AS ";
    write(w, alias->name);
    if (!alias->columns.empty()) {
        o += " (";
        write_list(w, alias->columns);
        o += ')';
    }
}

void write(Writer& w, const ExprWithAlias& e) {
    write(w, e.expr);
    if (e.alias) {
        w.o += " AS ";
        write(w, *e.alias);
    }
}

// One join, from its kind to its condition, as FROM lists and pipe operators
// both write it.
void write(Writer& w, const Join& j) {
    std::string& o = w.o;
    // The NATURAL prefix comes before the kind's text, as in `NATURAL LEFT JOIN`.
    if (j.natural) o += "NATURAL ";
    o += text_of(j.kind);
    o += ' ';
    write(w, j.relation);
    // The condition fields are independent: each one that is set is written, with MATCH_CONDITION
    // first and USING last.
    if (j.match_condition) {
        o += " MATCH_CONDITION (";
        write(w, *j.match_condition);
        o += ')';
    }
    if (j.on) {
        o += " ON ";
        write(w, *j.on);
    }
    if (j.has_using) {
        o += " USING (";
        write_list(w, j.using_columns);
        o += ')';
    }
}

// Writes the first factor, then each join after a single space: `a JOIN b ON x LEFT JOIN c USING
// (k)`.
void write(Writer& w, const TableWithJoins& t) {
    write(w, t.relation);
    for (const auto& j : t.joins) {
        w.o += ' ';
        write(w, j);
    }
}

}  // namespace quarn::sql::detail
