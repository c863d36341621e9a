// DECLARE (variables, cursors, result sets, exceptions; the grammar is the
// dialect's, DialectFeatures::declare_form) and the cursor statements OPEN,
// CLOSE and FETCH. Tests: tests/cpp/sql/procedural_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/procedural/procedural_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `DEFAULT v` or `:= v`, when one follows.
void parse_assignment(Parser& p, Declaration& d) {
    if (p.accept_kw(Keyword::DEFAULT))
        d.assign = DeclareAssign::Default;
    else if (p.accept(TokenKind::Assign))
        d.assign = DeclareAssign::ColonEquals;
    else
        return;
    d.value = Box<Expr>(parse_expr(p));
}

// `name [BINARY] [INSENSITIVE|ASENSITIVE] [[NO] SCROLL] CURSOR [WITH|WITHOUT
// HOLD] FOR query` (generic, DuckDB).
Declaration parse_cursor_declaration(Parser& p) {
    Declaration d;
    d.names.push_back(parse_identifier(p));
    d.kind = DeclareKind::Cursor;
    d.binary = p.accept_word("BINARY");
    if (p.accept_word("INSENSITIVE"))
        d.sensitivity = CursorSensitivity::Insensitive;
    else if (p.accept_word("ASENSITIVE"))
        d.sensitivity = CursorSensitivity::Asensitive;
    if (p.accept_word("NO")) {
        p.expect_word("SCROLL");
        d.scroll = CursorScroll::NoScroll;
    } else if (p.accept_word("SCROLL")) {
        d.scroll = CursorScroll::Scroll;
    }
    p.expect_word("CURSOR");
    if (p.accept_kw(Keyword::WITH)) {
        p.expect_word("HOLD");
        d.hold = CursorHold::WithHold;
    } else if (p.accept_word("WITHOUT")) {
        p.expect_word("HOLD");
        d.hold = CursorHold::WithoutHold;
    }
    p.expect_kw(Keyword::FOR);
    d.assign = DeclareAssign::For;
    d.for_query = Box<Query>(parse_query(p));
    return d;
}

// `name, ... [type] [DEFAULT v]`, a type or a default required (BigQuery).
Declaration parse_typed_declaration(Parser& p) {
    Declaration d;
    do {
        d.names.push_back(parse_identifier(p));
    } while (p.accept(TokenKind::Comma));
    if (!p.is_kw(Keyword::DEFAULT)) d.type = parse_data_type(p);
    if (p.accept_kw(Keyword::DEFAULT)) {
        d.assign = DeclareAssign::Default;
        d.value = Box<Expr>(parse_expr(p));
    }
    return d;
}

// One declaration of Snowflake's scripting: `name CURSOR FOR query|v`, `name
// RESULTSET [DEFAULT|:= v]`, `name EXCEPTION [(code, 'message')]`, `name
// [type] [DEFAULT|:= v]`.
Declaration parse_scripting_declaration(Parser& p) {
    Declaration d;
    d.names.push_back(parse_identifier(p));
    if (p.accept_word("CURSOR")) {
        d.kind = DeclareKind::Cursor;
        p.expect_kw(Keyword::FOR);
        d.assign = DeclareAssign::For;
        if (peek_subquery_start(p))
            d.for_query = Box<Query>(parse_query(p));
        else
            d.value = Box<Expr>(parse_expr(p));
    } else if (p.accept_word("RESULTSET")) {
        d.kind = DeclareKind::ResultSet;
        parse_assignment(p, d);
    } else if (p.accept_word("EXCEPTION")) {
        d.kind = DeclareKind::Exception;
        if (p.is(TokenKind::LParen)) d.value = Box<Expr>(parse_expr(p));
    } else {
        if (p.is_word() && !p.is_kw(Keyword::DEFAULT)) d.type = parse_data_type(p);
        parse_assignment(p, d);
    }
    return d;
}

// After a semicolon, Snowflake's DECLARE goes on with another declaration
// when the next word is a plain name: not a keyword, and not the first word
// of a statement.
bool declaration_follows(const Parser& p) {
    if (!p.is(TokenKind::Semicolon) || !p.is_word(1)) return false;
    const Token& t = p.peek(1);
    return !t.quote && t.keyword == Keyword::None && !starts_statement(t.text);
}

// The number of FETCH n, ABSOLUTE n, ...: a number or a placeholder.
Expr parse_fetch_count(Parser& p) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Placeholder) return parse_prefix(p);
    if (t.kind == TokenKind::String || p.is_kw(Keyword::TRUE) || p.is_kw(Keyword::FALSE) ||
        p.is_kw(Keyword::NULL_))
        p.expected_here("literal number");
    if (p.is_word()) p.expected_here("a concrete value");
    p.expected_here("a value");
}

}  // namespace

Declare parse_declare(Parser& p) {
    p.next();  // DECLARE
    Declare out;
    switch (p.features().declare_form) {
        case DeclareForm::Cursor:
            out.declarations.push_back(parse_cursor_declaration(p));
            break;
        case DeclareForm::Typed:
            out.declarations.push_back(parse_typed_declaration(p));
            break;
        case DeclareForm::Scripting:
            out.declarations.push_back(parse_scripting_declaration(p));
            while (declaration_follows(p)) {
                p.next();  // ;
                out.declarations.push_back(parse_scripting_declaration(p));
            }
            break;
    }
    return out;
}

OpenCursor parse_open(Parser& p) {
    p.next();  // OPEN
    return OpenCursor{parse_identifier(p)};
}

CloseCursor parse_close(Parser& p) {
    p.next();  // CLOSE
    CloseCursor c;
    if (!p.accept_kw(Keyword::ALL)) c.name = parse_identifier(p);
    return c;
}

FetchCursor parse_fetch_cursor(Parser& p) {
    p.next();  // FETCH
    FetchCursor f;
    auto with_count = [&](FetchDirection d) {
        f.direction = d;
        f.count = Box<Expr>(parse_fetch_count(p));
    };
    if (p.accept_word("NEXT"))
        f.direction = FetchDirection::Next;
    else if (p.accept_word("PRIOR"))
        f.direction = FetchDirection::Prior;
    else if (p.accept_word("FIRST"))
        f.direction = FetchDirection::First;
    else if (p.accept_word("LAST"))
        f.direction = FetchDirection::Last;
    else if (p.accept_word("ABSOLUTE"))
        with_count(FetchDirection::Absolute);
    else if (p.accept_word("RELATIVE"))
        with_count(FetchDirection::Relative);
    else if (p.accept_kw(Keyword::ALL))
        f.direction = FetchDirection::All;
    else if (p.accept_word("FORWARD"))
        p.accept_kw(Keyword::ALL) ? void(f.direction = FetchDirection::ForwardAll)
                                  : with_count(FetchDirection::Forward);
    else if (p.accept_word("BACKWARD"))
        p.accept_kw(Keyword::ALL) ? void(f.direction = FetchDirection::BackwardAll)
                                  : with_count(FetchDirection::Backward);
    else
        with_count(FetchDirection::Count);
    if (p.accept_kw(Keyword::IN))
        f.in = true;
    else if (!p.accept_kw(Keyword::FROM))
        p.fail_plain_here("Expected FROM or IN");
    f.name = parse_identifier(p);
    if (p.accept_kw(Keyword::INTO)) f.into = parse_object_name(p);
    return f;
}

}  // namespace quarn::sql::detail
