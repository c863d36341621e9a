// Queries: WITH, set operations, the body (SELECT, VALUES, a parenthesised
// query, TABLE name, DuckDB's PIVOT statements), ORDER BY, LIMIT, OFFSET,
// FETCH, locking clauses, pipe operators and SETTINGS.
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/query/query_parse.hpp"

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

Box<SetExpr> parse_query_body(Parser& p, int precedence);

// Reads `name [(columns)] AS [[NOT] MATERIALIZED] (query)`. When neither MATERIALIZED form is
// written, `materialized` keeps its default from Cte. The query in the parentheses goes back
// through parse_query, so it may have its own WITH, ORDER BY and LIMIT.
Cte parse_cte(Parser& p) {
    Cte c;
    c.name = parse_identifier(p);
    if (p.is(TokenKind::LParen)) c.columns = parse_paren_ident_list(p);
    p.expect_kw(Keyword::AS);
    // Both words are checked before either is consumed. A NOT that is not followed by MATERIALIZED
    // is left in place, and the `(` expectation below then reports it.
    if (p.is_kw(Keyword::NOT) && p.is_kw(Keyword::MATERIALIZED, 1)) {
        p.next();
        p.next();
        c.materialized = false;
    } else if (p.accept_kw(Keyword::MATERIALIZED)) {
        c.materialized = true;
    }
    p.expect(TokenKind::LParen, "(");
    c.query = Box<Query>(parse_query(p));
    p.expect(TokenKind::RParen, ")");
    return c;
}

// Chooses the body from its first token. A parenthesised query becomes a nested Query node, so its
// own ORDER BY or LIMIT stays inside it. FROM-first SELECT and PIVOT / UNPIVOT statements are
// tried only when the dialect's features allow them.
Box<SetExpr> parse_query_primary(Parser& p) {
    SetExpr e;
    if (p.is_kw(Keyword::SELECT)) {
        e.node = Box<Select>(parse_select(p, false));
    } else if (p.is_kw(Keyword::FROM) && p.features().from_first_queries) {
        e.node = Box<Select>(parse_select(p, true));
    } else if (p.is(TokenKind::LParen)) {
        p.next();
        Query q = parse_query(p);
        p.expect(TokenKind::RParen, ")");
        e.node = Box<Query>(std::move(q));
    } else if (p.is_kw(Keyword::VALUES)) {
        e.node = parse_values(p);
    } else if (p.features().pivot_statements &&
               (p.is_kw(Keyword::PIVOT) || p.is_kw(Keyword::UNPIVOT))) {
        e.node = Box<PivotStatement>(parse_pivot_statement(p));
    } else if (p.is_kw(Keyword::TABLE) && p.is_word(1)) {
        p.next();
        e.node = TableRef{parse_object_name(p, true)};
    } else {
        p.expected_here("SELECT, VALUES, or a subquery in the query body");
    }
    return Box<SetExpr>(std::move(e));
}

// Set operations: INTERSECT binds tighter than UNION, EXCEPT and MINUS; both
// levels are left-associative.
Box<SetExpr> parse_query_body(Parser& p, int precedence) {
    // This is precedence climbing. Take `a UNION b INTERSECT c UNION d` at level 0. The right side
    // of the first UNION is parsed at level 10, so it takes `b INTERSECT c` and stops at the
    // second UNION. The loop then appends `d`, giving `(a UNION (b INTERSECT c)) UNION d`.
    Box<SetExpr> left = parse_query_primary(p);
    for (;;) {
        SetOperator op;
        if (p.is_kw(Keyword::UNION))
            op = SetOperator::Union;
        else if (p.is_kw(Keyword::EXCEPT))
            op = SetOperator::Except;
        else if (p.is_kw(Keyword::INTERSECT))
            op = SetOperator::Intersect;
        else if (p.is_kw(Keyword::MINUS))
            op = SetOperator::Minus;
        else
            break;
        const int op_precedence = op == SetOperator::Intersect ? 20 : 10;
        // An operator whose level is not above the caller's returns to the caller. With `<=`,
        // equal levels chain on the left instead of nesting on the right.
        if (op_precedence <= precedence) break;
        p.next();
        SetQuantifier q = SetQuantifier::None;
        // The quantifier is ALL or DISTINCT, each optionally followed by BY NAME, or BY NAME
        // alone. A missing quantifier stays None.
        if (p.accept_kw(Keyword::ALL)) {
            q = SetQuantifier::All;
            if (p.is_kw(Keyword::BY) && p.is_kw(Keyword::NAME, 1)) {
                p.next();
                p.next();
                q = SetQuantifier::AllByName;
            }
        } else if (p.accept_kw(Keyword::DISTINCT)) {
            q = SetQuantifier::Distinct;
            if (p.is_kw(Keyword::BY) && p.is_kw(Keyword::NAME, 1)) {
                p.next();
                p.next();
                q = SetQuantifier::DistinctByName;
            }
        } else if (p.is_kw(Keyword::BY) && p.is_kw(Keyword::NAME, 1)) {
            p.next();
            p.next();
            q = SetQuantifier::ByName;
        }
        Box<SetExpr> right = parse_query_body(p, op_precedence);
        SetExpr e;
        e.node = SetOperation{std::move(left), op, q, std::move(right)};
        left = Box<SetExpr>(std::move(e));
    }
    return left;
}

// Returns nothing and reads nothing unless ORDER BY comes next. Otherwise it returns either the
// ALL form or a list of items.
std::optional<OrderBy> parse_query_order_by(Parser& p) {
    if (!(p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1))) return std::nullopt;
    p.next();
    p.next();
    OrderBy ob;
    // ALL is the keyword form only when the dialect allows it and the token after it ends the
    // clause. That token may be the end of the text, `;`, `)`, a direction, NULLS or a following
    // clause. So `ORDER BY all DESC` sets `all`, while `ORDER BY all.x`, `all(...)` and `ALL, b`
    // are read as ordinary items.
    if (p.features().order_by_all && p.is_kw(Keyword::ALL) && !p.is(TokenKind::LParen, 1) &&
        !p.is(TokenKind::Period, 1) && !p.is(TokenKind::Comma, 1) &&
        (p.at_eof(1) || p.is(TokenKind::Semicolon, 1) || p.is(TokenKind::RParen, 1) ||
         p.is_kw(Keyword::ASC, 1) || p.is_kw(Keyword::DESC, 1) || p.is_kw(Keyword::NULLS, 1) ||
         p.is_kw(Keyword::LIMIT, 1) || p.is_kw(Keyword::OFFSET, 1) || p.is_kw(Keyword::FETCH, 1) ||
         p.is_kw(Keyword::FOR, 1) || p.is_kw(Keyword::SETTINGS, 1))) {
        p.next();
        ob.all = true;
        if (p.accept_kw(Keyword::ASC))
            ob.all_direction = OrderDirection::Asc;
        else if (p.accept_kw(Keyword::DESC))
            ob.all_direction = OrderDirection::Desc;
        // NULLS must be followed by FIRST or LAST; anything else is an error.
        if (p.accept_kw(Keyword::NULLS)) {
            if (p.accept_kw(Keyword::FIRST))
                ob.all_nulls = NullsOrder::First;
            else if (p.accept_kw(Keyword::LAST))
                ob.all_nulls = NullsOrder::Last;
            else
                p.expected_here("FIRST or LAST");
        }
        return ob;
    }
    ob.items = parse_order_by_items(p);
    return ob;
}

// The count of FETCH: a literal value or a placeholder, not an expression.
Expr parse_fetch_quantity(Parser& p) {
    // Only a number, string, placeholder, double-quoted word, NULL, TRUE or FALSE is accepted
    // here. Any other word is refused, so `FETCH FIRST n + 1 ROWS` fails where LIMIT would take
    // the expression.
    const Token& t = p.peek();
    SourcePos pos = p.pos_here();
    if (p.at_eof()) p.expected_here("a value");
    switch (t.kind) {
        case TokenKind::Number:
        case TokenKind::String:
            p.next();
            return make_expr(literal_of(t), pos);
        case TokenKind::Placeholder:
            p.next();
            return make_expr(Placeholder{std::string(t.text)}, pos);
        case TokenKind::Word:
            if (t.quote == '"' || t.keyword == Keyword::NULL_ || p.word_is("TRUE") ||
                p.word_is("FALSE"))
                return parse_prefix(p);
            p.expected_here("a concrete value");
        default:
            p.expected_here("a value");
    }
}

// FETCH [FIRST | NEXT] [n [PERCENT]] [ROW | ROWS] [ONLY | WITH TIES]: every
// word but FETCH may be left out.
Fetch parse_fetch(Parser& p) {
    // Example: `FETCH NEXT 10 PERCENT ROWS WITH TIES` sets next, a quantity of 10, percent and
    // with_ties. `FETCH FIRST ROW ONLY` leaves the quantity empty because ROW follows at once.
    Fetch f;
    if (p.accept_kw(Keyword::NEXT))
        f.next = true;
    else
        p.accept_kw(Keyword::FIRST);
    if (!p.is_kw(Keyword::ROW) && !p.is_kw(Keyword::ROWS)) {
        f.quantity = Box<Expr>(parse_fetch_quantity(p));
        if (p.accept_kw(Keyword::PERCENT)) f.percent = true;
    }
    if (!p.accept_kw(Keyword::ROWS)) p.accept_kw(Keyword::ROW);
    if (p.is_kw(Keyword::WITH) && p.is_kw(Keyword::TIES, 1)) {
        p.next();
        p.next();
        f.with_ties = true;
    } else {
        p.accept_kw(Keyword::ONLY);
    }
    return f;
}

// Reads LIMIT and OFFSET in either order, each at most once, in two rounds. A clause already
// filled is not taken again; the loop breaks and leaves it for the caller. An optional FETCH
// follows.
void parse_limit_offset(Parser& p, Query& q) {
    // Distinguishes `LIMIT 10%` from the modulo in `LIMIT 10 % 3`. A number directly before `%` is
    // a percentage only when the end of the text, `;`, `)` or OFFSET follows the `%`.
    auto percent_number = [&] {
        return p.is(TokenKind::Number) && p.is(TokenKind::Percent, 1) &&
               (p.at_eof(2) || p.is(TokenKind::Semicolon, 2) || p.is(TokenKind::RParen, 2) ||
                p.is_kw(Keyword::OFFSET, 2));
    };
    for (int round = 0; round < 2; ++round) {
        // `q.limit` may already exist because an earlier OFFSET created it. So LIMIT is refused
        // only when a count or ALL was actually read.
        if (p.is_kw(Keyword::LIMIT) && !(q.limit && (q.limit->limit || q.limit->limit_all))) {
            p.next();
            if (!q.limit) q.limit.emplace();
            LimitClause& lc = *q.limit;
            if (p.accept_kw(Keyword::ALL)) {
                lc.limit_all = true;
            } else if (percent_number()) {
                lc.limit = Box<Expr>(make_expr(literal_of(p.peek()), p.pos_here()));
                p.next();
                p.next();
                lc.percent = true;
            } else {
                Expr e = parse_expr(p);
                // In the comma form `LIMIT 5, 10`, the first value is the offset and the second is
                // the limit. The offset it fills also blocks a later OFFSET clause.
                if (p.features().limit_comma && p.accept(TokenKind::Comma)) {
                    lc.comma_form = true;
                    lc.offset = Offset{std::move(e), OffsetRows::None};
                    lc.limit = Box<Expr>(parse_expr(p));
                } else {
                    lc.limit = Box<Expr>(std::move(e));
                    if (p.accept_kw(Keyword::PERCENT)) lc.percent = true;
                }
            }
        } else if (p.is_kw(Keyword::OFFSET) && !(q.limit && q.limit->offset)) {
            p.next();
            // offset_first is true only when OFFSET comes before any LIMIT. For example, `OFFSET 5
            // LIMIT 10` sets it, while `LIMIT 10 OFFSET 5` does not.
            bool first = !q.limit;
            if (!q.limit) q.limit.emplace();
            LimitClause& lc = *q.limit;
            lc.offset_first = first;
            Offset o;
            o.value = parse_expr(p);
            if (p.accept_kw(Keyword::ROW))
                o.rows = OffsetRows::Row;
            else if (p.accept_kw(Keyword::ROWS))
                o.rows = OffsetRows::Rows;
            lc.offset = std::move(o);
        } else {
            break;
        }
    }
    if (p.accept_kw(Keyword::FETCH)) q.fetch = parse_fetch(p);
}

// `FOR UPDATE [OF t, ...] [NOWAIT | SKIP LOCKED]`, `FOR SHARE ...`
LockClause parse_lock_clause(Parser& p) {
    // The caller enters only at FOR followed by UPDATE or SHARE. Any second word other than UPDATE
    // is therefore SHARE.
    p.next();  // FOR
    LockClause lc;
    lc.strength = p.next().keyword == Keyword::UPDATE ? LockStrength::Update : LockStrength::Share;
    if (p.accept_kw(Keyword::OF)) {
        do {
            lc.of.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
    }
    if (p.accept_kw(Keyword::NOWAIT))
        lc.wait = LockWait::NoWait;
    else if (p.is_kw(Keyword::SKIP) && p.word_is("LOCKED", 1)) {
        p.next();
        p.next();
        lc.wait = LockWait::SkipLocked;
    }
    return lc;
}

// `('name')` after a FOR XML mode or ROOT: a string or a bare word.
std::string parse_for_clause_name(Parser& p) {
    // Returns either the string's value or the identifier's value; the caller does not record
    // which form was written.
    p.expect(TokenKind::LParen, "(");
    std::string name;
    if (p.is(TokenKind::String))
        name = p.next().value();
    else
        name = parse_identifier(p).value;
    p.expect(TokenKind::RParen, ")");
    return name;
}

// FOR XML RAW|AUTO|EXPLICIT|PATH [('name')] [, ELEMENTS | BINARY BASE64 | TYPE |
// ROOT('name')] ..., FOR JSON AUTO|PATH [, INCLUDE_NULL_VALUES |
// WITHOUT_ARRAY_WRAPPER | ROOT('name')] ..., FOR BROWSE
ForClause parse_for_clause(Parser& p) {
    // The caller enters only at FOR followed by XML, JSON or BROWSE. Anything that is not BROWSE
    // is therefore XML or JSON, and `xml` tells the two apart.
    p.next();  // FOR
    ForClause fc;
    if (p.accept_word("BROWSE")) {
        fc.kind = ForClauseKind::Browse;
        return fc;
    }
    const bool xml = p.word_is("XML");
    p.next();
    fc.kind = xml ? ForClauseKind::Xml : ForClauseKind::Json;
    static constexpr std::string_view kXmlModes[] = {"RAW", "AUTO", "EXPLICIT", "PATH"};
    static constexpr std::string_view kJsonModes[] = {"AUTO", "PATH"};
    // The mode must be an unquoted word from the list for the chosen kind, so a quoted `"PATH"` is
    // refused. The mode is stored uppercased.
    if (!p.is_word() || p.peek().quote ||
        !(xml ? one_of(p.peek().text, kXmlModes) : one_of(p.peek().text, kJsonModes)))
        p.fail_plain(xml ? "Expected FOR XML [RAW | AUTO | EXPLICIT | PATH ]"
                         : "Expected FOR JSON [AUTO | PATH ]");
    fc.mode = upper(p.next().text);
    // Only the XML modes RAW and PATH take an optional `('name')`.
    if (xml && (fc.mode == "RAW" || fc.mode == "PATH") && p.is(TokenKind::LParen)) {
        fc.has_name = true;
        fc.name = parse_for_clause_name(p);
    }
    // Each comma introduces one option, and the options are stored in the order written. ROOT also
    // records its name in root_name.
    while (p.accept(TokenKind::Comma)) {
        if (p.accept_word("ROOT")) {
            fc.options.emplace_back("ROOT");
            fc.root_name = parse_for_clause_name(p);
        } else if (xml && p.word_is("BINARY") && p.word_is("BASE64", 1)) {
            p.next();
            p.next();
            fc.options.emplace_back("BINARY BASE64");
        } else if (xml && (p.word_is("ELEMENTS") || p.word_is("TYPE"))) {
            fc.options.push_back(upper(p.next().text));
        } else if (!xml &&
                   (p.word_is("INCLUDE_NULL_VALUES") || p.word_is("WITHOUT_ARRAY_WRAPPER"))) {
            fc.options.push_back(upper(p.next().text));
        }
    }
    return fc;
}

}  // namespace

// Returns false at once unless the dialect enables this and the word is LIMIT, OFFSET or FETCH.
// FETCH followed by FIRST or NEXT is always the clause. At the end of the text the word is an
// alias.
bool limit_word_is_alias(const Parser& p) {
    const Keyword k = p.peek().keyword;
    if (!p.features().limit_words_as_aliases ||
        (k != Keyword::LIMIT && k != Keyword::OFFSET && k != Keyword::FETCH))
        return false;
    if (k == Keyword::FETCH && (p.is_kw(Keyword::FIRST, 1) || p.is_kw(Keyword::NEXT, 1)))
        return false;
    if (p.at_eof(1)) return true;
    const Token& t = p.peek(1);
    // The token after the word decides. A number means the clause. A `?` or `$` placeholder also
    // means the clause, while other placeholders make it an alias. Words other than NULL make it
    // an alias, so `FROM t limit x` reads `limit` as the alias of t.
    switch (t.kind) {
        case TokenKind::Number:
            return false;
        case TokenKind::Placeholder:
            return !(t.text[0] == '?' || t.text[0] == '$');
        case TokenKind::String:
            return t.text != "''";
        default:
            return t.keyword != Keyword::NULL_;
    }
}

// Parses the clauses in a fixed order: WITH, body, ORDER BY, LIMIT / OFFSET / FETCH, locks, FOR
// XML / JSON / BROWSE, pipes, then SETTINGS. A clause written out of this order is left unread for
// the caller. The DepthGuard counts this nesting level, since subqueries re-enter here.
Query parse_query(Parser& p) {
    return with_stack([&]() -> Query {
        Parser::DepthGuard guard(p);
        Query q;
        q.pos = p.pos_here();
        if (p.accept_kw(Keyword::WITH)) {
            With w;
            // A single RECURSIVE flag covers every CTE in the comma list.
            w.recursive = p.accept_kw(Keyword::RECURSIVE);
            do {
                w.ctes.push_back(parse_cte(p));
            } while (p.accept(TokenKind::Comma));
            q.with = Box<With>(std::move(w));
        }
        // A data-changing statement may stand as the body, after WITH or in
        // parentheses; nothing of a query follows it.
        if (p.is_kw(Keyword::INSERT) || p.is_kw(Keyword::UPDATE) || p.is_kw(Keyword::DELETE) ||
            p.is_kw(Keyword::MERGE)) {
            SetExpr body;
            body.node = Box<Statement>(parse_statement(p));
            q.body = Box<SetExpr>(std::move(body));
            return q;
        }
        // Level 0 lets every set operator bind at the top.
        q.body = parse_query_body(p, 0);
        q.order_by = parse_query_order_by(p);
        parse_limit_offset(p, q);
        // Several lock clauses may follow one another, for example `FOR UPDATE OF a FOR SHARE OF
        // b`.
        while (p.is_kw(Keyword::FOR) && (p.is_kw(Keyword::UPDATE, 1) || p.is_kw(Keyword::SHARE, 1)))
            q.locks.push_back(parse_lock_clause(p));
        if (p.is_kw(Keyword::FOR) &&
            (p.word_is("XML", 1) || p.word_is("JSON", 1) || p.word_is("BROWSE", 1)))
            q.for_clause = parse_for_clause(p);
        while (p.accept(TokenKind::PipeGreater)) q.pipes.push_back(parse_pipe_operator(p));
        // Reads `SETTINGS name = expr [, ...]`; the `=` is required after each name.
        if (p.accept_kw(Keyword::SETTINGS)) {
            do {
                Setting s;
                s.name = parse_identifier(p);
                p.expect(TokenKind::Eq, "=");
                s.value = parse_expr(p);
                q.settings.push_back(std::move(s));
            } while (p.accept(TokenKind::Comma));
        }
        return q;
    });
}

// Empty parentheses give an empty row. A ROW keyword on any row sets row_keyword for the whole
// VALUES, as in `VALUES (1), ROW(2)`.
Values parse_values(Parser& p) {
    p.expect_kw(Keyword::VALUES);
    Values v;
    do {
        if (p.accept_kw(Keyword::ROW)) v.row_keyword = true;
        p.expect(TokenKind::LParen, "(");
        std::vector<Expr> row;
        if (!p.is(TokenKind::RParen)) row = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
        v.rows.push_back(std::move(row));
    } while (p.accept(TokenKind::Comma));
    return v;
}

}  // namespace quarn::sql::detail
