// Queries: WITH, set operations, SELECT and its clauses, FROM with joins,
// derived tables, table functions, UNNEST, PIVOT/UNPIVOT, ORDER BY, LIMIT,
// OFFSET, FETCH and locking clauses. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/parser_impl.hpp"

namespace quarn::sql::detail {

namespace {
// Unquoted keywords listed here end a SELECT item instead of becoming its bare alias. For example,
// in `SELECT a FROM t` the word FROM is not taken as an alias of `a`. Words with keyword None fall
// to the default and may be aliases. Quoted words never reach this test, because
// can_be_column_alias accepts them first.
bool reserved_for_column_alias(Keyword k) {
    switch (k) {
        case Keyword::WITH:
        case Keyword::EXPLAIN:
        case Keyword::ANALYZE:
        case Keyword::SELECT:
        case Keyword::WHERE:
        case Keyword::GROUP:
        case Keyword::HAVING:
        case Keyword::ORDER:
        case Keyword::TOP:
        case Keyword::LATERAL:
        case Keyword::VIEW:
        case Keyword::LIMIT:
        case Keyword::OFFSET:
        case Keyword::FETCH:
        case Keyword::UNION:
        case Keyword::EXCEPT:
        case Keyword::EXCLUDE:
        case Keyword::INTERSECT:
        case Keyword::MINUS:
        case Keyword::FROM:
        case Keyword::INTO:
        case Keyword::END:
        case Keyword::QUALIFY:
        case Keyword::WINDOW:
        case Keyword::RETURNING:
        case Keyword::FOR:
        case Keyword::SETTINGS:
        case Keyword::CLUSTER:
            return true;
        default:
            return false;
    }
}
// Reserved words for a bare table alias. The list is longer than the column one because join
// keywords, PIVOT/UNPIVOT, sampling words and clause starters such as SET, WHEN or OPTIONS can
// follow a table name. Without this list, `FROM t JOIN u` would read JOIN as the alias of t.
bool reserved_for_table_alias(Keyword k) {
    switch (k) {
        case Keyword::WITH:
        case Keyword::EXPLAIN:
        case Keyword::ANALYZE:
        case Keyword::SELECT:
        case Keyword::WHERE:
        case Keyword::GROUP:
        case Keyword::HAVING:
        case Keyword::ORDER:
        case Keyword::PIVOT:
        case Keyword::UNPIVOT:
        case Keyword::TOP:
        case Keyword::LATERAL:
        case Keyword::VIEW:
        case Keyword::LIMIT:
        case Keyword::OFFSET:
        case Keyword::FETCH:
        case Keyword::UNION:
        case Keyword::EXCEPT:
        case Keyword::INTERSECT:
        case Keyword::MINUS:
        case Keyword::ON:
        case Keyword::JOIN:
        case Keyword::INNER:
        case Keyword::CROSS:
        case Keyword::FULL:
        case Keyword::LEFT:
        case Keyword::RIGHT:
        case Keyword::NATURAL:
        case Keyword::USING:
        case Keyword::CLUSTER:
        case Keyword::ANTI:
        case Keyword::SEMI:
        case Keyword::RETURNING:
        case Keyword::ASOF:
        case Keyword::MATCH_CONDITION:
        case Keyword::OUTER:
        case Keyword::SET:
        case Keyword::QUALIFY:
        case Keyword::WINDOW:
        case Keyword::END:
        case Keyword::FOR:
        case Keyword::PARTITION:
        case Keyword::SETTINGS:
        case Keyword::FORMAT:
        case Keyword::START:
        case Keyword::SAMPLE:
        case Keyword::TABLESAMPLE:
        case Keyword::FROM:
        case Keyword::POSITIONAL:
        case Keyword::INTO:
        case Keyword::WHEN:
        case Keyword::OPTIONS:
        case Keyword::COPY:
            return true;
        default:
            return false;
    }
}
}  // namespace

// A string qualifies only if it is single-quoted and passes string_as_name. Double-quoted strings
// are refused here even where string_as_name would accept them. Quoted words always qualify, and
// unquoted words qualify unless reserved_for_column_alias lists their keyword.
bool Parser::can_be_column_alias(const Token& t) const {
    if (t.kind == TokenKind::String) return t.text[0] == '\'' && string_as_name(t);
    if (t.kind != TokenKind::Word) return false;
    if (t.quote) return true;
    return !reserved_for_column_alias(t.keyword);
}

// Unlike column aliases, strings never qualify here.
bool Parser::can_be_table_alias(const Token& t) const {
    if (t.kind != TokenKind::Word) return false;
    if (t.quote) return true;
    // AT or BEFORE followed by '(' is refused so that parse_table_factor can read it as a
    // time-travel clause after the table name.
    if (reserved_for_table_alias(t.keyword)) return false;
    // Time travel: AT ( ... ), BEFORE ( ... )
    if ((t.keyword == Keyword::AT || t.keyword == Keyword::BEFORE) && is(TokenKind::LParen, 1))
        return false;
    return true;
}

// ---------------------------------------------------------------------------

Query Parser::parse_query() {
    // Parses one full query in a fixed order: WITH, the set-operation body, ORDER BY,
    // LIMIT/OFFSET/FETCH, locking clauses, pipe operators, then SETTINGS. The DepthGuard takes one
    // level of depth_ for each nested query. It throws a RecursionLimit ParseFailure once depth_
    // reaches zero, and returns the level when the lambda exits.
    return with_stack([&]() -> Query {
        DepthGuard guard(*this);
        Query q;
        q.pos = pos_here();
        if (accept_kw(Keyword::WITH)) {
            With w;
            // RECURSIVE is read once and applies to the whole comma-separated CTE list.
            w.recursive = accept_kw(Keyword::RECURSIVE);
            do {
                w.ctes.push_back(parse_cte());
            } while (accept(TokenKind::Comma));
            q.with = Box<With>(std::move(w));
        }
        // Precedence 0 lets every set operator (UNION, EXCEPT, INTERSECT, MINUS) join the body.
        q.body = parse_query_body(0);
        q.order_by = parse_query_order_by();
        parse_limit_offset(q);
        // FOR is consumed only when UPDATE or SHARE follows, so a FOR with any other meaning is
        // left in place. Several lock clauses may follow one another.
        while (is_kw(Keyword::FOR) && (is_kw(Keyword::UPDATE, 1) || is_kw(Keyword::SHARE, 1))) {
            next();
            LockClause lc;
            lc.strength =
                next().keyword == Keyword::UPDATE ? LockStrength::Update : LockStrength::Share;
            if (accept_kw(Keyword::OF)) {
                do {
                    lc.of.push_back(parse_object_name());
                } while (accept(TokenKind::Comma));
            }
            if (accept_kw(Keyword::NOWAIT))
                lc.wait = LockWait::NoWait;
            else if (is_kw(Keyword::SKIP) && word_is("LOCKED", 1)) {
                next();
                next();
                lc.wait = LockWait::SkipLocked;
            }
            q.locks.push_back(std::move(lc));
        }
        while (accept(TokenKind::PipeGreater)) q.pipes.push_back(parse_pipe_operator());
        // SETTINGS takes a comma list of `name = expr` pairs; a missing '=' fails through expect.
        if (accept_kw(Keyword::SETTINGS)) {
            do {
                Setting s;
                s.name = parse_identifier();
                expect(TokenKind::Eq, "=");
                s.value = parse_expr();
                q.settings.push_back(std::move(s));
            } while (accept(TokenKind::Comma));
        }
        return q;
    });
}

// The keyword field records which operator was read and decides which other fields are filled. A
// join is tried last: parse_join returns false without consuming anything when no join keyword is
// present, and the error is then reported at the current token.
PipeOperator Parser::parse_pipe_operator() {
    PipeOperator p;
    auto items = [&] {
        do {
            p.items.push_back(parse_select_item());
        } while (accept(TokenKind::Comma));
    };
    if (accept_kw(Keyword::WHERE)) {
        p.keyword = "WHERE";
        p.expr = Box<Expr>(parse_expr());
    } else if (accept_kw(Keyword::SELECT)) {
        p.keyword = "SELECT";
        items();
    } else if (accept_word("EXTEND")) {
        p.keyword = "EXTEND";
        items();
    } else if (accept_kw(Keyword::SET)) {
        p.keyword = "SET";
        items();
    } else if (accept_word("AGGREGATE")) {
        p.keyword = "AGGREGATE";
        // AGGREGATE may omit its item list, as in `|> AGGREGATE GROUP BY x`. Items are read only
        // when GROUP BY does not follow at once.
        if (!(is_kw(Keyword::GROUP) && is_kw(Keyword::BY, 1))) items();
        if (is_kw(Keyword::GROUP) && is_kw(Keyword::BY, 1)) {
            next();
            next();
            p.group_by = parse_comma_exprs();
        }
    } else if (is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        p.keyword = "ORDER BY";
        p.order_by = parse_order_by_items();
    } else if (accept_kw(Keyword::LIMIT)) {
        p.keyword = "LIMIT";
        p.expr = Box<Expr>(parse_expr());
        if (accept_kw(Keyword::OFFSET)) p.offset = Box<Expr>(parse_expr());
    } else if (accept_kw(Keyword::AS)) {
        p.keyword = "AS";
        p.names.push_back(parse_identifier());
    } else if (accept_kw(Keyword::DROP)) {
        p.keyword = "DROP";
        do {
            p.names.push_back(parse_identifier());
        } while (accept(TokenKind::Comma));
    } else if (accept_kw(Keyword::RENAME)) {
        p.keyword = "RENAME";
        do {
            RenameItem r;
            r.from = parse_identifier();
            expect_kw(Keyword::AS);
            r.to = parse_identifier();
            p.renames.push_back(std::move(r));
        } while (accept(TokenKind::Comma));
    } else if (accept_kw(Keyword::DISTINCT)) {
        p.keyword = "DISTINCT";
    } else if (parse_join(p.joins)) {
        p.keyword = "JOIN";
    } else {
        expected_here("a pipe operator");
    }
    return p;
}

// Reads `name [(cols)] AS [NOT] MATERIALIZED (query)`. When neither MATERIALIZED form appears, the
// materialized field keeps its default.
Cte Parser::parse_cte() {
    Cte c;
    c.name = parse_identifier();
    if (is(TokenKind::LParen)) c.columns = parse_paren_ident_list();
    expect_kw(Keyword::AS);
    // NOT MATERIALIZED needs two tokens of lookahead and is tested before the plain keyword. A
    // lone NOT is left for expect(LParen) to reject.
    if (is_kw(Keyword::NOT) && is_kw(Keyword::MATERIALIZED, 1)) {
        next();
        next();
        c.materialized = false;
    } else if (accept_kw(Keyword::MATERIALIZED)) {
        c.materialized = true;
    }
    expect(TokenKind::LParen, "(");
    c.query = Box<Query>(parse_query());
    expect(TokenKind::RParen, ")");
    return c;
}

// Precedence climbing over set operators: INTERSECT binds at 20, and UNION, EXCEPT and MINUS at
// 10. Take `A UNION B UNION C`: the right side is parsed at 10 and stops at the second UNION (10
// <= 10), giving (A UNION B) UNION C, which is left-associative. In `A UNION B INTERSECT C`,
// INTERSECT (20 > 10) is absorbed into the right side, giving A UNION (B INTERSECT C).
Box<SetExpr> Parser::parse_query_body(int precedence) {
    Box<SetExpr> left = parse_query_primary();
    for (;;) {
        SetOperator op;
        if (is_kw(Keyword::UNION))
            op = SetOperator::Union;
        else if (is_kw(Keyword::EXCEPT))
            op = SetOperator::Except;
        else if (is_kw(Keyword::INTERSECT))
            op = SetOperator::Intersect;
        else if (is_kw(Keyword::MINUS))
            op = SetOperator::Minus;
        else
            break;
        // An operator that binds no tighter than the caller's level is left for the caller's loop.
        int p = op == SetOperator::Intersect ? 20 : 10;
        if (p <= precedence) break;
        next();
        // The quantifier is ALL or DISTINCT, each optionally followed by BY NAME, or a bare BY
        // NAME. Without any of these it stays None.
        SetQuantifier q = SetQuantifier::None;
        if (accept_kw(Keyword::ALL)) {
            q = SetQuantifier::All;
            if (is_kw(Keyword::BY) && is_kw(Keyword::NAME, 1)) {
                next();
                next();
                q = SetQuantifier::AllByName;
            }
        } else if (accept_kw(Keyword::DISTINCT)) {
            q = SetQuantifier::Distinct;
            if (is_kw(Keyword::BY) && is_kw(Keyword::NAME, 1)) {
                next();
                next();
                q = SetQuantifier::DistinctByName;
            }
        } else if (is_kw(Keyword::BY) && is_kw(Keyword::NAME, 1)) {
            next();
            next();
            q = SetQuantifier::ByName;
        }
        Box<SetExpr> right = parse_query_body(p);
        SetExpr e;
        e.node = SetOperation{std::move(left), op, q, std::move(right)};
        left = Box<SetExpr>(std::move(e));
    }
    return left;
}

// Chooses the body form from the first token. A parenthesized primary is a whole query through
// parse_query, so it may carry its own WITH, ORDER BY and LIMIT. PIVOT/UNPIVOT statements are
// recognized only when the dialect feature is on, and TABLE only when a word follows it.
Box<SetExpr> Parser::parse_query_primary() {
    SetExpr e;
    if (is_kw(Keyword::SELECT)) {
        e.node = Box<Select>(parse_select(false));
    } else if (is_kw(Keyword::FROM)) {
        e.node = Box<Select>(parse_select(true));
    } else if (is(TokenKind::LParen)) {
        next();
        Query q = parse_query();
        expect(TokenKind::RParen, ")");
        e.node = Box<Query>(std::move(q));
    } else if (is_kw(Keyword::VALUES)) {
        e.node = parse_values();
    } else if (f_.pivot_statements && (is_kw(Keyword::PIVOT) || is_kw(Keyword::UNPIVOT))) {
        PivotStatement p;
        // next() consumes PIVOT or UNPIVOT, and its keyword sets the flag.
        p.unpivot = next().keyword == Keyword::UNPIVOT;
        p.source = parse_table_factor();
        expect_kw(Keyword::ON);
        p.on = parse_expr_with_alias_list();
        // UNPIVOT requires `INTO NAME ident VALUE ident[, ...]`, while PIVOT takes optional USING
        // and GROUP BY parts instead.
        if (p.unpivot) {
            expect_kw(Keyword::INTO);
            expect_kw(Keyword::NAME);
            p.name = parse_identifier();
            expect_kw(Keyword::VALUE);
            do {
                p.values.push_back(parse_identifier());
            } while (accept(TokenKind::Comma));
        } else {
            if (accept_kw(Keyword::USING)) p.using_ = parse_expr_with_alias_list();
            if (is_kw(Keyword::GROUP) && is_kw(Keyword::BY, 1)) {
                next();
                next();
                p.group_by = parse_comma_exprs();
            }
        }
        e.node = Box<PivotStatement>(std::move(p));
    } else if (is_kw(Keyword::TABLE) && is_word(1)) {
        next();
        e.node = TableRef{parse_object_name(true)};
    } else {
        expected_here("SELECT, VALUES, or a subquery in the query body");
    }
    return Box<SetExpr>(std::move(e));
}

// Each row may be prefixed by ROW, and row_keyword becomes true if any row uses it. `()` yields an
// empty row rather than an error.
Values Parser::parse_values() {
    expect_kw(Keyword::VALUES);
    Values v;
    do {
        if (accept_kw(Keyword::ROW)) v.row_keyword = true;
        expect(TokenKind::LParen, "(");
        std::vector<Expr> row;
        if (!is(TokenKind::RParen)) row = parse_comma_exprs();
        expect(TokenKind::RParen, ")");
        v.rows.push_back(std::move(row));
    } while (accept(TokenKind::Comma));
    return v;
}

// With from_first, the FROM list is read before SELECT. If SELECT does not follow, the result has
// no items and only the tail clauses, as in `FROM t WHERE x`.
Select Parser::parse_select(bool from_first) {
    Select s;
    s.pos = pos_here();
    if (from_first) {
        next();  // FROM
        s.from_first = true;
        s.from = parse_from_list();
        if (!accept_kw(Keyword::SELECT)) {
            parse_select_tail(s);
            return s;
        }
    } else {
        expect_kw(Keyword::SELECT);
    }
    // DISTINCT ON needs '(' right after ON. The two next() calls consume ON and '(', and the
    // closing ')' is expected after the list.
    if (accept_kw(Keyword::DISTINCT)) {
        s.distinct = DistinctKind::Distinct;
        if (is_kw(Keyword::ON) && is(TokenKind::LParen, 1)) {
            next();
            next();
            s.distinct = DistinctKind::DistinctOn;
            s.distinct_on = parse_comma_exprs();
            expect(TokenKind::RParen, ")");
        }
    } else if (accept_kw(Keyword::ALL)) {
        s.distinct = DistinctKind::All;
    }
    // TOP counts only when a number or '(' follows, so TOP in other positions stays part of an
    // expression. For the bare number form, only that single token becomes the quantity, so `TOP
    // 10 * FROM t` does not hand `10 *` to parse_expr.
    if (is_kw(Keyword::TOP) && (is(TokenKind::Number, 1) || is(TokenKind::LParen, 1))) {
        next();
        Top t;
        if (accept(TokenKind::LParen)) {
            t.parens = true;
            t.quantity = Box<Expr>(parse_expr());
            expect(TokenKind::RParen, ")");
        } else {
            t.quantity = Box<Expr>(make_expr(literal_of(peek()), pos_here()));
            next();
        }
        if (accept_kw(Keyword::PERCENT)) t.percent = true;
        if (is_kw(Keyword::WITH) && is_kw(Keyword::TIES, 1)) {
            next();
            next();
            t.with_ties = true;
        }
        s.top = std::move(t);
    }
    // AS STRUCT and AS VALUE are recognized only under the value_table_mode feature. The second
    // next() returns STRUCT or VALUE and picks the mode.
    if (f_.value_table_mode && is_kw(Keyword::AS) &&
        (word_is("STRUCT", 1) || is_kw(Keyword::VALUE, 1))) {
        next();
        s.value_table_mode =
            next().keyword == Keyword::VALUE ? ValueTableMode::AsValue : ValueTableMode::AsStruct;
    }
    // The SELECT list.
    auto list_ends = [&] {
        if (at_eof() || is(TokenKind::Semicolon) || is(TokenKind::RParen)) return true;
        const Token& t = peek();
        return t.kind == TokenKind::Word && !t.quote &&
               (t.keyword == Keyword::FROM || t.keyword == Keyword::WHERE ||
                t.keyword == Keyword::GROUP || t.keyword == Keyword::HAVING ||
                t.keyword == Keyword::ORDER || t.keyword == Keyword::LIMIT ||
                t.keyword == Keyword::UNION || t.keyword == Keyword::EXCEPT ||
                t.keyword == Keyword::INTERSECT || t.keyword == Keyword::QUALIFY ||
                t.keyword == Keyword::WINDOW || t.keyword == Keyword::INTO);
    };
    // SELECT followed directly by FROM is an empty select list. Dialects without empty_select_list
    // fail with a fixed message, and the position of the token after FROM is added unless FROM is
    // the last token.
    if (is_kw(Keyword::FROM) && !from_first) {
        if (!f_.empty_select_list) {
            const Token& after = peek(1);
            std::string m = "Expected an expression, found: FROM";
            if (!at_eof(1))
                m += " at Line: " + std::to_string(after.start.line) +
                     ", Column: " + std::to_string(after.start.column);
            fail_plain(std::move(m));
        }
    } else if (!from_first || !list_ends()) {
        for (;;) {
            s.items.push_back(parse_select_item());
            if (!accept(TokenKind::Comma)) break;
            if (list_ends()) break;  // trailing comma
        }
    }
    // In the FROM-first form the FROM list was already read, so a second FROM is not taken here.
    if (!from_first && accept_kw(Keyword::FROM)) s.from = parse_from_list();
    parse_select_tail(s);
    return s;
}

// WHERE, GROUP BY and HAVING come in a fixed order. WINDOW and QUALIFY may then come in either
// order, each at most once, over two rounds. For `QUALIFY q WINDOW w AS (...)`, round 0 reads
// QUALIFY and round 1 reads WINDOW, leaving window_before_qualify false.
void Parser::parse_select_tail(Select& s) {
    if (accept_kw(Keyword::WHERE)) s.where = Box<Expr>(parse_expr());
    if (is_kw(Keyword::GROUP) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        s.group_by = parse_group_by();
    }
    if (accept_kw(Keyword::HAVING)) s.having = Box<Expr>(parse_expr());
    for (int round = 0; round < 2; ++round) {
        if (s.windows.empty() && is_kw(Keyword::WINDOW) && is_word(1)) {
            next();
            // The recorded order is WINDOW first exactly when QUALIFY has not been read yet.
            if (!s.qualify) s.window_before_qualify = true;
            do {
                NamedWindow w;
                w.name = parse_identifier();
                expect_kw(Keyword::AS);
                expect(TokenKind::LParen, "(");
                w.spec = parse_window_spec_body();
                expect(TokenKind::RParen, ")");
                s.windows.push_back(std::move(w));
            } while (accept(TokenKind::Comma));
        }
        if (!s.qualify && accept_kw(Keyword::QUALIFY)) s.qualify = Box<Expr>(parse_expr());
    }
}

// ALL means GROUP BY ALL only when '(' or '.' does not follow. Otherwise it is handed to
// parse_group_by_item as the start of an expression.
GroupBy Parser::parse_group_by() {
    GroupBy g;
    if (is_kw(Keyword::ALL) && !is(TokenKind::LParen, 1) && !is(TokenKind::Period, 1)) {
        next();
        g.all = true;
        return g;
    }
    do {
        g.exprs.push_back(parse_group_by_item());
    } while (accept(TokenKind::Comma));
    return g;
}

// ROLLUP and CUBE need '(' next, and only the keyword is consumed here. GROUPING SETS consumes
// both words. In all three cases the parenthesized list is read below. Anything else is a plain
// expression with no grouping wrapper.
Expr Parser::parse_group_by_item() {
    SourcePos pos = pos_here();
    GroupingSet gs;
    bool grouping = false;
    if ((is_kw(Keyword::ROLLUP) || is_kw(Keyword::CUBE)) && is(TokenKind::LParen, 1)) {
        gs.kind = is_kw(Keyword::ROLLUP) ? GroupingKind::Rollup : GroupingKind::Cube;
        next();
        grouping = true;
    } else if (is_kw(Keyword::GROUPING) && is_kw(Keyword::SETS, 1)) {
        gs.kind = GroupingKind::GroupingSets;
        next();
        next();
        grouping = true;
    }
    if (!grouping) return parse_expr();
    expect(TokenKind::LParen, "(");
    do {
        gs.items.push_back(parse_expr());
    } while (accept(TokenKind::Comma));
    expect(TokenKind::RParen, ")");
    return make_expr(std::move(gs), pos);
}

SelectItem Parser::parse_select_item() {
    SelectItem item;
    SourcePos pos = pos_here();
    if (is(TokenKind::Star)) {
        next();
        item.kind = SelectItemKind::Wildcard;
        item.options = parse_wildcard_options();
        return item;
    }
    // name . name . * : a qualified wildcard
    if (is_word()) {
        // k counts the tokens of leading `word .` pairs, two per pair. For `s.t.*`, k ends at 4
        // with '*' at peek(4). The qualifier then gets s and t, and the loop below consumes all
        // five tokens. If no '*' follows, nothing is consumed and the item is parsed as an
        // expression.
        std::size_t k = 0;
        while (is_word(k) && is(TokenKind::Period, k + 1)) k += 2;
        if (k > 0 && is(TokenKind::Star, k)) {
            item.kind = SelectItemKind::QualifiedWildcard;
            for (std::size_t j = 0; j < k; j += 2)
                item.qualifier.parts.push_back(ident_of(peek(j)));
            for (std::size_t j = 0; j <= k; ++j) next();
            item.options = parse_wildcard_options();
            return item;
        }
    }
    item.expr = parse_expr();
    (void)pos;
    // `AS (a, b)` gives several aliases and ends the item. `AS 'x'` uses the string, keeping its
    // first quote character in the Ident. Any other token goes through parse_identifier.
    if (accept_kw(Keyword::AS)) {
        if (is(TokenKind::LParen)) {
            item.kind = SelectItemKind::ExprWithAliases;
            item.aliases = parse_paren_ident_list();
            return item;
        }
        item.kind = SelectItemKind::ExprWithAlias;
        if (is(TokenKind::String) && string_as_name(peek())) {
            const Token& t = next();
            item.alias = Ident{t.value(), t.text[0], SourcePos{t.start.line, t.start.column}};
        } else {
            item.alias = parse_identifier();
        }
        return item;
    }
    // Without AS, the next token becomes the alias only if can_be_column_alias accepts it. A
    // string alias keeps its quote character, and a word alias goes through ident_of.
    if (!at_eof() && can_be_column_alias(peek())) {
        item.kind = SelectItemKind::ExprWithAlias;
        const Token& t = next();
        if (t.kind == TokenKind::String)
            item.alias = Ident{t.value(), t.text[0], SourcePos{t.start.line, t.start.column}};
        else
            item.alias = ident_of(t);
    }
    return item;
}

// Options are tried in a fixed order: ILIKE, EXCLUDE, EXCEPT, REPLACE, RENAME. All of them except
// REPLACE are gated by a dialect feature. When none matched, nullptr is returned, so a plain `*`
// carries no options object.
Box<WildcardOptions> Parser::parse_wildcard_options() {
    WildcardOptions o;
    bool any = false;
    if (f_.wildcard_rename_ilike && is_kw(Keyword::ILIKE) && is(TokenKind::String, 1)) {
        next();
        o.ilike = literal_of(next());
        any = true;
    }
    // EXCLUDE without parentheses takes exactly one name, which may be qualified.
    if (f_.wildcard_exclude && is_kw(Keyword::EXCLUDE) &&
        (is(TokenKind::LParen, 1) || is_word(1))) {
        next();
        o.has_exclude = true;
        any = true;
        if (accept(TokenKind::LParen)) {
            o.exclude_parens = true;
            do {
                o.exclude.push_back(parse_object_name());
            } while (accept(TokenKind::Comma));
            expect(TokenKind::RParen, ")");
        } else {
            o.exclude.push_back(parse_object_name());
        }
    }
    // Requiring '(' leaves a bare EXCEPT to parse_query_body as a set operator.
    if (f_.wildcard_except && is_kw(Keyword::EXCEPT) && is(TokenKind::LParen, 1)) {
        next();
        o.has_except = true;
        any = true;
        o.except = parse_paren_ident_list();
    }
    if (is_kw(Keyword::REPLACE) && is(TokenKind::LParen, 1)) {
        next();
        next();
        o.has_replace = true;
        any = true;
        do {
            ReplaceItem r;
            r.expr = parse_expr();
            expect_kw(Keyword::AS);
            r.name = parse_identifier();
            o.replace.push_back(std::move(r));
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen, ")");
    }
    if (f_.wildcard_rename_ilike && is_kw(Keyword::RENAME) &&
        (is(TokenKind::LParen, 1) || is_word(1))) {
        next();
        o.has_rename = true;
        any = true;
        // Without parentheses, the loop condition is false after the first pair, so RENAME takes
        // exactly one `from AS to`.
        bool parens = accept(TokenKind::LParen);
        o.rename_parens = parens;
        do {
            RenameItem r;
            r.from = parse_identifier();
            expect_kw(Keyword::AS);
            r.to = parse_identifier();
            o.rename.push_back(std::move(r));
        } while (parens && accept(TokenKind::Comma));
        if (parens) expect(TokenKind::RParen, ")");
    }
    if (!any) return nullptr;
    return Box<WildcardOptions>(std::move(o));
}

// ---------------------------------------------------------------------------
// FROM.

std::vector<TableWithJoins> Parser::parse_from_list() {
    // Comma-separated relations; each may carry its own joins.
    std::vector<TableWithJoins> out;
    do {
        out.push_back(parse_table_and_joins());
    } while (accept(TokenKind::Comma));
    return out;
}

TableWithJoins Parser::parse_table_and_joins() {
    TableWithJoins t;
    t.relation = parse_table_factor();
    // parse_join appends one join per call and returns false once no join keyword follows.
    while (parse_join(t.joins)) {
    }
    return t;
}

// Returns false, consuming nothing, when no join keyword is present. The exception is NATURAL
// followed by no join type: the cursor is rewound to NATURAL and an error is raised there. CROSS
// JOIN, the APPLY forms, POSITIONAL and NATURAL joins take no ON/USING. The other kinds may still
// omit it, since neither clause is required.
bool Parser::parse_join(std::vector<Join>& joins) {
    Join j;
    bool natural = false;
    bool need_constraint = true;
    std::size_t save = i_;
    if (accept_kw(Keyword::NATURAL)) natural = true;
    if (accept_kw(Keyword::CROSS)) {
        if (accept_kw(Keyword::JOIN)) {
            j.kind = JoinKind::Cross;
            need_constraint = false;
        } else if (accept_word("APPLY")) {
            j.kind = JoinKind::CrossApply;
            need_constraint = false;
        } else {
            expected_here("JOIN or APPLY after CROSS");
        }
    } else if (is_kw(Keyword::OUTER) && word_is("APPLY", 1)) {
        next();
        next();
        j.kind = JoinKind::OuterApply;
        need_constraint = false;
    } else if (accept_kw(Keyword::POSITIONAL)) {
        expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Positional;
        need_constraint = false;
    } else if (accept_kw(Keyword::ASOF)) {
        // ASOF accepts an optional LEFT before JOIN.
        j.kind = accept_kw(Keyword::LEFT) ? JoinKind::LeftAsOf : JoinKind::AsOf;
        expect_kw(Keyword::JOIN);
    } else if (accept_kw(Keyword::JOIN)) {
        j.kind = JoinKind::Inner;
    } else if (accept_kw(Keyword::INNER)) {
        expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Inner;
    } else if (accept_kw(Keyword::SEMI)) {
        expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Semi;
    } else if (accept_kw(Keyword::ANTI)) {
        expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Anti;
    } else if (is_kw(Keyword::LEFT) || is_kw(Keyword::RIGHT) || is_kw(Keyword::FULL)) {
        Keyword side = next().keyword;
        if (accept_kw(Keyword::SEMI))
            j.kind = side == Keyword::RIGHT ? JoinKind::RightSemi : JoinKind::LeftSemi;
        else if (accept_kw(Keyword::ANTI))
            j.kind = side == Keyword::RIGHT ? JoinKind::RightAnti : JoinKind::LeftAnti;
        else {
            // OUTER is optional after LEFT, RIGHT or FULL, but it does not combine with SEMI or
            // ANTI.
            accept_kw(Keyword::OUTER);
            j.kind = side == Keyword::LEFT    ? JoinKind::Left
                     : side == Keyword::RIGHT ? JoinKind::Right
                                              : JoinKind::Full;
        }
        expect_kw(Keyword::JOIN);
    } else {
        if (natural) {
            rewind(save);
            expected_here("a join type after NATURAL");
        }
        return false;
    }
    j.natural = natural;
    if (natural) need_constraint = false;
    j.relation = parse_table_factor();
    if (need_constraint) {
        // MATCH_CONDITION is read before ON/USING and is accepted for any join kind that takes a
        // constraint, not only ASOF.
        if (accept_kw(Keyword::MATCH_CONDITION)) {
            expect(TokenKind::LParen, "(");
            j.match_condition = Box<Expr>(parse_expr());
            expect(TokenKind::RParen, ")");
        }
        if (accept_kw(Keyword::ON)) {
            j.on = Box<Expr>(parse_expr());
        } else if (accept_kw(Keyword::USING)) {
            j.has_using = true;
            expect(TokenKind::LParen, "(");
            do {
                // USING columns are parsed as object names, so qualified names are accepted.
                j.using_columns.push_back(parse_object_name());
            } while (accept(TokenKind::Comma));
            expect(TokenKind::RParen, ")");
        }
    }
    joins.push_back(std::move(j));
    return true;
}

// After AS, any identifier that parse_identifier takes is the alias. Without AS, the next token
// must pass can_be_table_alias, and end of input gives no alias.
std::optional<TableAlias> Parser::parse_table_alias() {
    bool as = accept_kw(Keyword::AS);
    if (!as && (at_eof() || !can_be_table_alias(peek()))) return std::nullopt;
    TableAlias a;
    a.name = parse_identifier();
    if (is(TokenKind::LParen)) a.columns = parse_paren_ident_list();
    return a;
}

// TABLESAMPLE, SAMPLE or USING SAMPLE starts a sample. SAMPLE alone needs '(', a word or a number
// after it, so other uses of SAMPLE stay unconsumed.
std::optional<TableSample> Parser::parse_table_sample() {
    TableSample s;
    if (accept_kw(Keyword::TABLESAMPLE))
        s.keyword = "TABLESAMPLE";
    else if (is_kw(Keyword::SAMPLE) &&
             (is(TokenKind::LParen, 1) || is_word(1) || is(TokenKind::Number, 1))) {
        next();
        s.keyword = "SAMPLE";
    } else if (is_kw(Keyword::USING) && is_kw(Keyword::SAMPLE, 1)) {
        next();
        next();
        s.keyword = "USING SAMPLE";
    } else {
        return std::nullopt;
    }
    // A sampling method is taken only from the five listed names and only when '%' does not
    // follow. Any other word is left as the start of the quantity expression.
    if (is_word() && !is(TokenKind::Percent, 1)) {
        std::string m = upper(peek().text);
        if (m == "SYSTEM" || m == "BERNOULLI" || m == "ROW" || m == "BLOCK" || m == "RESERVOIR") {
            s.method = m;
            next();
        }
    }
    s.parens = accept(TokenKind::LParen);
    // For `10%`, the number becomes the quantity directly and both tokens are consumed. This keeps
    // `10 %` from being handed to parse_expr.
    if (is(TokenKind::Number) && is(TokenKind::Percent, 1)) {
        s.quantity = Box<Expr>(make_expr(literal_of(peek()), pos_here()));
        next();
        next();
        s.unit = "%";
    } else {
        s.quantity = Box<Expr>(parse_expr());
        if (accept_kw(Keyword::PERCENT))
            s.unit = "PERCENT";
        else if (accept_kw(Keyword::ROWS))
            s.unit = "ROWS";
    }
    if (s.parens) expect(TokenKind::RParen, ")");
    // REPEATABLE or SEED must be followed by a parenthesized seed expression.
    if (accept_kw(Keyword::REPEATABLE))
        s.seed_keyword = "REPEATABLE";
    else if (accept_word("SEED"))
        s.seed_keyword = "SEED";
    if (!s.seed_keyword.empty()) {
        expect(TokenKind::LParen, "(");
        s.seed = Box<Expr>(parse_expr());
        expect(TokenKind::RParen, ")");
    }
    return s;
}

// LATERAL is consumed before any form is chosen. Only derived tables, TABLE(...) and named tables
// record it. After each form, parse_table_factor_suffixes applies any PIVOT or UNPIVOT that
// follows.
TableFactor Parser::parse_table_factor() {
    return with_stack([&]() -> TableFactor {
        DepthGuard guard(*this);
        TableFactor tf;
        tf.pos = pos_here();
        bool lateral = accept_kw(Keyword::LATERAL);
        if (is(TokenKind::LParen)) {
            // k skips the run of '(' tokens, so peek(k) is the first token inside them. If it
            // starts a query, a derived table is tried first. For example, `((SELECT 1) JOIN t)`
            // has k = 2: the attempt fails at JOIN, so the position is recorded in failed_derived_
            // and rewound, and the text is reparsed as a nested join.
            std::size_t k = 1;
            while (is(TokenKind::LParen, k)) ++k;
            bool query_like = is_kw(Keyword::SELECT, k) || is_kw(Keyword::WITH, k) ||
                              is_kw(Keyword::VALUES, k) || is_kw(Keyword::FROM, k);
            std::size_t start = i_;
            if (query_like && !failed_derived_.count(start)) {
                try {
                    next();
                    DerivedTable d;
                    d.lateral = lateral;
                    d.subquery = Box<Query>(parse_query());
                    expect(TokenKind::RParen, ")");
                    d.alias = parse_table_alias();
                    if (auto s = parse_table_sample()) d.sample = Box<TableSample>(std::move(*s));
                    tf.node = Box<DerivedTable>(std::move(d));
                    return parse_table_factor_suffixes(std::move(tf));
                } catch (ParseFailure& f) {
                    // Recursion-limit errors always propagate. With a single '(' (k == 1), a
                    // failed query cannot be retried as a nested join, so that error propagates
                    // too. Recording start makes any later visit to this position skip the
                    // attempt.
                    if (f.error.kind == SqlError::Kind::RecursionLimit || k == 1) throw;
                    failed_derived_.insert(start);
                    rewind(start);
                }
            }
            // Nested join: `( table [joins] ) [alias]`, with no sample.
            next();
            NestedJoin nj;
            nj.inner = Box<TableWithJoins>(parse_table_and_joins());
            expect(TokenKind::RParen, ")");
            nj.alias = parse_table_alias();
            tf.node = Box<NestedJoin>(std::move(nj));
            return parse_table_factor_suffixes(std::move(tf));
        }
        // WITH ORDINALITY comes before the alias and WITH OFFSET after it. An offset alias is read
        // after AS, or without AS when can_be_table_alias accepts the next token.
        if (is_kw(Keyword::UNNEST) && is(TokenKind::LParen, 1)) {
            next();
            next();
            UnnestTable u;
            u.exprs = parse_comma_exprs();
            expect(TokenKind::RParen, ")");
            if (is_kw(Keyword::WITH) && word_is("ORDINALITY", 1)) {
                next();
                next();
                u.with_ordinality = true;
            }
            u.alias = parse_table_alias();
            if (is_kw(Keyword::WITH) && is_kw(Keyword::OFFSET, 1)) {
                next();
                next();
                u.with_offset = true;
                bool as = accept_kw(Keyword::AS);
                if (as || (!at_eof() && can_be_table_alias(peek())))
                    u.offset_alias = parse_identifier();
            }
            tf.node = Box<UnnestTable>(std::move(u));
            return parse_table_factor_suffixes(std::move(tf));
        }
        // `TABLE(expr)` wraps a single expression as a table function.
        if (is_kw(Keyword::TABLE) && is(TokenKind::LParen, 1)) {
            next();
            next();
            TableFunction f;
            f.lateral = lateral;
            f.expr = parse_expr();
            expect(TokenKind::RParen, ")");
            f.alias = parse_table_alias();
            tf.node = Box<TableFunction>(std::move(f));
            return parse_table_factor_suffixes(std::move(tf));
        }
        // A bare VALUES list is treated as a derived table with parens = false and a query holding
        // only that body.
        if (is_kw(Keyword::VALUES)) {
            DerivedTable d;
            d.parens = false;
            Query q;
            q.pos = pos_here();
            SetExpr body;
            body.node = parse_values();
            q.body = Box<SetExpr>(std::move(body));
            d.subquery = Box<Query>(std::move(q));
            d.alias = parse_table_alias();
            tf.node = Box<DerivedTable>(std::move(d));
            return parse_table_factor_suffixes(std::move(tf));
        }
        NamedTable t;
        t.lateral = lateral;
        // A single-quoted string usable as a name becomes a one-part table name.
        if (is(TokenKind::String) && peek().text[0] == '\'' && string_as_name(peek())) {
            const Token& s = next();
            t.name.parts.push_back(
                Ident{s.value(), s.text[0], SourcePos{s.start.line, s.start.column}});
        } else if (is(TokenKind::Placeholder) && peek().text[0] == '@') {
            // Snowflake stage: @stage/path/...
            const Token& first = next();
            // The stage name grows while the next token starts exactly where the previous one
            // ended and is a slash, word, period, number, minus or placeholder. The Ident then
            // takes the raw source text from the first token's start to the last token's end, so a
            // space ends the name.
            std::uint32_t b = first.begin, e = first.end;
            while (!at_eof() && peek().begin == e &&
                   (is(TokenKind::Slash) || is_word() || is(TokenKind::Period) ||
                    is(TokenKind::Number) || is(TokenKind::Minus) || is(TokenKind::Placeholder))) {
                e = next().end;
            }
            t.name.parts.push_back(Ident{std::string(text_.substr(b, e - b)), 0,
                                         SourcePos{first.start.line, first.start.column}});
        } else {
            t.name = parse_object_name(true);
        }
        // Arguments after the name make it a table-function call.
        if (is(TokenKind::LParen)) t.args = parse_table_function_args();
        // `AT|BEFORE ( kind => expr )`: the keyword and the kind word are stored upper-cased, and
        // the two next() calls consume the keyword and '('.
        if ((is_kw(Keyword::AT) || is_kw(Keyword::BEFORE)) && is(TokenKind::LParen, 1)) {
            TableVersion v;
            v.keyword = upper(next().text);
            next();
            if (!is_word()) expected_here("identifier");
            v.kind = upper(next().text);
            expect(TokenKind::FatArrow, "=>");
            v.value = parse_expr();
            expect(TokenKind::RParen, ")");
            t.version = Box<TableVersion>(std::move(v));
        } else if (is_kw(Keyword::FOR) && is_kw(Keyword::SYSTEM_TIME, 1)) {
            next();
            next();
            expect_kw(Keyword::AS);
            expect_kw(Keyword::OF);
            TableVersion v;
            v.keyword = "FOR SYSTEM_TIME AS OF";
            v.value = parse_expr();
            t.version = Box<TableVersion>(std::move(v));
        }
        t.alias = parse_table_alias();
        if (auto s = parse_table_sample()) t.sample = Box<TableSample>(std::move(*s));
        // The alias may come before or after the sample. The second try runs only when a sample
        // was read and no alias preceded it.
        if (t.sample && !t.alias) t.alias = parse_table_alias();
        tf.node = std::move(t);
        return parse_table_factor_suffixes(std::move(tf));
    });
}

// An alias needs AS, or it must be a quoted word or a word with no keyword. Any keyword word, such
// as FOR or IN in a PIVOT, therefore ends the item.
std::vector<ExprWithAlias> Parser::parse_expr_with_alias_list() {
    std::vector<ExprWithAlias> out;
    do {
        ExprWithAlias e;
        e.expr = parse_expr();
        if (accept_kw(Keyword::AS))
            e.alias = parse_identifier();
        else if (is_word() && (peek().quote || peek().keyword == Keyword::None))
            e.alias = parse_identifier();
        out.push_back(std::move(e));
    } while (accept(TokenKind::Comma));
    return out;
}

// Wraps the factor in PIVOT or UNPIVOT as many times as these follow. Each wrap keeps the starting
// position of the original factor, and the loop returns once neither keyword comes next.
TableFactor Parser::parse_table_factor_suffixes(TableFactor t) {
    for (;;) {
        SourcePos pos = t.pos;
        if (is_kw(Keyword::PIVOT) && is(TokenKind::LParen, 1)) {
            next();
            next();
            Pivot p;
            p.table = Box<TableFactor>(std::move(t));
            p.aggregates = parse_expr_with_alias_list();
            expect_kw(Keyword::FOR);
            // A parenthesized column list is folded into one Tuple expression. Either branch
            // therefore leaves exactly one element in for_columns.
            if (is(TokenKind::LParen)) {
                next();
                p.for_columns = parse_comma_exprs();
                expect(TokenKind::RParen, ")");
                // keep them as one tuple
                Tuple tu{std::move(p.for_columns)};
                p.for_columns.clear();
                p.for_columns.push_back(make_expr(std::move(tu), pos));
            } else {
                // Parsing at kPrecBetween stops at operators whose precedence is not above it,
                // ending the column expression before the IN that follows.
                p.for_columns.push_back(parse_subexpr(kPrecBetween));
            }
            expect_kw(Keyword::IN);
            expect(TokenKind::LParen, "(");
            // The IN list is ANY with an optional ORDER BY, a subquery, or expressions with
            // optional aliases.
            if (accept_kw(Keyword::ANY)) {
                p.in_any = true;
                if (is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1)) {
                    next();
                    next();
                    p.any_order_by = parse_order_by_items();
                }
            } else if (peek_subquery_start()) {
                p.in_subquery = Box<Query>(parse_query());
            } else {
                p.in_values = parse_expr_with_alias_list();
            }
            expect(TokenKind::RParen, ")");
            // `DEFAULT ON NULL (expr)` sits after the IN list and before the ')' that closes the
            // PIVOT.
            if (is_kw(Keyword::DEFAULT) && is_kw(Keyword::ON, 1)) {
                next();
                next();
                expect_kw(Keyword::NULL_);
                expect(TokenKind::LParen, "(");
                p.default_on_null = Box<Expr>(parse_expr());
                expect(TokenKind::RParen, ")");
            }
            expect(TokenKind::RParen, ")");
            p.alias = parse_table_alias();
            TableFactor n;
            n.pos = pos;
            n.node = Box<Pivot>(std::move(p));
            t = std::move(n);
            continue;
        }
        // UNPIVOT is recognized when '(' or INCLUDE/EXCLUDE NULLS follows. INCLUDE or EXCLUDE must
        // be followed by NULLS, and without either, nulls keeps its default.
        if (is_kw(Keyword::UNPIVOT) && (is(TokenKind::LParen, 1) || is_kw(Keyword::INCLUDE, 1) ||
                                        is_kw(Keyword::EXCLUDE, 1))) {
            next();
            Unpivot u;
            u.table = Box<TableFactor>(std::move(t));
            if (accept_kw(Keyword::INCLUDE)) {
                expect_kw(Keyword::NULLS);
                u.nulls = NullInclusion::IncludeNulls;
            } else if (accept_kw(Keyword::EXCLUDE)) {
                expect_kw(Keyword::NULLS);
                u.nulls = NullInclusion::ExcludeNulls;
            }
            expect(TokenKind::LParen, "(");
            // The value column is either one identifier or a parenthesized list of them.
            if (is(TokenKind::LParen))
                u.value = parse_paren_ident_list();
            else
                u.value.push_back(parse_identifier());
            expect_kw(Keyword::FOR);
            u.name = parse_identifier();
            expect_kw(Keyword::IN);
            expect(TokenKind::LParen, "(");
            u.columns = parse_expr_with_alias_list();
            expect(TokenKind::RParen, ")");
            expect(TokenKind::RParen, ")");
            u.alias = parse_table_alias();
            TableFactor n;
            n.pos = pos;
            n.node = Box<Unpivot>(std::move(u));
            t = std::move(n);
            continue;
        }
        return t;
    }
}

// ---------------------------------------------------------------------------
// ORDER BY, LIMIT, OFFSET, FETCH.

std::optional<OrderBy> Parser::parse_query_order_by() {
    // ALL means ORDER BY ALL only when the next token is end of input, ';', ')', ASC, DESC, NULLS
    // or a later clause keyword. So `ORDER BY ALL DESC` sets all with Desc, while `ORDER BY ALL,
    // x` falls through to an ordinary item list.
    if (!(is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1))) return std::nullopt;
    next();
    next();
    OrderBy ob;
    if (is_kw(Keyword::ALL) && !is(TokenKind::LParen, 1) && !is(TokenKind::Period, 1) &&
        !is(TokenKind::Comma, 1) &&
        (at_eof(1) || is(TokenKind::Semicolon, 1) || is(TokenKind::RParen, 1) ||
         is_kw(Keyword::ASC, 1) || is_kw(Keyword::DESC, 1) || is_kw(Keyword::NULLS, 1) ||
         is_kw(Keyword::LIMIT, 1) || is_kw(Keyword::OFFSET, 1) || is_kw(Keyword::FETCH, 1) ||
         is_kw(Keyword::FOR, 1) || is_kw(Keyword::SETTINGS, 1))) {
        next();
        ob.all = true;
        if (accept_kw(Keyword::ASC))
            ob.all_direction = OrderDirection::Asc;
        else if (accept_kw(Keyword::DESC))
            ob.all_direction = OrderDirection::Desc;
        // NULLS must be followed by FIRST or LAST, or parsing fails.
        if (accept_kw(Keyword::NULLS)) {
            if (accept_kw(Keyword::FIRST))
                ob.all_nulls = NullsOrder::First;
            else if (accept_kw(Keyword::LAST))
                ob.all_nulls = NullsOrder::Last;
            else
                expected_here("FIRST or LAST");
        }
        return ob;
    }
    ob.items = parse_order_by_items();
    return ob;
}

// LIMIT and OFFSET may come in either order, each at most once, over two rounds. FETCH may follow
// them.
void Parser::parse_limit_offset(Query& q) {
    // `LIMIT 10%` counts as a percent only when the '%' is followed by end of input, ';', ')' or
    // OFFSET. In other cases, such as `LIMIT 10 % 3`, the '%' stays part of the expression.
    auto percent_number = [&] {
        return is(TokenKind::Number) && is(TokenKind::Percent, 1) &&
               (at_eof(2) || is(TokenKind::Semicolon, 2) || is(TokenKind::RParen, 2) ||
                is_kw(Keyword::OFFSET, 2));
    };
    for (int round = 0; round < 2; ++round) {
        // A second LIMIT is refused once a limit value or ALL is set. Such a token is left in
        // place when the rounds end.
        if (is_kw(Keyword::LIMIT) && !(q.limit && (q.limit->limit || q.limit->limit_all))) {
            next();
            if (!q.limit) q.limit.emplace();
            LimitClause& lc = *q.limit;
            if (accept_kw(Keyword::ALL)) {
                lc.limit_all = true;
            } else if (percent_number()) {
                lc.limit = Box<Expr>(make_expr(literal_of(peek()), pos_here()));
                next();
                next();
                lc.percent = true;
            } else {
                Expr e = parse_expr();
                // In the comma form the first expression is the offset: `LIMIT 5, 10` gives offset
                // 5 and limit 10. Since the offset is then set, a later OFFSET is not read.
                if (f_.limit_comma && accept(TokenKind::Comma)) {
                    lc.comma_form = true;
                    lc.offset = Offset{std::move(e), OffsetRows::None};
                    lc.limit = Box<Expr>(parse_expr());
                } else {
                    lc.limit = Box<Expr>(std::move(e));
                    if (accept_kw(Keyword::PERCENT)) lc.percent = true;
                }
            }
        } else if (is_kw(Keyword::OFFSET) && !(q.limit && q.limit->offset)) {
            next();
            // offset_first is true only if no LIMIT was read before this OFFSET.
            bool first = !q.limit;
            if (!q.limit) q.limit.emplace();
            LimitClause& lc = *q.limit;
            lc.offset_first = first;
            Offset o;
            o.value = parse_expr();
            if (accept_kw(Keyword::ROW))
                o.rows = OffsetRows::Row;
            else if (accept_kw(Keyword::ROWS))
                o.rows = OffsetRows::Rows;
            lc.offset = std::move(o);
        } else {
            break;
        }
    }
    // FETCH {FIRST|NEXT} [quantity [PERCENT]] {ROW|ROWS} {ONLY|WITH TIES}. The quantity is omitted
    // when ROW or ROWS comes directly.
    if (accept_kw(Keyword::FETCH)) {
        Fetch f;
        if (accept_kw(Keyword::NEXT))
            f.next = true;
        else
            expect_kw(Keyword::FIRST);
        if (!is_kw(Keyword::ROW) && !is_kw(Keyword::ROWS)) {
            f.quantity = Box<Expr>(parse_expr());
            if (accept_kw(Keyword::PERCENT)) f.percent = true;
        }
        if (!accept_kw(Keyword::ROWS)) expect_kw(Keyword::ROW);
        // ONLY leaves with_ties at its default. Anything other than ONLY or WITH TIES is an error.
        if (accept_kw(Keyword::ONLY)) {
        } else if (is_kw(Keyword::WITH) && is_kw(Keyword::TIES, 1)) {
            next();
            next();
            f.with_ties = true;
        } else {
            expected_here("one of ONLY or WITH TIES");
        }
        q.fetch = std::move(f);
    }
}

}  // namespace quarn::sql::detail
