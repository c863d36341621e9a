// CREATE TABLE and CREATE VIEW, and what every CREATE starts
// with (OR REPLACE and the modifiers before the object kind).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/ddl/ddl_parse.hpp"

#include <initializer_list>
#include <optional>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

// All three words are checked before any is consumed, so `IF NOT` without EXISTS leaves the cursor
// unchanged.
bool parse_if_not_exists(Parser& p) {
    if (p.is_kw(Keyword::IF) && p.is_kw(Keyword::NOT, 1) && p.is_kw(Keyword::EXISTS, 2)) {
        p.next();
        p.next();
        p.next();
        return true;
    }
    return false;
}

// Called just after ON COMMIT. The two-word forms are matched by lookahead, so a DELETE without
// ROWS falls through to the error.
OnCommit parse_on_commit(Parser& p) {
    if (p.is_kw(Keyword::DELETE) && p.word_is("ROWS", 1)) {
        p.next();
        p.next();
        return OnCommit::DeleteRows;
    }
    if (p.word_is("PRESERVE") && p.word_is("ROWS", 1)) {
        p.next();
        p.next();
        return OnCommit::PreserveRows;
    }
    if (p.accept_kw(Keyword::DROP)) return OnCommit::Drop;
    p.fail_plain("Expecting DELETE ROWS, PRESERVE ROWS or DROP" +
                 std::string(p.at_eof() ? "EOF" : p.peek().text));
}

namespace {

// `(name [COMMENT 'text'], ...)` of CREATE VIEW.
std::vector<ViewColumn> parse_view_columns(Parser& p) {
    std::vector<ViewColumn> out;
    // At least one column name is required inside the parentheses.
    p.expect(TokenKind::LParen, "(");
    do {
        ViewColumn c;
        c.name = parse_identifier(p);
        if (p.accept_word("COMMENT")) {
            // A column COMMENT must be a string token, and its token text is stored.
            if (!p.is(TokenKind::String)) p.expected_here("string literal");
            c.comment = std::string(p.next().text);
        }
        out.push_back(std::move(c));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return out;
}

std::optional<CreateModifier> modifier_at(const Parser& p) {
    // A quoted word is never a modifier.
    if (!p.is_word() || p.peek().quote) return std::nullopt;
    return word_of<CreateModifier>(p.peek().text);
}

// Takes the modifier at the cursor when it is one of `allowed`.
bool take_modifier(Parser& p, StatementHead& head, std::initializer_list<CreateModifier> allowed) {
    // Consumes at most one token. When the word is a modifier not in `allowed`, it returns false
    // and leaves the cursor where it was.
    std::optional<CreateModifier> m = modifier_at(p);
    if (!m) return false;
    for (CreateModifier a : allowed) {
        if (a != *m) continue;
        p.next();
        head.modifiers.push_back(*m);
        return true;
    }
    return false;
}

}  // namespace

void parse_create_head(Parser& p, StatementHead& head) {
    // `CREATE OR` without REPLACE or ALTER leaves OR as the (unknown) object kind.
    std::size_t create_at = p.position() - 1;
    // OR REPLACE and OR ALTER are each checked once, in that order.
    if (p.is_kw(Keyword::OR) && p.word_is("REPLACE", 1)) {
        p.next();
        p.next();
        head.or_replace = true;
    }
    if (p.is_kw(Keyword::OR) && p.is_kw(Keyword::ALTER, 1)) {
        p.next();
        p.next();
        head.or_alter = true;
    }
    using M = CreateModifier;
    if (p.features().snowflake_create) {
        // One word of each set; unless TABLE, STAGE or DATABASE follows, only
        // TEMP / TEMPORARY may stand there, and any other word makes the
        // whole statement unknown, reported where the reading of the
        // statement starts over (the word after CREATE, or after OR REPLACE).
        bool scope = take_modifier(p, head, {M::Local, M::Global});
        // Only one of TEMP / TEMPORARY and, failing that, one of VOLATILE / TRANSIENT is taken.
        bool temporary = take_modifier(p, head, {M::Temp, M::Temporary});
        bool other = !temporary && take_modifier(p, head, {M::Volatile, M::Transient});
        bool snowflake_kind = p.word_is("TABLE") || p.word_is("STAGE") || p.word_is("DATABASE");
        // The error lands on the token counted from CREATE by the modifiers taken. `CREATE LOCAL
        // VIEW v` gives scope true and other false, so it reports token create_at + 1, which is
        // LOCAL.
        if (!snowflake_kind && (scope || other)) {
            p.expected("an SQL statement",
                       p.token_at(create_at + (scope ? 1 : 0) + (other ? 1 : 0)));
        }
    } else {
        // Outside Snowflake, each set is tried once in this fixed order, so `CREATE TEMP LOCAL
        // ...` leaves LOCAL unread.
        take_modifier(p, head, {M::Local, M::Global});
        take_modifier(p, head, {M::Transient});
        take_modifier(p, head, {M::Temp, M::Temporary});
        if (p.features().persistent_secrets) take_modifier(p, head, {M::Persistent});
    }
    // SECURE and MATERIALIZED may appear in either order. A SECURE that fails the lookahead stays
    // at the cursor as the object kind.
    for (;;) {
        // SECURE belongs to views and (not replaced) functions only; before
        // any other word it is itself the unknown object kind.
        if (p.is_kw(Keyword::SECURE) &&
            (p.is_kw(Keyword::VIEW, 1) || p.is_kw(Keyword::MATERIALIZED, 1) ||
             (!head.or_replace && p.word_is("FUNCTION", 1)))) {
            p.next();
            head.secure = true;
        } else if (p.accept_kw(Keyword::MATERIALIZED)) {
            // VIEW is checked but not consumed; the view production consumes it.
            if (!p.is_kw(Keyword::VIEW)) p.expected_here("VIEW");
            head.materialized = true;
        } else {
            break;
        }
    }
}

std::vector<SqlOption> parse_options_list(Parser& p) {
    std::vector<SqlOption> out;
    p.expect(TokenKind::LParen, "(");
    // `()` is accepted as an empty list; each entry is `name = expr`.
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

void parse_table_elements(Parser& p, CreateTable& c) {
    p.expect(TokenKind::LParen, "(");
    do {
        // The check at the loop head accepts both `()` and a trailing comma: `(a INT,)` reads a,
        // takes the comma, then breaks on ')'.
        if (p.is(TokenKind::RParen)) break;
        if (at_table_constraint(p)) {
            c.constraints.push_back(parse_table_constraint(p));
            // A table constraint must be followed directly by ',' or ')'; column definitions are
            // left to parse_column_def.
            if (!p.is(TokenKind::Comma) && !p.is(TokenKind::RParen))
                p.expected_here("',' or ')' after column definition");
        } else
            c.columns.push_back(parse_column_def(p));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
}

CreateTable parse_create_table(Parser& p, const StatementHead& head) {
    p.next();  // TABLE
    // No table is secure or materialized.
    if (head.secure || head.materialized) p.expected_here("an object type after CREATE");
    // Snowflake tables are parsed entirely by parse_snowflake_table.
    if (p.features().snowflake_create) return parse_snowflake_table(p, head, TableKind::Plain);
    CreateTable c;
    c.or_replace = head.or_replace;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    if (p.is_kw(Keyword::ON) && p.word_is("CLUSTER", 1)) {
        p.next();
        p.next();
        // The cluster name is a string or word stored as its token text.
        if (!p.is(TokenKind::String) && !p.is_word()) p.expected_here("identifier");
        c.on_cluster = std::string(p.next().text);
    }
    // LIKE and CLONE both fill `like`; only the clone flag tells them apart.
    if (p.accept_kw(Keyword::LIKE)) {
        c.like = parse_object_name(p, true);
    } else if (p.accept_word("CLONE")) {
        c.clone = true;
        c.like = parse_object_name(p, true);
    }
    // A parenthesis that opens a subquery is not read as the element list.
    if (p.is(TokenKind::LParen) && !peek_subquery_start(p, 1)) parse_table_elements(p, c);
    // ROW here starts a row format, which must be named.
    if (p.word_is("ROW") && !p.word_is("FORMAT", 1)) {
        // ROW is consumed so that the error points at the token where FORMAT was expected.
        p.next();
        p.expected_here("FORMAT");
    }
    if (p.is_kw(Keyword::WITH)) {
        p.next();
        c.with = parse_options_list(p);
    }
    // These clauses may come in any order; a repeated one overwrites the earlier value.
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
                // cluster_parens records whether the CLUSTER BY list was written in parentheses.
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
    // COMMENT [=] 'text' stands among the table's plain options, which a WITH
    // or OPTIONS list takes the place of.
    if (!c.with && c.options.empty()) parse_table_comments(p, c.extras);
    // ON COMMIT uses two-token lookahead before parse_on_commit takes its words.
    if (p.is_kw(Keyword::ON) && p.word_is("COMMIT", 1)) {
        p.next();
        p.next();
        c.on_commit = parse_on_commit(p);
    }
    // `AS query` is optional for tables, unlike views.
    if (p.accept_kw(Keyword::AS)) {
        c.query = Box<Query>(parse_query(p));
    }
    return c;
}

CreateView parse_create_view(Parser& p, const StatementHead& head) {
    p.next();  // VIEW
    CreateView v;
    v.or_replace = head.or_replace;
    v.or_alter = head.or_alter;
    v.secure = head.secure;
    v.materialized = head.materialized;
    v.modifiers = head.modifiers;
    v.if_not_exists = parse_if_not_exists(p);
    v.name = parse_object_name(p, true);
    // A '(' right after the name is always the column list, since views have no element list.
    if (p.is(TokenKind::LParen)) v.columns = parse_view_columns(p);
    // WITH counts only when '(' follows it.
    if (p.is_kw(Keyword::WITH) && p.is(TokenKind::LParen, 1)) {
        p.next();
        v.with = parse_options_list(p);
    }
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
    // A view's COMMENT needs `=` and a string token, unlike a table's `COMMENT [=]`.
    if (p.features().view_comment && p.word_is("COMMENT")) {
        p.next();
        p.expect(TokenKind::Eq, "=");
        if (!p.is(TokenKind::String)) p.expected_here("string literal");
        v.comment = std::string(p.next().text);
    }
    // AS and a query are required for every view.
    p.expect_kw(Keyword::AS);
    v.query = Box<Query>(parse_query(p));
    return v;
}

}  // namespace quarn::sql::detail
