// Blocks (`BEGIN ... [EXCEPTION ...] END`), IF and CASE statements, and the
// statement lists inside them. Tests: tests/cpp/sql/procedural_test.cpp.

#include "sql/procedural/procedural_parse.hpp"

#include <initializer_list>
#include <string_view>

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"

namespace quarn::sql::detail {

namespace {

bool at_end_word(const Parser& p, Ends ends) {
    for (std::string_view w : ends)
        if (p.word_is(w)) return true;
    return false;
}

// Statements, each followed by a semicolon, up to one of the words `ends`
// (or the end of the text), which is left for the caller.
std::vector<Statement> parse_statement_list(Parser& p, Ends ends) {
    std::vector<Statement> out;
    while (!p.at_eof() && !at_end_word(p, ends)) {
        out.push_back(parse_statement(p));
        p.expect(TokenKind::Semicolon, ";");
    }
    return out;
}

}  // namespace

StatementSequence parse_sequence(Parser& p, Ends ends) {
    StatementSequence s;
    if (p.is_kw(Keyword::BEGIN)) {
        p.next();
        s.begin_end = true;
        s.statements = parse_statement_list(p, {"END"});
        p.expect_kw(Keyword::END);
    } else {
        s.statements = parse_statement_list(p, ends);
    }
    return s;
}

namespace {

ConditionalBranch parse_branch(Parser& p, Ends ends) {
    ConditionalBranch b;
    b.condition = parse_expr(p);
    p.expect_kw(Keyword::THEN);
    b.body = parse_sequence(p, ends);
    return b;
}

}  // namespace

Block parse_block(Parser& p) {
    p.next();  // BEGIN
    Block b;
    b.statements = parse_statement_list(p, {"EXCEPTION", "END"});
    if (p.accept_word("EXCEPTION")) {
        b.has_exception = true;
        while (!p.is_kw(Keyword::END)) {
            p.expect_kw(Keyword::WHEN);
            ExceptionHandler h;
            // Condition names up to THEN, separated by OR.
            while (!p.accept_kw(Keyword::THEN)) {
                h.conditions.push_back(parse_identifier(p));
                p.accept_kw(Keyword::OR);
            }
            h.statements = parse_statement_list(p, {"WHEN", "END"});
            b.handlers.push_back(std::move(h));
        }
    }
    p.expect_kw(Keyword::END);
    return b;
}

If parse_if(Parser& p) {
    p.next();  // IF
    If s;
    s.branches.push_back(parse_branch(p, {"ELSEIF", "ELSE", "END"}));
    while (p.accept_word("ELSEIF"))
        s.branches.push_back(parse_branch(p, {"ELSEIF", "ELSE", "END"}));
    if (p.accept_kw(Keyword::ELSE)) s.else_body = parse_sequence(p, {"END"});
    p.expect_kw(Keyword::END);
    p.expect_kw(Keyword::IF);
    return s;
}

CaseStatement parse_case_statement(Parser& p) {
    p.next();  // CASE
    CaseStatement s;
    if (!p.is_kw(Keyword::WHEN)) s.subject = Box<Expr>(parse_expr(p));
    do {
        p.expect_kw(Keyword::WHEN);
        s.whens.push_back(parse_branch(p, {"WHEN", "ELSE", "END"}));
    } while (p.is_kw(Keyword::WHEN));
    if (p.accept_kw(Keyword::ELSE)) s.else_body = parse_sequence(p, {"END"});
    p.expect_kw(Keyword::END);
    s.end_case = p.accept_kw(Keyword::CASE);
    return s;
}

}  // namespace quarn::sql::detail
