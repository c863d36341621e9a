// CALL, EXECUTE / EXEC (EXECUTE IMMEDIATE, procedures, prepared statements),
// RAISE, RETURN and ASSERT. Tests: tests/cpp/sql/procedural_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/procedural/procedural_parse.hpp"

namespace quarn::sql::detail {

namespace {

// The end of a statement: the text's end or a semicolon.
bool at_statement_end(const Parser& p) { return p.at_eof() || p.is(TokenKind::Semicolon); }

}  // namespace

// After CALL, the position is taken before the name so the call expression starts at the name.
// With `(` next, parse_function_call takes the name and reads the arguments. Without it, a
// Function with has_parens false keeps `CALL p` from being written back as `CALL p()`.
Call parse_call(Parser& p) {
    p.next();  // CALL
    SourcePos pos = p.pos_here();
    ObjectName name = parse_object_name(p);
    if (p.is(TokenKind::LParen)) return Call{parse_function_call(p, std::move(name), pos)};
    Function f;
    f.name = std::move(name);
    f.has_parens = false;
    return Call{make_expr(std::move(f), pos)};
}

Execute parse_execute(Parser& p) {
    Execute e;
    // Read before next() consumes the word, so rendering repeats the same spelling, EXEC or
    // EXECUTE.
    e.exec_keyword = p.word_is("EXEC");
    p.next();  // EXEC / EXECUTE
    // IMMEDIATE counts only when the dialect enables it, and it leaves the name empty. For
    // `EXECUTE IMMEDIATE 'SELECT 1' USING x`, the string becomes the single bare argument and x
    // the single USING value.
    if (p.features().execute_immediate && p.accept_word("IMMEDIATE")) {
        e.immediate = true;
    } else if (p.is(TokenKind::String) && p.peek().text[0] == '\'' && string_as_name(p, p.peek())) {
        // `EXECUTE 'name'`: a single-quoted string names what is run.
        const Token& s = p.next();
        // The single quote is kept as the identifier's quote character, so the name is still a
        // string when written back.
        e.name.parts.push_back(Ident{s.value(), '\'', SourcePos{s.start.line, s.start.column}});
    } else {
        e.name = parse_object_name(p);
    }
    if (p.accept(TokenKind::LParen)) {
        // Set even for `()`, which leaves the arguments empty, so an empty pair of parentheses
        // survives a round trip.
        e.parentheses = true;
        if (!p.is(TokenKind::RParen)) e.arguments = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
    } else if (!at_statement_end(p) && !p.is_kw(Keyword::USING) && !p.word_is("OUTPUT") &&
               !p.is_kw(Keyword::DEFAULT)) {
        // Bare arguments are read only when the next token does not end the statement or begin
        // USING, OUTPUT or DEFAULT. So `EXEC p USING 1` has no arguments.
        e.arguments = parse_comma_exprs(p);
    }
    // The clauses are tried in this fixed order, which the renderer writes back in the same order.
    e.output = p.accept_word("OUTPUT");
    e.default_ = p.accept_kw(Keyword::DEFAULT);
    if (p.accept_kw(Keyword::INTO)) {
        do {
            e.into.push_back(parse_identifier(p));
        } while (p.accept(TokenKind::Comma));
    }
    if (p.accept_kw(Keyword::USING)) {
        do {
            ExecuteUsing u;
            u.value = parse_expr(p);
            if (p.accept_kw(Keyword::AS)) u.alias = parse_identifier(p);
            e.using_.push_back(std::move(u));
        } while (p.accept(TokenKind::Comma));
    }
    return e;
}

Raise parse_raise(Parser& p) {
    p.next();  // RAISE
    Raise r;
    // The two-word lookahead is needed because a plain RAISE may be followed by other words. Both
    // words are consumed and `=` is required before the message expression.
    if (p.is_kw(Keyword::USING) && p.word_is("MESSAGE", 1)) {
        p.next();
        p.next();
        p.expect(TokenKind::Eq, "=");
        r.using_message = true;
        r.value = Box<Expr>(parse_expr(p));
    } else if (!at_statement_end(p)) {
        r.value = Box<Expr>(parse_expr(p));
    }
    return r;
}

Return parse_return(Parser& p) {
    p.next();  // RETURN
    Return r;
    // A bare RETURN leaves value empty, which rendering writes back as `RETURN`.
    if (!at_statement_end(p)) r.value = Box<Expr>(parse_expr(p));
    return r;
}

Assert parse_assert(Parser& p) {
    p.next();  // ASSERT
    Assert a;
    a.condition = parse_expr(p);
    // The message after AS is optional and is written back after the condition.
    if (p.accept_kw(Keyword::AS)) a.message = Box<Expr>(parse_expr(p));
    return a;
}

}  // namespace quarn::sql::detail
