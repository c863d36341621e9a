// Rendering of the utility statements. Tests: tests/cpp/sql/utility_test.cpp
// (round trips).

#include "sql/utility/utility_render.hpp"

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const AttachDatabase& a) {
    w.o += a.database_keyword ? "ATTACH DATABASE " : "ATTACH ";
    write(w, a.file);
    w.o += " AS ";
    write(w, a.name);
}

// TYPE writes its name and returns; every other kind is READ_ONLY, followed by TRUE or FALSE only
// when the parser stored one.
void write(Writer& w, const AttachOption& option) {
    if (option.kind == AttachOptionKind::Type) {
        w.o += "TYPE ";
        write(w, option.type);
        return;
    }
    w.o += "READ_ONLY";
    if (option.read_only) w.o += *option.read_only ? " TRUE" : " FALSE";
}

void write(Writer& w, const AttachDuckDb& a) {
    std::string& o = w.o;
    o += a.database_keyword ? "ATTACH DATABASE " : "ATTACH ";
    if (a.if_not_exists) o += "IF NOT EXISTS ";
    write(w, a.path);
    if (a.alias) {
        o += " AS ";
        write(w, *a.alias);
    }
    // Parentheses appear only for a non-empty list, matching the parser, which reads options only
    // after a '('.
    if (!a.options.empty()) {
        o += " (";
        write_list(w, a.options);
        o += ')';
    }
}

void write(Writer& w, const Detach& d) {
    w.o += d.database_keyword ? "DETACH DATABASE " : "DETACH ";
    if (d.if_exists) w.o += "IF EXISTS ";
    write(w, d.alias);
}

void write(Writer& w, const Extension& e) {
    // text_of maps the action through Words<ExtensionAction>, so Install writes INSTALL and Load
    // writes LOAD.
    w.o += text_of(e.action);
    w.o += ' ';
    write(w, e.name);
}

void write(Writer& w, const Pragma& p) {
    w.o += "PRAGMA ";
    write(w, p.name);
    switch (p.form) {
        case PragmaForm::Bare:
            break;
        case PragmaForm::Equals:
            w.o += " = ";
            write(w, *p.value);
            break;
        case PragmaForm::Call:
            w.o += '(';
            write(w, *p.value);
            w.o += ')';
            break;
    }
}

void write(Writer& w, const Prepare& p) {
    w.o += "PREPARE ";
    write(w, p.name);
    if (!p.types.empty()) {
        w.o += " (";
        write_list(w, p.types);
        w.o += ')';
    }
    w.o += " AS ";
    write(w, *p.statement);
}

void write(Writer& w, const Deallocate& d) {
    w.o += d.prepare_keyword ? "DEALLOCATE PREPARE " : "DEALLOCATE ";
    write(w, d.name);
}

void write(Writer& w, const Vacuum& v) {
    std::string& o = w.o;
    o += "VACUUM";
    if (v.full) o += " FULL";
    if (v.sort_only) o += " SORT ONLY";
    if (v.delete_only) o += " DELETE ONLY";
    if (v.reindex) o += " REINDEX";
    if (v.recluster) o += " RECLUSTER";
    if (v.table) {
        o += ' ';
        write(w, *v.table);
    }
    // The threshold is written from its literal's text, after the table, in the order parse_vacuum
    // reads the words.
    if (v.threshold) {
        o += " TO ";
        o += v.threshold->text;
        o += " PERCENT";
    }
    if (v.boost) o += " BOOST";
}

void write(Writer& w, const Cache& c) {
    std::string& o = w.o;
    o += "CACHE ";
    if (c.flag) {
        write(w, *c.flag);
        o += ' ';
    }
    o += "TABLE ";
    write(w, c.table);
    // has_options, not the list's size, decides the OPTIONS clause, so one the parser read is
    // written back even if its list is empty.
    if (c.has_options) {
        o += " OPTIONS (";
        write_list(w, c.options);
        o += ')';
    }
    if (c.query) {
        // c.as keeps whether AS stood before the query, so the round trip writes it back the same
        // way.
        o += c.as ? " AS " : " ";
        write(w, *c.query);
    }
}

void write(Writer& w, const Uncache& u) {
    w.o += u.if_exists ? "UNCACHE TABLE IF EXISTS " : "UNCACHE TABLE ";
    write(w, u.table);
}

}  // namespace quarn::sql::detail
