// Rendering of queries: WITH, set operations, SELECT with its items and
// clauses, VALUES, DuckDB's PIVOT statements, ORDER BY, LIMIT / OFFSET / FETCH,
// locking clauses, SETTINGS; the pipe operators after a query are written by
// query_render_pipe.cpp.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/query/query_render.hpp"

#include "sql/expr/expr_render.hpp"
#include "sql/overloaded.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

// (Not in an unnamed namespace: write_list finds a node's write() by
// argument-dependent lookup, which does not look into unnamed namespaces.)

void write(Writer& w, const Cte& c) {
    // Writes `name (cols) AS [NOT] MATERIALIZED (query)`. The column list is left out when empty,
    // and materialized, an optional bool, adds nothing when absent.
    std::string& o = w.o;
    write(w, c.name);
    if (!c.columns.empty()) {
        o += " (";
        write_list(w, c.columns);
        o += ')';
    }
    o += " AS ";
    if (c.materialized) o += *c.materialized ? "MATERIALIZED " : "NOT MATERIALIZED ";
    o += '(';
    write(w, *c.query);
    o += ')';
}

void write(Writer& w, const NamedWindow& nw) {
    write(w, nw.name);
    w.o += " AS (";
    write(w, nw.spec);
    w.o += ')';
}

void write(Writer& w, const PivotStatement& p) {
    std::string& o = w.o;
    // UNPIVOT writes INTO NAME and VALUE and ignores using_ and group_by. PIVOT writes USING and
    // GROUP BY only when their lists are non-empty.
    o += p.unpivot ? "UNPIVOT " : "PIVOT ";
    write(w, p.source);
    o += " ON ";
    write_list(w, p.on);
    if (p.unpivot) {
        o += " INTO NAME ";
        write(w, p.name);
        o += " VALUE ";
        write_list(w, p.values);
    } else {
        if (!p.using_.empty()) {
            o += " USING ";
            write_list(w, p.using_);
        }
        if (!p.group_by.empty()) {
            o += " GROUP BY ";
            write_list(w, p.group_by);
        }
    }
}

void write(Writer& w, const LimitClause& l) {
    std::string& o = w.o;
    // limit_all takes precedence over limit, and PERCENT is written only after a limit value.
    auto limit_part = [&] {
        if (l.limit_all)
            o += " LIMIT ALL";
        else if (l.limit) {
            o += " LIMIT ";
            write(w, *l.limit);
            if (l.percent) o += " PERCENT";
        }
    };
    auto offset_part = [&] {
        if (!l.offset) return;
        o += " OFFSET ";
        write(w, l.offset->value);
        if (l.offset->rows != OffsetRows::None) {
            o += ' ';
            o += text_of(l.offset->rows);
        }
    };
    // The comma form writes the offset first, so offset 10 and limit 5 give ` LIMIT 10, 5`. It
    // needs both offset and limit present. Otherwise offset_first decides which part comes first.
    if (l.comma_form) {
        o += " LIMIT ";
        write(w, l.offset->value);
        o += ", ";
        write(w, *l.limit);
    } else if (l.offset_first) {
        offset_part();
        limit_part();
    } else {
        limit_part();
        offset_part();
    }
}

void write(Writer& w, const Fetch& f) {
    std::string& o = w.o;
    o += f.next ? " FETCH NEXT " : " FETCH FIRST ";
    // Without a quantity the clause reads ` FETCH FIRST ROWS ONLY`. PERCENT is written only after
    // a quantity.
    if (f.quantity) {
        write(w, *f.quantity);
        o += ' ';
        if (f.percent) o += "PERCENT ";
    }
    o += f.with_ties ? "ROWS WITH TIES" : "ROWS ONLY";
}

void write(Writer& w, const ForClause& f) {
    std::string& o = w.o;
    // BROWSE takes no mode or options. XML and JSON write the mode, an optional name as
    // `('name')`, and each option after a comma, with ROOT followed by `('root_name')`.
    if (f.kind == ForClauseKind::Browse) {
        o += " FOR BROWSE";
        return;
    }
    o += f.kind == ForClauseKind::Xml ? " FOR XML " : " FOR JSON ";
    o += f.mode;
    if (f.has_name) {
        o += "('";
        o += f.name;
        o += "')";
    }
    for (const std::string& option : f.options) {
        o += ", ";
        o += option;
        if (option == "ROOT") {
            o += "('";
            o += f.root_name;
            o += "')";
        }
    }
}

void write(Writer& w, const LockClause& l) {
    std::string& o = w.o;
    o += " FOR ";
    o += text_of(l.strength);
    if (!l.of.empty()) {
        o += " OF ";
        write_list(w, l.of);
    }
    if (l.wait != LockWait::None) {
        o += ' ';
        o += text_of(l.wait);
    }
}

void write(Writer& w, const Setting& s) {
    write(w, s.name);
    w.o += " = ";
    write(w, s.value);
}

// A set operation after its left operand: ` UNION ALL <right>`.
void write_after_left(Writer& w, const SetOperation& op) {
    std::string& o = w.o;
    // The text begins with a space so that it can be appended right after the left operand. The
    // quantifier is left out when it is None.
    o += ' ';
    o += text_of(op.op);
    if (op.quantifier != SetQuantifier::None) {
        o += ' ';
        o += text_of(op.quantifier);
    }
    o += ' ';
    write(w, *op.right);
}

void write_inner(Writer& w, const SetExpr& s) {
    std::string& o = w.o;
    std::visit(overloaded{
                   [&](const Box<Select>& sel) { write(w, *sel); },
                   [&](const SetOperation& op) {
                       write(w, *op.left);
                       write_after_left(w, op);
                   },
                   [&](const Values& v) {
                       o += "VALUES ";
                       // Rows are separated by `, `, and each is prefixed with ROW when
                       // row_keyword is set, as in `VALUES ROW(1, 2), ROW(3, 4)`.
                       for (std::size_t k = 0; k < v.rows.size(); ++k) {
                           if (k) o += ", ";
                           if (v.row_keyword) o += "ROW";
                           o += '(';
                           write_list(w, v.rows[k]);
                           o += ')';
                       }
                   },
                   [&](const Box<Query>& q) {
                       o += '(';
                       write(w, *q);
                       o += ')';
                   },
                   [&](const TableRef& t) {
                       o += "TABLE ";
                       write(w, t.name);
                   },
                   [&](const Box<Statement>& st) { write(w, *st); },
                   [&](const Box<PivotStatement>& p) { write(w, *p); },
               },
               s.node);
}

void write_inner(Writer& w, const Query& q) {
    std::string& o = w.o;
    // Written in this order: WITH, body, ORDER BY, LIMIT/OFFSET, FETCH, locks, FOR, pipes,
    // SETTINGS. The limit, fetch, lock and FOR writers start with their own space, while ORDER BY
    // gets its space here.
    if (q.with) {
        o += q.with->recursive ? "WITH RECURSIVE " : "WITH ";
        write_list(w, q.with->ctes);
        o += ' ';
    }
    if (q.body) write(w, *q.body);
    if (q.order_by) {
        o += ' ';
        write(w, *q.order_by);
    }
    if (q.limit) write(w, *q.limit);
    if (q.fetch) write(w, *q.fetch);
    for (const auto& l : q.locks) write(w, l);
    if (q.for_clause) write(w, *q.for_clause);
    for (const auto& p : q.pipes) {
        o += " |> ";
        write(w, p);
    }
    if (!q.settings.empty()) {
        o += " SETTINGS ";
        write_list(w, q.settings);
    }
}

void write(Writer& w, const Query& q) {
    with_stack([&] { write_inner(w, q); });
}

// A chain of set operations is written in a loop: its innermost operand,
// then each operation from the innermost out.
void write(Writer& w, const SetExpr& s) {
    // Following left operands from the outermost operation collects the chain outermost first. For
    // `(a UNION b) EXCEPT c`, levels is [EXCEPT, UNION] and at ends on a. So a is written, then `
    // UNION b`, then ` EXCEPT c`. Only the right operands recurse into write.
    std::vector<const SetOperation*> levels;
    const SetExpr* at = &s;
    while (ChainLink<SetExpr>::link(*at)) {
        const SetOperation* op = at->as<SetOperation>();
        levels.push_back(op);
        at = op->left.get();
    }
    with_stack([&] { write_inner(w, *at); });
    // The levels are walked in reverse, so each operation is written right after the operand it
    // follows.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        with_stack([&] { write_after_left(w, **level); });
}

void write(Writer& w, const OrderBy& order_by) {
    std::string& o = w.o;
    o += "ORDER BY ";
    // ORDER BY ALL writes ASC or DESC only for those two directions, and writes the nulls order
    // only when it is not None.
    if (order_by.all) {
        o += "ALL";
        if (order_by.all_direction == OrderDirection::Asc) o += " ASC";
        if (order_by.all_direction == OrderDirection::Desc) o += " DESC";
        if (order_by.all_nulls != NullsOrder::None) {
            o += ' ';
            o += text_of(order_by.all_nulls);
        }
    } else {
        write_list(w, order_by.items);
    }
}

void write(Writer& w, const SelectItem& item) {
    std::string& o = w.o;
    std::visit(overloaded{
                   [&](const UnnamedItem& i) { write(w, i.expr); },
                   [&](const AliasedItem& i) {
                       write(w, i.expr);
                       // An item that ends in the word NOT got its alias written
                       // bare, and is given it back the same way.
                       o += ends_with_word_not(w) ? " " : " AS ";
                       write(w, i.alias);
                   },
                   [&](const MultiAliasedItem& i) {
                       write(w, i.expr);
                       o += " AS (";
                       write_list(w, i.aliases);
                       o += ')';
                   },
                   [&](const WildcardItem& i) {
                       // A qualifier is written in preference to a value. keep_period_apart runs
                       // only after an expression value, before its `.`.
                       if (!i.qualifier.parts.empty()) {
                           write(w, i.qualifier);
                           o += '.';
                       } else if (i.value) {
                           write(w, *i.value);
                           keep_period_apart(w);
                           o += '.';
                       }
                       o += '*';
                       write_wildcard_options(w, i.options.get());
                   },
               },
               item.node);
}

void write(Writer& w, const Select& s) {
    std::string& o = w.o;
    if (s.from_first) {
        o += "FROM ";
        write_list(w, s.from);
        // In the FROM-first form, ` SELECT` is written only when there are items or a DISTINCT
        // kind, so a bare `FROM t` is written back as it was parsed.
        if (!s.items.empty() || s.distinct != DistinctKind::None) o += " SELECT";
    } else {
        o += "SELECT";
    }
    if (s.distinct == DistinctKind::Distinct) o += " DISTINCT";
    if (s.distinct == DistinctKind::All) o += " ALL";
    if (s.distinct == DistinctKind::DistinctOn) {
        o += " DISTINCT ON (";
        write_list(w, s.distinct_on);
        o += ')';
    }
    if (s.top) {
        o += " TOP ";
        if (s.top->parens) o += '(';
        write(w, *s.top->quantity);
        if (s.top->parens) o += ')';
        if (s.top->percent) o += " PERCENT";
        if (s.top->with_ties) o += " WITH TIES";
    }
    if (s.value_table_mode != ValueTableMode::None) {
        o += ' ';
        o += text_of(s.value_table_mode);
    }
    if (!s.items.empty()) {
        o += ' ';
        write_list(w, s.items);
    }
    // INTO comes before FROM, with its words in the order parse_select_into reads them.
    if (s.into) {
        o += " INTO ";
        if (s.into->temporary) o += "TEMPORARY ";
        if (s.into->unlogged) o += "UNLOGGED ";
        if (s.into->table) o += "TABLE ";
        write(w, s.into->name);
    }
    // FROM is written here only in the usual form, because the FROM-first form wrote it at the
    // start.
    if (!s.from_first && !s.from.empty()) {
        o += " FROM ";
        write_list(w, s.from);
    }
    if (s.where) {
        o += " WHERE ";
        write(w, *s.where);
    }
    for (const HierarchyClause& h : s.hierarchy) {
        o += h.kind == HierarchyKind::StartWith ? " START WITH " : " CONNECT BY ";
        if (h.nocycle) o += "NOCYCLE ";
        write_list(w, h.conditions);
    }
    if (s.group_by) {
        o += " GROUP BY ";
        if (s.group_by->all)
            o += "ALL";
        else
            write_list(w, s.group_by->exprs);
        for (GroupByModifier m : s.group_by->modifiers) {
            o += ' ';
            o += text_of(m);
        }
        // grouping_sets follows the modifiers and is written as a whole expression after a space.
        if (s.group_by->grouping_sets) {
            o += ' ';
            write(w, *s.group_by->grouping_sets);
        }
    }
    if (s.having) {
        o += " HAVING ";
        write(w, *s.having);
    }
    auto windows = [&] {
        if (s.windows.empty()) return;
        o += " WINDOW ";
        write_list(w, s.windows);
    };
    auto qualify = [&] {
        if (!s.qualify) return;
        o += " QUALIFY ";
        write(w, *s.qualify);
    };
    // window_before_qualify, set by parse_select_tail, keeps WINDOW and QUALIFY in the order they
    // were read.
    if (s.window_before_qualify) {
        windows();
        qualify();
    } else {
        qualify();
        windows();
    }
}

}  // namespace quarn::sql::detail
