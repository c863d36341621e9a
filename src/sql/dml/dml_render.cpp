// Rendering of INSERT, UPDATE, DELETE and MERGE.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/dml/dml_render.hpp"

#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Assignment& a) {
    std::string& o = w.o;
    if (a.tuple) o += '(';
    write_list(w, a.targets);
    if (a.tuple) o += ')';
    o += " = ";
    write(w, a.value);
}

void write_returning(Writer& w, const std::vector<SelectItem>& items) {
    if (items.empty()) return;
    w.o += " RETURNING ";
    write_list(w, items);
}

void write(Writer& w, const MergeClause& c) {
    std::string& o = w.o;
    o += " WHEN ";
    o += text_of(c.match);
    if (c.predicate) {
        o += " AND ";
        write(w, *c.predicate);
    }
    o += " THEN ";
    switch (c.action) {
        case MergeActionKind::Update:
            o += "UPDATE SET ";
            write_list(w, c.assignments);
            break;
        case MergeActionKind::Delete:
            o += "DELETE";
            break;
        case MergeActionKind::InsertRow:
            o += "INSERT ROW";
            break;
        case MergeActionKind::InsertDefault:
            o += "INSERT DEFAULT VALUES";
            break;
        case MergeActionKind::Insert:
            o += "INSERT ";
            if (!c.columns.empty()) {
                o += '(';
                write_list(w, c.columns);
                o += ") ";
            }
            o += "VALUES (";
            write_list(w, c.values);
            o += ')';
            break;
    }
}

void write(Writer& w, const Insert& i) {
    std::string& o = w.o;
    o += "INSERT";
    if (i.or_ != InsertOr::None) {
        o += ' ';
        o += text_of(i.or_);
    }
    if (i.overwrite) o += " OVERWRITE";
    if (i.into) o += " INTO";
    if (i.table_keyword) o += " TABLE";
    o += ' ';
    write(w, i.table);
    if (i.alias) {
        o += " AS ";
        write(w, i.alias->name);
    }
    if (!i.columns.empty()) {
        o += " (";
        write_list(w, i.columns);
        o += ')';
    }
    if (i.default_values) o += " DEFAULT VALUES";
    if (i.source) {
        o += ' ';
        write(w, *i.source);
    }
    write_returning(w, i.returning);
}

void write(Writer& w, const Update& u) {
    std::string& o = w.o;
    o += "UPDATE ";
    write(w, u.table);
    o += " SET ";
    write_list(w, u.assignments);
    if (!u.from.empty()) {
        o += " FROM ";
        write_list(w, u.from);
    }
    if (u.where) {
        o += " WHERE ";
        write(w, *u.where);
    }
    write_returning(w, u.returning);
}

void write(Writer& w, const Delete& d) {
    std::string& o = w.o;
    o += d.from_keyword ? "DELETE FROM " : "DELETE ";
    write_list(w, d.from);
    if (!d.using_.empty()) {
        o += " USING ";
        write_list(w, d.using_);
    }
    if (d.where) {
        o += " WHERE ";
        write(w, *d.where);
    }
    if (!d.order_by.empty()) {
        o += " ORDER BY ";
        write_list(w, d.order_by);
    }
    if (d.limit) {
        o += " LIMIT ";
        write(w, *d.limit);
    }
    write_returning(w, d.returning);
}

void write(Writer& w, const Merge& m) {
    std::string& o = w.o;
    o += m.into ? "MERGE INTO " : "MERGE ";
    write(w, m.target);
    o += " USING ";
    write(w, m.source);
    o += " ON ";
    write(w, m.on);
    for (const auto& c : m.clauses) write(w, c);
}

}  // namespace quarn::sql::detail
