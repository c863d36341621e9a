// Pipe operators that combine or reshape the whole table: `|> UNION|INTERSECT|
// EXCEPT ... (query), ...`, `|> CALL fn(...)`, `|> PIVOT(...)`, `|> UNPIVOT(...)`.
// The names these operators take (the pivoted column, UNPIVOT's columns, the
// aliases) are plain names, not expressions: they are no columns of the query.
// Tests: tests/cpp/sql/pipe_operators_test.cpp.

#include <optional>
#include <string>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `[AS] name` after CALL, PIVOT and UNPIVOT: any word (keywords too) or a
// string usable as a name.
std::optional<Ident> parse_pipe_alias(Parser& p) {
    if (p.accept_kw(Keyword::AS)) return parse_name_or_string(p);
    if (p.is_word() || (p.is(TokenKind::String) && string_as_name(p, p.peek())))
        return parse_name_or_string(p);
    return std::nullopt;
}

// `(query)`, one operand of a pipe set operation.
Box<Query> parse_parenthesised_query(Parser& p) {
    p.expect(TokenKind::LParen, "(");
    Box<Query> q(parse_query(p));
    p.expect(TokenKind::RParen, ")");
    return q;
}

// The quantifier after UNION / INTERSECT / EXCEPT: `DISTINCT BY NAME`, `BY
// NAME`, `ALL [BY NAME]`, `DISTINCT` or none (BY needs NAME after it).
SetQuantifier parse_pipe_set_quantifier(Parser& p) {
    auto by_name = [&] {
        if (!(p.is_kw(Keyword::BY) && p.word_is("NAME", 1))) return false;
        p.next();
        p.next();
        return true;
    };
    if (p.is_kw(Keyword::DISTINCT) && p.is_kw(Keyword::BY, 1) && p.word_is("NAME", 2)) {
        p.next();
        by_name();
        return SetQuantifier::DistinctByName;
    }
    if (by_name()) return SetQuantifier::ByName;
    if (p.accept_kw(Keyword::ALL)) return by_name() ? SetQuantifier::AllByName : SetQuantifier::All;
    if (p.accept_kw(Keyword::DISTINCT)) return SetQuantifier::Distinct;
    return SetQuantifier::None;
}

// One aggregate of PIVOT: `name(args) [AS alias]`, the name a single word.
ExprWithAlias parse_pivot_aggregate(Parser& p) {
    SourcePos pos = p.pos_here();
    const Token& word = p.next();
    // The word is taken before it is checked, so the message shows what follows it.
    if (word.kind != TokenKind::Word) p.expected_here("a function identifier");
    ObjectName name;
    name.parts.push_back(ident_of(word));
    ExprWithAlias e;
    e.expr = parse_function_call(p, std::move(name), pos);
    if (p.accept_kw(Keyword::AS)) e.alias = parse_name_or_string(p);
    return e;
}

}  // namespace

PipeOperator parse_pipe_set_operation(Parser& p) {
    PipeSetOperation s;
    const Token& word = p.next();
    s.op = word.keyword == Keyword::UNION    ? SetOperator::Union
           : word.keyword == Keyword::EXCEPT ? SetOperator::Except
                                             : SetOperator::Intersect;
    s.quantifier = parse_pipe_set_quantifier(p);
    if (s.op != SetOperator::Union && s.quantifier != SetQuantifier::Distinct &&
        s.quantifier != SetQuantifier::DistinctByName) {
        p.fail_plain(std::string(text_of(s.op)) + " pipe operator requires DISTINCT modifier");
    }
    do {
        s.queries.push_back(parse_parenthesised_query(p));
    } while (p.accept(TokenKind::Comma));
    return {std::move(s)};
}

PipeOperator parse_pipe_call(Parser& p) {
    PipeCall c;
    SourcePos pos = p.pos_here();
    ObjectName name = parse_object_name_or_strings(p);
    c.call = parse_function_call(p, std::move(name), pos);
    c.alias = parse_pipe_alias(p);
    return {std::move(c)};
}

PipeOperator parse_pipe_pivot(Parser& p) {
    PipePivot pv;
    p.expect(TokenKind::LParen, "(");
    do {
        pv.aggregates.push_back(parse_pivot_aggregate(p));
    } while (p.accept(TokenKind::Comma));
    p.expect_kw(Keyword::FOR);
    do {
        pv.value_column.push_back(parse_name_or_string(p));
    } while (p.accept(TokenKind::Period));
    p.expect_kw(Keyword::IN);
    p.expect(TokenKind::LParen, "(");
    if (p.accept_kw(Keyword::ANY)) {
        pv.in_any = true;
        if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            pv.any_order_by = parse_order_by_items(p);
        }
    } else if (peek_subquery_start(p)) {
        pv.in_subquery = Box<Query>(parse_query(p));
    } else {
        do {
            ExprWithAlias v;
            v.expr = parse_expr(p);
            if (p.accept_kw(Keyword::AS)) v.alias = parse_name_or_string(p);
            pv.in_values.push_back(std::move(v));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    p.expect(TokenKind::RParen, ")");
    pv.alias = parse_pipe_alias(p);
    return {std::move(pv)};
}

PipeOperator parse_pipe_unpivot(Parser& p) {
    PipeUnpivot u;
    p.expect(TokenKind::LParen, "(");
    u.value = parse_name_or_string(p);
    p.expect_kw(Keyword::FOR);
    u.name = parse_name_or_string(p);
    p.expect_kw(Keyword::IN);
    p.expect(TokenKind::LParen, "(");
    do {
        u.columns.push_back(parse_name_or_string(p));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    p.expect(TokenKind::RParen, ")");
    u.alias = parse_pipe_alias(p);
    return {std::move(u)};
}

}  // namespace quarn::sql::detail
