// EXPLAIN / DESCRIBE, SET, USE, Snowflake's ALTER SESSION, and the transaction
// statements (BEGIN, START TRANSACTION, COMMIT, ROLLBACK).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/session/session_parse.hpp"

#include <optional>

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"

namespace quarn::sql::detail {

Explain parse_explain(Parser& p) {
    Explain e;
    e.describe = !p.next().is_keyword(Keyword::EXPLAIN);  // DESCRIBE, DESC
    for (;;) {
        if (p.accept_kw(Keyword::ANALYZE))
            e.analyze = true;
        else if (p.accept_word("VERBOSE"))
            e.verbose = true;
        else if (p.is_kw(Keyword::USING) && p.is_word(1)) {
            p.next();
            e.format_keyword = ExplainFormatKeyword::Using;
            e.format = upper(p.next().text);
        } else if (p.is_kw(Keyword::FORMAT) && p.is_word(1)) {
            p.next();
            e.format_keyword = ExplainFormatKeyword::Format;
            e.format = upper(p.next().text);
        } else {
            break;
        }
    }
    e.statement = Box<Statement>(parse_statement(p));
    return e;
}

SetVariable parse_set(Parser& p) {
    p.next();  // SET
    SetVariable v;
    if (p.word_is("LOCAL") || p.word_is("SESSION") || p.word_is("GLOBAL")) {
        if (p.is_word(1)) v.scope = *word_of<SetScope>(p.next().text);
    }
    if (p.accept(TokenKind::LParen)) {
        v.parens = true;
        do {
            v.names.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
        p.expect(TokenKind::Eq, "=");
        if (p.accept(TokenKind::LParen)) {
            v.values = parse_comma_exprs(p);
            p.expect(TokenKind::RParen, ")");
        } else {
            v.values.push_back(parse_expr(p));
        }
    } else {
        v.names.push_back(parse_object_name(p));
        if (!p.accept(TokenKind::Eq) && !p.accept_kw(Keyword::TO))
            p.expected_here("equals sign or TO");
        v.values = parse_comma_exprs(p);
    }
    return v;
}

Use parse_use(Parser& p) {
    p.next();  // USE
    Use u;
    // `USE WAREHOUSE w`; a lone `USE schema` names the object itself.
    if (p.features().use_object_kinds && p.is_word() && !p.peek().quote && p.is_word(1)) {
        if (std::optional<UseObject> kind = word_of<UseObject>(p.peek().text)) {
            p.next();
            u.kind = *kind;
        }
    }
    u.name = parse_object_name(p, true);
    return u;
}

AlterSession parse_alter_session(Parser& p) {
    p.next();  // SESSION
    AlterSession a;
    if (p.accept_kw(Keyword::SET)) {
        while (p.is_word() && p.is(TokenKind::Eq, 1)) {
            SqlOption o;
            o.name = parse_identifier(p);
            p.next();
            o.value = parse_expr(p);
            a.options.push_back(std::move(o));
            p.accept(TokenKind::Comma);
        }
        if (a.options.empty()) p.expected_here("an option name");
    } else if (p.accept_word("UNSET")) {
        a.unset = true;
        do {
            a.names.push_back(parse_identifier(p));
        } while (p.accept(TokenKind::Comma));
    } else {
        p.expected_here("SET or UNSET");
    }
    return a;
}

Transaction parse_transaction(Parser& p) {
    Transaction t;
    switch (p.next().keyword) {
        case Keyword::START:
            p.expect_kw(Keyword::TRANSACTION);
            return Transaction{TransactionKind::Start, TransactionModifier::Transaction};
        case Keyword::COMMIT:
            t.kind = TransactionKind::Commit;
            break;
        case Keyword::ROLLBACK:
            t.kind = TransactionKind::Rollback;
            break;
        default:
            t.kind = TransactionKind::Begin;
            break;
    }
    if (p.accept_kw(Keyword::TRANSACTION))
        t.modifier = TransactionModifier::Transaction;
    else if (p.accept_kw(Keyword::WORK))
        t.modifier = TransactionModifier::Work;
    return t;
}

}  // namespace quarn::sql::detail
