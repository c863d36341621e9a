// COPY (DuckDB / PostgreSQL `COPY t TO 'f' (...)`, `COPY (query) TO 'f'`,
// `COPY t FROM 'f'`) and Snowflake's `COPY INTO target FROM source ...`, with
// their options. Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/visitor_test.cpp.

#include "sql/movement/movement_parse.hpp"

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/render.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

// A stage is a placeholder token starting with '@', or '@' directly followed by '%' or '~'. A
// string is kept with its quotes. Anything else is a table name, which takes a column list only
// when columns is set; the COPY INTO source passes false.
CopyEndpoint parse_copy_location(Parser& p, bool columns) {
    CopyEndpoint ep;
    if ((p.is(TokenKind::Placeholder) && p.peek().text[0] == '@') ||
        (p.is(TokenKind::At) && (p.is(TokenKind::Percent, 1) || p.is(TokenKind::Tilde, 1)) &&
         p.adjacent(1))) {
        ep.kind = CopyEndpointKind::Stage;
        ep.text = parse_stage_text(p);
    } else if (p.is(TokenKind::String)) {
        ep.kind = CopyEndpointKind::String;
        ep.text.assign(p.next().text);
    } else {
        ep.kind = CopyEndpointKind::Table;
        ep.table = parse_object_name(p, true);
        if (columns && p.is(TokenKind::LParen)) ep.columns = parse_paren_ident_list(p);
    }
    return ep;
}

// Recurses through nested groups such as FILE_FORMAT = (TYPE = CSV). with_stack and the DepthGuard
// bound that recursion. Inside a group each member needs `name =`, and commas between members are
// optional.
void parse_copy_option_value(Parser& p, CopyOption& o) {
    with_stack([&] {
        Parser::DepthGuard guard(p);
        // `(k = v ...)` is a group of options, `()` an empty one; any other
        // parenthesis is a value such as NULL_IF = ('', 'NULL').
        if (p.is(TokenKind::LParen) &&
            (p.is(TokenKind::RParen, 1) || (p.is_word(1) && p.is(TokenKind::Eq, 2)))) {
            p.next();
            o.is_group = true;
            while (!p.is(TokenKind::RParen)) {
                if (!p.is_word()) p.expected_here(")");
                CopyOption g;
                g.name = option_name(parse_identifier(p));
                p.expect(TokenKind::Eq, "=");
                g.equals = true;
                parse_copy_option_value(p, g);
                o.group.push_back(std::move(g));
                p.accept(TokenKind::Comma);
            }
            // Consumes the closing `)`.
            p.next();
        } else {
            o.value = Box<Expr>(parse_expr(p));
        }
    });
}

void parse_copy_options(Parser& p, Copy& c) {
    // WITH and the parenthesised list apply only to plain COPY; COPY INTO goes straight to the
    // `name = value` loop below.
    if (!c.into && p.accept_kw(Keyword::WITH)) c.with = true;
    if (!c.into && p.is(TokenKind::LParen)) {
        // DuckDB / PostgreSQL: (FORMAT csv, HEADER, DELIMITER ',')
        p.next();
        c.parens = true;
        if (!p.is(TokenKind::RParen)) {
            do {
                CopyOption o;
                o.name = option_name(parse_identifier(p));
                // `FORMAT csv` has a value without `=`, and `HEADER` has no value at all; equals
                // records which form was written.
                if (p.accept(TokenKind::Eq)) {
                    o.equals = true;
                    parse_copy_option_value(p, o);
                } else if (!p.is(TokenKind::Comma) && !p.is(TokenKind::RParen)) {
                    o.value = Box<Expr>(parse_expr(p));
                }
                c.options.push_back(std::move(o));
            } while (p.accept(TokenKind::Comma));
        }
        p.expect(TokenKind::RParen, ")");
        return;
    }
    // The options end at the first token that is not a word, such as a semicolon or end of input.
    while (p.is_word()) {
        CopyOption o;
        o.name = option_name(parse_identifier(p));
        if (c.into) {
            // Snowflake: ON_ERROR = CONTINUE, FILE_FORMAT = (TYPE = CSV), commas optional
            p.expect(TokenKind::Eq, "=");
            o.equals = true;
            parse_copy_option_value(p, o);
            c.options.push_back(std::move(o));
            // A comma must be followed by another option, so a trailing comma fails.
            if (p.accept(TokenKind::Comma) && !p.is_word()) p.expected_here("a copy option");
        } else {
            // PostgreSQL's bare options: CSV HEADER, DELIMITER ','
            if (p.is(TokenKind::String) || p.is(TokenKind::Number)) {
                SourcePos pos = p.pos_here();
                o.value = Box<Expr>(make_expr(literal_of(p.next()), pos));
            }
            c.options.push_back(std::move(o));
        }
    }
    // A bare WITH with nothing after it fails. `WITH ()` passes, because the parenthesis path
    // returned above.
    if (c.with && c.options.empty()) p.expected_here("a copy option");
}

}  // namespace

Copy parse_copy(Parser& p) {
    p.next();  // COPY
    Copy c;
    // INTO counts only when copy_into is enabled; otherwise the statement takes the plain COPY
    // path.
    if (p.features().copy_into && p.is_kw(Keyword::INTO)) {
        p.next();
        c.into = true;
        c.target = parse_copy_location(p, true);
        p.expect_kw(Keyword::FROM);
        // A parenthesis after FROM starts a subquery source.
        if (p.accept(TokenKind::LParen)) {
            c.other.kind = CopyEndpointKind::Query;
            c.other.query = Box<Query>(parse_query(p));
            p.expect(TokenKind::RParen, ")");
        } else {
            c.other = parse_copy_location(p, false);
        }
        // Both keywords are checked before either is consumed, so a lone PARTITION is left for the
        // option loop.
        if (p.is_kw(Keyword::PARTITION) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            c.partition_by = Box<Expr>(parse_expr(p));
        }
    } else {
        if (p.accept(TokenKind::LParen)) {
            c.target.kind = CopyEndpointKind::Query;
            c.target.query = Box<Query>(parse_query(p));
            p.expect(TokenKind::RParen, ")");
            // A query can only be written out.
            if (!p.is_kw(Keyword::TO)) p.expected_here("TO");
        } else {
            c.target.table = parse_object_name(p, true);
            if (p.is(TokenKind::LParen)) c.target.columns = parse_paren_ident_list(p);
        }
        // to is true when writing out with TO and false when reading in with FROM.
        if (p.accept_kw(Keyword::TO))
            c.to = true;
        else if (!p.accept_kw(Keyword::FROM))
            p.expected_here("FROM or TO");
        if (p.is(TokenKind::String)) {
            c.other.kind = CopyEndpointKind::String;
            c.other.text.assign(p.next().text);
        } else if (p.is_word()) {  // STDOUT, STDIN
            c.other.kind = CopyEndpointKind::Word;
            // The word goes through to_sql, so any quoting it was written with is kept.
            c.other.text = to_sql(parse_identifier(p));
        } else {
            p.expected_here("literal string");
        }
    }
    parse_copy_options(p, c);
    return c;
}

}  // namespace quarn::sql::detail
