// INSERT, UPDATE, DELETE and MERGE. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/dml/dml_parse.hpp"

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

std::vector<SelectItem> parse_returning(Parser& p) {
    std::vector<SelectItem> items;
    if (p.accept_kw(Keyword::RETURNING)) {
        do {
            items.push_back(parse_select_item(p));
        } while (p.accept(TokenKind::Comma));
    }
    return items;
}

Assignment parse_assignment(Parser& p) {
    Assignment a;
    if (p.accept(TokenKind::LParen)) {
        a.tuple = true;
        do {
            a.targets.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    } else {
        a.targets.push_back(parse_object_name(p));
    }
    p.expect(TokenKind::Eq, "=");
    a.value = parse_expr(p);
    return a;
}

std::vector<Assignment> parse_assignments(Parser& p) {
    std::vector<Assignment> out;
    do {
        out.push_back(parse_assignment(p));
    } while (p.accept(TokenKind::Comma));
    return out;
}

}  // namespace

Insert parse_insert(Parser& p) {
    p.next();  // INSERT
    Insert ins;
    if (p.accept_kw(Keyword::OR)) {
        if (p.accept_kw(Keyword::REPLACE))
            ins.or_ = InsertOr::Replace;
        else if (p.accept_kw(Keyword::IGNORE))
            ins.or_ = InsertOr::Ignore;
        else
            p.expected_here("REPLACE or IGNORE after OR");
    }
    if (p.accept_kw(Keyword::OVERWRITE)) ins.overwrite = true;
    ins.into = p.accept_kw(Keyword::INTO);
    ins.table_keyword = p.accept_kw(Keyword::TABLE);
    ins.table = parse_object_name(p, true);
    if (p.accept_kw(Keyword::AS)) {
        TableAlias a;
        a.name = parse_identifier(p);
        ins.alias = std::move(a);
    }
    if (p.is(TokenKind::LParen) && !peek_subquery_start(p, 1) && !p.is(TokenKind::LParen, 1))
        ins.columns = parse_paren_ident_list(p);
    if (p.is_kw(Keyword::DEFAULT) && p.is_kw(Keyword::VALUES, 1)) {
        p.next();
        p.next();
        ins.default_values = true;
    } else {
        ins.source = Box<Query>(parse_query(p));
    }
    ins.returning = parse_returning(p);
    return ins;
}

Update parse_update(Parser& p) {
    p.next();  // UPDATE
    Update u;
    u.table = parse_table_and_joins(p);
    p.expect_kw(Keyword::SET);
    u.assignments = parse_assignments(p);
    if (p.accept_kw(Keyword::FROM)) u.from = parse_from_list(p);
    if (p.accept_kw(Keyword::WHERE)) u.where = Box<Expr>(parse_expr(p));
    u.returning = parse_returning(p);
    return u;
}

Delete parse_delete(Parser& p) {
    p.next();  // DELETE
    Delete d;
    d.from_keyword = p.accept_kw(Keyword::FROM);
    d.from = parse_from_list(p);
    if (p.accept_kw(Keyword::USING)) d.using_ = parse_from_list(p);
    if (p.accept_kw(Keyword::WHERE)) d.where = Box<Expr>(parse_expr(p));
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        d.order_by = parse_order_by_items(p);
    }
    if (p.accept_kw(Keyword::LIMIT)) d.limit = Box<Expr>(parse_expr(p));
    d.returning = parse_returning(p);
    return d;
}

Merge parse_merge(Parser& p) {
    p.next();  // MERGE
    Merge m;
    m.into = p.accept_kw(Keyword::INTO);
    m.target = parse_table_factor(p);
    p.expect_kw(Keyword::USING);
    m.source = parse_table_factor(p);
    p.expect_kw(Keyword::ON);
    m.on = parse_expr(p);
    while (p.accept_kw(Keyword::WHEN)) {
        MergeClause c;
        bool negated = p.accept_kw(Keyword::NOT);
        p.expect_kw(Keyword::MATCHED);
        c.match = negated ? MergeMatch::NotMatched : MergeMatch::Matched;
        if (negated && p.accept_kw(Keyword::BY)) {
            if (p.accept_kw(Keyword::SOURCE))
                c.match = MergeMatch::NotMatchedBySource;
            else if (p.accept_kw(Keyword::TARGET))
                c.match = MergeMatch::NotMatchedByTarget;
            else
                p.expected_here("SOURCE or TARGET");
        }
        if (p.accept_kw(Keyword::AND)) c.predicate = Box<Expr>(parse_expr(p));
        p.expect_kw(Keyword::THEN);
        if (p.accept_kw(Keyword::UPDATE)) {
            p.expect_kw(Keyword::SET);
            c.action = MergeActionKind::Update;
            c.assignments = parse_assignments(p);
        } else if (p.accept_kw(Keyword::DELETE)) {
            c.action = MergeActionKind::Delete;
        } else if (p.accept_kw(Keyword::INSERT)) {
            if (p.accept_kw(Keyword::ROW)) {
                c.action = MergeActionKind::InsertRow;
            } else if (p.is_kw(Keyword::DEFAULT) && p.is_kw(Keyword::VALUES, 1)) {
                p.next();
                p.next();
                c.action = MergeActionKind::InsertDefault;
            } else {
                c.action = MergeActionKind::Insert;
                if (p.is(TokenKind::LParen)) c.columns = parse_paren_ident_list(p);
                p.expect_kw(Keyword::VALUES);
                p.expect(TokenKind::LParen, "(");
                c.values = parse_comma_exprs(p);
                p.expect(TokenKind::RParen, ")");
            }
        } else {
            p.expected_here("UPDATE, DELETE or INSERT");
        }
        m.clauses.push_back(std::move(c));
    }
    if (m.clauses.empty()) p.expected_here("WHEN");
    return m;
}

}  // namespace quarn::sql::detail
