// The parser's cursor, token helpers and errors, and the two entry points:
// parse_sql (statements, through the dispatch table) and parse_expression.
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/parser/parser.hpp"

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"

namespace quarn::sql {
namespace detail {

// Compares two strings ignoring ASCII letter case only, after checking their lengths; every other
// byte, including non-ASCII, must match exactly.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Upper-cases ASCII letters only and copies every other byte unchanged.
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

// Appends a sentinel end token at the end of the text, placed just after the last real token, or
// after the whole text when there are none, so lookahead past the last token always lands on it.
Parser::Parser(std::vector<Token> tokens, Dialect d, std::string_view text)
    : f_(sql::features(d)), text_(text) {
    toks_ = std::move(tokens);
    Token eof;
    eof.kind = TokenKind::Other;
    eof.begin = eof.end = static_cast<std::uint32_t>(text.size());
    eof.start = eof.stop = toks_.empty()
                               ? location_after(text)
                               : location_after(text.substr(toks_.back().end), toks_.back().stop);
    toks_.push_back(std::move(eof));
}

// Hands the token vector's storage to the spare buffer when it is no larger than
// kSpareTokenCapacity and bigger than the spare's current storage; clearing first leaves no stale
// tokens behind.
Parser::~Parser() {
    std::vector<Token>& spare = spare_token_buffer();
    if (toks_.capacity() <= kSpareTokenCapacity && toks_.capacity() > spare.capacity()) {
        toks_.clear();
        spare.swap(toks_);
    }
}

// Quoted words never match, so a quoted keyword stays an identifier.
bool Parser::word_is(std::string_view up, std::size_t off) const {
    if (!is(TokenKind::Word, off)) return false;
    const Token& t = peek(off);
    return t.quote == 0 && iequals(t.text, up);
}

void Parser::expected(std::string_view what, const Token& found) const {
    std::string m = "Expected: ";
    m += what;
    m += ", found: ";
    // Both the sentinel and any token starting at or past the end of the text are reported as EOF,
    // with no position given.
    if (&found == &toks_.back() || found.begin >= text_.size()) {
        m += "EOF";
    } else {
        // A quoted word is shown with its quote character on both sides, around its value.
        if (found.kind == TokenKind::Word && found.quote) {
            m += found.quote;
            m += found.value();
            m += found.quote;
        } else {
            m += found.text;
        }
        m += " at Line: " + std::to_string(found.start.line) +
             ", Column: " + std::to_string(found.start.column);
    }
    throw ParseFailure{SqlError{SqlError::Kind::Parser, std::move(m)}};
}

void Parser::fail_plain(std::string message) const {
    throw ParseFailure{SqlError{SqlError::Kind::Parser, std::move(message)}};
}

void Parser::expect(TokenKind k, std::string_view what) {
    if (!accept(k)) expected_here(what);
}

void Parser::expect_kw(Keyword k) {
    if (!accept_kw(k)) expected_here(keyword_name(k));
}

void Parser::expect_word(std::string_view up) {
    if (!accept_word(up)) expected_here(up);
}

// The split token keeps its index, so the next call sees a plain '>' there; the saved original
// lets rewind restore the two-character token.
void Parser::expect_gt() {
    if (is(TokenKind::ShiftRight)) {
        // ">>" closes two levels: consume one '>' and leave the other.
        Token& t = toks_[i_];
        splits_.emplace_back(i_, t);
        t.kind = TokenKind::Gt;
        t.text = t.text.substr(1);
        t.value_offset = 0;
        t.value_size = 1;
        ++t.begin;
        ++t.start.column;
        return;
    }
    expect(TokenKind::Gt, ">");
}

void Parser::rewind(std::size_t pos) {
    // Restores split tokens at or after pos, newest first, so a backtracked parse sees the
    // original '>>' again.
    while (!splits_.empty() && splits_.back().first >= pos) {
        toks_[splits_.back().first] = std::move(splits_.back().second);
        splits_.pop_back();
    }
    i_ = pos;
}

}  // namespace detail

namespace {
// Tokenizes `sql` and runs one grammar entry point over its tokens.
template <class Entry>
auto run_parser(std::string_view sql, Dialect dialect, Entry entry)
    -> SqlResult<decltype(entry(std::declval<detail::Parser&>()))> {
    auto tokens = detail::tokenize_without_trivia(sql, dialect);
    // Tokenizer errors are returned unchanged, before any parsing is attempted.
    if (!tokens.ok()) return tokens.error();
    try {
        detail::Parser p(std::move(tokens.value()), dialect, sql);
        return entry(p);
    } catch (detail::ParseFailure& f) {
        return std::move(f.error);
    }
}
}  // namespace

SqlResult<std::vector<Statement>> parse_sql(std::string_view sql, Dialect dialect) {
    return run_parser(sql, dialect, [](detail::Parser& p) { return detail::parse_statements(p); });
}

SqlResult<Expr> parse_expression(std::string_view sql, Dialect dialect) {
    return run_parser(sql, dialect, [](detail::Parser& p) {
        Expr e = detail::parse_expr(p);
        // Rejects trailing input: for "1 2" this reports "Expected: end of expression, found: 2"
        // with that token's position.
        if (!p.at_eof()) p.expected_here("end of expression");
        return e;
    });
}

}  // namespace quarn::sql
