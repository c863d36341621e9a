// Rendering of the procedural statements. A statement inside a block or a
// branch is always followed by a semicolon.
// Tests: tests/cpp/sql/procedural_test.cpp (round trips).

#include "sql/procedural/procedural_render.hpp"

#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

// The pieces of the statements, found by write_list through the Writer's namespace.
void write(Writer& w, const Declaration& d);
void write(Writer& w, const ExecuteUsing& u);

namespace {

// Each statement gets a leading space and a trailing semicolon, so statements x and y give " x;
// y;". Callers append " END" without adding a space of their own.
void write_statement_list(Writer& w, const std::vector<Statement>& statements) {
    for (const auto& statement : statements) {
        w.o += ' ';
        write(w, statement);
        w.o += ';';
    }
}

// The body begins with its own space, either from the statement list or from " BEGIN". So `IF c
// THEN x;` needs no separator here.
void write(Writer& w, const ConditionalBranch& b) {
    write(w, b.condition);
    w.o += " THEN";
    write(w, b.body);
}

}  // namespace

void write(Writer& w, const StatementSequence& s) {
    // Mirrors parse_sequence's begin_end. No semicolon is written after END; the enclosing
    // statement list adds it.
    if (s.begin_end) w.o += " BEGIN";
    write_statement_list(w, s.statements);
    if (s.begin_end) w.o += " END";
}

// The parts go in one fixed order: names, cursor options, kind word, hold, type, assignment word,
// query, value. Absent parts are skipped, so this one function serves every DeclareForm, e.g. `c
// CURSOR WITH HOLD FOR q` or `x INT DEFAULT 1`.
void write(Writer& w, const Declaration& d) {
    std::string& o = w.o;
    write_list(w, d.names);
    if (d.binary) o += " BINARY";
    if (d.sensitivity != CursorSensitivity::None) {
        o += ' ';
        o += text_of(d.sensitivity);
    }
    if (d.scroll != CursorScroll::None) {
        o += ' ';
        o += text_of(d.scroll);
    }
    switch (d.kind) {
        case DeclareKind::Variable:
            break;
        case DeclareKind::Cursor:
            o += " CURSOR";
            break;
        case DeclareKind::ResultSet:
            o += " RESULTSET";
            break;
        case DeclareKind::Exception:
            o += " EXCEPTION";
            break;
    }
    // Hold comes after the kind word, because parse_cursor_declaration reads WITH/WITHOUT HOLD
    // after CURSOR.
    if (d.hold != CursorHold::None) {
        o += ' ';
        o += text_of(d.hold);
    }
    if (d.type) {
        o += ' ';
        write(w, *d.type);
    }
    switch (d.assign) {
        case DeclareAssign::None:
            break;
        case DeclareAssign::Default:
            o += " DEFAULT";
            break;
        case DeclareAssign::ColonEquals:
            o += " :=";
            break;
        case DeclareAssign::For:
            o += " FOR";
            break;
    }
    if (d.for_query) {
        o += ' ';
        write(w, *d.for_query);
    }
    // A scripting cursor over an expression stores it in value rather than for_query, so it still
    // follows FOR. An exception's `(code, 'message')` is written after EXCEPTION.
    if (d.value) {
        o += ' ';
        write(w, *d.value);
    }
}

void write(Writer& w, const ExecuteUsing& u) {
    write(w, u.value);
    if (u.alias) {
        w.o += " AS ";
        write(w, *u.alias);
    }
}

void write(Writer& w, const Block& b) {
    std::string& o = w.o;
    o += "BEGIN";
    write_statement_list(w, b.statements);
    // An EXCEPTION with no handlers still renders as " EXCEPTION END", because has_exception is
    // stored apart from the handler list.
    if (b.has_exception) {
        o += " EXCEPTION";
        for (const auto& h : b.handlers) {
            o += " WHEN ";
            // Condition names are joined with OR, which is the separator parse_block accepts.
            write_list(w, h.conditions, " OR ");
            o += " THEN";
            write_statement_list(w, h.statements);
        }
    }
    o += " END";
}

void write(Writer& w, const If& s) {
    for (std::size_t k = 0; k < s.branches.size(); ++k) {
        // Branch 0 opens with "IF "; each later branch is written as " ELSEIF ".
        w.o += k ? " ELSEIF " : "IF ";
        write(w, s.branches[k]);
    }
    if (s.else_body) {
        w.o += " ELSE";
        write(w, *s.else_body);
    }
    w.o += " END IF";
}

void write(Writer& w, const CaseStatement& s) {
    w.o += "CASE";
    if (s.subject) {
        w.o += ' ';
        write(w, *s.subject);
    }
    for (const auto& when : s.whens) {
        w.o += " WHEN ";
        write(w, when);
    }
    if (s.else_body) {
        w.o += " ELSE";
        write(w, *s.else_body);
    }
    // end_case records whether the text ended with END CASE or with END alone.
    w.o += s.end_case ? " END CASE" : " END";
}

void write(Writer& w, const Declare& d) {
    w.o += "DECLARE ";
    // Several scripting declarations under one DECLARE are separated by "; ". The last one's
    // semicolon comes from the enclosing statement list.
    write_list(w, d.declarations, "; ");
}

void write(Writer& w, const OpenCursor& c) {
    w.o += "OPEN ";
    write(w, c.name);
}

void write(Writer& w, const CloseCursor& c) {
    w.o += "CLOSE ";
    // An empty name means the statement was parsed as CLOSE ALL.
    if (c.name)
        write(w, *c.name);
    else
        w.o += "ALL";
}

void write(Writer& w, const FetchCursor& f) {
    std::string& o = w.o;
    o += "FETCH ";
    // The Count direction writes no word, giving `FETCH 5 FROM c`. Other directions come first, as
    // in `FETCH ABSOLUTE 3 IN c`.
    if (f.direction != FetchDirection::Count) {
        o += text_of(f.direction);
        o += ' ';
    }
    if (f.count) {
        write(w, *f.count);
        o += ' ';
    }
    o += f.in ? "IN " : "FROM ";
    write(w, f.name);
    if (f.into) {
        o += " INTO ";
        write(w, *f.into);
    }
}

void write(Writer& w, const Call& c) {
    w.o += "CALL ";
    write(w, c.function);
}

void write(Writer& w, const Execute& e) {
    std::string& o = w.o;
    o += e.exec_keyword ? "EXEC" : "EXECUTE";
    // IMMEDIATE replaces the name, and the dynamic text follows as a bare argument. In the
    // parenthesized form, `(` directly follows the name with no space.
    if (e.immediate) {
        o += " IMMEDIATE";
    } else {
        o += ' ';
        write(w, e.name);
    }
    if (e.parentheses) {
        o += '(';
        write_list(w, e.arguments);
        o += ')';
    } else if (!e.arguments.empty()) {
        o += ' ';
        write_list(w, e.arguments);
    }
    if (e.output) o += " OUTPUT";
    if (e.default_) o += " DEFAULT";
    if (!e.into.empty()) {
        o += " INTO ";
        write_list(w, e.into);
    }
    if (!e.using_.empty()) {
        o += " USING ";
        write_list(w, e.using_);
    }
}

void write(Writer& w, const Raise& r) {
    // The USING MESSAGE prefix already ends with a space, so only the plain form adds one before
    // the value.
    w.o += r.using_message ? "RAISE USING MESSAGE = " : "RAISE";
    if (r.value) {
        if (!r.using_message) w.o += ' ';
        write(w, *r.value);
    }
}

void write(Writer& w, const Return& r) {
    w.o += "RETURN";
    if (r.value) {
        w.o += ' ';
        write(w, *r.value);
    }
}

void write(Writer& w, const Assert& a) {
    w.o += "ASSERT ";
    write(w, a.condition);
    if (a.message) {
        w.o += " AS ";
        write(w, *a.message);
    }
}

}  // namespace quarn::sql::detail
