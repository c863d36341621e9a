// Pipe operators after a query (`|> WHERE ...`, `|> SELECT ...`, `|> AGGREGATE
// ... GROUP BY ...`, `|> JOIN ...`, ...), one kind each.
// Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/visitor_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

std::vector<SelectItem> parse_items(Parser& p) {
    std::vector<SelectItem> items;
    do {
        items.push_back(parse_select_item(p));
    } while (p.accept(TokenKind::Comma));
    return items;
}

std::vector<Ident> parse_names(Parser& p) {
    std::vector<Ident> names;
    do {
        names.push_back(parse_identifier(p));
    } while (p.accept(TokenKind::Comma));
    return names;
}

}  // namespace

PipeOperator parse_pipe_operator(Parser& p) {
    if (p.accept_kw(Keyword::WHERE)) return {PipeWhere{parse_expr(p)}};
    if (p.accept_kw(Keyword::SELECT)) return {PipeSelect{parse_items(p)}};
    if (p.accept_word("EXTEND")) return {PipeExtend{parse_items(p)}};
    if (p.accept_kw(Keyword::SET)) return {PipeSet{parse_items(p)}};
    if (p.accept_word("AGGREGATE")) {
        PipeAggregate a;
        if (!(p.is_kw(Keyword::GROUP) && p.is_kw(Keyword::BY, 1))) a.items = parse_items(p);
        if (p.is_kw(Keyword::GROUP) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            a.group_by = parse_comma_exprs(p);
        }
        return {std::move(a)};
    }
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        return {PipeOrderBy{parse_order_by_items(p)}};
    }
    if (p.accept_kw(Keyword::LIMIT)) {
        PipeLimit l{parse_expr(p), nullptr};
        if (p.accept_kw(Keyword::OFFSET)) l.offset = Box<Expr>(parse_expr(p));
        return {std::move(l)};
    }
    if (p.accept_kw(Keyword::AS)) return {PipeAs{parse_identifier(p)}};
    if (p.accept_kw(Keyword::DROP)) return {PipeDrop{parse_names(p)}};
    if (p.accept_kw(Keyword::RENAME)) {
        PipeRename r;
        do {
            RenameItem item;
            item.from = parse_identifier(p);
            p.expect_kw(Keyword::AS);
            item.to = parse_identifier(p);
            r.renames.push_back(std::move(item));
        } while (p.accept(TokenKind::Comma));
        return {std::move(r)};
    }
    if (p.accept_kw(Keyword::DISTINCT)) return {PipeDistinct{}};
    std::vector<Join> joins;
    if (parse_join(p, joins)) return {PipeJoin{std::move(joins.front())}};
    p.expected_here("a pipe operator");
}

}  // namespace quarn::sql::detail
