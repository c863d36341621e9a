// Rendering of INSERT, UPDATE, DELETE and MERGE.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/dml/dml_render.hpp"

#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

// Writes `targets = value`; a tuple assignment wraps its targets in parentheses, giving `(a, b) =
// (1, 2)`.
void write(Writer& w, const Assignment& a) {
    std::string& o = w.o;
    if (a.tuple) o += '(';
    write_list(w, a.targets);
    if (a.tuple) o += ')';
    o += " = ";
    write(w, a.value);
}

// An empty list writes nothing, so INSERT, UPDATE and DELETE can call this without checking first.
void write_returning(Writer& w, const std::vector<SelectItem>& items) {
    if (items.empty()) return;
    w.o += " RETURNING ";
    write_list(w, items);
}

// Writes ` WHEN <match> [AND <predicate>] THEN <action>`. The leading space lets Merge append each
// clause directly after the ON condition or the previous clause.
void write(Writer& w, const MergeClause& c) {
    std::string& o = w.o;
    o += " WHEN ";
    o += text_of(c.match);
    if (c.predicate) {
        o += " AND ";
        write(w, *c.predicate);
    }
    o += " THEN ";
    // Update and Delete finish inside the switch. Both insert kinds write `INSERT [(cols)] ` and
    // then fall out to the shared tail below.
    switch (c.action) {
        case MergeActionKind::Update:
            o += "UPDATE SET ";
            write_list(w, c.assignments);
            return;
        case MergeActionKind::Delete:
            o += "DELETE";
            return;
        case MergeActionKind::InsertRow:
        case MergeActionKind::Insert:
            o += "INSERT ";
            if (!c.columns.empty()) {
                o += '(';
                write_list(w, c.columns);
                o += ") ";
            }
            break;
    }
    // InsertRow ends in ROW where Insert ends in a VALUES list, as in `WHEN NOT MATCHED THEN
    // INSERT ROW`.
    if (c.action == MergeActionKind::InsertRow) {
        o += "ROW";
        return;
    }
    o += "VALUES (";
    write_list(w, c.values);
    o += ')';
}

void write_conflict_resolution(Writer& w, ConflictResolution r) {
    // None writes nothing. Any other value writes its Words text after a space, so Replace gives `
    // OR REPLACE`.
    if (r == ConflictResolution::None) return;
    w.o += ' ';
    w.o += text_of(r);
}

void write(Writer& w, const OnConflict& c) {
    std::string& o = w.o;
    o += " ON CONFLICT";
    // The column list and the ON CONSTRAINT name are each written whenever present. Each is
    // checked on its own.
    if (!c.columns.empty()) {
        o += " (";
        write_list(w, c.columns);
        o += ')';
    }
    if (c.constraint) {
        o += " ON CONSTRAINT ";
        write(w, *c.constraint);
    }
    // Without do_update, the assignments and where are never written, even if they are filled.
    if (!c.do_update) {
        o += " DO NOTHING";
        return;
    }
    o += " DO UPDATE SET ";
    write_list(w, c.assignments);
    if (c.where) {
        o += " WHERE ";
        write(w, *c.where);
    }
}

void write(Writer& w, const Insert& i) {
    std::string& o = w.o;
    o += "INSERT";
    write_conflict_resolution(w, i.or_);
    // Keywords come out in a fixed order: INSERT, the conflict resolution, OVERWRITE, INTO, TABLE.
    // Each flag adds only its own word.
    if (i.overwrite) o += " OVERWRITE";
    if (i.into) o += " INTO";
    if (i.table_keyword) o += " TABLE";
    o += ' ';
    write(w, i.table);
    if (!i.columns.empty()) {
        o += " (";
        write_list(w, i.columns);
        o += ')';
    }
    // DEFAULT VALUES and the source are checked separately. If both are set, both are written.
    if (i.default_values) o += " DEFAULT VALUES";
    if (i.source) {
        o += ' ';
        write(w, *i.source);
    }
    if (i.on_conflict) write(w, *i.on_conflict);
    if (!i.on_duplicate_key_update.empty()) {
        o += " ON DUPLICATE KEY UPDATE ";
        write_list(w, i.on_duplicate_key_update);
    }
    write_returning(w, i.returning);
}

void write(Writer& w, const Update& u) {
    std::string& o = w.o;
    o += "UPDATE";
    write_conflict_resolution(w, u.or_);
    o += ' ';
    write(w, u.table);
    // FROM is written by one lambda at one of two places, chosen by from_before_set. An empty list
    // writes nothing in either place.
    auto write_from = [&] {
        if (u.from.empty()) return;
        o += " FROM ";
        write_list(w, u.from);
    };
    if (u.from_before_set) write_from();
    o += " SET ";
    write_list(w, u.assignments);
    if (!u.from_before_set) write_from();
    if (u.where) {
        o += " WHERE ";
        write(w, *u.where);
    }
    write_returning(w, u.returning);
    // LIMIT comes after RETURNING in the output.
    if (u.limit) {
        o += " LIMIT ";
        write(w, *u.limit);
    }
}

void write(Writer& w, const Delete& d) {
    std::string& o = w.o;
    // The target list, if any, comes before FROM. With no targets and from_keyword false, the
    // output is just `DELETE t ...`.
    o += "DELETE ";
    if (!d.targets.empty()) {
        write_list(w, d.targets);
        o += ' ';
    }
    if (d.from_keyword) o += "FROM ";
    write_list(w, d.from);
    if (!d.using_.empty()) {
        o += " USING ";
        write_list(w, d.using_);
    }
    if (d.where) {
        o += " WHERE ";
        write(w, *d.where);
    }
    write_returning(w, d.returning);
    if (!d.order_by.empty()) {
        o += " ORDER BY ";
        write_list(w, d.order_by);
    }
    if (d.limit) {
        o += " LIMIT ";
        write(w, *d.limit);
    }
}

void write(Writer& w, const Merge& m) {
    std::string& o = w.o;
    // into chooses between `MERGE INTO t` and `MERGE t`.
    o += m.into ? "MERGE INTO " : "MERGE ";
    write(w, m.target);
    o += " USING ";
    write(w, m.source);
    o += " ON ";
    write(w, m.on);
    for (const auto& c : m.clauses) write(w, c);
    if (m.output) {
        // output_keyword decides between OUTPUT and RETURNING. Only the OUTPUT form adds a target
        // in the shown syntax, but into is written under either keyword.
        o += m.output->output_keyword ? " OUTPUT " : " RETURNING ";
        write_list(w, m.output->items);
        if (m.output->into) {
            o += " INTO ";
            write(w, *m.output->into);
        }
    }
}

}  // namespace quarn::sql::detail
