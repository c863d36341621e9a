// SELECT: DISTINCT [ON], TOP, BigQuery's AS STRUCT / AS VALUE, the SELECT list
// and its items, DuckDB's FROM-first form, WHERE, GROUP BY (ALL, ROLLUP, CUBE,
// GROUPING SETS), HAVING, WINDOW and QUALIFY.
// Tests: tests/cpp/sql/parser_test.cpp.

#include <string>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Keywords that end a SELECT item instead of becoming its alias when they follow it without AS. In
// `SELECT a FROM t` the word FROM starts the next clause, while in `SELECT a total` the word total
// names the item. Only unquoted words are checked against this list, because can_be_column_alias
// accepts any quoted word before it gets here.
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
        case Keyword::SETTINGS:
        case Keyword::CLUSTER:
            return true;
        default:
            return false;
    }
}

// Decides whether the token after an item written without AS is its alias. A string counts only
// where string_as_name allows it, and any quoted word counts. A word counts where
// limit_word_is_alias says so, and otherwise whenever its keyword is not in
// reserved_for_column_alias. No other token kind is ever an alias.
bool can_be_column_alias(const Parser& p, const Token& t) {
    if (t.kind == TokenKind::String) return string_as_name(p, t);
    if (t.kind != TokenKind::Word) return false;
    if (t.quote) return true;
    // The address test runs limit_word_is_alias only when t is the parser's current token, because
    // that check reads the parser's position and not t. For any other token the reserved list
    // decides.
    if (&t == &p.peek() && limit_word_is_alias(p)) return true;
    return !reserved_for_column_alias(t.keyword);
}

// An error about the next token's place that names no expected token.
[[noreturn]] void fail_at_here(const Parser& p, std::string message) {
    const Token& t = p.peek();
    message +=
        " at Line: " + std::to_string(t.start.line) + ", Column: " + std::to_string(t.start.column);
    p.fail_plain(std::move(message));
}

// A string token used as an alias keeps its value as the name, the first character of its source
// text as the quote, and its start position. A word goes through ident_of instead.
Ident alias_of(const Token& t) {
    if (t.kind == TokenKind::String)
        return Ident{t.value(), t.text[0], SourcePos{t.start.line, t.start.column}};
    return ident_of(t);
}

// A grouping item: an expression, or `()`, the empty grouping set.
Expr parse_grouping_item(Parser& p) {
    // Both tokens are checked before any is taken, so only `()` becomes the empty Tuple. `(a, b)`
    // or `(a)` is left for parse_expr to read, starting at the parenthesis.
    if (p.is(TokenKind::LParen) && p.is(TokenKind::RParen, 1)) {
        SourcePos pos = p.pos_here();
        p.next();
        p.next();
        return make_expr(Tuple{}, pos);
    }
    return parse_expr(p);
}

Expr parse_group_by_item(Parser& p) {
    SourcePos pos = p.pos_here();
    GroupingSet gs;
    bool grouping = false;
    // ROLLUP and CUBE count only when `(` follows them, and GROUPING only when SETS follows it. A
    // column named rollup or grouping therefore still parses as a plain item. The kind is read
    // before next() because is_kw looks at the current token.
    if ((p.is_kw(Keyword::ROLLUP) || p.is_kw(Keyword::CUBE)) && p.is(TokenKind::LParen, 1)) {
        gs.kind = p.is_kw(Keyword::ROLLUP) ? GroupingKind::Rollup : GroupingKind::Cube;
        p.next();
        grouping = true;
    } else if (p.is_kw(Keyword::GROUPING) && p.is_kw(Keyword::SETS, 1)) {
        gs.kind = GroupingKind::GroupingSets;
        p.next();
        p.next();
        grouping = true;
    }
    if (!grouping) return parse_grouping_item(p);
    p.expect(TokenKind::LParen, "(");
    do {
        gs.items.push_back(parse_grouping_item(p));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return make_expr(std::move(gs), pos);
}

// After a comma of a list the dialect lets end in a comma (DuckDB): the list
// ends there when what follows cannot start an item.
bool list_ends_after_comma(const Parser& p) {
    // Without the trailing_commas feature, a comma always continues the list. With it, `GROUP BY
    // a, ORDER BY a` ends after a because ORDER follows the comma. A quoted word such as "order"
    // never ends the list.
    if (!p.features().trailing_commas) return false;
    if (p.at_eof() || p.is(TokenKind::Semicolon) || p.is(TokenKind::RParen)) return true;
    if (!p.is_word() || p.peek().quote) return false;
    switch (p.peek().keyword) {
        case Keyword::ORDER:
        case Keyword::HAVING:
        case Keyword::LIMIT:
        case Keyword::OFFSET:
        case Keyword::FETCH:
        case Keyword::UNION:
        case Keyword::EXCEPT:
        case Keyword::INTERSECT:
        case Keyword::QUALIFY:
        case Keyword::WINDOW:
            return true;
        default:
            return false;
    }
}

// `WITH ROLLUP`, `WITH CUBE`, `WITH TOTALS` after the GROUP BY list (generic),
// then `GROUPING SETS (...)` without a separating comma.
void parse_group_by_modifiers(Parser& p, GroupBy& g) {
    // Several modifiers can follow, each after its own WITH: `GROUP BY a WITH ROLLUP WITH TOTALS`
    // gives [Rollup, Totals]. Without the group_by_with_modifiers feature, WITH is left unconsumed
    // here. With the feature, a WITH not followed by ROLLUP, CUBE or TOTALS is an error.
    while (p.features().group_by_with_modifiers && p.accept_kw(Keyword::WITH)) {
        if (p.accept_kw(Keyword::ROLLUP))
            g.modifiers.push_back(GroupByModifier::Rollup);
        else if (p.accept_kw(Keyword::CUBE))
            g.modifiers.push_back(GroupByModifier::Cube);
        else if (p.accept_word("TOTALS"))
            g.modifiers.push_back(GroupByModifier::Totals);
        else
            p.expected_here("one of ROLLUP or CUBE or TOTALS");
    }
    if (p.is_kw(Keyword::GROUPING) && p.is_kw(Keyword::SETS, 1))
        g.grouping_sets = Box<Expr>(parse_group_by_item(p));
}

GroupBy parse_group_by(Parser& p) {
    GroupBy g;
    // ALL sets g.all only when neither `(` nor `.` follows it. Otherwise ALL is left to begin an
    // ordinary grouping item.
    if (p.is_kw(Keyword::ALL) && !p.is(TokenKind::LParen, 1) && !p.is(TokenKind::Period, 1)) {
        p.next();
        g.all = true;
    } else {
        do {
            g.exprs.push_back(parse_group_by_item(p));
        } while (p.accept(TokenKind::Comma) && !list_ends_after_comma(p));
    }
    parse_group_by_modifiers(p, g);
    return g;
}

// `START WITH cond` and `CONNECT BY [NOCYCLE] cond, ...`, any number, in any order.
void parse_hierarchy(Parser& p, Select& s) {
    // Each pass reads one clause and appends it, so `CONNECT BY a START WITH b` gives two entries
    // in source order. The loop ends at the first token pair that starts neither clause. START
    // WITH takes a single condition, while CONNECT BY takes a comma-separated list.
    for (;;) {
        HierarchyClause h;
        if (p.is_kw(Keyword::START) && p.is_kw(Keyword::WITH, 1)) {
            p.next();
            p.next();
            h.kind = HierarchyKind::StartWith;
            h.conditions.push_back(parse_expr(p));
        } else if (p.is_kw(Keyword::CONNECT) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            h.kind = HierarchyKind::ConnectBy;
            h.nocycle = p.accept_word("NOCYCLE");
            // The PriorScope lives until the end of this branch. It covers the parsing of the
            // CONNECT BY conditions and nothing after them.
            Parser::PriorScope prior(p);
            h.conditions = parse_comma_exprs(p);
        } else {
            return;
        }
        s.hierarchy.push_back(std::move(h));
    }
}

// SELECT ... INTO [TEMPORARY | TEMP] [UNLOGGED] [TABLE] name
SelectInto parse_select_into(Parser& p) {
    SelectInto into;
    // The words are accepted only in this order, each optional: TEMPORARY or TEMP, then UNLOGGED,
    // then TABLE. The || stops after the first of TEMPORARY and TEMP that matches. The name that
    // follows is required.
    into.temporary = p.accept_kw(Keyword::TEMPORARY) || p.accept_kw(Keyword::TEMP);
    into.unlogged = p.accept_word("UNLOGGED");
    into.table = p.accept_kw(Keyword::TABLE);
    into.name = parse_object_name(p);
    return into;
}

void parse_select_tail(Parser& p, Select& s) {
    if (p.accept_kw(Keyword::WHERE)) s.where = Box<Expr>(parse_expr(p));
    parse_hierarchy(p, s);
    if (p.is_kw(Keyword::GROUP) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        s.group_by = parse_group_by(p);
    }
    if (p.accept_kw(Keyword::HAVING)) s.having = Box<Expr>(parse_expr(p));
    // Two passes let WINDOW and QUALIFY come in either order, each at most once. For `QUALIFY x
    // WINDOW w AS (...)`, pass 0 takes QUALIFY and pass 1 takes WINDOW, so window_before_qualify
    // stays false. With WINDOW first, the flag is set to true, and the renderer uses it to keep
    // the order. A repeated clause is left unconsumed for the caller.
    for (int round = 0; round < 2; ++round) {
        if (s.windows.empty() && p.is_kw(Keyword::WINDOW) && p.is_word(1)) {
            p.next();
            if (!s.qualify) s.window_before_qualify = true;
            do {
                NamedWindow w;
                w.name = parse_identifier(p);
                p.expect_kw(Keyword::AS);
                p.expect(TokenKind::LParen, "(");
                w.spec = parse_window_spec_body(p);
                p.expect(TokenKind::RParen, ")");
                s.windows.push_back(std::move(w));
            } while (p.accept(TokenKind::Comma));
        }
        if (!s.qualify && p.accept_kw(Keyword::QUALIFY)) s.qualify = Box<Expr>(parse_expr(p));
    }
}

}  // namespace

// With from_first set, the current token is FROM and the FROM list is read first. A SELECT after
// it leads into the same steps as the usual form, except that INTO and a second FROM are not read.
Select parse_select(Parser& p, bool from_first) {
    Select s;
    s.pos = p.pos_here();
    if (from_first) {
        p.next();  // FROM
        s.from_first = true;
        s.from = parse_from_list(p);
        // `FROM t` alone takes no WHERE, GROUP BY, ... before a SELECT.
        if (!p.accept_kw(Keyword::SELECT)) return s;
    } else {
        p.expect_kw(Keyword::SELECT);
    }
    // Both orders are rejected before either word is consumed, so the error gives the position of
    // the first of the two.
    if (p.is_kw(Keyword::DISTINCT) && p.is_kw(Keyword::ALL, 1))
        fail_at_here(p, "Cannot specify DISTINCT then ALL");
    if (p.is_kw(Keyword::ALL) && p.is_kw(Keyword::DISTINCT, 1))
        fail_at_here(p, "Cannot specify ALL then DISTINCT");
    if (p.accept_kw(Keyword::DISTINCT)) {
        s.distinct = DistinctKind::Distinct;
        // ON counts only with `(` after it. `DISTINCT ON ()` leaves distinct_on empty but still
        // sets DistinctOn.
        if (p.is_kw(Keyword::ON) && p.is(TokenKind::LParen, 1)) {
            p.next();
            p.next();
            s.distinct = DistinctKind::DistinctOn;
            if (!p.is(TokenKind::RParen)) {
                do {
                    s.distinct_on.push_back(parse_expr(p));
                } while (p.accept(TokenKind::Comma) && !list_ends_after_comma(p));
            }
            p.expect(TokenKind::RParen, ")");
        }
    } else if (p.accept_kw(Keyword::ALL)) {
        s.distinct = DistinctKind::All;
    }
    // TOP is read only before a number or `(`. A bare number becomes a literal through literal_of,
    // so `TOP 5 PERCENT WITH TIES` gives quantity 5 with percent and with_ties set, and parens
    // stays false.
    if (p.is_kw(Keyword::TOP) && (p.is(TokenKind::Number, 1) || p.is(TokenKind::LParen, 1))) {
        p.next();
        Top t;
        if (p.accept(TokenKind::LParen)) {
            t.parens = true;
            t.quantity = Box<Expr>(parse_expr(p));
            p.expect(TokenKind::RParen, ")");
        } else {
            t.quantity = Box<Expr>(make_expr(literal_of(p.peek()), p.pos_here()));
            p.next();
        }
        if (p.accept_kw(Keyword::PERCENT)) t.percent = true;
        if (p.is_kw(Keyword::WITH) && p.is_kw(Keyword::TIES, 1)) {
            p.next();
            p.next();
            t.with_ties = true;
        }
        s.top = std::move(t);
    }
    // Only under the value_table_mode feature. The first next() consumes AS, and the token
    // returned by the second decides: VALUE gives AsValue and STRUCT gives AsStruct.
    if (p.features().value_table_mode && p.is_kw(Keyword::AS) &&
        (p.word_is("STRUCT", 1) || p.is_kw(Keyword::VALUE, 1))) {
        p.next();
        s.value_table_mode =
            p.next().keyword == Keyword::VALUE ? ValueTableMode::AsValue : ValueTableMode::AsStruct;
    }
    // The SELECT list.
    auto list_ends = [&] {
        // The list ends at end of input, `;`, `)` or an unquoted clause keyword. This test allows
        // a trailing comma in every dialect, and it lets a FROM-first SELECT have no items, as in
        // `FROM t SELECT WHERE x`.
        if (p.at_eof() || p.is(TokenKind::Semicolon) || p.is(TokenKind::RParen)) return true;
        const Token& t = p.peek();
        return t.kind == TokenKind::Word && !t.quote &&
               (t.keyword == Keyword::FROM || t.keyword == Keyword::WHERE ||
                t.keyword == Keyword::GROUP || t.keyword == Keyword::HAVING ||
                t.keyword == Keyword::ORDER || t.keyword == Keyword::LIMIT ||
                t.keyword == Keyword::UNION || t.keyword == Keyword::EXCEPT ||
                t.keyword == Keyword::INTERSECT || t.keyword == Keyword::QUALIFY ||
                t.keyword == Keyword::WINDOW || t.keyword == Keyword::INTO);
    };
    // `SELECT FROM t` is an empty list where empty_select_list allows it. Elsewhere the error
    // gives the position of the token after FROM, or no position when FROM is the last token.
    if (p.is_kw(Keyword::FROM) && !from_first) {
        if (!p.features().empty_select_list) {
            const Token& after = p.peek(1);
            std::string m = "Expected an expression, found: FROM";
            if (!p.at_eof(1))
                m += " at Line: " + std::to_string(after.start.line) +
                     ", Column: " + std::to_string(after.start.column);
            p.fail_plain(std::move(m));
        }
    } else if (!from_first || !list_ends()) {
        for (;;) {
            s.items.push_back(parse_select_item(p));
            if (!p.accept(TokenKind::Comma)) break;
            if (list_ends()) break;  // trailing comma
        }
    }
    // INTO and FROM are read only in the usual form. In the FROM-first form, FROM has already been
    // read.
    if (!from_first && p.accept_kw(Keyword::INTO)) s.into = parse_select_into(p);
    if (!from_first && p.accept_kw(Keyword::FROM)) s.from = parse_from_list(p);
    parse_select_tail(p, s);
    return s;
}

namespace {

// Snowflake: `CONNECT_BY_ROOT expr` as a SELECT item, the value of expr at the
// root of the hierarchy. Elsewhere the word is a column (aliased by what follows).
bool connect_by_root_ahead(const Parser& p) {
    // Matches only an unquoted CONNECT_BY_ROOT under the connect_by_root feature and not followed
    // by `*`. In every other case the word is parsed as an ordinary expression.
    return p.features().connect_by_root && p.is_word() && !p.peek().quote &&
           iequals(p.peek().text, "CONNECT_BY_ROOT") && !p.is(TokenKind::Star, 1);
}

Expr parse_connect_by_root(Parser& p) {
    SourcePos pos = p.pos_here();
    p.next();
    if (p.is_kw(Keyword::FROM)) {
        const Token& t = p.peek();
        p.fail_plain("Expected an expression, found: FROM at Line: " +
                     std::to_string(t.start.line) + ", Column: " + std::to_string(t.start.column));
    }
    return make_expr(UnaryOp{UnaryOperator::ConnectByRoot, Box<Expr>(parse_expr(p))}, pos);
}

}  // namespace

SelectItem parse_select_item(Parser& p) {
    // Tried in this order: a bare `*`, then `(*)`, then a qualified wildcard, then an expression.
    // The expression may be followed by `.*`, by AS, or by a bare alias.
    if (p.is(TokenKind::Star)) {
        p.next();
        return SelectItem{WildcardItem{{}, nullptr, parse_wildcard_options(p)}};
    }
    // (*): the wildcard in parentheses, as in SELECT DISTINCT(*)
    if (p.is(TokenKind::LParen) && p.is(TokenKind::Star, 1) && p.is(TokenKind::RParen, 2)) {
        p.next();
        p.next();
        p.next();
        return SelectItem{WildcardItem{{}, nullptr, parse_wildcard_options(p)}};
    }
    // name . name . * : a qualified wildcard
    if (std::size_t k = qualified_wildcard_ahead(p)) {
        WildcardItem w;
        for (std::size_t j = 0; j < k; j += 2) w.qualifier.parts.push_back(ident_of(p.peek(j)));
        for (std::size_t j = 0; j <= k; ++j) p.next();
        w.options = parse_wildcard_options(p);
        return SelectItem{std::move(w)};
    }
    Expr expr = connect_by_root_ahead(p) ? parse_connect_by_root(p) : parse_expr(p);
    // BigQuery and Snowflake: the wildcard of a whole expression, `f(x).*`,
    // `arr[0].*`, and `base - delta.*`, which is (base - delta).*.
    if (p.features().expression_wildcards && p.is(TokenKind::Period) && p.is(TokenKind::Star, 1)) {
        p.next();
        p.next();
        WildcardItem w;
        w.value = Box<Expr>(std::move(expr));
        w.options = parse_wildcard_options(p);
        return SelectItem{std::move(w)};
    }
    if (p.accept_kw(Keyword::AS)) {
        if (p.is(TokenKind::LParen))
            return SelectItem{MultiAliasedItem{std::move(expr), parse_paren_ident_list(p)}};
        if (p.is(TokenKind::String) && string_as_name(p, p.peek()))
            return SelectItem{AliasedItem{std::move(expr), alias_of(p.next())}};
        return SelectItem{AliasedItem{std::move(expr), parse_identifier(p)}};
    }
    // The end-of-input test comes first because can_be_column_alias is handed p.peek().
    if (!p.at_eof() && can_be_column_alias(p, p.peek()))
        return SelectItem{AliasedItem{std::move(expr), alias_of(p.next())}};
    return SelectItem{UnnamedItem{std::move(expr)}};
}

}  // namespace quarn::sql::detail
