// Rendering of COPY and COPY INTO with their options.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/movement/movement_render.hpp"

#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const CopyEndpoint& ep) {
    std::string& o = w.o;
    switch (ep.kind) {
        case CopyEndpointKind::Table:
            write(w, ep.table);
            if (!ep.columns.empty()) {
                o += " (";
                write_list(w, ep.columns);
                o += ')';
            }
            break;
        case CopyEndpointKind::Query:
            o += '(';
            write(w, *ep.query);
            o += ')';
            break;
        default:
            o += ep.text;
            break;
    }
}

void write(Writer& w, const CopyOption& option) {
    std::string& o = w.o;
    write(w, option.name);
    if (option.is_group) {
        o += " = (";
        write_list(w, option.group, " ");
        o += ')';
    } else if (option.value) {
        o += option.equals ? " = " : " ";
        write(w, *option.value);
    }
}

void write(Writer& w, const Copy& c) {
    std::string& o = w.o;
    o += c.into ? "COPY INTO " : "COPY ";
    write(w, c.target);
    o += c.to ? " TO " : " FROM ";
    write(w, c.other);
    if (c.partition_by) {
        o += " PARTITION BY ";
        write(w, *c.partition_by);
    }
    if (c.with) o += " WITH";
    if (c.parens) {
        o += " (";
        write_list(w, c.options);
        o += ')';
    } else {
        for (const auto& option : c.options) {
            o += ' ';
            write(w, option);
        }
    }
}

}  // namespace quarn::sql::detail
