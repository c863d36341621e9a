// INSERT, UPDATE, DELETE and MERGE. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/dml/dml_parse.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Returns an empty list when RETURNING is absent. Once the keyword is read, at least one select
// item must follow, with items separated by commas.
std::vector<SelectItem> parse_returning(Parser& p) {
    std::vector<SelectItem> items;
    if (p.accept_kw(Keyword::RETURNING)) {
        do {
            items.push_back(parse_select_item(p));
        } while (p.accept(TokenKind::Comma));
    }
    return items;
}

// A parenthesized target list sets tuple and holds one or more names, as in (a, b) = (1, 2). The
// right side is always parsed as one expression, whichever form the left side has.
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

// Reads one or more comma-separated assignments. In this file it serves UPDATE's SET, ON CONFLICT
// DO UPDATE, ON DUPLICATE KEY UPDATE and MERGE's UPDATE SET.
std::vector<Assignment> parse_assignments(Parser& p) {
    std::vector<Assignment> out;
    do {
        out.push_back(parse_assignment(p));
    } while (p.accept(TokenKind::Comma));
    return out;
}

// `OR REPLACE|IGNORE|ABORT|FAIL|ROLLBACK` after INSERT or UPDATE; OR followed
// by any other word is left (it is then a table's name).
ConflictResolution parse_conflict_resolution(Parser& p) {
    // is_kw only looks at OR, and word_is(word, 1) only at the token after it, so nothing is
    // consumed until a pair matches. Then OR and the word are both skipped: INSERT OR REPLACE INTO
    // t gives Replace, with INTO as the next token.
    if (!p.is_kw(Keyword::OR)) return ConflictResolution::None;
    static constexpr std::pair<std::string_view, ConflictResolution> kWords[] = {
        {"REPLACE", ConflictResolution::Replace},
        {"IGNORE", ConflictResolution::Ignore},
        {"ABORT", ConflictResolution::Abort},
        {"FAIL", ConflictResolution::Fail},
        {"ROLLBACK", ConflictResolution::Rollback}};
    for (const auto& [word, resolution] : kWords) {
        if (p.word_is(word, 1)) {
            p.next();
            p.next();
            return resolution;
        }
    }
    return ConflictResolution::None;
}

// After ON CONFLICT: `[(cols) | ON CONSTRAINT name] DO NOTHING | DO UPDATE SET ... [WHERE ...]`
OnConflict parse_on_conflict(Parser& p) {
    OnConflict c;
    // The conflict target is optional. With neither a parenthesized column list nor ON CONSTRAINT,
    // parsing goes straight to DO, leaving columns and constraint empty.
    if (p.accept(TokenKind::LParen)) {
        // The conflict target names at least one column.
        do {
            c.columns.push_back(parse_identifier(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    } else if (p.accept_kw(Keyword::ON)) {
        p.expect_word("CONSTRAINT");
        c.constraint = parse_object_name(p);
    }
    p.expect_word("DO");
    // DO NOTHING returns with do_update false and no assignments or WHERE.
    if (p.accept_word("NOTHING")) return c;
    p.expect_kw(Keyword::UPDATE);
    p.expect_kw(Keyword::SET);
    c.do_update = true;
    c.assignments = parse_assignments(p);
    // The WHERE is read only after the DO UPDATE SET assignments.
    if (p.accept_kw(Keyword::WHERE)) c.where = Box<Expr>(parse_expr(p));
    return c;
}

}  // namespace

Insert parse_insert(Parser& p) {
    p.next();  // INSERT
    Insert ins;
    // The order here is fixed: OR resolution, OVERWRITE, INTO, TABLE, the table name, an optional
    // column list, the source, an ON clause, then RETURNING. INTO and TABLE are optional and only
    // recorded.
    ins.or_ = parse_conflict_resolution(p);
    if (p.accept_kw(Keyword::OVERWRITE)) ins.overwrite = true;
    ins.into = p.accept_kw(Keyword::INTO);
    ins.table_keyword = p.accept_kw(Keyword::TABLE);
    ins.table = parse_object_name(p, true);
    // A '(' starts a column list only when the tokens after it do not start a subquery and it is
    // not followed by a second '('. So INSERT INTO t (SELECT 1) and INSERT INTO t ((SELECT 1))
    // hand the parentheses to parse_query, while INSERT INTO t (a, b) VALUES (1, 2) gives the
    // columns a and b.
    if (p.is(TokenKind::LParen) && !peek_subquery_start(p, 1) && !p.is(TokenKind::LParen, 1))
        ins.columns = parse_paren_ident_list(p);
    // DEFAULT VALUES stands for the whole source: no column list before it.
    if (ins.columns.empty() && p.is_kw(Keyword::DEFAULT) && p.is_kw(Keyword::VALUES, 1)) {
        p.next();
        p.next();
        ins.default_values = true;
    } else {
        ins.source = Box<Query>(parse_query(p));
    }
    // After ON, the word CONFLICT leads to parse_on_conflict. Any other token must begin DUPLICATE
    // KEY UPDATE, so ON followed by something else fails at expect_word.
    if (p.accept_kw(Keyword::ON)) {
        if (p.accept_word("CONFLICT")) {
            ins.on_conflict = parse_on_conflict(p);
        } else {
            p.expect_word("DUPLICATE");
            p.expect_word("KEY");
            p.expect_kw(Keyword::UPDATE);
            ins.on_duplicate_key_update = parse_assignments(p);
        }
    }
    ins.returning = parse_returning(p);
    return ins;
}

// FROM may come before SET or after the assignments, and from_before_set records which. The second
// FROM is tried only when the first was absent, so a FROM list is never read at both positions.
Update parse_update(Parser& p) {
    p.next();  // UPDATE
    Update u;
    u.or_ = parse_conflict_resolution(p);
    u.table = parse_table_and_joins(p);
    if (p.accept_kw(Keyword::FROM)) {
        u.from_before_set = true;
        u.from = parse_from_list(p);
    }
    p.expect_kw(Keyword::SET);
    u.assignments = parse_assignments(p);
    if (!u.from_before_set && p.accept_kw(Keyword::FROM)) u.from = parse_from_list(p);
    // WHERE, RETURNING and LIMIT are each optional and are read in this order.
    if (p.accept_kw(Keyword::WHERE)) u.where = Box<Expr>(parse_expr(p));
    u.returning = parse_returning(p);
    if (p.accept_kw(Keyword::LIMIT)) u.limit = Box<Expr>(parse_expr(p));
    return u;
}

Delete parse_delete(Parser& p) {
    p.next();  // DELETE
    Delete d;
    // With delete_targets_before_from on and a word other than FROM next, DELETE t1, t2 FROM t1
    // JOIN t2 ... reads the targets and then requires FROM. DELETE FROM t takes the other branch
    // in every dialect; there FROM is optional and recorded in from_keyword.
    if (p.features().delete_targets_before_from && !p.is_kw(Keyword::FROM)) {
        // The tables to delete from, then FROM and the tables read.
        do {
            d.targets.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
        p.expect_kw(Keyword::FROM);
    } else {
        d.from_keyword = p.accept_kw(Keyword::FROM);
    }
    d.from = parse_from_list(p);
    if (p.accept_kw(Keyword::USING)) d.using_ = parse_from_list(p);
    if (p.accept_kw(Keyword::WHERE)) d.where = Box<Expr>(parse_expr(p));
    d.returning = parse_returning(p);
    // ORDER is consumed only when BY follows it; both words are then skipped before the order
    // items.
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        d.order_by = parse_order_by_items(p);
    }
    if (p.accept_kw(Keyword::LIMIT)) d.limit = Box<Expr>(parse_expr(p));
    return d;
}

namespace {

// The action of a WHEN clause, checked against the clause's kind at its
// keyword: NOT MATCHED [BY TARGET] only inserts, MATCHED and NOT MATCHED BY
// SOURCE only update or delete.
void parse_merge_action(Parser& p, MergeClause& c) {
    // NotMatched and NotMatchedByTarget are the kinds that may insert; Matched and
    // NotMatchedBySource may only update or delete.
    const bool inserts =
        c.match == MergeMatch::NotMatched || c.match == MergeMatch::NotMatchedByTarget;
    // refuse runs before the action keyword is consumed, so the reported position is that keyword.
    // Its message names the action and the clause kind given by text_of.
    auto refuse = [&](std::string_view action) {
        std::string m(action);
        m += " is not allowed in a ";
        m += text_of(c.match);
        m += " merge clause";
        p.fail_plain_here(std::move(m));
    };
    if (p.is_kw(Keyword::UPDATE)) {
        if (inserts) refuse("UPDATE");
        p.next();
        p.expect_kw(Keyword::SET);
        c.action = MergeActionKind::Update;
        c.assignments = parse_assignments(p);
    } else if (p.is_kw(Keyword::DELETE)) {
        if (inserts) refuse("DELETE");
        p.next();
        c.action = MergeActionKind::Delete;
    } else if (p.is_kw(Keyword::INSERT)) {
        if (!inserts) refuse("INSERT");
        p.next();
        // The insert column list is optional and, when present, holds at least one name.
        if (p.is(TokenKind::LParen)) {
            p.next();
            do {
                c.columns.push_back(parse_object_name(p));
            } while (p.accept(TokenKind::Comma));
            p.expect(TokenKind::RParen, ")");
        }
        // INSERT ROW ends the action with no VALUES. Where merge_insert_row is off, ROW is never
        // accepted and VALUES (...) is required.
        if (p.features().merge_insert_row && p.accept_kw(Keyword::ROW)) {
            c.action = MergeActionKind::InsertRow;
            return;
        }
        c.action = MergeActionKind::Insert;
        p.expect_kw(Keyword::VALUES);
        p.expect(TokenKind::LParen, "(");
        c.values = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
    } else {
        p.fail_plain_here("expected UPDATE, DELETE or INSERT in merge clause");
    }
}

}  // namespace

Merge parse_merge(Parser& p) {
    p.next();  // MERGE
    Merge m;
    m.into = p.accept_kw(Keyword::INTO);
    // The target and the source are one table factor each. Any number of WHEN clauses may follow,
    // including none, and they are kept in the order written.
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
        // BY is consumed only together with SOURCE or TARGET. After NOT MATCHED BY followed by
        // anything else, the kind stays NotMatched and BY is left for the AND and THEN checks.
        if (negated && p.is_kw(Keyword::BY)) {
            if (p.is_kw(Keyword::SOURCE, 1)) {
                p.next();
                p.next();
                c.match = MergeMatch::NotMatchedBySource;
            } else if (p.is_kw(Keyword::TARGET, 1)) {
                p.next();
                p.next();
                c.match = MergeMatch::NotMatchedByTarget;
            }
        }
        if (p.accept_kw(Keyword::AND)) c.predicate = Box<Expr>(parse_expr(p));
        p.expect_kw(Keyword::THEN);
        parse_merge_action(p, c);
        m.clauses.push_back(std::move(c));
    }
    // OUTPUT is matched as a plain word, not a keyword. output_keyword is set before next()
    // consumes that word, and INTO a table is read only after OUTPUT, never after RETURNING.
    if (p.is_kw(Keyword::RETURNING) || p.word_is("OUTPUT")) {
        MergeOutput out;
        out.output_keyword = p.word_is("OUTPUT");
        p.next();
        do {
            out.items.push_back(parse_select_item(p));
        } while (p.accept(TokenKind::Comma));
        if (out.output_keyword && p.accept_kw(Keyword::INTO)) out.into = parse_object_name(p);
        m.output = std::move(out);
    }
    return m;
}

}  // namespace quarn::sql::detail
