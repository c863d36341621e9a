// Pipe operators after a query (`|> WHERE ...`, `|> SELECT ...`, `|> AGGREGATE
// ... GROUP BY ...`, `|> JOIN ...`, ...), one kind each; the operators on whole
// tables (set operations, CALL, PIVOT, UNPIVOT) are read in
// query_parse_pipe_tables.cpp.
// Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/visitor_test.cpp,
// tests/cpp/sql/pipe_operators_test.cpp.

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

// `|> SET col = value, ...`: a column's name, `=` and its new value, each kept
// as the comparison `col = value` (nothing else is an item here).
std::vector<SelectItem> parse_set_items(Parser& p) {
    std::vector<SelectItem> items;
    do {
        SourcePos pos = p.pos_here();
        ObjectName target = parse_object_name(p);
        Expr column = target.parts.size() == 1
                          ? make_expr(std::move(target.parts[0]), pos)
                          : make_expr(CompoundIdentifier{std::move(target.parts)}, pos);
        p.expect(TokenKind::Eq, "=");
        BinaryOp set{Box<Expr>(std::move(column)), BinaryOperator::Eq, Box<Expr>(parse_expr(p))};
        items.push_back(SelectItem{UnnamedItem{make_expr(std::move(set), pos)}});
    } while (p.accept(TokenKind::Comma));
    return items;
}

// The names after `|> DROP`: every word up to the next `|>`, `=`, `;` or the
// end, whatever stands between them (`a, t.b` drops a, t and b), as the
// reference reads them.
std::vector<Ident> parse_dropped_names(Parser& p) {
    std::vector<Ident> names;
    while (!p.at_eof() && !p.is(TokenKind::PipeGreater) && !p.is(TokenKind::Eq) &&
           !p.is(TokenKind::Semicolon)) {
        const Token& t = p.next();
        if (t.kind == TokenKind::Word) names.push_back(ident_of(t));
    }
    return names;
}

// `expr [[AS] alias] [ASC|DESC]`, an item of AGGREGATE or of its GROUP BY.
// Without AS any word but ASC, DESC and GROUP is the alias.
PipeAggregateItem parse_aggregate_item(Parser& p) {
    PipeAggregateItem item;
    item.expr = parse_expr(p);
    const bool as = p.accept_kw(Keyword::AS);
    const Token& t = p.peek();
    const bool string_name = t.kind == TokenKind::String && string_as_name(p, t);
    if (as && !p.is_word() && !string_name) p.expected_here("an identifier after AS");
    if (as || string_name ||
        (p.is_word() && (t.quote || (t.keyword != Keyword::ASC && t.keyword != Keyword::DESC &&
                                     t.keyword != Keyword::GROUP)))) {
        item.alias = parse_name_or_string(p);
    }
    if (p.accept_kw(Keyword::ASC))
        item.direction = OrderDirection::Asc;
    else if (p.accept_kw(Keyword::DESC))
        item.direction = OrderDirection::Desc;
    return item;
}

std::vector<PipeAggregateItem> parse_aggregate_items(Parser& p) {
    std::vector<PipeAggregateItem> items;
    do {
        items.push_back(parse_aggregate_item(p));
    } while (p.accept(TokenKind::Comma));
    return items;
}

bool starts_pipe_join(const Parser& p) {
    switch (p.peek().keyword) {
        case Keyword::JOIN:
        case Keyword::INNER:
        case Keyword::LEFT:
        case Keyword::RIGHT:
        case Keyword::FULL:
        case Keyword::CROSS:
            return true;
        default:
            return false;
    }
}

}  // namespace

PipeOperator parse_pipe_operator(Parser& p) {
    if (p.accept_kw(Keyword::WHERE)) return {PipeWhere{parse_expr(p)}};
    if (p.accept_kw(Keyword::SELECT)) return {PipeSelect{parse_items(p)}};
    if (p.accept_word("EXTEND")) return {PipeExtend{parse_items(p)}};
    if (p.accept_kw(Keyword::SET)) return {PipeSet{parse_set_items(p)}};
    if (p.accept_word("AGGREGATE")) {
        PipeAggregate a;
        if (!p.is_kw(Keyword::GROUP)) a.items = parse_aggregate_items(p);
        if (p.is_kw(Keyword::GROUP) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            a.group_by = parse_aggregate_items(p);
        }
        return {std::move(a)};
    }
    if (p.accept_kw(Keyword::ORDER)) {
        if (!p.accept_kw(Keyword::BY)) p.expected_here("one of BY");
        return {PipeOrderBy{parse_order_by_items(p)}};
    }
    if (p.accept_kw(Keyword::LIMIT)) {
        PipeLimit l{parse_expr(p), nullptr};
        if (p.accept_kw(Keyword::OFFSET)) l.offset = Box<Expr>(parse_expr(p));
        return {std::move(l)};
    }
    if (p.accept_kw(Keyword::AS)) return {PipeAs{parse_name_or_string(p)}};
    if (p.accept_kw(Keyword::DROP)) return {PipeDrop{parse_dropped_names(p)}};
    if (p.accept_kw(Keyword::RENAME)) {
        PipeRename r;
        do {
            RenameItem item;
            item.from = parse_name_or_string(p);
            p.accept_kw(Keyword::AS);
            item.to = parse_name_or_string(p);
            r.renames.push_back(std::move(item));
        } while (p.accept(TokenKind::Comma));
        return {std::move(r)};
    }
    if (p.accept_kw(Keyword::DISTINCT)) return {PipeDistinct{}};
    if (p.is_kw(Keyword::TABLESAMPLE))
        return {PipeTableSample{Box<TableSample>(*parse_table_sample(p))}};
    if (p.is_kw(Keyword::UNION) || p.is_kw(Keyword::INTERSECT) || p.is_kw(Keyword::EXCEPT))
        return parse_pipe_set_operation(p);
    if (p.accept_kw(Keyword::CALL)) return parse_pipe_call(p);
    if (p.accept_kw(Keyword::PIVOT)) return parse_pipe_pivot(p);
    if (p.accept_kw(Keyword::UNPIVOT)) return parse_pipe_unpivot(p);
    if (starts_pipe_join(p)) {
        std::vector<Join> joins;
        if (parse_join(p, joins)) {
            if (parse_join(p, joins)) p.fail_plain("Join pipe operator must have a single join");
            return {PipeJoin{std::move(joins.front())}};
        }
    }
    p.expected_here(
        "one of SELECT or EXTEND or SET or DROP or AS or WHERE or LIMIT or AGGREGATE or ORDER or "
        "TABLESAMPLE or RENAME or UNION or INTERSECT or EXCEPT or CALL or PIVOT or UNPIVOT or "
        "JOIN or INNER or LEFT or RIGHT or FULL or CROSS");
}

}  // namespace quarn::sql::detail
