// Function calls (arguments, DISTINCT / ALL, ORDER BY and LIMIT inside,
// WITHIN GROUP, FILTER, IGNORE / RESPECT NULLS, OVER), window specifications
// and frames, ORDER BY items, and the options after a wildcard.
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

std::optional<Over> parse_over(Parser& p);
WindowFrame parse_window_frame(Parser& p);
FrameBound parse_frame_bound(Parser& p);
OrderByItem parse_order_by_item(Parser& p);

}  // namespace

// Parses a call once the caller has read its name and noted its start position. The parts are read
// in a fixed order: the parenthesised arguments, WITHIN GROUP, FILTER, a trailing IGNORE / RESPECT
// NULLS, then OVER. Each part is optional. In `f(x) OVER w FILTER (...)` the call ends after OVER,
// and FILTER is left unread.
Expr parse_function_call(Parser& p, ObjectName name, SourcePos pos) {
    Function f;
    f.name = std::move(name);
    p.expect(TokenKind::LParen, "(");
    // The token index of a null treatment written inside the parentheses, or 0 when there is none.
    // Index 0 can stand for none because the name and `(` always come before any such clause.
    std::size_t nulls_inside = parse_function_arguments(p, f);
    p.expect(TokenKind::RParen, ")");
    // Where the null treatment has no place inside the parentheses, one
    // written both inside and after them fails at the first.
    if (nulls_inside != 0 && !p.features().null_treatment_in_arguments &&
        (p.is_kw(Keyword::IGNORE) || p.is_kw(Keyword::RESPECT)) && p.is_kw(Keyword::NULLS, 1))
        p.expected(")", p.token_at(nulls_inside));
    // Both words are peeked before either is consumed, so a WITHIN not followed by GROUP stays for
    // the caller. An example is `PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x)`, whose items go
    // to within_group.
    if (p.is_kw(Keyword::WITHIN) && p.is_kw(Keyword::GROUP, 1)) {
        p.next();
        p.next();
        p.expect(TokenKind::LParen, "(");
        p.expect_kw(Keyword::ORDER);
        p.expect_kw(Keyword::BY);
        f.within_group = parse_order_by_items(p);
        p.expect(TokenKind::RParen, ")");
    }
    // FILTER is taken only where the dialect has aggregate filters and a `(` follows it. A FILTER
    // without a parenthesis is left unread.
    if (p.features().aggregate_filter && p.is_kw(Keyword::FILTER) && p.is(TokenKind::LParen, 1)) {
        p.next();
        p.next();
        p.expect_kw(Keyword::WHERE);
        f.filter = Box<Expr>(parse_expr(p));
        p.expect(TokenKind::RParen, ")");
    }
    // One null treatment per call: inside the parentheses or after them.
    if (f.args_nulls == NullTreatment::None &&
        (p.is_kw(Keyword::IGNORE) || p.is_kw(Keyword::RESPECT)) && p.is_kw(Keyword::NULLS, 1)) {
        // The trailing form is stored in f.nulls, kept apart from args_nulls. The tree therefore
        // records whether the treatment was written inside or after the parentheses.
        f.nulls =
            p.is_kw(Keyword::IGNORE) ? NullTreatment::IgnoreNulls : NullTreatment::RespectNulls;
        p.next();
        p.next();
    }
    // parse_over consumes nothing and gives nullopt when no OVER follows.
    if (auto o = parse_over(p)) f.over = Box<Over>(std::move(*o));
    return make_expr(std::move(f), pos);
}

// The checks run in this order: an assignment, a name with its operator, a bare or qualified
// wildcard, then a lambda or expression. A named argument can therefore carry a wildcard value, as
// in `f(x => *)`.
FunctionArg parse_function_arg(Parser& p) {
    FunctionArg a;
    // `name := value` where `:=` is not a named argument: an assignment, whose
    // name is a column like any other operand.
    if (p.is_word() && p.is(TokenKind::Assign, 1) && !p.features().assign_named_args) {
        // An example is `f(a := 1)` in a dialect without `:=` names. It gives one unnamed argument
        // whose value is the BinaryOp a := 1.
        SourcePos pos = p.pos_here();
        Expr name = make_expr(ident_of(p.next()), pos);
        p.next();
        a.value = make_expr(BinaryOp{Box<Expr>(std::move(name)), BinaryOperator::Assignment,
                                     Box<Expr>(parse_expr(p))},
                            pos);
        return a;
    }
    // `=` names an argument only in dialects with equals_named_args, and only after a plain word.
    // Elsewhere `f(a = 1)` stays the comparison a = 1, read below as an expression.
    bool named_by_equals = p.features().equals_named_args && p.is(TokenKind::Eq, 1);
    if ((p.is_word() || (p.is(TokenKind::String) && string_as_name(p, p.peek()))) &&
        (p.is(TokenKind::FatArrow, 1) || p.is(TokenKind::Assign, 1) ||
         (named_by_equals && p.is_word()))) {
        const Token& n = p.next();
        // A string name keeps the token's value with '\'' as its quote, whichever quote the token
        // used.
        if (n.kind == TokenKind::String)
            a.name = Ident{n.value(), '\'', SourcePos{n.start.line, n.start.column}};
        else
            a.name = ident_of(n);
        // This is the token checked at offset 1 above, so it is one of the three operators.
        // Anything that is neither `=>` nor `:=` can only be `=`, which maps to Equals.
        TokenKind op = p.next().kind;
        a.op = op == TokenKind::FatArrow ? ArgOperator::FatArrow
               : op == TokenKind::Assign ? ArgOperator::Assign
                                         : ArgOperator::Equals;
    }
    // A bare `*`, with any options after it: `COUNT(*)`, `f(* EXCLUDE (a))`.
    if (p.is(TokenKind::Star)) {
        SourcePos pos = p.pos_here();
        p.next();
        Wildcard w;
        w.options = parse_wildcard_options(p);
        a.value = make_expr(std::move(w), pos);
        return a;
    }
    // `t.*`, `s.t.*`: a qualified wildcard stands only as a whole argument.
    if (std::size_t k = qualified_wildcard_ahead(p)) {
        SourcePos pos = p.pos_here();
        Wildcard w;
        for (std::size_t j = 0; j < k; j += 2) w.qualifier.parts.push_back(ident_of(p.peek(j)));
        for (std::size_t j = 0; j <= k; ++j) p.next();
        a.value = make_expr(std::move(w), pos);
        return a;
    }
    // Anything else may be a lambda here, since arguments are where lambdas stand.
    a.value = parse_lambda_or_expr(p);
    return a;
}

// Walks word-period pairs from the current token. It returns the `*`'s offset only when at least
// one pair precedes it. `t.*` gives 2, while `*` alone and `t.c` give 0. Zero can mean none
// because the `*` of a qualified wildcard is never first.
std::size_t qualified_wildcard_ahead(const Parser& p) {
    std::size_t k = 0;
    while (p.is_word(k) && p.is(TokenKind::Period, k + 1)) k += 2;
    return k > 0 && p.is(TokenKind::Star, k) ? k : 0;
}

// The `(` must come next. `()` gives an empty list, and a trailing comma is accepted: in `f(a,)`
// the comma is followed by `)`, which ends the loop before the final expect.
std::vector<FunctionArg> parse_table_function_args(Parser& p) {
    std::vector<FunctionArg> args;
    p.expect(TokenKind::LParen, "(");
    if (!p.accept(TokenKind::RParen)) {
        do {
            if (p.is(TokenKind::RParen)) break;
            args.push_back(parse_function_arg(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    }
    return args;
}

// Reads what sits between a window's parentheses, without the parentheses themselves. A leading
// word that opens none of the clauses is the base window's name, as w in `OVER (w ORDER BY x)`.
// Every part is optional, so `OVER ()` yields an empty spec.
WindowSpec parse_window_spec_body(Parser& p) {
    WindowSpec w;
    if (p.is_word() && !p.is_kw(Keyword::PARTITION) && !p.is_kw(Keyword::ORDER) &&
        !p.is_kw(Keyword::ROWS) && !p.is_kw(Keyword::RANGE) && !p.is_kw(Keyword::GROUPS))
        w.base = parse_identifier(p);
    // PARTITION or ORDER without BY after it is left unread, so the caller's `)` fails at that
    // word.
    if (p.is_kw(Keyword::PARTITION) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        w.partition_by = parse_comma_exprs(p);
    }
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        w.order_by = parse_order_by_items(p);
    }
    if (p.is_kw(Keyword::ROWS) || p.is_kw(Keyword::RANGE) || p.is_kw(Keyword::GROUPS))
        w.frame = parse_window_frame(p);
    return w;
}

// Reads at least one item; a comma asks for another.
std::vector<OrderByItem> parse_order_by_items(Parser& p) {
    std::vector<OrderByItem> items;
    do {
        items.push_back(parse_order_by_item(p));
    } while (p.accept(TokenKind::Comma));
    return items;
}

// Reads the options in a fixed order: ILIKE, EXCLUDE, EXCEPT, REPLACE, RENAME, each at most once.
// `any` records whether any was read; when none was, the result is null rather than an empty box.
Box<WildcardOptions> parse_wildcard_options(Parser& p) {
    WildcardOptions o;
    bool any = false;
    if (p.features().wildcard_rename_ilike && p.is_kw(Keyword::ILIKE)) {
        p.next();
        if (!p.is(TokenKind::String)) p.expected_here("ilike pattern");
        o.ilike = literal_of(p.next());
        any = true;
    }
    // EXCLUDE counts only before `(` or a word, so an EXCLUDE followed by anything else stays
    // unread. The names may be dotted, since each is read by parse_object_name.
    if (p.features().wildcard_exclude && p.is_kw(Keyword::EXCLUDE) &&
        (p.is(TokenKind::LParen, 1) || p.is_word(1))) {
        p.next();
        o.has_exclude = true;
        any = true;
        if (p.accept(TokenKind::LParen)) {
            o.exclude_parens = true;
            do {
                o.exclude.push_back(parse_object_name(p));
            } while (p.accept(TokenKind::Comma));
            p.expect(TokenKind::RParen, ")");
        } else {
            o.exclude.push_back(parse_object_name(p));
        }
    }
    // EXCEPT after a wildcard is always its option, never a set operation:
    // `* EXCEPT (a, b)` or one bare name, `* EXCEPT a`.
    if (p.features().wildcard_except && p.is_kw(Keyword::EXCEPT)) {
        p.next();
        o.has_except = true;
        any = true;
        if (p.is(TokenKind::LParen))
            o.except = parse_paren_ident_list(p);
        else
            o.except.push_back(parse_identifier(p));
    }
    // REPLACE is read in every dialect, but only with `(` right after it. Each item is `expr AS
    // name`.
    if (p.is_kw(Keyword::REPLACE) && p.is(TokenKind::LParen, 1)) {
        p.next();
        p.next();
        o.has_replace = true;
        any = true;
        do {
            ReplaceItem r;
            r.expr = parse_expr(p);
            p.expect_kw(Keyword::AS);
            r.name = parse_identifier(p);
            o.replace.push_back(std::move(r));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    }
    // Without parentheses, RENAME reads exactly one `a AS b`, because the loop repeats only when
    // parens is true.
    if (p.features().wildcard_rename_ilike && p.is_kw(Keyword::RENAME) &&
        (p.is(TokenKind::LParen, 1) || p.is_word(1))) {
        p.next();
        o.has_rename = true;
        any = true;
        bool parens = p.accept(TokenKind::LParen);
        o.rename_parens = parens;
        do {
            RenameItem r;
            r.from = parse_identifier(p);
            p.expect_kw(Keyword::AS);
            r.to = parse_identifier(p);
            o.rename.push_back(std::move(r));
        } while (parens && p.accept(TokenKind::Comma));
        if (parens) p.expect(TokenKind::RParen, ")");
    }
    if (!any) return nullptr;
    return Box<WildcardOptions>(std::move(o));
}

// Reads from just after `(` up to its `)`, which is left for the caller. It returns where an
// inside null treatment began, or 0. Empty parentheses give no arguments. A call whose argument is
// a subquery, as in `f(SELECT ...)`, reads none of the clauses after it.
std::size_t parse_function_arguments(Parser& p, Function& f) {
    if (p.is(TokenKind::RParen)) return 0;
    if (peek_subquery_start(p)) {
        f.subquery = Box<Query>(parse_query(p));
        return 0;
    }
    if (p.accept_kw(Keyword::DISTINCT)) {
        f.quantifier = SetQuantifier::Distinct;
    } else if (p.is_kw(Keyword::ALL) && !p.is(TokenKind::RParen, 1) && !p.is(TokenKind::Comma, 1) &&
               !p.is(TokenKind::Period, 1)) {
        p.next();
        f.quantifier = SetQuantifier::All;
    }
    // A trailing comma is accepted: `f(a, b,)` has two arguments.
    for (;;) {
        f.args.push_back(parse_function_arg(p));
        if (!p.accept(TokenKind::Comma)) break;
        if (p.is(TokenKind::RParen)) break;
    }
    // The clauses after the arguments, in this order only.
    std::size_t nulls_at = 0;
    if ((p.is_kw(Keyword::IGNORE) || p.is_kw(Keyword::RESPECT)) && p.is_kw(Keyword::NULLS, 1)) {
        // The position is taken before the two words are consumed, so it indexes the IGNORE or
        // RESPECT token itself.
        nulls_at = p.position();
        f.args_nulls =
            p.is_kw(Keyword::IGNORE) ? NullTreatment::IgnoreNulls : NullTreatment::RespectNulls;
        p.next();
        p.next();
    }
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        f.order_by = parse_order_by_items(p);
    }
    if (p.accept_kw(Keyword::LIMIT)) f.limit = Box<Expr>(parse_expr(p));
    // Only in dialects with any_value_having. HAVING must be followed by MIN or MAX, then the
    // expression, as in `ANY_VALUE(x HAVING MAX y)`.
    if (p.features().any_value_having && p.accept_kw(Keyword::HAVING)) {
        if (p.accept_word("MIN"))
            f.having_bound = HavingBound::Min;
        else if (p.accept_word("MAX"))
            f.having_bound = HavingBound::Max;
        else
            p.expected_here("one of MIN or MAX");
        f.having = Box<Expr>(parse_expr(p));
    }
    // The form is `ON OVERFLOW ERROR` or `ON OVERFLOW TRUNCATE ['filler'] WITH|WITHOUT COUNT`.
    // ERROR leaves truncate false and sets no filler.
    if (p.is_kw(Keyword::ON) && p.word_is("OVERFLOW", 1)) {
        p.next();
        p.next();
        OnOverflow o;
        if (!p.accept_word("ERROR")) {
            if (!p.accept_word("TRUNCATE")) p.expected_here("TRUNCATE");
            o.truncate = true;
            if (p.is(TokenKind::String)) {
                o.filler = literal_of(p.next());
                if (!p.is_kw(Keyword::WITH) && !p.word_is("WITHOUT"))
                    p.expected_here("either WITH or WITHOUT in LISTAGG");
            } else if (!p.is_kw(Keyword::WITH) && !p.word_is("WITHOUT")) {
                p.expected_here("either filler, WITH, or WITHOUT in LISTAGG");
            }
            // This consumes the WITH or WITHOUT checked just above. with_count is true only for
            // the WITH keyword.
            o.with_count = p.next().keyword == Keyword::WITH;
            if (!p.accept_word("COUNT")) p.expected_here("COUNT");
        }
        f.on_overflow = std::move(o);
    }
    return nulls_at;
}

namespace {

// Gives nullopt when OVER does not come next. Otherwise it reads either `(spec)` or a named
// window, as in `OVER w`.
std::optional<Over> parse_over(Parser& p) {
    if (!p.accept_kw(Keyword::OVER)) return std::nullopt;
    Over o;
    if (p.accept(TokenKind::LParen)) {
        o.spec = parse_window_spec_body(p);
        p.expect(TokenKind::RParen, ")");
    } else {
        o.name = parse_identifier(p);
    }
    return o;
}

// The caller has checked that ROWS, RANGE or GROUPS comes next. Any other keyword would map to
// Groups.
WindowFrame parse_window_frame(Parser& p) {
    WindowFrame fr;
    Keyword u = p.next().keyword;
    fr.units = u == Keyword::ROWS    ? FrameUnits::Rows
               : u == Keyword::RANGE ? FrameUnits::Range
                                     : FrameUnits::Groups;
    if (p.accept_kw(Keyword::BETWEEN)) {
        fr.between = true;
        {
            // While this guard lives, AND ends an expression, so the start bound's value cannot
            // absorb the AND between the bounds. The guard is released before the end bound is
            // read.
            auto and_ends = p.end_expressions_at(ExpressionEnd::And);
            fr.start = parse_frame_bound(p);
        }
        p.expect_kw(Keyword::AND);
        fr.end = parse_frame_bound(p);
    } else {
        fr.start = parse_frame_bound(p);
    }
    // EXCLUDE must be followed by one of the four exclusions, or it is refused.
    if (p.accept_kw(Keyword::EXCLUDE)) {
        if (p.accept_kw(Keyword::CURRENT)) {
            p.expect_kw(Keyword::ROW);
            fr.exclusion = FrameExclusion::CurrentRow;
        } else if (p.accept_kw(Keyword::GROUP)) {
            fr.exclusion = FrameExclusion::Group;
        } else if (p.accept_kw(Keyword::TIES)) {
            fr.exclusion = FrameExclusion::Ties;
        } else if (p.accept_kw(Keyword::NO)) {
            p.expect_word("OTHERS");
            fr.exclusion = FrameExclusion::NoOthers;
        } else {
            p.expected_here("CURRENT ROW, GROUP, TIES or NO OTHERS");
        }
    }
    return fr;
}

// A bound is CURRENT ROW, UNBOUNDED PRECEDING / FOLLOWING, or an expression followed by PRECEDING
// or FOLLOWING.
FrameBound parse_frame_bound(Parser& p) {
    FrameBound b;
    if (p.accept_kw(Keyword::CURRENT)) {
        p.expect_kw(Keyword::ROW);
        b.kind = FrameBoundKind::CurrentRow;
        return b;
    }
    if (p.accept_kw(Keyword::UNBOUNDED)) {
        if (p.accept_kw(Keyword::PRECEDING))
            b.kind = FrameBoundKind::UnboundedPreceding;
        else if (p.accept_kw(Keyword::FOLLOWING))
            b.kind = FrameBoundKind::UnboundedFollowing;
        else
            p.expected_here("PRECEDING or FOLLOWING");
        return b;
    }
    // The offset is any expression, such as `INTERVAL '1' DAY` in `INTERVAL '1' DAY PRECEDING`.
    b.value = Box<Expr>(parse_expr(p));
    if (p.accept_kw(Keyword::PRECEDING))
        b.kind = FrameBoundKind::Preceding;
    else if (p.accept_kw(Keyword::FOLLOWING))
        b.kind = FrameBoundKind::Following;
    else
        p.expected_here("PRECEDING or FOLLOWING");
    return b;
}

// An expression, then an optional direction, then an optional NULLS FIRST / LAST, in that order.
OrderByItem parse_order_by_item(Parser& p) {
    OrderByItem it;
    it.expr = parse_expr(p);
    if (p.accept_kw(Keyword::ASC)) {
        it.direction = OrderDirection::Asc;
    } else if (p.accept_kw(Keyword::DESC)) {
        it.direction = OrderDirection::Desc;
    } else if (p.accept_kw(Keyword::USING)) {
        it.direction = OrderDirection::Using;
        if (p.at_eof()) p.expected_here("an operator");
        // After USING, the next token of any kind is the operator, as `>` in `ORDER BY x USING >`.
        // Its text is kept as written.
        it.using_operator.assign(p.next().text);
    }
    if (p.accept_kw(Keyword::NULLS)) {
        if (p.accept_kw(Keyword::FIRST))
            it.nulls = NullsOrder::First;
        else if (p.accept_kw(Keyword::LAST))
            it.nulls = NullsOrder::Last;
        else
            p.expected_here("FIRST or LAST");
    }
    return it;
}

}  // namespace

}  // namespace quarn::sql::detail
