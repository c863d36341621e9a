// Rendering of the pipe operators after a query (`|> WHERE ...`, `|> UNION ALL
// (...)`, `|> PIVOT(...)`, ...), one kind each.
// Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/pipe_operators_test.cpp
// (round trips).

#include "sql/expr/expr_render.hpp"
#include "sql/overloaded.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

namespace {

// Writes ` AS name`, or nothing when the alias is absent.
void write_pipe_alias(Writer& w, const std::optional<Ident>& alias) {
    if (!alias) return;
    w.o += " AS ";
    write(w, *alias);
}

// Separates items with commas; each item is its expression, then its alias, then ASC or DESC. A
// direction of None writes nothing, so `k AS kk DESC` and `k` both round-trip.
void write_aggregate_items(Writer& w, const std::vector<PipeAggregateItem>& items) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) w.o += ", ";
        write(w, items[k].expr);
        write_pipe_alias(w, items[k].alias);
        if (items[k].direction == OrderDirection::Asc) w.o += " ASC";
        if (items[k].direction == OrderDirection::Desc) w.o += " DESC";
    }
}

// The separator is "." when writing the dotted parts of a pivot column (`a.b`) and ", " for
// unpivot column lists.
void write_names(Writer& w, const std::vector<Ident>& names, std::string_view separator) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k) w.o += separator;
        write(w, names[k]);
    }
}

// Unlike a table's PIVOT, this writes no source table and no DEFAULT ON NULL. The final "))"
// closes the IN list and the PIVOT.
void write_pivot(Writer& w, const PipePivot& p) {
    std::string& o = w.o;
    o += "PIVOT(";
    write_list(w, p.aggregates);
    o += " FOR ";
    write_names(w, p.value_column, ".");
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
    o += "))";
    write_pipe_alias(w, p.alias);
}

// Every part is a bare name; the final "))" closes the IN list and the UNPIVOT.
void write_unpivot(Writer& w, const PipeUnpivot& u) {
    std::string& o = w.o;
    o += "UNPIVOT(";
    write(w, u.value);
    o += " FOR ";
    write(w, u.name);
    o += " IN (";
    write_names(w, u.columns, ", ");
    o += "))";
    write_pipe_alias(w, u.alias);
}

// Puts each query in its own parens: the first follows a space and the rest follow commas, as in
// `UNION ALL (q1), (q2)`. An empty list writes only the operator.
void write_set_operation(Writer& w, const PipeSetOperation& s) {
    std::string& o = w.o;
    o += text_of(s.op);
    if (s.quantifier != SetQuantifier::None) {
        o += ' ';
        o += text_of(s.quantifier);
    }
    for (std::size_t k = 0; k < s.queries.size(); ++k) {
        o += k ? ", (" : " (";
        write(w, *s.queries[k]);
        o += ')';
    }
}

}  // namespace

// Writes the operator's keyword and operands only, with no `|>` before them.
void write(Writer& w, const PipeOperator& pipe) {
    std::string& o = w.o;
    // The keyword, then what follows it.
    auto keyword_then_items = [&](std::string_view keyword, const std::vector<SelectItem>& items) {
        o += keyword;
        // With no items, only the keyword is written, as in a bare `SELECT`.
        if (!items.empty()) {
            o += ' ';
            write_list(w, items);
        }
    };
    std::visit(overloaded{
                   [&](const PipeWhere& p) {
                       o += "WHERE ";
                       write(w, p.condition);
                   },
                   [&](const PipeSelect& p) { keyword_then_items("SELECT", p.items); },
                   [&](const PipeExtend& p) { keyword_then_items("EXTEND", p.items); },
                   [&](const PipeSet& p) { keyword_then_items("SET", p.items); },
                   [&](const PipeAggregate& p) {
                       o += "AGGREGATE";
                       if (!p.items.empty()) {
                           o += ' ';
                           write_aggregate_items(w, p.items);
                       }
                       // GROUP BY is written only when it has items; its items use the same alias
                       // and direction form as the aggregates.
                       if (!p.group_by.empty()) {
                           o += " GROUP BY ";
                           write_aggregate_items(w, p.group_by);
                       }
                   },
                   [&](const PipeOrderBy& p) {
                       o += "ORDER BY";
                       if (!p.items.empty()) {
                           o += ' ';
                           write_list(w, p.items);
                       }
                   },
                   [&](const PipeLimit& p) {
                       o += "LIMIT ";
                       write(w, p.count);
                       // OFFSET appears only when set: `LIMIT 10 OFFSET 5`.
                       if (p.offset) {
                           o += " OFFSET ";
                           write(w, *p.offset);
                       }
                   },
                   [&](const PipeAs& p) {
                       o += "AS ";
                       write(w, p.alias);
                   },
                   [&](const PipeDrop& p) {
                       o += "DROP";
                       if (!p.names.empty()) {
                           o += ' ';
                           write_list(w, p.names);
                       }
                   },
                   [&](const PipeRename& p) {
                       o += "RENAME";
                       // The first rename follows a space and the rest follow commas: `RENAME a AS
                       // b, c AS d`.
                       for (std::size_t k = 0; k < p.renames.size(); ++k) {
                           o += k ? ", " : " ";
                           write(w, p.renames[k].from);
                           o += " AS ";
                           write(w, p.renames[k].to);
                       }
                   },
                   [&](const PipeDistinct&) { o += "DISTINCT"; },
                   [&](const PipeJoin& p) { write(w, p.join); },
                   [&](const PipeSetOperation& p) { write_set_operation(w, p); },
                   [&](const PipeCall& p) {
                       o += "CALL ";
                       write(w, p.call);
                       write_pipe_alias(w, p.alias);
                   },
                   [&](const PipeTableSample& p) {
                       // The sample is written with the space before it.
                       if (!o.empty() && o.back() == ' ') o.pop_back();
                       // If the output is empty, the result starts with the sample's own leading
                       // space.
                       write_sample(w, p.sample);
                   },
                   [&](const PipePivot& p) { write_pivot(w, p); },
                   [&](const PipeUnpivot& p) { write_unpivot(w, p); },
               },
               pipe.node);
}

}  // namespace quarn::sql::detail
