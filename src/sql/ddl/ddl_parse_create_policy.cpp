// CREATE POLICY (row-level security) and CREATE CONNECTOR, after the CREATE
// head. Tests: tests/cpp/sql/create_snowflake_test.cpp.

#include <string>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Reads `( expr )` for USING and WITH CHECK. Both parentheses are required, and only the inner
// expression is returned, so the tree holds no trace of them.
Box<Expr> parenthesised_expr(Parser& p) {
    p.expect(TokenKind::LParen, "(");
    Box<Expr> e(parse_expr(p));
    p.expect(TokenKind::RParen, ")");
    return e;
}

// A role of TO: CURRENT_USER, CURRENT_ROLE, SESSION_USER or a name (a
// single-quoted string too). A failure is told as the failure to read an
// owner, which the same words name elsewhere.
Ident policy_role(Parser& p) {
    // The exception is caught by reference, so prefixing its message changes the object that the
    // bare `throw;` sends on. Callers then see the OWNER TO wording with the original message
    // after it.
    try {
        return parse_identifier_or_string(p);
    } catch (ParseFailure& failure) {
        failure.error.message =
            "Expected: CURRENT_USER, CURRENT_ROLE, SESSION_USER or identifier after OWNER TO. sql "
            "parser error: " +
            failure.error.message;
        throw;
    }
}

}  // namespace

// Accepts a string token whose first character shows an accepted form, or a plain non-keyword
// word. The forms are a single quote always, a double quote only with double_quoted_strings, and
// an E or e prefix only with escape_strings. The token text is returned as written, so a string
// keeps its quotes: `'abc'` comes back as "'abc'".
std::string parse_literal_text(Parser& p) {
    const Token& t = p.peek();
    const bool string =
        t.kind == TokenKind::String &&
        (t.text[0] == '\'' || (t.text[0] == '"' && p.features().double_quoted_strings) ||
         ((t.text[0] == 'E' || t.text[0] == 'e') && p.features().escape_strings));
    // A word that is no keyword stands for its own text.
    const bool word = t.kind == TokenKind::Word && t.keyword == Keyword::None;
    if (!string && !word) p.expected_here("literal string");
    return std::string(p.next().text);
}

CreatePolicy parse_create_policy(Parser& p) {
    // The caller leaves the cursor on POLICY.
    p.next();  // POLICY
    CreatePolicy c;
    c.name = parse_identifier_or_string(p);
    p.expect_kw(Keyword::ON);
    c.table = parse_object_name(p, true);
    // Without AS, c.kind keeps its default. With AS, the next word must be PERMISSIVE or
    // RESTRICTIVE.
    if (p.accept_kw(Keyword::AS)) {
        if (p.word_is("PERMISSIVE"))
            c.kind = PolicyKind::Permissive;
        else if (p.word_is("RESTRICTIVE"))
            c.kind = PolicyKind::Restrictive;
        else
            p.expected_here("one of PERMISSIVE or RESTRICTIVE");
        // Consumes the PERMISSIVE or RESTRICTIVE word matched just above.
        p.next();
    }
    if (p.accept_kw(Keyword::FOR)) {
        std::optional<PolicyCommand> command;
        // A quoted word is never a command, and a word that word_of maps to PolicyCommand::None
        // counts as no match at all.
        if (p.is_word() && !p.peek().quote) command = word_of<PolicyCommand>(p.peek().text);
        if (!command || *command == PolicyCommand::None)
            p.expected_here("one of ALL or SELECT or INSERT or UPDATE or DELETE");
        p.next();
        c.command = *command;
    }
    // TO is matched as a plain word, not a keyword.
    if (p.accept_word("TO")) {
        do {
            // The first role is always read. After that, a comma that list_ends_after_comma treats
            // as trailing ends the list instead of requiring another role.
            if (!c.to.empty() && list_ends_after_comma(p)) break;
            c.to.push_back(policy_role(p));
        } while (p.accept(TokenKind::Comma));
    }
    if (p.accept_kw(Keyword::USING)) c.using_expr = parenthesised_expr(p);
    // Two-token lookahead leaves a WITH that is not followed by CHECK unconsumed.
    if (p.is_kw(Keyword::WITH) && p.word_is("CHECK", 1)) {
        p.next();
        p.next();
        c.with_check = parenthesised_expr(p);
    }
    return c;
}

// The clauses are read in one fixed order: IF NOT EXISTS, name, TYPE, URL, COMMENT, WITH
// DCPROPERTIES. Each is optional and read at most once. A clause written out of order is left at
// the cursor for the caller.
CreateConnector parse_create_connector(Parser& p) {
    p.next();  // CONNECTOR
    CreateConnector c;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_identifier_or_string(p);
    if (p.accept_word("TYPE")) c.type = parse_literal_text(p);
    if (p.accept_word("URL")) c.url = parse_literal_text(p);
    if (p.accept_word("COMMENT")) {
        // Records whether `=` was written, so the statement can be rendered as it was given.
        c.comment_equals = p.accept(TokenKind::Eq);
        // Unlike TYPE and URL, COMMENT accepts only a single-quoted string. A double-quoted
        // string, an escape string or a bare word is rejected here.
        if (!p.is(TokenKind::String) || p.peek().text[0] != '\'') p.expected_here("string literal");
        c.comment = std::string(p.next().text);
    }
    if (p.is_kw(Keyword::WITH) && p.word_is("DCPROPERTIES", 1)) {
        p.next();
        p.next();
        std::vector<SqlOption> properties;
        p.expect(TokenKind::LParen, "(");
        do {
            // The first property is always parsed, so `()` is rejected. A trailing comma is
            // tolerated only after at least one property.
            if (!properties.empty() && list_ends_after_comma(p)) break;
            SqlOption o;
            o.name = parse_identifier_or_string(p);
            p.expect(TokenKind::Eq, "=");
            o.value = parse_expr(p);
            properties.push_back(std::move(o));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
        // properties is assigned only when the clause is present, which keeps an absent clause
        // distinct from one that was written.
        c.properties = std::move(properties);
    }
    return c;
}

}  // namespace quarn::sql::detail
