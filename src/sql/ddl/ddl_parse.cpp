// CREATE TABLE and CREATE VIEW, and what every CREATE starts
// with (OR REPLACE and the modifiers before the object kind).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/ddl/ddl_parse.hpp"

#include <optional>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

bool parse_if_not_exists(Parser& p) {
    if (p.is_kw(Keyword::IF) && p.is_kw(Keyword::NOT, 1) && p.is_kw(Keyword::EXISTS, 2)) {
        p.next();
        p.next();
        p.next();
        return true;
    }
    return false;
}

}  // namespace

void parse_create_head(Parser& p, StatementHead& head) {
    if (p.accept_kw(Keyword::OR)) {
        p.expect_kw(Keyword::REPLACE);
        head.or_replace = true;
    }
    for (;;) {
        std::optional<CreateModifier> modifier;
        if (p.is_word() && !p.peek().quote) modifier = word_of<CreateModifier>(p.peek().text);
        if (modifier) {
            p.next();
            head.modifiers.push_back(*modifier);
        } else if (p.accept_kw(Keyword::SECURE)) {
            head.secure = true;
        } else if (p.accept_kw(Keyword::MATERIALIZED)) {
            head.materialized = true;
        } else {
            break;
        }
    }
}

ColumnDef parse_column_def(Parser& p) {
    ColumnDef cd;
    cd.name = parse_identifier(p);
    cd.type = parse_data_type(p);
    std::string cons;
    int depth = 0;
    while (!p.at_eof() && !p.is(TokenKind::Semicolon) &&
           !(depth == 0 && (p.is(TokenKind::Comma) || p.is(TokenKind::RParen)))) {
        if (p.is(TokenKind::LParen)) ++depth;
        if (p.is(TokenKind::RParen)) --depth;
        if (!cons.empty()) cons += ' ';
        const Token& tk = p.next();
        cons += tk.kind == TokenKind::Word && !tk.quote ? upper(tk.text) : std::string(tk.text);
    }
    cd.constraints = std::move(cons);
    return cd;
}

std::vector<SqlOption> parse_options_list(Parser& p) {
    std::vector<SqlOption> out;
    p.expect(TokenKind::LParen, "(");
    if (!p.is(TokenKind::RParen)) {
        do {
            SqlOption o;
            o.name = parse_identifier(p);
            p.expect(TokenKind::Eq, "=");
            o.value = parse_expr(p);
            out.push_back(std::move(o));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    return out;
}

CreateTable parse_create_table(Parser& p, const StatementHead& head) {
    p.next();  // TABLE
    // No table is secure or materialized.
    if (head.secure || head.materialized) p.expected_here("an object type after CREATE");
    CreateTable c;
    c.or_replace = head.or_replace;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    if (p.is(TokenKind::LParen) && !peek_subquery_start(p, 1)) {
        p.next();
        do {
            if (p.is(TokenKind::RParen)) break;
            c.columns.push_back(parse_column_def(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    }
    for (;;) {
        if (p.features().copy_grants && p.is_kw(Keyword::COPY) && p.is_kw(Keyword::GRANTS, 1)) {
            p.next();
            p.next();
            c.copy_grants = true;
        } else if (p.is_kw(Keyword::OPTIONS) && p.is(TokenKind::LParen, 1)) {
            p.next();
            c.options = parse_options_list(p);
        } else if (p.is_kw(Keyword::PARTITION) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            c.partition_by = Box<Expr>(parse_expr(p));
        } else if (p.is_kw(Keyword::CLUSTER) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            if (p.accept(TokenKind::LParen)) {
                c.cluster_parens = true;
                c.cluster_by = parse_comma_exprs(p);
                p.expect(TokenKind::RParen, ")");
            } else {
                c.cluster_by = parse_comma_exprs(p);
            }
        } else {
            break;
        }
    }
    if (p.accept_kw(Keyword::AS)) {
        c.query = Box<Query>(parse_query(p));
    } else if (p.accept_kw(Keyword::LIKE)) {
        c.like = parse_object_name(p, true);
    } else if (p.accept_word("CLONE")) {
        c.clone = true;
        c.like = parse_object_name(p, true);
    }
    return c;
}

CreateView parse_create_view(Parser& p, const StatementHead& head) {
    p.next();  // VIEW
    CreateView v;
    v.or_replace = head.or_replace;
    v.secure = head.secure;
    v.materialized = head.materialized;
    v.modifiers = head.modifiers;
    v.if_not_exists = parse_if_not_exists(p);
    v.name = parse_object_name(p, true);
    if (p.is(TokenKind::LParen)) v.columns = parse_paren_ident_list(p);
    for (;;) {
        if (p.features().copy_grants && p.is_kw(Keyword::COPY) && p.is_kw(Keyword::GRANTS, 1)) {
            p.next();
            p.next();
            v.copy_grants = true;
        } else if (p.is_kw(Keyword::OPTIONS) && p.is(TokenKind::LParen, 1)) {
            p.next();
            v.options = parse_options_list(p);
        } else {
            break;
        }
    }
    p.expect_kw(Keyword::AS);
    v.query = Box<Query>(parse_query(p));
    return v;
}

}  // namespace quarn::sql::detail
