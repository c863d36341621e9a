// Snowflake's semantic view in FROM: `SEMANTIC_VIEW(model [DIMENSIONS e, ...]
// [METRICS e, ...] [FACTS e, ...] [WHERE cond]) [AS alias]`, the clauses in any
// order, each at most once; an item is an expression, `*` or `x.*`.
// Tests: tests/cpp/sql/pipe_operators_test.cpp.

#include <string>
#include <vector>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/tokenizer.hpp"

namespace quarn::sql::detail {

namespace {

// An item of DIMENSIONS, METRICS or FACTS.
Expr parse_semantic_item(Parser& p) {
    SourcePos pos = p.pos_here();
    if (p.accept(TokenKind::Star)) return make_expr(Wildcard{}, pos);
    if (std::size_t k = qualified_wildcard_ahead(p)) {
        Wildcard w;
        for (std::size_t j = 0; j < k; j += 2) w.qualifier.parts.push_back(ident_of(p.peek(j)));
        for (std::size_t j = 0; j <= k; ++j) p.next();
        return make_expr(std::move(w), pos);
    }
    return parse_expr(p);
}

// One clause's items; a clause written twice is refused.
void parse_semantic_clause(Parser& p, std::vector<Expr>& items, std::string_view word) {
    if (!items.empty()) p.fail_plain(std::string(word) + " clause can only be specified once");
    do {
        items.push_back(parse_semantic_item(p));
    } while (p.accept(TokenKind::Comma));
}

}  // namespace

SemanticView parse_semantic_view(Parser& p) {
    p.next();  // SEMANTIC_VIEW
    p.next();  // (
    SemanticView v;
    v.name = parse_object_name_or_strings(p);
    while (!p.accept(TokenKind::RParen)) {
        if (p.accept_word("DIMENSIONS")) {
            parse_semantic_clause(p, v.dimensions, "DIMENSIONS");
        } else if (p.accept_word("METRICS")) {
            parse_semantic_clause(p, v.metrics, "METRICS");
        } else if (p.accept_word("FACTS")) {
            parse_semantic_clause(p, v.facts, "FACTS");
        } else if (p.accept_kw(Keyword::WHERE)) {
            if (v.where) p.fail_plain("WHERE clause can only be specified once");
            v.where = Box<Expr>(parse_expr(p));
        } else {
            std::string m = "Expected one of DIMENSIONS, METRICS, FACTS or WHERE, got ";
            m += p.at_eof() ? std::string("EOF") : token_display(p.peek(), p.features());
            p.fail_plain_here(std::move(m));
        }
    }
    v.alias = parse_table_alias(p);
    return v;
}

}  // namespace quarn::sql::detail
