// Expressions: precedence climbing over the infix and postfix operators (the
// binary operators from their table, IS, IN, BETWEEN, LIKE and friends, ::;
// subscripts, fields and paths in expr_parse_access.cpp). Left-associative
// chains are built in the loop, so a flat chain of any length never nests the
// parser. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/expr/expr_parse.hpp"

#include <optional>

#include "sql/expr/binary_operators.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

// Gives the precedence of the token that could continue `left`, or 0 to stop. parse_subexpr stops
// its loop once this is not above the precedence it was called with. End of input, quoted words
// and unknown tokens all give 0.
int next_precedence(const Parser& p, const Expr& left) {
    if (p.at_eof()) return 0;
    const Token& t = p.peek();
    switch (t.kind) {
        case TokenKind::Word: {
            if (t.quote) return 0;
            switch (t.keyword) {
                case Keyword::AND:
                    // When the parser reports that AND ends the current expression, 0 leaves the
                    // AND for the caller that expects it.
                    if (p.ends_expression(ExpressionEnd::And)) return 0;
                    break;
                case Keyword::IS:
                    return kPrecIs;
                case Keyword::ISNULL:
                case Keyword::NOTNULL:
                    // ISNULL and NOTNULL continue an expression only when the dialect feature
                    // postfix_null_tests is on. Otherwise they end it.
                    return p.features().postfix_null_tests ? kPrecIs : 0;
                case Keyword::IN:
                case Keyword::BETWEEN:
                    return kPrecBetween;
                case Keyword::LIKE:
                case Keyword::ILIKE:
                case Keyword::RLIKE:
                case Keyword::REGEXP:
                case Keyword::SIMILAR:
                    return kPrecLike;
                case Keyword::COLLATE:
                    return kPrecDoubleColon;
                // NOT is an operator only before IN, BETWEEN, a LIKE-like word or NULL, looked at
                // one token ahead. In `a NOT b` it ends the expression.
                case Keyword::NOT: {
                    const Token& n = p.peek(1);
                    if (n.is_keyword(Keyword::IN) || n.is_keyword(Keyword::BETWEEN))
                        return kPrecBetween;
                    if (n.is_keyword(Keyword::LIKE) || n.is_keyword(Keyword::ILIKE) ||
                        n.is_keyword(Keyword::RLIKE) || n.is_keyword(Keyword::REGEXP) ||
                        n.is_keyword(Keyword::SIMILAR))
                        return kPrecLike;
                    if (n.is_keyword(Keyword::NULL_)) return kPrecIs;  // `x NOT NULL`
                    return 0;
                }
                case Keyword::AT:
                    // AT counts only when TIME and ZONE are the next two words. parse_word_infix
                    // relies on this check and skips those words without testing them.
                    if (p.word_is("TIME", 1) && p.word_is("ZONE", 2)) return kPrecAtTz;
                    return 0;
                case Keyword::DIV:
                    return kPrecMulDiv;  // refused in parse_infix, as the reference does
                default:
                    break;
            }
            break;
        }
        // Operators of other databases: they end no expression but are refused
        // where an operator is read (parse_infix).
        case TokenKind::At:
        case TokenKind::Sharp:
        case TokenKind::Bang:
            // These tokens get a high precedence so the loop reaches parse_infix, which reports
            // them with the "No infix parser" message instead of ending the expression silently.
            return kPrecDoubleColon;
        case TokenKind::DoubleAmpersand:
        case TokenKind::CaretAt:
            // With generic_operators off, `&&` and `^@` still reach parse_binary, which refuses
            // them there. With the feature on, they take their precedence from the table below.
            if (!p.features().generic_operators) return kPrecDoubleColon;
            break;
        case TokenKind::DoubleColon:
        case TokenKind::LBracket:
            return kPrecDoubleColon;
        case TokenKind::Colon:
            // A colon continues the expression only when colon_starts_path accepts it. Otherwise
            // it is left to the caller, for example to end a slice or a named argument.
            return colon_starts_path(p) ? kPrecDoubleColon : 0;
        case TokenKind::Period:
            return period_continues(p, left) ? kPrecPeriod : 0;
        default:
            break;
    }
    const BinaryOperatorRow* row = binary_operator_of(t);
    return row ? row->precedence : 0;
}

// The reference's refusal of a token that stands where an operator is read.
[[noreturn]] void no_infix_parser(const Parser& p, std::string_view token) {
    const Token& t = p.peek();
    std::string m = "No infix parser for token ";
    m += token;
    m +=
        " at Line: " + std::to_string(t.start.line) + ", Column: " + std::to_string(t.start.column);
    p.fail_plain(std::move(m));
}

// The new node takes pos, the start of the left operand, so a whole chain points at where its
// first operand begins.
Expr binary(Expr left, BinaryOperator op, Expr right, SourcePos pos) {
    return make_expr(BinaryOp{Box<Expr>(std::move(left)), op, Box<Expr>(std::move(right))}, pos);
}

// `left op right` for an operator of the table, or `left op ANY|ALL|SOME (...)`
// for a comparison.
Expr parse_binary(Parser& p, Expr left, int precedence, const BinaryOperatorRow& row) {
    // pos is taken from left, and the feature checks use the operator token before p.next() moves
    // past it.
    SourcePos pos = left.pos;
    const Token& t = p.peek();
    if ((row.op == BinaryOperator::ShiftLeft || row.op == BinaryOperator::ShiftRight) &&
        !p.features().shift_operators)
        no_infix_parser(p, token_kind_name(t.kind));
    if ((row.op == BinaryOperator::Overlap || row.op == BinaryOperator::StartsWith) &&
        !p.features().generic_operators)
        no_infix_parser(p, row.op == BinaryOperator::Overlap ? "Overlap" : "CaretAt");
    p.next();
    // A comparison followed by ANY, ALL or SOME and then `(` becomes AnyAll, as in `a = ANY
    // (SELECT ...)`. The parenthesis is then read as the right operand.
    if (row.comparison && p.is(TokenKind::LParen, 1) &&
        (p.is_kw(Keyword::ANY) || p.is_kw(Keyword::ALL) || p.is_kw(Keyword::SOME))) {
        Quantifier q = p.is_kw(Keyword::ANY)   ? Quantifier::Any
                       : p.is_kw(Keyword::ALL) ? Quantifier::All
                                               : Quantifier::Some;
        p.next();
        Expr right = parse_subexpr(p, precedence);
        return make_expr(AnyAll{Box<Expr>(std::move(left)), row.op, q, Box<Expr>(std::move(right))},
                         pos);
    }
    // The right side is parsed at the operator's own precedence, so an operator of equal
    // precedence stops it. For `a - b - c` the right side is only `b`, and the caller's loop then
    // builds `(a - b) - c` without nesting.
    Expr right = parse_subexpr(p, precedence);
    return binary(std::move(left), row.op, std::move(right), pos);
}

// IS ..., ISNULL / NOTNULL, AT TIME ZONE, COLLATE, [NOT] IN / BETWEEN / LIKE ...
Expr parse_word_infix(Parser& p, Expr left) {
    SourcePos pos = left.pos;
    switch (p.peek().keyword) {
        case Keyword::IS: {
            p.next();
            // NOT after IS is recorded as negated and applies to every form below, for example `IS
            // NOT DISTINCT FROM`.
            bool negated = p.accept_kw(Keyword::NOT);
            auto check = [&](IsKind k) {
                return make_expr(IsCheck{Box<Expr>(std::move(left)), k, negated}, pos);
            };
            if (p.accept_kw(Keyword::NULL_)) return check(IsKind::Null);
            if (p.accept_kw(Keyword::TRUE)) return check(IsKind::True);
            if (p.accept_kw(Keyword::FALSE)) return check(IsKind::False);
            if (p.accept_word("UNKNOWN")) return check(IsKind::Unknown);
            if (p.accept_word("NORMALIZED")) return check(IsKind::Normalized);
            if (p.word_is("NFC") || p.word_is("NFD") || p.word_is("NFKC") || p.word_is("NFKD")) {
                const std::string_view form = p.next().text;
                if (p.accept_word("NORMALIZED")) {
                    // Clearing bit 0x20 uppercases an ASCII letter. For `nfc` or `NFC`, form[2]
                    // gives 'C' and NfcNormalized. For NFD it gives 'D'. For NFKC and NFKD,
                    // form[2] is 'K' and form[3] tells the two apart.
                    const char c = static_cast<char>(form[2] & ~0x20);
                    return check(c == 'C'                   ? IsKind::NfcNormalized
                                 : c == 'D'                 ? IsKind::NfdNormalized
                                 : (form[3] & ~0x20) == 'C' ? IsKind::NfkcNormalized
                                                            : IsKind::NfkdNormalized);
                }
            } else if (p.accept_kw(Keyword::DISTINCT)) {
                p.expect_kw(Keyword::FROM);
                // The right operand is parsed at IS precedence, so `a IS DISTINCT FROM b IS NULL`
                // stops before the second IS.
                Expr right = parse_subexpr(p, kPrecIs);
                return make_expr(IsDistinctFrom{Box<Expr>(std::move(left)), negated,
                                                Box<Expr>(std::move(right))},
                                 pos);
            }
            // This is also reached when a normalization form is not followed by NORMALIZED. The
            // form word has already been consumed by then.
            p.expected_here(
                "[NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS");
        }
        // Reached only when postfix_null_tests is on, because next_precedence returns 0 otherwise.
        // ISNULL and NOTNULL become `IS NULL` and `IS NOT NULL`.
        case Keyword::ISNULL:
            p.next();
            return make_expr(IsCheck{Box<Expr>(std::move(left)), IsKind::Null, false}, pos);
        case Keyword::NOTNULL:
            p.next();
            return make_expr(IsCheck{Box<Expr>(std::move(left)), IsKind::Null, true}, pos);
        case Keyword::AT: {
            p.next();
            p.next();  // TIME
            p.next();  // ZONE
            Expr zone = parse_subexpr(p, kPrecAtTz);
            return make_expr(AtTimeZone{Box<Expr>(std::move(left)), Box<Expr>(std::move(zone))},
                             pos);
        }
        case Keyword::COLLATE: {
            p.next();
            ObjectName n;
            // A string token accepted by string_as_name becomes a one-part name. It keeps the
            // string's value, its opening quote character and its position, so `COLLATE 'de_DE'`
            // renders with the same quote.
            if (p.is(TokenKind::String) && string_as_name(p, p.peek())) {
                const Token& s = p.next();
                n.parts.push_back(
                    Ident{s.value(), s.text[0], SourcePos{s.start.line, s.start.column}});
            } else {
                n = parse_object_name(p);
            }
            return make_expr(Collate{Box<Expr>(std::move(left)), std::move(n)}, pos);
        }
        default:
            break;
    }
    // What follows IN, BETWEEN, LIKE and the rest may be preceded by NOT. `x NOT NULL` is read as
    // `x IS NOT NULL`.
    bool negated = p.accept_kw(Keyword::NOT);
    if (negated && p.accept_kw(Keyword::NULL_))
        return make_expr(IsCheck{Box<Expr>(std::move(left)), IsKind::Null, true}, pos);
    if (p.accept_kw(Keyword::IN)) {
        if (p.accept_kw(Keyword::UNNEST)) {
            p.expect(TokenKind::LParen, "(");
            Expr arr = parse_expr(p);
            p.expect(TokenKind::RParen, ")");
            return make_expr(
                InUnnest{Box<Expr>(std::move(left)), negated, Box<Expr>(std::move(arr))}, pos);
        }
        p.expect(TokenKind::LParen, "(");
        // A list that begins with SELECT or WITH is parsed directly as a subquery.
        if (peek_subquery_start(p)) {
            Query q = parse_query(p);
            p.expect(TokenKind::RParen, ")");
            return make_expr(
                InSubquery{Box<Expr>(std::move(left)), negated, Box<Query>(std::move(q))}, pos);
        }
        // A parenthesis that reads as a query makes a subquery:
        // `IN ((SELECT ...) UNION (SELECT ...))`, and `IN ((SELECT 1), 2)` is
        // refused at the comma; `IN ((1), 2)` is a list.
        const std::size_t start = p.position();
        // A nested parenthesis is first tried as a query, such as `((SELECT 1) UNION (SELECT 2))`.
        // If that fails, the parser rewinds to start and reads a list. The failure is recorded
        // under start, and derived_failed is checked first, so the query attempt at one position
        // is made only once.
        if (p.is(TokenKind::LParen) && !p.derived_failed(start)) {
            std::optional<Query> q;
            try {
                q = parse_query(p);
            } catch (ParseFailure& f) {
                // A recursion-limit failure propagates unchanged instead of falling back to a
                // list.
                if (f.error.kind == SqlError::Kind::RecursionLimit) throw;
                p.remember_derived_failure(start);
                p.rewind(start);
            }
            if (q) {
                p.expect(TokenKind::RParen, ")");
                return make_expr(
                    InSubquery{Box<Expr>(std::move(left)), negated, Box<Query>(std::move(*q))},
                    pos);
            }
        }
        std::vector<Expr> list;
        // `IN ()` yields an InList with no elements.
        if (!p.is(TokenKind::RParen)) list = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
        return make_expr(InList{Box<Expr>(std::move(left)), negated, std::move(list)}, pos);
    }
    if (p.accept_kw(Keyword::BETWEEN)) {
        // Both bounds are parsed at BETWEEN precedence, and the AND between them is required by
        // expect_kw.
        Expr low = parse_subexpr(p, kPrecBetween);
        p.expect_kw(Keyword::AND);
        Expr high = parse_subexpr(p, kPrecBetween);
        return make_expr(Between{Box<Expr>(std::move(left)), negated, Box<Expr>(std::move(low)),
                                 Box<Expr>(std::move(high))},
                         pos);
    }
    LikeKind kind = LikeKind::Like;
    if (p.accept_kw(Keyword::LIKE))
        kind = LikeKind::Like;
    else if (p.accept_kw(Keyword::ILIKE))
        kind = LikeKind::ILike;
    else if (p.accept_kw(Keyword::RLIKE))
        kind = LikeKind::RLike;
    else if (p.accept_kw(Keyword::REGEXP))
        kind = LikeKind::Regexp;
    else if (p.accept_kw(Keyword::SIMILAR)) {
        p.expect_kw(Keyword::TO);
        kind = LikeKind::SimilarTo;
    } else {
        p.expected_here("IN, BETWEEN or a LIKE-like operator after NOT");
    }
    Quantifier q = Quantifier::None;
    // For LIKE and ILIKE only, an ANY not followed by `(` quantifies a single pattern. For any
    // kind, ANY, ALL or SOME counts as a quantifier only when the next token is `(`. Otherwise the
    // word is left to be read as the pattern.
    if ((kind == LikeKind::Like || kind == LikeKind::ILike) && p.is_kw(Keyword::ANY) &&
        !p.is(TokenKind::LParen, 1)) {
        p.next();  // `x LIKE ANY 'a%'`: ANY before a single pattern
        q = Quantifier::Any;
    } else if (p.is(TokenKind::LParen, 1)) {
        if (p.accept_kw(Keyword::ANY))
            q = Quantifier::Any;
        else if (p.accept_kw(Keyword::ALL))
            q = Quantifier::All;
        else if (p.accept_kw(Keyword::SOME))
            q = Quantifier::Some;
    }
    Expr pattern = parse_subexpr(p, kPrecLike);
    Box<Expr> escape;
    // ESCAPE is optional. Without it the escape Box stays empty.
    if (p.accept_kw(Keyword::ESCAPE)) escape = Box<Expr>(parse_subexpr(p, kPrecLike));
    return make_expr(Like{Box<Expr>(std::move(left)), kind, negated, q,
                          Box<Expr>(std::move(pattern)), std::move(escape)},
                     pos);
}

Expr parse_infix(Parser& p, Expr left, int precedence) {
    SourcePos pos = left.pos;
    const Token& t = p.peek();
    // The operator table is checked first, so AND, OR, XOR and OVERLAPS are handled before the
    // word keywords below.
    if (const BinaryOperatorRow* row = binary_operator_of(t))
        return parse_binary(p, std::move(left), precedence, *row);
    switch (t.kind) {
        case TokenKind::Word:
            if (t.keyword == Keyword::DIV) {
                // The refusal spells the DIV token as `Word(Word { value: "<text>", quote_style:
                // None, keyword: DIV })`, with the text as written.
                std::string w = "Word(Word { value: \"";
                w += t.text;
                w += "\", quote_style: None, keyword: DIV })";
                no_infix_parser(p, w);
            }
            // Any unquoted word reaching this point is one that next_precedence accepted. A quoted
            // word falls through to the generic error.
            if (!t.quote) return parse_word_infix(p, std::move(left));
            break;
        // no_infix_parser never returns, so these cases do not fall into the next one.
        case TokenKind::At:
            no_infix_parser(p, "AtSign");
        case TokenKind::Sharp:
            no_infix_parser(p, "Sharp");
        case TokenKind::Bang:
            no_infix_parser(p, "ExclamationMark");
        // Produces a `::` cast with no format. The type is parsed with parse_data_type, not as an
        // expression.
        case TokenKind::DoubleColon: {
            p.next();
            DataType type = parse_data_type(p);
            return make_expr(Cast{CastKind::DoubleColon, std::move(left), std::move(type), nullptr},
                             pos);
        }
        // Brackets, colon paths and period field access are delegated to their own parsers with
        // left as the base.
        case TokenKind::LBracket:
            return parse_bracket_access(p, std::move(left));
        case TokenKind::Colon:
            return parse_path(p, std::move(left));
        case TokenKind::Period:
            return parse_field_access(p, std::move(left));
        default:
            break;
    }
    p.expected_here("an infix operator");
}

}  // namespace

// A subquery can begin with SELECT or WITH at offset off.
bool peek_subquery_start(const Parser& p, std::size_t off) {
    return p.is_kw(Keyword::SELECT, off) || p.is_kw(Keyword::WITH, off);
}

// Reads at least one expression and keeps going while a comma follows. The first token that is not
// a comma is left for the caller.
std::vector<Expr> parse_comma_exprs(Parser& p) {
    std::vector<Expr> out;
    do {
        out.push_back(parse_expr(p));
    } while (p.accept(TokenKind::Comma));
    return out;
}

Expr parse_subexpr(Parser& p, int precedence) {
    // Each level runs under with_stack and a DepthGuard, so deep nesting is checked against the
    // parser's limits. A flat chain of operators stays in this loop and does not add depth.
    return with_stack([&]() -> Expr {
        Parser::DepthGuard guard(p);
        Expr e = parse_prefix(p);
        for (;;) {
            int next = next_precedence(p, e);
            // Stops at the first operator that does not bind tighter than precedence. A call with
            // precedence 0 consumes every operator, since end of input and non-operators give 0.
            if (next <= precedence) break;
            e = parse_infix(p, std::move(e), next);
        }
        return e;
    });
}

}  // namespace quarn::sql::detail
