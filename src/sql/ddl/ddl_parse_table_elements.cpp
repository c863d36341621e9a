// The elements of CREATE TABLE's list: column definitions (their
// constraints kept as normalised text, with the constraint characteristics
// checked), where a table constraint starts (read by parse_table_constraint,
// ddl_alter_table.cpp), and the characteristics of constraints.
// Tests: tests/cpp/sql/ddl_create_test.cpp.

#include <string>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Reads the elements of a CREATE TABLE list. A column gets its name and data type, then every
// remaining token up to a top-level comma or closing parenthesis is joined into one normalised
// string: unquoted words are uppercased and tokens are separated by single spaces. Top-level
// DEFERRABLE, INITIALLY and ENFORCED words go through read_characteristics, and a repeat of any of
// them is rejected. at_table_constraint looks only at the next few tokens to decide whether an
// element is a table constraint rather than a column.
constexpr std::string_view kAfterElement = "',' or ')' after column definition";

// Joins words with one space and puts none before the first, so "NOT" then "NULL" gives "NOT
// NULL".
void append_word(std::string& out, std::string_view word) {
    if (!out.empty()) out += ' ';
    out += word;
}

bool at_deferrable(const Parser& p) {
    return p.word_is("DEFERRABLE") || (p.is_kw(Keyword::NOT) && p.word_is("DEFERRABLE", 1));
}
bool at_enforced(const Parser& p) {
    return p.word_is("ENFORCED") || (p.is_kw(Keyword::NOT) && p.word_is("ENFORCED", 1));
}

bool at_characteristic(const Parser& p) {
    return at_deferrable(p) || at_enforced(p) || p.word_is("INITIALLY");
}

}  // namespace

// Takes each characteristic at most once, in any order, and stops at the first token it may not
// take. When check is set, only [NOT] ENFORCED is read, and DEFERRABLE or INITIALLY ends the loop.
void read_characteristics(Parser& p, std::string& out, bool check) {
    bool deferrable = false, initially = false, enforced = false;
    for (;;) {
        if (!check && !deferrable && at_deferrable(p)) {
            deferrable = true;
            if (p.is_kw(Keyword::NOT)) append_word(out, upper(p.next().text));
            append_word(out, upper(p.next().text));
        } else if (!check && !initially && p.word_is("INITIALLY")) {
            initially = true;
            append_word(out, upper(p.next().text));
            if (!p.word_is("DEFERRED") && !p.word_is("IMMEDIATE"))
                p.expected_here("one of DEFERRED or IMMEDIATE");
            append_word(out, upper(p.next().text));
        } else if (!enforced && at_enforced(p)) {
            enforced = true;
            if (p.is_kw(Keyword::NOT)) append_word(out, upper(p.next().text));
            append_word(out, upper(p.next().text));
        } else {
            return;
        }
    }
}

bool at_table_constraint(const Parser& p) {
    // A quoted token is an identifier, so a column named "CHECK" is never taken for a constraint.
    if (p.peek().quote) return false;
    // UNIQUE starts a constraint only before `(`, KEY, INDEX, NULLS, or a name followed by `(`;
    // `unique INT` stays a column.
    return (p.word_is("CONSTRAINT") && p.is_word(1)) ||
           (p.word_is("PRIMARY") && p.word_is("KEY", 1)) ||
           (p.word_is("FOREIGN") && p.word_is("KEY", 1)) || p.word_is("CHECK") ||
           (p.word_is("UNIQUE") &&
            (p.is(TokenKind::LParen, 1) || p.word_is("KEY", 1) || p.word_is("INDEX", 1) ||
             p.is_kw(Keyword::NULLS, 1) || (p.is_word(1) && p.is(TokenKind::LParen, 2))));
}

ColumnDef parse_column_def(Parser& p) {
    ColumnDef cd;
    cd.name = parse_identifier(p);
    cd.type = parse_data_type(p);
    // Marks where the type ended, so a `(` directly after it can be told apart from one after an
    // option keyword.
    const std::size_t after_type = p.position();
    std::string cons;
    // Counts the parentheses opened by options, so the comma in `DEFAULT f(a, b)` does not end the
    // column.
    int depth = 0;
    while (!p.at_eof() && !p.is(TokenKind::Semicolon) &&
           !(depth == 0 && (p.is(TokenKind::Comma) || p.is(TokenKind::RParen)))) {
        if (depth == 0 && at_characteristic(p)) {
            read_characteristics(p, cons, false);
            // A characteristic still here after the loop is a repeat, such as `DEFERRABLE
            // DEFERRABLE`.
            if (at_characteristic(p)) p.expected_here(kAfterElement);
            continue;
        }
        // A bracket the type did not take starts no column option
        // (`r STRUCT<k INT>` or `r STRUCT(k INT)` where STRUCT takes none,
        // `ARRAY<INT64>>`).
        if (depth == 0 &&
            (p.is(TokenKind::Lt) || p.is(TokenKind::Gt) || p.is(TokenKind::ShiftRight) ||
             (p.is(TokenKind::LParen) && p.position() == after_type)))
            p.expected_here(kAfterElement);
        // A `)` at depth 0 ends the loop before it reaches this point, so depth never drops below
        // zero.
        if (p.is(TokenKind::LParen)) ++depth;
        if (p.is(TokenKind::RParen)) --depth;
        const Token& tk = p.next();
        // Literals, quoted names and punctuation are kept as written, so `not null default 'a'`
        // becomes "NOT NULL DEFAULT 'a'".
        append_word(
            cons, tk.kind == TokenKind::Word && !tk.quote ? upper(tk.text) : std::string(tk.text));
    }
    cd.constraints = std::move(cons);
    return cd;
}

}  // namespace quarn::sql::detail
