// What the productions of ALTER, DROP and their kin share: IF [NOT] EXISTS,
// trailing commas, names written as strings, CASCADE / RESTRICT, option lists.
// Tests: tests/cpp/sql/alter_test.cpp.

#include <string>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

// Looks one token past IF, so IF followed by anything but EXISTS reads nothing. Both tokens are
// consumed only when both match; otherwise it returns false with the cursor where it was.
bool accept_if_exists(Parser& p) {
    if (p.is_kw(Keyword::IF) && p.word_is("EXISTS", 1)) {
        p.next();
        p.next();
        return true;
    }
    return false;
}

// Uses a three-token lookahead, so `IF NOT` without EXISTS, or a bare IF, leaves all three tokens
// unread.
bool accept_if_not_exists(Parser& p) {
    if (p.is_kw(Keyword::IF) && p.is_kw(Keyword::NOT, 1) && p.word_is("EXISTS", 2)) {
        p.next();
        p.next();
        p.next();
        return true;
    }
    return false;
}

bool list_ends_after_comma(const Parser& p) {
    // With trailing commas off, a comma always means another item follows, so the answer is false
    // before the current token is looked at.
    if (!p.features().trailing_commas) return false;
    if (p.at_eof() || p.is(TokenKind::Semicolon) || p.is(TokenKind::RParen) ||
        p.is(TokenKind::RBracket))
        return true;
    // The words that end a list rather than name something in it.
    static constexpr std::string_view kClosingWords[] = {
        "CLUSTER",   "DISTRIBUTE", "EXCEPT",  "EXPLAIN", "FETCH",  "FROM",  "GROUP",     "HAVING",
        "INTERSECT", "INTO",       "LATERAL", "LIMIT",   "OFFSET", "ORDER", "RETURNING", "SELECT",
        "SORT",      "TOP",        "UNION",   "VIEW",    "WHERE",  "WITH"};
    // Only unquoted words are checked against the list, so a quoted "FROM" still counts as a name.
    // Example: in `a, b, FROM t` the list ends after b.
    return p.is_word() && !p.peek().quote && one_of(p.peek().text, kClosingWords);
}

Ident parse_identifier_or_string(Parser& p) {
    // Only strings whose text starts with a single quote count here; a double-quoted or E-prefixed
    // string goes to parse_identifier. The Ident keeps the raw value, the quote character and the
    // token's start line and column.
    if (p.is(TokenKind::String) && p.peek().text[0] == '\'') {
        const Token& t = p.next();
        return Ident{std::string(t.raw_value()), '\'', SourcePos{t.start.line, t.start.column}};
    }
    return parse_identifier(p);
}

Literal parse_literal_string(Parser& p) {
    const Token& t = p.peek();
    // Which string forms count depends on the dialect: single-quoted always, double-quoted only
    // with double_quoted_strings, and E or e prefixed only with escape_strings.
    const bool plain =
        t.kind == TokenKind::String &&
        (t.text[0] == '\'' || (t.text[0] == '"' && p.features().double_quoted_strings) ||
         ((t.text[0] == 'E' || t.text[0] == 'e') && p.features().escape_strings));
    // Any other token is passed to expected_here with the description "literal string".
    if (!plain) p.expected_here("literal string");
    return literal_of(p.next());
}

DropBehavior parse_drop_behavior(Parser& p) {
    // When neither word is present, nothing is consumed and the result is None, which the renderer
    // writes as nothing.
    if (p.accept_word("CASCADE")) return DropBehavior::Cascade;
    if (p.accept_word("RESTRICT")) return DropBehavior::Restrict;
    return DropBehavior::None;
}

std::string words_since(const Parser& p, std::size_t from) {
    std::string out;
    // Covers the tokens from `from` up to, but not including, the cursor; from equal to position()
    // gives an empty string. Example: tokens INT NOT NULL give "INT NOT NULL".
    for (std::size_t k = from; k < p.position(); ++k) {
        const Token& t = p.token_at(k);
        // A space goes before every token but the first, so the result has no leading or trailing
        // space.
        if (!out.empty()) out += ' ';
        // As written: the options hold expressions (DEFAULT, CHECK), whose
        // names would change if their case did.
        out += t.text;
    }
    return out;
}

std::vector<SqlOption> parse_paren_options(Parser& p) {
    std::vector<SqlOption> out;
    p.expect(TokenKind::LParen, "(");
    // The do-while needs at least one option, so `()` reaches parse_identifier_or_string at the
    // `)`. Example: `(a = 1, 'b' = x)` gives two options, named a and b.
    do {
        SqlOption o;
        o.name = parse_identifier_or_string(p);
        p.expect(TokenKind::Eq, "=");
        o.value = parse_expr(p);
        out.push_back(std::move(o));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return out;
}

}  // namespace quarn::sql::detail
