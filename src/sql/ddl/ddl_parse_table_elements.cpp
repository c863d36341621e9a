// The elements of CREATE TABLE's list: column definitions (their
// constraints kept as normalised text, with the constraint characteristics
// checked) and table constraints (PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK).
// Tests: tests/cpp/sql/ddl_create_test.cpp.

#include <string>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

constexpr std::string_view kAfterElement = "',' or ')' after column definition";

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

// `[NOT] DEFERRABLE`, `INITIALLY DEFERRED|IMMEDIATE`, `[NOT] ENFORCED`, each
// at most once, in any order (only `[NOT] ENFORCED` after CHECK). A
// repeated one is left at the cursor for the caller to refuse.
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

bool at_characteristic(const Parser& p) {
    return at_deferrable(p) || at_enforced(p) || p.word_is("INITIALLY");
}

// `ON DELETE|UPDATE action` clauses of a foreign key.
std::string read_actions(Parser& p) {
    std::string out;
    while (p.is_kw(Keyword::ON) && (p.is_kw(Keyword::DELETE, 1) || p.is_kw(Keyword::UPDATE, 1))) {
        append_word(out, "ON");
        p.next();
        append_word(out, upper(p.next().text));
        if (p.word_is("RESTRICT") || p.word_is("CASCADE")) {
            append_word(out, upper(p.next().text));
        } else if (p.is_kw(Keyword::SET) &&
                   (p.is_kw(Keyword::NULL_, 1) || p.is_kw(Keyword::DEFAULT, 1))) {
            append_word(out, "SET");
            p.next();
            append_word(out, upper(p.next().text));
        } else if (p.word_is("NO") && p.word_is("ACTION", 1)) {
            p.next();
            p.next();
            append_word(out, "NO ACTION");
        } else {
            p.expected_here("one of RESTRICT, CASCADE, SET NULL, NO ACTION or SET DEFAULT");
        }
    }
    return out;
}

std::vector<Ident> column_list(Parser& p) {
    if (!p.is(TokenKind::LParen)) p.expected_here("a list of columns in parentheses");
    return parse_paren_ident_list(p);
}

}  // namespace

bool at_table_constraint(const Parser& p) {
    if (p.peek().quote) return false;
    return (p.word_is("CONSTRAINT") && p.is_word(1)) ||
           (p.word_is("PRIMARY") && p.word_is("KEY", 1)) ||
           (p.word_is("FOREIGN") && p.word_is("KEY", 1)) || p.word_is("CHECK") ||
           (p.word_is("UNIQUE") &&
            (p.is(TokenKind::LParen, 1) || p.word_is("KEY", 1) || p.word_is("INDEX", 1) ||
             p.is_kw(Keyword::NULLS, 1) || (p.is_word(1) && p.is(TokenKind::LParen, 2))));
}

TableConstraint parse_table_constraint(Parser& p) {
    TableConstraint c;
    if (p.accept_word("CONSTRAINT")) c.name = parse_identifier(p);
    if (p.word_is("PRIMARY") && p.word_is("KEY", 1)) {
        p.next();
        p.next();
        c.kind = ConstraintKind::PrimaryKey;
    } else if (p.accept_word("UNIQUE")) {
        c.kind = ConstraintKind::Unique;
    } else if (p.word_is("FOREIGN") && p.word_is("KEY", 1)) {
        p.next();
        p.next();
        c.kind = ConstraintKind::ForeignKey;
    } else if (p.accept_word("CHECK")) {
        c.kind = ConstraintKind::Check;
    } else {
        p.expected_here("PRIMARY, UNIQUE, FOREIGN, or CHECK");
    }
    switch (c.kind) {
        case ConstraintKind::PrimaryKey:
        case ConstraintKind::Unique:
            if (p.is_word()) c.index_name = parse_identifier(p);
            c.columns = column_list(p);
            break;
        case ConstraintKind::ForeignKey:
            c.columns = column_list(p);
            p.expect_word("REFERENCES");
            c.references = parse_object_name(p, true);
            if (p.is(TokenKind::LParen)) c.referred_columns = parse_paren_ident_list(p);
            c.actions = read_actions(p);
            break;
        case ConstraintKind::Check:
            p.expect(TokenKind::LParen, "(");
            c.check = Box<Expr>(parse_expr(p));
            p.expect(TokenKind::RParen, ")");
            break;
    }
    read_characteristics(p, c.characteristics, c.kind == ConstraintKind::Check);
    if (!p.is(TokenKind::Comma) && !p.is(TokenKind::RParen)) p.expected_here(kAfterElement);
    return c;
}

ColumnDef parse_column_def(Parser& p) {
    ColumnDef cd;
    cd.name = parse_identifier(p);
    cd.type = parse_data_type(p);
    std::string cons;
    int depth = 0;
    while (!p.at_eof() && !(depth == 0 && (p.is(TokenKind::Comma) || p.is(TokenKind::RParen)))) {
        if (depth == 0 && at_characteristic(p)) {
            read_characteristics(p, cons, false);
            if (at_characteristic(p)) p.expected_here(kAfterElement);
            continue;
        }
        if (p.is(TokenKind::LParen)) ++depth;
        if (p.is(TokenKind::RParen)) --depth;
        const Token& tk = p.next();
        append_word(
            cons, tk.kind == TokenKind::Word && !tk.quote ? upper(tk.text) : std::string(tk.text));
    }
    cd.constraints = std::move(cons);
    return cd;
}

}  // namespace quarn::sql::detail
