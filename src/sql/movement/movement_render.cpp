// Rendering of COPY and COPY INTO with their options, UNLOAD, EXPORT DATA and
// LIST / REMOVE. Tests: tests/cpp/sql/parser_test.cpp,
// tests/cpp/sql/movement_test.cpp (round trips).

#include "sql/movement/movement_render.hpp"

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

// Table endpoints write their columns only when some were given, so `COPY t TO` is not rendered as
// `COPY t () TO`. String, Stage and Word endpoints all write their stored text unchanged.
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

// A group's members are separated by spaces without commas, as in `FILE_FORMAT = (TYPE = CSV
// SKIP_HEADER = 1)`. A flag has no value and is written as its name alone. `equals` chooses
// between "name = value" and "name value".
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
    // Options in parentheses are written as a comma-separated list. Bare options are each written
    // with a leading space.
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

// The query is written either as its stored string literal or as a rendered query. An empty
// iam_role and an empty WITH list count as absent, matching how parse_unload fills them.
void write(Writer& w, const Unload& u) {
    std::string& o = w.o;
    o += "UNLOAD (";
    if (u.query_text)
        o += u.query_text->text;
    else
        write(w, *u.query);
    o += ") TO ";
    write(w, u.target);
    if (!u.iam_role.empty()) {
        o += " IAM_ROLE ";
        o += u.iam_role;
    }
    if (!u.with.empty()) {
        o += " WITH (";
        write_list(w, u.with);
        o += ')';
    }
    for (const std::string& option : u.options) {
        o += ' ';
        o += option;
    }
}

void write(Writer& w, const ExportData& e) {
    std::string& o = w.o;
    o += "EXPORT DATA";
    if (e.connection) {
        o += " WITH CONNECTION ";
        write(w, *e.connection);
    }
    o += " OPTIONS (";
    write_list(w, e.options);
    o += ") AS ";
    write(w, e.query);
}

// The verb is written as it was recorded (LIST, LS, REMOVE or RM), followed by the location
// exactly as it was read.
void write(Writer& w, const StageFiles& s) {
    std::string& o = w.o;
    o += text_of(s.command);
    o += ' ';
    o += s.location;
    if (s.pattern) {
        o += " PATTERN = ";
        o += *s.pattern;
    }
}

}  // namespace quarn::sql::detail
