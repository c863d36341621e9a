// Expressions: prefix forms, precedence climbing over infix and postfix
// operators, function calls, windows, CASE, CAST, INTERVAL and literals.
// Tests: tests/cpp/sql/parser_test.cpp.

#include <algorithm>

#include "sql/parser_impl.hpp"
#include "sql/render.hpp"

namespace quarn::sql::detail {

// Only an unquoted word can name a unit, so a quoted "YEAR" stays an identifier. The list holds
// singular and plural spellings, and one_of ignores ASCII case, so "days" matches as well as
// "DAY". parse_interval uses this test both for the leading unit and for the unit after TO.
bool Parser::is_interval_unit(const Token& t) const {
    if (t.kind != TokenKind::Word || t.quote) return false;
    return one_of(
        t.text,
        {"YEAR",        "YEARS",        "QUARTER",    "QUARTERS",    "MONTH",       "MONTHS",
         "WEEK",        "WEEKS",        "DAY",        "DAYS",        "HOUR",        "HOURS",
         "MINUTE",      "MINUTES",      "SECOND",     "SECONDS",     "MILLISECOND", "MILLISECONDS",
         "MICROSECOND", "MICROSECONDS", "NANOSECOND", "NANOSECONDS", "MILLENNIUM",  "CENTURY",
         "DECADE",      "DAYOFWEEK",    "DAYOFYEAR",  "ISOWEEK",     "ISOYEAR",     "EPOCH",
         "DOW",         "DOY"});
}

// Every token that is not a Number becomes a String literal. The token text is kept as written, so
// a string literal keeps its opening quote at index 0, which parse_prefix checks before joining
// adjacent strings.
Literal Parser::literal_of(const Token& t) const {
    Literal l;
    l.kind = t.kind == TokenKind::Number ? LiteralKind::Number : LiteralKind::String;
    l.text.assign(t.text);
    return l;
}

// Only SELECT and WITH start a subquery here. The callers (parenthesised expressions, IN lists and
// function arguments) read anything else after the parenthesis as an expression.
bool Parser::peek_subquery_start(std::size_t off) const {
    return is_kw(Keyword::SELECT, off) || is_kw(Keyword::WITH, off);
}

// At least one expression is always read, so callers that allow an empty list must test for the
// closing token first, as the IN list does. A trailing comma is not accepted: parse_expr then runs
// on the closing token and fails.
std::vector<Expr> Parser::parse_comma_exprs() {
    std::vector<Expr> out;
    do {
        out.push_back(parse_expr());
    } while (accept(TokenKind::Comma));
    return out;
}

// ---------------------------------------------------------------------------
// Precedence climbing: left-associative chains are built in the loop, so a
// flat chain of any length never nests the parser.

Expr Parser::parse_subexpr(int precedence) {
    return with_stack([&]() -> Expr {
        // Each nested parse_subexpr takes one depth level, so deeply nested input throws the
        // recursion-limit error instead of exhausting the stack. Nested input includes every right
        // operand, every unary operand and every parenthesis.
        DepthGuard guard(*this);
        Expr e = parse_prefix();
        for (;;) {
            // Worked example for "1 + 2 * 3 - 4" at precedence 0. '+' (30) reads its right side at
            // 30, and that inner loop takes '*' (40) but stops at '-' (30 is not above 30). The
            // outer loop then takes '-', which gives ((1 + (2 * 3)) - 4).
            int p = next_precedence();
            if (p <= precedence) break;
            e = parse_infix(std::move(e), p);
        }
        return e;
    });
}

// Returns how tightly the current token binds as an infix or postfix operator. 0 means the token
// does not continue the expression, so parse_subexpr's loop stops and leaves the token to the
// caller.
int Parser::next_precedence() const {
    if (at_eof()) return 0;
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::Word: {
            // A quoted word is always a name, so a quoted "AND" never acts as an operator.
            if (t.quote) return 0;
            switch (t.keyword) {
                case Keyword::OR:
                    return kPrecOr;
                case Keyword::AND:
                    // While no_and_ is raised, AND ends the expression. The start bound of a
                    // window frame's BETWEEN uses this, so that AND is left for
                    // parse_window_frame's expect_kw.
                    return no_and_ > 0 ? 0 : kPrecAnd;
                case Keyword::IS:
                    return kPrecIs;
                case Keyword::ISNULL:
                case Keyword::NOTNULL:
                    // Outside dialects with postfix_null_tests these words get no precedence, so
                    // the expression ends before them.
                    return f_.postfix_null_tests ? kPrecIs : 0;
                case Keyword::IN:
                case Keyword::BETWEEN:
                    return kPrecBetween;
                case Keyword::LIKE:
                case Keyword::ILIKE:
                case Keyword::RLIKE:
                case Keyword::REGEXP:
                case Keyword::SIMILAR:
                    return kPrecLike;
                case Keyword::DIV:
                    return kPrecMulDiv;
                // COLLATE binds as tightly as '::', so in "a || b COLLATE c" the collation applies
                // only to b.
                case Keyword::COLLATE:
                    return kPrecDoubleColon;
                // NOT continues an expression only before IN, BETWEEN or a LIKE-family keyword,
                // and it takes that keyword's precedence. Before anything else, for example "a NOT
                // NULL", it ends the expression.
                case Keyword::NOT: {
                    const Token& n = peek(1);
                    if (n.is_keyword(Keyword::IN) || n.is_keyword(Keyword::BETWEEN))
                        return kPrecBetween;
                    if (n.is_keyword(Keyword::LIKE) || n.is_keyword(Keyword::ILIKE) ||
                        n.is_keyword(Keyword::RLIKE) || n.is_keyword(Keyword::REGEXP) ||
                        n.is_keyword(Keyword::SIMILAR))
                        return kPrecLike;
                    return 0;
                }
                // AT starts an operator only when TIME and ZONE follow. parse_infix relies on this
                // check and skips those three tokens without testing them again.
                case Keyword::AT:
                    if (word_is("TIME", 1) && word_is("ZONE", 2)) return kPrecAtTz;
                    return 0;
                default:
                    // XOR has no keyword value here, so it is matched by its spelling.
                    if (word_is("XOR")) return kPrecXor;
                    return 0;
            }
        }
        // All comparisons and the tilde match operators share kPrecEq (20), the same level as IN
        // and BETWEEN.
        case TokenKind::Eq:
        case TokenKind::DoubleEq:
        case TokenKind::Neq:
        case TokenKind::BangEq:
        case TokenKind::Lt:
        case TokenKind::Gt:
        case TokenKind::LtEq:
        case TokenKind::GtEq:
        case TokenKind::Spaceship:
        case TokenKind::Tilde:
        case TokenKind::TildeStar:
        case TokenKind::BangTilde:
        case TokenKind::BangTildeStar:
        case TokenKind::DoubleTilde:
        case TokenKind::DoubleTildeStar:
        case TokenKind::BangDoubleTilde:
        case TokenKind::BangDoubleTildeStar:
            return kPrecEq;
        case TokenKind::Pipe:
            return kPrecPipe;
        case TokenKind::Caret:
        case TokenKind::DoubleStar:
            return kPrecCaret;
        // The shifts sit at the caret level in every dialect. Whether a dialect accepts them is
        // decided in parse_infix, which then fails with a message that names the token.
        case TokenKind::ShiftLeft:
        case TokenKind::ShiftRight:
            return kPrecCaret;
        case TokenKind::Ampersand:
            return kPrecAmpersand;
        case TokenKind::Plus:
        case TokenKind::Minus:
            return kPrecPlusMinus;
        case TokenKind::Star:
        case TokenKind::Slash:
        case TokenKind::DoubleSlash:
        case TokenKind::Percent:
        // Concat sits at the multiply level (40), above '+' (30), so "a + b || c" groups as a + (b
        // || c).
        case TokenKind::Concat:
            return kPrecMulDiv;
        // '::', '[' and '&&' bind at 50, so "a + b::INT" casts only b and "a + b[1]" subscripts
        // only b.
        case TokenKind::DoubleColon:
        case TokenKind::LBracket:
        case TokenKind::DoubleAmpersand:
            return kPrecDoubleColon;
        case TokenKind::Colon:
            // Inside brackets and map keys no_colon_ is raised, so ':' there separates slice
            // bounds, or a key from its value, instead of starting a path.
            return no_colon_ > 0 ? 0 : kPrecDoubleColon;
        // Period binds tightest of all, so field access applies before any other operator.
        case TokenKind::Period:
            return kPrecPeriod;
        case TokenKind::Arrow:
        case TokenKind::LongArrow:
        case TokenKind::HashArrow:
        case TokenKind::HashLongArrow:
        case TokenKind::AtGt:
        case TokenKind::LtAt:
        case TokenKind::AtAt:
        case TokenKind::QuestionAnd:
        case TokenKind::QuestionPipe:
            return kPrecPgOther;
        case TokenKind::Placeholder:
            // Only the placeholder spelled exactly "?" can stand between two operands. Other
            // placeholders end the expression.
            return t.text == "?" ? kPrecPgOther : 0;
        default:
            return 0;
    }
}

namespace {
// Maps a punctuation token to its binary operator through the out-parameter. On false, op is left
// unset: keyword operators and '::', '[', ':', '.' and '?' are handled in parse_infix before this
// is called.
bool binary_op_of(TokenKind k, BinaryOperator& op) {
    switch (k) {
        case TokenKind::Plus:
            op = BinaryOperator::Plus;
            return true;
        case TokenKind::Minus:
            op = BinaryOperator::Minus;
            return true;
        case TokenKind::Star:
            op = BinaryOperator::Multiply;
            return true;
        case TokenKind::Slash:
            op = BinaryOperator::Divide;
            return true;
        case TokenKind::Percent:
            op = BinaryOperator::Modulo;
            return true;
        case TokenKind::DoubleSlash:
            op = BinaryOperator::IntegerDivide;
            return true;
        case TokenKind::DoubleStar:
            op = BinaryOperator::Power;
            return true;
        case TokenKind::Caret:
            op = BinaryOperator::Caret;
            return true;
        case TokenKind::Concat:
            op = BinaryOperator::StringConcat;
            return true;
        case TokenKind::Eq:
            op = BinaryOperator::Eq;
            return true;
        case TokenKind::DoubleEq:
            op = BinaryOperator::DoubleEq;
            return true;
        case TokenKind::Neq:
            op = BinaryOperator::NotEq;
            return true;
        case TokenKind::BangEq:
            op = BinaryOperator::BangEq;
            return true;
        case TokenKind::Lt:
            op = BinaryOperator::Lt;
            return true;
        case TokenKind::Gt:
            op = BinaryOperator::Gt;
            return true;
        case TokenKind::LtEq:
            op = BinaryOperator::LtEq;
            return true;
        case TokenKind::GtEq:
            op = BinaryOperator::GtEq;
            return true;
        case TokenKind::Spaceship:
            op = BinaryOperator::Spaceship;
            return true;
        case TokenKind::Ampersand:
            op = BinaryOperator::BitwiseAnd;
            return true;
        case TokenKind::Pipe:
            op = BinaryOperator::BitwiseOr;
            return true;
        case TokenKind::ShiftLeft:
            op = BinaryOperator::ShiftLeft;
            return true;
        case TokenKind::ShiftRight:
            op = BinaryOperator::ShiftRight;
            return true;
        case TokenKind::Arrow:
            op = BinaryOperator::Arrow;
            return true;
        case TokenKind::LongArrow:
            op = BinaryOperator::LongArrow;
            return true;
        case TokenKind::HashArrow:
            op = BinaryOperator::HashArrow;
            return true;
        case TokenKind::HashLongArrow:
            op = BinaryOperator::HashLongArrow;
            return true;
        case TokenKind::AtGt:
            op = BinaryOperator::AtArrow;
            return true;
        case TokenKind::LtAt:
            op = BinaryOperator::ArrowAt;
            return true;
        case TokenKind::AtAt:
            op = BinaryOperator::AtAt;
            return true;
        case TokenKind::DoubleAmpersand:
            op = BinaryOperator::Overlap;
            return true;
        case TokenKind::QuestionAnd:
            op = BinaryOperator::QuestionAnd;
            return true;
        case TokenKind::QuestionPipe:
            op = BinaryOperator::QuestionPipe;
            return true;
        case TokenKind::Tilde:
            op = BinaryOperator::RegexMatch;
            return true;
        case TokenKind::TildeStar:
            op = BinaryOperator::RegexIMatch;
            return true;
        case TokenKind::BangTilde:
            op = BinaryOperator::RegexNotMatch;
            return true;
        case TokenKind::BangTildeStar:
            op = BinaryOperator::RegexNotIMatch;
            return true;
        case TokenKind::DoubleTilde:
            op = BinaryOperator::LikeMatch;
            return true;
        case TokenKind::DoubleTildeStar:
            op = BinaryOperator::ILikeMatch;
            return true;
        case TokenKind::BangDoubleTilde:
            op = BinaryOperator::NotLikeMatch;
            return true;
        case TokenKind::BangDoubleTildeStar:
            op = BinaryOperator::NotILikeMatch;
            return true;
        default:
            return false;
    }
}
// Only these eight operators may take an ANY, ALL or SOME quantifier in parse_infix. Spaceship and
// the match operators never do.
bool is_comparison(BinaryOperator op) {
    switch (op) {
        case BinaryOperator::Eq:
        case BinaryOperator::DoubleEq:
        case BinaryOperator::NotEq:
        case BinaryOperator::BangEq:
        case BinaryOperator::Lt:
        case BinaryOperator::Gt:
        case BinaryOperator::LtEq:
        case BinaryOperator::GtEq:
            return true;
        default:
            return false;
    }
}
// The node takes the position passed in, which in parse_infix is the left operand's start, so a
// chain reports its first token.
Expr binary(Expr left, BinaryOperator op, Expr right, SourcePos pos) {
    return make_expr(BinaryOp{Box<Expr>(std::move(left)), op, Box<Expr>(std::move(right))}, pos);
}
}  // namespace

// Called with the precedence that next_precedence gave the current token. Each right operand is
// read with that same precedence, so the next operator of equal precedence is left to the caller's
// loop and chains group to the left. Keyword operators are tried first, then punctuation.
Expr Parser::parse_infix(Expr left, int precedence) {
    SourcePos pos = left.pos;
    const Token& t = peek();
    if (t.kind == TokenKind::Word && !t.quote) {
        switch (t.keyword) {
            case Keyword::OR:
            case Keyword::AND: {
                BinaryOperator op =
                    t.keyword == Keyword::OR ? BinaryOperator::Or : BinaryOperator::And;
                next();
                // Example: in "a OR b AND c", the right side of OR is read at 5 and takes AND (10)
                // inside it, which gives a OR (b AND c).
                Expr right = parse_subexpr(precedence);
                return binary(std::move(left), op, std::move(right), pos);
            }
            case Keyword::DIV: {
                next();
                Expr right = parse_subexpr(precedence);
                return binary(std::move(left), BinaryOperator::DivKeyword, std::move(right), pos);
            }
            case Keyword::IS: {
                next();
                // The optional NOT after IS is stored in whichever node is built below, including
                // IS [NOT] DISTINCT FROM.
                bool negated = accept_kw(Keyword::NOT);
                auto check = [&](IsKind k) {
                    return make_expr(IsCheck{Box<Expr>(std::move(left)), k, negated}, pos);
                };
                if (accept_kw(Keyword::NULL_)) return check(IsKind::Null);
                if (accept_kw(Keyword::TRUE)) return check(IsKind::True);
                if (accept_kw(Keyword::FALSE)) return check(IsKind::False);
                // UNKNOWN is matched by its spelling because it has no keyword value.
                if (accept_word("UNKNOWN")) return check(IsKind::Unknown);
                if (accept_kw(Keyword::DISTINCT)) {
                    expect_kw(Keyword::FROM);
                    // The right side is read at kPrecIs (17). In "a IS DISTINCT FROM b AND c", AND
                    // (10) stops it and stays outside, while "= c" (20) would be taken inside.
                    Expr right = parse_subexpr(kPrecIs);
                    return make_expr(IsDistinctFrom{Box<Expr>(std::move(left)), negated,
                                                    Box<Expr>(std::move(right))},
                                     pos);
                }
                expected_here(
                    "[NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS");
            }
            case Keyword::ISNULL:
                next();
                return make_expr(IsCheck{Box<Expr>(std::move(left)), IsKind::Null, false}, pos);
            case Keyword::NOTNULL:
                next();
                return make_expr(IsCheck{Box<Expr>(std::move(left)), IsKind::Null, true}, pos);
            // next_precedence already saw TIME and ZONE after AT. The zone is read at 41, so "ts
            // AT TIME ZONE z + 1" groups as (ts AT TIME ZONE z) + 1.
            case Keyword::AT: {
                next();
                next();  // TIME
                next();  // ZONE
                Expr zone = parse_subexpr(kPrecAtTz);
                return make_expr(AtTimeZone{Box<Expr>(std::move(left)), Box<Expr>(std::move(zone))},
                                 pos);
            }
            case Keyword::COLLATE: {
                next();
                ObjectName n;
                // A string that string_as_name allows becomes a one-part name whose quote
                // character is the token's first character. Otherwise a normal, possibly dotted,
                // name is read.
                if (is(TokenKind::String) && string_as_name(peek())) {
                    const Token& s = next();
                    n.parts.push_back(
                        Ident{s.value(), s.text[0], SourcePos{s.start.line, s.start.column}});
                } else {
                    n = parse_object_name();
                }
                return make_expr(Collate{Box<Expr>(std::move(left)), std::move(n)}, pos);
            }
            default:
                break;
        }
        // XOR reads its right side at its own precedence, so a chain of XOR groups to the left.
        if (word_is("XOR")) {
            next();
            Expr right = parse_subexpr(precedence);
            return binary(std::move(left), BinaryOperator::Xor, std::move(right), pos);
        }
        // Reaching this point with NOT means next_precedence saw NOT before IN, BETWEEN or a
        // LIKE-family word. The negation is taken once and applies to whichever of those forms
        // follows.
        bool negated = accept_kw(Keyword::NOT);
        if (accept_kw(Keyword::IN)) {
            // IN UNNEST(expr) tests membership in one array expression instead of a list.
            if (accept_kw(Keyword::UNNEST)) {
                expect(TokenKind::LParen, "(");
                Expr arr = parse_expr();
                expect(TokenKind::RParen, ")");
                return make_expr(
                    InUnnest{Box<Expr>(std::move(left)), negated, Box<Expr>(std::move(arr))}, pos);
            }
            expect(TokenKind::LParen, "(");
            // A parenthesis starting with SELECT or WITH holds a subquery. Anything else is a
            // list, and "IN ()" gives an empty list.
            if (peek_subquery_start()) {
                Query q = parse_query();
                expect(TokenKind::RParen, ")");
                return make_expr(
                    InSubquery{Box<Expr>(std::move(left)), negated, Box<Query>(std::move(q))}, pos);
            }
            std::vector<Expr> list;
            if (!is(TokenKind::RParen)) list = parse_comma_exprs();
            expect(TokenKind::RParen, ")");
            return make_expr(InList{Box<Expr>(std::move(left)), negated, std::move(list)}, pos);
        }
        if (accept_kw(Keyword::BETWEEN)) {
            // Both bounds are read at 20. Arithmetic (30) binds inside a bound, but AND (10) stops
            // the low bound for expect_kw, so "x BETWEEN 1 AND 2 + 3" has the high bound 2 + 3.
            Expr low = parse_subexpr(kPrecBetween);
            expect_kw(Keyword::AND);
            Expr high = parse_subexpr(kPrecBetween);
            return make_expr(Between{Box<Expr>(std::move(left)), negated, Box<Expr>(std::move(low)),
                                     Box<Expr>(std::move(high))},
                             pos);
        }
        // The like flag records whether any LIKE-family keyword was taken. SIMILAR also needs TO,
        // so "SIMILAR TO" maps to a single kind.
        LikeKind kind = LikeKind::Like;
        bool like = true;
        if (accept_kw(Keyword::LIKE))
            kind = LikeKind::Like;
        else if (accept_kw(Keyword::ILIKE))
            kind = LikeKind::ILike;
        else if (accept_kw(Keyword::RLIKE))
            kind = LikeKind::RLike;
        else if (accept_kw(Keyword::REGEXP))
            kind = LikeKind::Regexp;
        else if (accept_kw(Keyword::SIMILAR)) {
            expect_kw(Keyword::TO);
            kind = LikeKind::SimilarTo;
        } else {
            like = false;
        }
        if (like) {
            Quantifier q = Quantifier::None;
            // A quantifier is read only when '(' follows it. "LIKE ANY (...)" is quantified, while
            // a pattern that is just a column named any stays a pattern.
            if (is(TokenKind::LParen, 1)) {
                if (accept_kw(Keyword::ANY))
                    q = Quantifier::Any;
                else if (accept_kw(Keyword::ALL))
                    q = Quantifier::All;
                else if (accept_kw(Keyword::SOME))
                    q = Quantifier::Some;
            }
            // The pattern and ESCAPE are read at 19: concatenation binds into the pattern, while
            // AND and OR stay outside.
            Expr pattern = parse_subexpr(kPrecLike);
            Box<Expr> escape;
            if (accept_kw(Keyword::ESCAPE)) escape = Box<Expr>(parse_subexpr(kPrecLike));
            return make_expr(Like{Box<Expr>(std::move(left)), kind, negated, q,
                                  Box<Expr>(std::move(pattern)), std::move(escape)},
                             pos);
        }
        expected_here("IN, BETWEEN or a LIKE-like operator after NOT");
    }
    switch (t.kind) {
        case TokenKind::DoubleColon: {
            next();
            // '::' reads a whole data type instead of an operand. Because next_precedence reports
            // '::' again afterwards, "x::INT::TEXT" casts twice from left to right.
            DataType type = parse_data_type();
            return make_expr(Cast{CastKind::DoubleColon, std::move(left), std::move(type), nullptr},
                             pos);
        }
        case TokenKind::LBracket: {
            next();
            Subscript s;
            s.expr = Box<Expr>(std::move(left));
            // While no_colon_ is raised, ':' ends the bracket's expressions. Examples: "a[1:3]"
            // has index 1 and upper 3; "a[:]" is a slice with no bounds; "a[::2]" skips the upper
            // bound and has stride 2.
            ++no_colon_;
            if (!is(TokenKind::Colon)) s.index = Box<Expr>(parse_expr());
            if (accept(TokenKind::Colon)) {
                s.slice = true;
                if (!is(TokenKind::RBracket) && !is(TokenKind::Colon))
                    s.upper = Box<Expr>(parse_expr());
                if (accept(TokenKind::Colon) && !is(TokenKind::RBracket))
                    s.stride = Box<Expr>(parse_expr());
            }
            --no_colon_;
            expect(TokenKind::RBracket, "]");
            return make_expr(std::move(s), pos);
        }
        case TokenKind::Colon: {
            // Snowflake semi-structured path: expr:key.key[0]...
            next();
            // The path is kept as text, not as nodes. "v:a.b[0]" gives the path "a.b[0]" on the
            // operand v.
            std::string path;
            const Token& k = peek();
            // A key is a name or a quoted name; a number would glue to a
            // following ".field" when rendered.
            if (!at_eof() && (k.kind == TokenKind::Word || k.kind == TokenKind::String)) {
                // The key text is appended as written, so a quoted key keeps its quotes in the
                // path.
                path.append(k.text);
                next();
            } else {
                expected_here("identifier");
            }
            for (;;) {
                // '.' continues the path only when a word follows it. Otherwise the loop ends and
                // the period is left to the precedence loop.
                if (is(TokenKind::Period) && is_word(1)) {
                    next();
                    path += '.';
                    path.append(next().text);
                } else if (is(TokenKind::LBracket)) {
                    // The index as its tokens, one space where the source had white
                    // space or comments between them and none where it had none: a
                    // space inside ":name" would change how it reads.
                    std::size_t first = i_ + 1;
                    next();
                    ++no_colon_;
                    // The index expression is parsed only to find where it ends. Its node is
                    // dropped, and the tokens from first up to last (the ']') are copied into the
                    // path.
                    parse_expr();
                    --no_colon_;
                    std::size_t last = i_;
                    expect(TokenKind::RBracket, "]");
                    path += '[';
                    for (std::size_t k = first; k < last; ++k) {
                        // A space is written only where the source had a gap, based on token
                        // offsets: "i+1" stays "i+1", and "i + 1" stays "i + 1".
                        if (k > first && toks_[k].begin > toks_[k - 1].end) path += ' ';
                        path.append(toks_[k].text);
                    }
                    path += ']';
                } else {
                    break;
                }
            }
            return make_expr(JsonPath{Box<Expr>(std::move(left)), std::move(path)}, pos);
        }
        // Chained access on an expression flattens into one FieldAccess. "(s).a.b" gives one node
        // with fields [a, b] instead of a FieldAccess nested inside another.
        case TokenKind::Period: {
            next();
            FieldAccess fa;
            if (FieldAccess* inner = left.as<FieldAccess>()) {
                fa = std::move(*inner);
            } else {
                fa.expr = Box<Expr>(std::move(left));
            }
            fa.fields.push_back(parse_identifier());
            return make_expr(std::move(fa), pos);
        }
        case TokenKind::Placeholder:
            // A bare "?" after an operand becomes the Question binary operator, whose right side
            // is read at the same precedence.
            if (t.text == "?") {
                next();
                Expr right = parse_subexpr(precedence);
                return binary(std::move(left), BinaryOperator::Question, std::move(right), pos);
            }
            break;
        default:
            break;
    }
    BinaryOperator op;
    if (binary_op_of(t.kind, op)) {
        // Shifts in dialects without shift_operators fail with a message that names the token kind
        // and its line and column.
        if ((op == BinaryOperator::ShiftLeft || op == BinaryOperator::ShiftRight) &&
            !f_.shift_operators) {
            std::string m = "No infix parser for token ";
            m += op == BinaryOperator::ShiftLeft ? "ShiftLeft" : "ShiftRight";
            m += " at Line: " + std::to_string(t.start.line) +
                 ", Column: " + std::to_string(t.start.column);
            fail_plain(std::move(m));
        }
        next();
        // After a comparison, ANY, ALL or SOME followed by '(' makes a quantified comparison such
        // as "x = ANY (arr)". The keyword is skipped and the parenthesis is read as the operand.
        if (is_comparison(op) && is(TokenKind::LParen, 1) &&
            (is_kw(Keyword::ANY) || is_kw(Keyword::ALL) || is_kw(Keyword::SOME))) {
            Quantifier q = is_kw(Keyword::ANY)   ? Quantifier::Any
                           : is_kw(Keyword::ALL) ? Quantifier::All
                                                 : Quantifier::Some;
            next();
            Expr right = parse_subexpr(precedence);
            return make_expr(AnyAll{Box<Expr>(std::move(left)), op, q, Box<Expr>(std::move(right))},
                             pos);
        }
        Expr right = parse_subexpr(precedence);
        return binary(std::move(left), op, std::move(right), pos);
    }
    expected_here("an infix operator");
}

// ---------------------------------------------------------------------------
// Prefix forms.

bool Parser::lambda_ahead() const {
    // x -> ..., x NUMBER -> ... (but not x -> 'key' used as a JSON operator)
    if (!is_word()) return false;
    // "x -> 'key'" followed by ',' or ')' is read as the arrow operator on a column, not as a
    // lambda. "x -> x + 1" and the typed form "x INT -> ..." are lambdas.
    if (is(TokenKind::Arrow, 1)) {
        if (is(TokenKind::String, 2) && (is(TokenKind::Comma, 3) || is(TokenKind::RParen, 3)))
            return false;
        return true;
    }
    return is_word(1) && is(TokenKind::Arrow, 2);
}

// Reads one lambda with a single parameter, or else a normal expression. Function arguments use
// this so that "f(x -> x + 1)" works.
Expr Parser::parse_lambda_or_expr() {
    if (lambda_ahead()) {
        SourcePos pos = pos_here();
        Lambda l;
        l.params.push_back(parse_identifier());
        // A parameter type is read, as text, only when a word follows the parameter name.
        if (is_word()) l.param_types.push_back(parse_data_type_text());
        expect(TokenKind::Arrow, "->");
        l.body = Box<Expr>(parse_expr());
        return make_expr(std::move(l), pos);
    }
    return parse_expr();
}

Expr Parser::parse_prefix() {
    const Token& t = peek();
    SourcePos pos = pos_here();
    // The end-of-input token gets the same "expected an expression" error as any other token that
    // cannot start an expression.
    if (at_eof()) expected("an expression", t);
    switch (t.kind) {
        case TokenKind::Word:
            return parse_prefix_word();
        case TokenKind::Number:
        case TokenKind::String: {
            Literal l = literal_of(t);
            next();
            // DuckDB (as PostgreSQL) joins string constants separated by a line break.
            if (f_.adjacent_string_concat && l.kind == LiteralKind::String && l.text[0] == '\'') {
                while (
                    is(TokenKind::String) && peek().text[0] == '\'' &&
                    text_.substr(toks_[i_ - 1].end, peek().begin - toks_[i_ - 1].end).find('\n') !=
                        std::string_view::npos) {
                    l.text += '\n';
                    l.text.append(next().text);
                }
            }
            return make_expr(std::move(l), pos);
        }
        case TokenKind::Placeholder: {
            Placeholder p{std::string(t.text)};
            next();
            return make_expr(std::move(p), pos);
        }
        case TokenKind::Colon:
            // ":name" is a placeholder only when the word touches the colon. ": name" falls
            // through to the error.
            if (is_word(1) && adjacent(1)) {
                next();
                std::string text = ":";
                text.append(next().text);
                return make_expr(Placeholder{std::move(text)}, pos);
            }
            break;
        case TokenKind::Minus:
        case TokenKind::Plus: {
            next();
            // The operand is read at 40. "-a * b" gives (-a) * b and "-a + b" gives (-a) + b, but
            // "-a::INT" gives -(a::INT), because '::' (50) is above 40.
            Expr e = parse_subexpr(kPrecMulDiv);
            return make_expr(
                UnaryOp{t.kind == TokenKind::Minus ? UnaryOperator::Minus : UnaryOperator::Plus,
                        Box<Expr>(std::move(e))},
                pos);
        }
        case TokenKind::Tilde: {
            next();
            Expr e = parse_subexpr(kPrecMulDiv);
            return make_expr(UnaryOp{UnaryOperator::BitwiseNot, Box<Expr>(std::move(e))}, pos);
        }
        case TokenKind::LParen:
            return parse_paren_expr(pos);
        case TokenKind::LBracket:
            return parse_array_literal(pos, false, "");
        case TokenKind::LBrace:
            // '{' starts a map literal in every dialect except BigQuery, where it is an error
            // here.
            if (dialect_ != Dialect::BigQuery) return parse_map_literal(pos, false);
            break;
        default:
            break;
    }
    expected("an expression", t);
}

// Cases: "()" is an empty tuple; "() -> e" is a lambda without parameters; "(a)" is Nested; "(a,)"
// and "(a, b)" are tuples; "(a, b) -> e" is a lambda. A parenthesis starting with SELECT or WITH
// is a subquery.
Expr Parser::parse_paren_expr(SourcePos pos) {
    next();  // (
    if (peek_subquery_start()) {
        Query q = parse_query();
        expect(TokenKind::RParen, ")");
        return make_expr(Subquery{Box<Query>(std::move(q))}, pos);
    }
    if (accept(TokenKind::RParen)) {
        if (accept(TokenKind::Arrow)) {
            Lambda l;
            l.parens = true;
            l.body = Box<Expr>(parse_expr());
            return make_expr(std::move(l), pos);
        }
        return make_expr(Tuple{}, pos);
    }
    std::vector<Expr> items;
    items.push_back(parse_expr());
    bool tuple = false;
    while (accept(TokenKind::Comma)) {
        tuple = true;
        if (is(TokenKind::RParen)) break;
        items.push_back(parse_expr());
    }
    expect(TokenKind::RParen, ")");
    // A lambda needs every item to be a plain Ident. For "(a.b) -> x" the item is a compound name,
    // so the result stays Nested and '->' is left to the precedence loop.
    if (is(TokenKind::Arrow) &&
        std::all_of(items.begin(), items.end(), [](const Expr& e) { return e.is<Ident>(); })) {
        next();
        Lambda l;
        l.parens = true;
        for (auto& e : items) l.params.push_back(*e.as<Ident>());
        l.body = Box<Expr>(parse_expr());
        return make_expr(std::move(l), pos);
    }
    if (!tuple) return make_expr(Nested{Box<Expr>(std::move(items[0]))}, pos);
    return make_expr(Tuple{std::move(items)}, pos);
}

// keyword marks the ARRAY[...] spelling, and element_type comes from ARRAY<T>. An empty "[]"
// returns at once, with no items.
Expr Parser::parse_array_literal(SourcePos pos, bool keyword, std::string element_type) {
    expect(TokenKind::LBracket, "[");
    Array a;
    a.keyword = keyword;
    a.element_type = std::move(element_type);
    if (accept(TokenKind::RBracket)) return make_expr(std::move(a), pos);
    Expr first = parse_expr();
    // A list comprehension is possible only without the ARRAY keyword. The first expression is
    // reused as its body.
    if (!keyword && is_kw(Keyword::FOR)) {
        // DuckDB list comprehension: [expr FOR x IN list IF cond]
        next();
        ListComprehension lc{std::move(first), parse_identifier(), Expr{}, nullptr};
        expect_kw(Keyword::IN);
        // The list is read at 20, so IN, comparisons, LIKE, AND and OR stay outside it. In "[x FOR
        // x IN l IF x > 0]" the list is l, and reading stops at IF, which has no precedence.
        lc.list = parse_subexpr(kPrecBetween);
        if (accept_kw(Keyword::IF)) lc.condition = Box<Expr>(parse_expr());
        expect(TokenKind::RBracket, "]");
        return make_expr(std::move(lc), pos);
    }
    a.items.push_back(std::move(first));
    while (accept(TokenKind::Comma)) {
        // A trailing comma before ']' is accepted, so "[1, 2,]" has two items.
        if (is(TokenKind::RBracket)) break;
        a.items.push_back(parse_expr());
    }
    expect(TokenKind::RBracket, "]");
    return make_expr(std::move(a), pos);
}

// Without the MAP keyword each key must start with a string or a word, as in {'a': 1}. "MAP {...}"
// accepts any key expression. "{}" is empty, and a trailing comma is accepted.
Expr Parser::parse_map_literal(SourcePos pos, bool keyword) {
    expect(TokenKind::LBrace, "{");
    MapLiteral m;
    m.map_keyword = keyword;
    if (!accept(TokenKind::RBrace)) {
        do {
            if (is(TokenKind::RBrace)) break;
            if (!keyword && !is(TokenKind::String) && !is_word()) expected_here("identifier");
            // ':' is suspended while the key is read, so it separates the key from its value
            // instead of starting a path on the key.
            ++no_colon_;
            Expr key = parse_expr();
            --no_colon_;
            expect(TokenKind::Colon, ":");
            Expr value = parse_expr();
            m.entries.push_back(MapEntry{std::move(key), std::move(value)});
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RBrace, "}");
    }
    return make_expr(std::move(m), pos);
}

Expr Parser::parse_struct_literal(SourcePos pos) {
    StructLiteral s;
    // The field types are kept as one text joined with ", ". When two words lead a field, the
    // first is its name, so "STRUCT<a INT, b TEXT>" keeps the names. expect_gt splits a closing
    // ">>" for nested types.
    if (accept(TokenKind::Lt)) {
        std::string types;
        for (;;) {
            if (!types.empty()) types += ", ";
            if (is_word() && is_word(1)) {
                types += to_sql(parse_identifier());
                types += ' ';
            }
            types += parse_data_type_text();
            if (!accept(TokenKind::Comma)) break;
        }
        expect_gt();
        s.field_types = std::move(types);
    }
    expect(TokenKind::LParen, "(");
    if (!accept(TokenKind::RParen)) {
        do {
            // Each value is an expression that may be followed by AS and a field name.
            StructField f{parse_expr(), std::nullopt};
            if (accept_kw(Keyword::AS)) f.name = parse_identifier();
            s.fields.push_back(std::move(f));
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen, ")");
    }
    return make_expr(std::move(s), pos);
}

// Takes the current word as a name even when it is a keyword. Examples: "a.b.c" gives a
// CompoundIdentifier; "db.fn(x)" gives a call with a two-part name; "t.*" gives a qualified
// wildcard. Dotted parts may also be '$' placeholders.
Expr Parser::parse_word_as_identifier_expr() {
    SourcePos pos = pos_here();
    Ident first = ident_of(next());
    bool dotted =
        is(TokenKind::Period) && (is_word(1) || is(TokenKind::Star, 1) ||
                                  (is(TokenKind::Placeholder, 1) && peek(1).text[0] == '$'));
    // Most names are a single word: no list to build.
    if (!dotted && !is(TokenKind::LParen)) return make_expr(std::move(first), pos);
    std::vector<Ident> parts;
    // Two slots cover the most common dotted case, "t.col", without a regrow.
    parts.reserve(dotted ? 2 : 1);
    parts.push_back(std::move(first));
    while (is(TokenKind::Period) &&
           (is_word(1) || (is(TokenKind::Placeholder, 1) && peek(1).text[0] == '$'))) {
        next();
        const Token& w = next();
        if (w.kind == TokenKind::Placeholder)
            parts.push_back(Ident{std::string(w.text), 0, SourcePos{w.start.line, w.start.column}});
        else
            parts.push_back(ident_of(w));
    }
    if (is(TokenKind::Period) && is(TokenKind::Star, 1)) {
        next();
        next();
        Wildcard w;
        w.qualifier.parts = std::move(parts);
        w.options = parse_wildcard_options();
        return make_expr(std::move(w), pos);
    }
    if (is(TokenKind::LParen)) return parse_function_call(ObjectName{std::move(parts)}, pos);
    // A single word followed by '(' goes to the call branch above. Only a lone word reaches this
    // point, and only through the loop when no period follows.
    if (parts.size() == 1) return make_expr(std::move(parts[0]), pos);
    return make_expr(CompoundIdentifier{std::move(parts)}, pos);
}

// Quoted words are always names. For an unquoted word, the special forms are tried first. A
// std::nullopt from them means "not special here", and the word is then read as a name or a call.
Expr Parser::parse_prefix_word() {
    const Token& t = peek();
    SourcePos pos = pos_here();
    if (t.quote) return parse_word_as_identifier_expr();
    Keyword k = t.keyword;
    // start marks the word's index. It is used to rewind and as the key in the table of failed
    // special forms.
    std::size_t start = i_;
    auto special = [&]() -> std::optional<Expr> {
        switch (k) {
            case Keyword::TRUE:
            case Keyword::FALSE:
            case Keyword::NULL_: {
                next();
                Literal l;
                l.kind = k == Keyword::NULL_ ? LiteralKind::Null : LiteralKind::Boolean;
                // The text is normalized to upper case whatever the spelling, so "null" is stored
                // as "NULL".
                l.text = k == Keyword::TRUE ? "TRUE" : k == Keyword::FALSE ? "FALSE" : "NULL";
                return make_expr(std::move(l), pos);
            }
            case Keyword::CASE:
                next();
                return parse_case(pos);
            case Keyword::CAST:
                next();
                return parse_cast(CastKind::Cast, pos);
            case Keyword::TRY_CAST:
                next();
                return parse_cast(CastKind::TryCast, pos);
            case Keyword::SAFE_CAST:
                next();
                return parse_cast(CastKind::SafeCast, pos);
            case Keyword::EXTRACT:
                next();
                return parse_extract(pos);
            case Keyword::INTERVAL:
                next();
                return parse_interval(pos);
            case Keyword::EXISTS: {
                next();
                expect(TokenKind::LParen, "(");
                Query q = parse_query();
                expect(TokenKind::RParen, ")");
                return make_expr(Exists{false, Box<Query>(std::move(q))}, pos);
            }
            case Keyword::NOT: {
                next();
                // NOT EXISTS (...) becomes a single negated Exists. Other operands are read at 15,
                // so "NOT a = b" gives NOT (a = b) and "NOT a AND b" gives (NOT a) AND b.
                if (is_kw(Keyword::EXISTS) && is(TokenKind::LParen, 1)) {
                    next();
                    next();
                    Query q = parse_query();
                    expect(TokenKind::RParen, ")");
                    return make_expr(Exists{true, Box<Query>(std::move(q))}, pos);
                }
                Expr e = parse_subexpr(kPrecUnaryNot);
                return make_expr(UnaryOp{UnaryOperator::Not, Box<Expr>(std::move(e))}, pos);
            }
            case Keyword::ARRAY:
                // ARRAY is a literal only before '[' or '<'. Otherwise the form returns nullopt,
                // and ARRAY is read as a name or a call such as ARRAY(...).
                if (is(TokenKind::LBracket, 1)) {
                    next();
                    return parse_array_literal(pos, true, "");
                }
                if (is(TokenKind::Lt, 1)) {
                    next();
                    next();
                    std::string type = parse_data_type_text();
                    expect_gt();
                    return parse_array_literal(pos, true, std::move(type));
                }
                return std::nullopt;
            case Keyword::STRUCT:
                if (is(TokenKind::LParen, 1) || is(TokenKind::Lt, 1)) {
                    next();
                    return parse_struct_literal(pos);
                }
                return std::nullopt;
            case Keyword::MAP:
                if (is(TokenKind::LBrace, 1)) {
                    next();
                    return parse_map_literal(pos, true);
                }
                return std::nullopt;
            case Keyword::LAMBDA: {
                // LAMBDA takes comma-separated parameters, then ':' and a body. It is special only
                // when a word follows it.
                if (!is_word(1)) return std::nullopt;
                next();
                Lambda l;
                l.keyword = true;
                do {
                    l.params.push_back(parse_identifier());
                } while (accept(TokenKind::Comma));
                expect(TokenKind::Colon, ":");
                l.body = Box<Expr>(parse_expr());
                return make_expr(std::move(l), pos);
            }
            case Keyword::POSITION: {
                if (!is(TokenKind::LParen, 1)) return std::nullopt;
                std::size_t save = i_;
                next();
                next();
                // The needle is read at 20, so IN (also 20) is not taken as an operator. If IN is
                // missing, the cursor rewinds and POSITION(a, b) is read as an ordinary call.
                Expr needle = parse_subexpr(kPrecBetween);
                if (!accept_kw(Keyword::IN)) {
                    rewind(save);
                    return std::nullopt;
                }
                Expr hay = parse_expr();
                expect(TokenKind::RParen, ")");
                SpecialFunction sf;
                sf.name = "POSITION";
                sf.parts.push_back({"", std::move(needle)});
                sf.parts.push_back({"IN", std::move(hay)});
                return make_expr(std::move(sf), pos);
            }
            case Keyword::SUBSTRING: {
                if (!is(TokenKind::LParen, 1)) return std::nullopt;
                std::size_t save = i_;
                next();
                next();
                Expr subject = parse_expr();
                // Without FROM or FOR after the subject the form rewinds, so "SUBSTRING(x, 1, 2)"
                // is read as an ordinary call.
                if (!is_kw(Keyword::FROM) && !is_kw(Keyword::FOR)) {
                    rewind(save);
                    return std::nullopt;
                }
                SpecialFunction sf;
                sf.name = "SUBSTRING";
                sf.parts.push_back({"", std::move(subject)});
                if (accept_kw(Keyword::FROM)) sf.parts.push_back({"FROM", parse_expr()});
                if (accept_kw(Keyword::FOR)) sf.parts.push_back({"FOR", parse_expr()});
                expect(TokenKind::RParen, ")");
                return make_expr(std::move(sf), pos);
            }
            case Keyword::TRIM: {
                if (!is(TokenKind::LParen, 1)) return std::nullopt;
                std::size_t save = i_;
                next();
                next();
                SpecialFunction sf;
                sf.name = "TRIM";
                // Accepted forms: "TRIM(BOTH FROM x)", "TRIM(' ' FROM x)" and "TRIM(LEADING 'a'
                // FROM x)". A leading BOTH, LEADING or TRAILING without a later FROM is an error.
                // A plain "TRIM(x)" rewinds and is read as a call.
                if (is_kw(Keyword::BOTH) || is_kw(Keyword::LEADING) || is_kw(Keyword::TRAILING))
                    sf.trim_where = upper(next().text);
                if (accept_kw(Keyword::FROM)) {
                    sf.parts.push_back({"FROM", parse_expr()});
                    expect(TokenKind::RParen, ")");
                    return make_expr(std::move(sf), pos);
                }
                Expr first = parse_expr();
                if (accept_kw(Keyword::FROM)) {
                    sf.parts.push_back({"", std::move(first)});
                    sf.parts.push_back({"FROM", parse_expr()});
                    expect(TokenKind::RParen, ")");
                    return make_expr(std::move(sf), pos);
                }
                if (!sf.trim_where.empty()) expected_here("FROM");
                rewind(save);
                return std::nullopt;
            }
            default:
                break;
        }
        // Typed string literals: DATE '2024-01-01', TIMESTAMP '...', JSON '...'
        if (is(TokenKind::String, 1) &&
            one_of(t.text,
                   {"DATE",          "TIME",         "TIMESTAMP", "TIMESTAMPTZ", "TIMESTAMP_NTZ",
                    "TIMESTAMP_LTZ", "TIMESTAMP_TZ", "DATETIME",  "NUMERIC",     "BIGNUMERIC",
                    "DECIMAL",       "JSON",         "UUID",      "BYTES",       "VARCHAR",
                    "TEXT",          "INTEGER",      "INT",       "BIGINT",      "REAL",
                    "DOUBLE",        "FLOAT",        "BOOLEAN",   "BLOB",        "STRING",
                    "CHAR",          "GEOGRAPHY"})) {
            // The type name is stored in upper case and the string after it is the literal. For
            // "date '2024-01-01'" the type is "DATE".
            TypedString ts{DataType{upper(t.text)}, literal_of(peek(1))};
            next();
            next();
            return make_expr(std::move(ts), pos);
        }
        // CURRENT_DATE and friends without parentheses.
        char c0 = static_cast<char>(t.text[0] & ~0x20);
        // c0 is the first letter folded to upper case by clearing bit 0x20. It is a cheap test
        // before one_of, since every name in the list starts with C, L or S. With '(' after them
        // these words are ordinary calls.
        if ((c0 == 'C' || c0 == 'L' || c0 == 'S') && !is(TokenKind::LParen, 1) &&
            one_of(t.text, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME",
                            "LOCALTIMESTAMP", "CURRENT_USER", "SESSION_USER", "CURRENT_CATALOG",
                            "CURRENT_ROLE"})) {
            Function f;
            f.name.parts.push_back(ident_of(next()));
            // The node records that no parentheses followed, for example "CURRENT_DATE" as opposed
            // to "CURRENT_DATE()".
            f.has_parens = false;
            return make_expr(std::move(f), pos);
        }
        return std::nullopt;
    };
    // For these four keywords a special form that failed is not retried as a name. Its error is
    // thrown again instead.
    bool reserved_for_identifier = k == Keyword::EXISTS || k == Keyword::INTERVAL ||
                                   k == Keyword::STRUCT || k == Keyword::TRIM;
    // Failed special forms are remembered by token index, and the lookup is skipped while the
    // table is empty. Without the table, an outer retry that re-reads the same tokens would repeat
    // the failing attempt each time.
    auto memo = failed_special_.empty() ? failed_special_.end() : failed_special_.find(start);
    if (memo == failed_special_.end()) {
        try {
            if (auto e = special()) return std::move(*e);
            // A special form that returned nullopt may have moved the cursor, so the cursor goes
            // back to the word before it is read as a name.
            rewind(start);
        } catch (ParseFailure& f) {
            // Recursion-limit errors pass through unchanged and are never stored, so a retry with
            // more depth can still succeed.
            if (f.error.kind == SqlError::Kind::RecursionLimit) throw;
            failed_special_.emplace(start, f.error);
            rewind(start);
            if (reserved_for_identifier) throw;
            try {
                return parse_word_as_identifier_expr();
            } catch (ParseFailure& g) {
                if (g.error.kind == SqlError::Kind::RecursionLimit) throw;
                // When the name reading fails as well, the special form's recorded error is thrown
                // instead of the name's error.
                throw ParseFailure{failed_special_.at(start)};
            }
        }
    } else {
        // The error is copied out first. Reading the name below can add entries to
        // failed_special_, and a rehash would invalidate the memo iterator.
        SqlError saved = memo->second;
        if (reserved_for_identifier) throw ParseFailure{saved};
        try {
            return parse_word_as_identifier_expr();
        } catch (ParseFailure& g) {
            if (g.error.kind == SqlError::Kind::RecursionLimit) throw;
            throw ParseFailure{saved};
        }
    }
    return parse_word_as_identifier_expr();
}

// A CASE without an operand starts directly with WHEN; otherwise the operand comes first. At least
// one WHEN ... THEN is required, ELSE is optional, and END must close it.
Expr Parser::parse_case(SourcePos pos) {
    Case c;
    if (!accept_kw(Keyword::WHEN)) {
        c.operand = Box<Expr>(parse_expr());
        expect_kw(Keyword::WHEN);
    }
    do {
        Expr cond = parse_expr();
        expect_kw(Keyword::THEN);
        Expr result = parse_expr();
        c.whens.push_back(CaseWhen{std::move(cond), std::move(result)});
    } while (accept_kw(Keyword::WHEN));
    if (accept_kw(Keyword::ELSE)) c.else_result = Box<Expr>(parse_expr());
    expect_kw(Keyword::END);
    return make_expr(std::move(c), pos);
}

// All three cast kinds share one grammar: "(expr AS type [FORMAT expr])".
Expr Parser::parse_cast(CastKind kind, SourcePos pos) {
    expect(TokenKind::LParen, "(");
    Expr e = parse_expr();
    expect_kw(Keyword::AS);
    DataType type = parse_data_type();
    Box<Expr> format;
    if (accept_kw(Keyword::FORMAT)) format = Box<Expr>(parse_expr());
    expect(TokenKind::RParen, ")");
    return make_expr(Cast{kind, std::move(e), std::move(type), std::move(format)}, pos);
}

Expr Parser::parse_extract(SourcePos pos) {
    expect(TokenKind::LParen, "(");
    std::string field;
    // A word field is stored in upper case, with an optional argument in parentheses, so
    // "week(monday)" becomes "WEEK(MONDAY)". A string field keeps its quotes. A comma is accepted
    // in place of FROM.
    if (is_word()) {
        field = upper(next().text);
        if (accept(TokenKind::LParen)) {
            field += '(';
            field += upper(parse_identifier().value);
            expect(TokenKind::RParen, ")");
            field += ')';
        }
    } else if (is(TokenKind::String)) {
        field.assign(next().text);
    } else {
        expected_here("date/time field");
    }
    if (!accept_kw(Keyword::FROM)) expect(TokenKind::Comma, "FROM");
    Expr e = parse_expr();
    expect(TokenKind::RParen, ")");
    return make_expr(Extract{std::move(field), Box<Expr>(std::move(e))}, pos);
}

// The value is a single prefix form, not a full expression. In "INTERVAL 1 + 1" the value is 1 and
// '+' is left to the outer loop, which gives (INTERVAL 1) + 1.
Expr Parser::parse_interval(SourcePos pos) {
    Interval iv;
    {
        // parse_prefix is called directly here, not through parse_subexpr, so it needs its own
        // depth level to keep "INTERVAL INTERVAL ..." bounded.
        DepthGuard guard(*this);
        iv.value = parse_prefix();
    }
    if (is_interval_unit(peek())) {
        iv.leading_unit = upper(next().text);
        if (accept_kw(Keyword::TO)) {
            if (!is_interval_unit(peek())) expected_here("date/time field");
            iv.last_unit = upper(next().text);
        }
    } else if (dialect_ == Dialect::BigQuery) {
        std::string m = "INTERVAL requires a unit after the literal value";
        if (!at_eof())
            m += " at Line: " + std::to_string(peek().start.line) +
                 ", Column: " + std::to_string(peek().start.column);
        fail_plain(std::move(m));
    }
    return make_expr(std::move(iv), pos);
}

// ---------------------------------------------------------------------------
// Function calls and windows.

Expr Parser::parse_function_call(ObjectName name, SourcePos pos) {
    // After the closing parenthesis the suffixes are read in a fixed order: WITHIN GROUP, FILTER,
    // IGNORE or RESPECT NULLS, then OVER. Each is read at most once, so a suffix written out of
    // this order is left to the caller.
    Function f;
    f.name = std::move(name);
    expect(TokenKind::LParen, "(");
    parse_function_args(f);
    expect(TokenKind::RParen, ")");
    if (is_kw(Keyword::WITHIN) && is_kw(Keyword::GROUP, 1)) {
        next();
        next();
        expect(TokenKind::LParen, "(");
        expect_kw(Keyword::ORDER);
        expect_kw(Keyword::BY);
        f.within_group = parse_order_by_items();
        expect(TokenKind::RParen, ")");
    }
    // FILTER is a suffix only in dialects with aggregate_filter and only when '(' follows.
    // Elsewhere the word is left to the caller.
    if (f_.aggregate_filter && is_kw(Keyword::FILTER) && is(TokenKind::LParen, 1)) {
        next();
        next();
        expect_kw(Keyword::WHERE);
        f.filter = Box<Expr>(parse_expr());
        expect(TokenKind::RParen, ")");
    }
    if ((is_kw(Keyword::IGNORE) || is_kw(Keyword::RESPECT)) && is_kw(Keyword::NULLS, 1)) {
        f.nulls = is_kw(Keyword::IGNORE) ? NullTreatment::IgnoreNulls : NullTreatment::RespectNulls;
        next();
        next();
    }
    if (auto o = parse_over()) f.over = Box<Over>(std::move(*o));
    return make_expr(std::move(f), pos);
}

FunctionArg Parser::parse_function_arg() {
    FunctionArg a;
    // A named argument is a word, or a string that string_as_name allows, followed by "=>" or
    // ":=". Examples: "f(a => 1)" and "f(a := 1)".
    if ((is_word() || (is(TokenKind::String) && string_as_name(peek()))) &&
        (is(TokenKind::FatArrow, 1) || is(TokenKind::Assign, 1))) {
        const Token& n = next();
        if (n.kind == TokenKind::String)
            a.name = Ident{n.value(), '\'', SourcePos{n.start.line, n.start.column}};
        else
            a.name = ident_of(n);
        a.op = next().kind == TokenKind::FatArrow ? ArgOperator::FatArrow : ArgOperator::Assign;
    }
    // A bare '*' argument becomes a wildcard with options, as in COUNT(*).
    if (is(TokenKind::Star)) {
        SourcePos pos = pos_here();
        next();
        Wildcard w;
        w.options = parse_wildcard_options();
        a.value = make_expr(std::move(w), pos);
        return a;
    }
    a.value = parse_lambda_or_expr();
    return a;
}

void Parser::parse_function_args(Function& f) {
    if (is(TokenKind::RParen)) return;
    // A leading SELECT or WITH makes the whole argument list one subquery, and the closing
    // parenthesis must follow it.
    if (peek_subquery_start()) {
        f.subquery = Box<Query>(parse_query());
        return;
    }
    if (accept_kw(Keyword::DISTINCT)) {
        f.quantifier = SetQuantifier::Distinct;
    } else if (is_kw(Keyword::ALL) && !is(TokenKind::RParen, 1) && !is(TokenKind::Comma, 1) &&
               !is(TokenKind::Period, 1)) {
        next();
        f.quantifier = SetQuantifier::All;
    }
    for (;;) {
        f.args.push_back(parse_function_arg());
        // IGNORE or RESPECT NULLS written after an argument inside the parentheses is stored once
        // for the call, so a later one replaces an earlier one.
        if ((is_kw(Keyword::IGNORE) || is_kw(Keyword::RESPECT)) && is_kw(Keyword::NULLS, 1)) {
            f.args_nulls =
                is_kw(Keyword::IGNORE) ? NullTreatment::IgnoreNulls : NullTreatment::RespectNulls;
            next();
            next();
        }
        if (!accept(TokenKind::Comma)) break;
        // A trailing comma before ')' ends the list without adding an argument.
        if (is(TokenKind::RParen)) break;
    }
    if (is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        f.order_by = parse_order_by_items();
    }
    if (accept_kw(Keyword::LIMIT)) f.limit = Box<Expr>(parse_expr());
}

// Unlike parse_function_args, this takes no DISTINCT, ORDER BY or LIMIT. "()" gives no arguments,
// and a trailing comma is accepted.
std::vector<FunctionArg> Parser::parse_table_function_args() {
    std::vector<FunctionArg> args;
    expect(TokenKind::LParen, "(");
    if (!accept(TokenKind::RParen)) {
        do {
            if (is(TokenKind::RParen)) break;
            args.push_back(parse_function_arg());
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen, ")");
    }
    return args;
}

// Without OVER nothing is consumed. "OVER (spec)" reads a window spec, and "OVER w" reads a window
// name.
std::optional<Over> Parser::parse_over() {
    if (!accept_kw(Keyword::OVER)) return std::nullopt;
    Over o;
    if (accept(TokenKind::LParen)) {
        o.spec = parse_window_spec_body();
        expect(TokenKind::RParen, ")");
    } else {
        o.name = parse_identifier();
    }
    return o;
}

WindowSpec Parser::parse_window_spec_body() {
    WindowSpec w;
    // A leading word that is not a clause keyword names a base window to extend, as in "OVER (w
    // ORDER BY x)".
    if (is_word() && !is_kw(Keyword::PARTITION) && !is_kw(Keyword::ORDER) &&
        !is_kw(Keyword::ROWS) && !is_kw(Keyword::RANGE) && !is_kw(Keyword::GROUPS))
        w.base = parse_identifier();
    if (is_kw(Keyword::PARTITION) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        w.partition_by = parse_comma_exprs();
    }
    if (is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        w.order_by = parse_order_by_items();
    }
    if (is_kw(Keyword::ROWS) || is_kw(Keyword::RANGE) || is_kw(Keyword::GROUPS))
        w.frame = parse_window_frame();
    return w;
}

// Called only at ROWS, RANGE or GROUPS, so the first token always gives the units. no_and_ is
// raised just for the start bound and restored on both paths, so AND is left for expect_kw.
WindowFrame Parser::parse_window_frame() {
    WindowFrame fr;
    Keyword u = next().keyword;
    fr.units = u == Keyword::ROWS    ? FrameUnits::Rows
               : u == Keyword::RANGE ? FrameUnits::Range
                                     : FrameUnits::Groups;
    if (accept_kw(Keyword::BETWEEN)) {
        fr.between = true;
        ++no_and_;
        try {
            fr.start = parse_frame_bound();
        } catch (...) {
            --no_and_;
            throw;
        }
        --no_and_;
        expect_kw(Keyword::AND);
        fr.end = parse_frame_bound();
    } else {
        // Without BETWEEN the frame has only a start bound.
        fr.start = parse_frame_bound();
    }
    if (accept_kw(Keyword::EXCLUDE)) {
        if (accept_kw(Keyword::CURRENT)) {
            expect_kw(Keyword::ROW);
            fr.exclusion = FrameExclusion::CurrentRow;
        } else if (accept_kw(Keyword::GROUP)) {
            fr.exclusion = FrameExclusion::Group;
        } else if (accept_kw(Keyword::TIES)) {
            fr.exclusion = FrameExclusion::Ties;
        } else if (accept_kw(Keyword::NO)) {
            expect_word("OTHERS");
            fr.exclusion = FrameExclusion::NoOthers;
        } else {
            expected_here("CURRENT ROW, GROUP, TIES or NO OTHERS");
        }
    }
    return fr;
}

// Accepted bounds: "CURRENT ROW", "UNBOUNDED PRECEDING", "UNBOUNDED FOLLOWING", or an expression
// followed by PRECEDING or FOLLOWING, as in "INTERVAL 1 DAY PRECEDING".
FrameBound Parser::parse_frame_bound() {
    FrameBound b;
    if (accept_kw(Keyword::CURRENT)) {
        expect_kw(Keyword::ROW);
        b.kind = FrameBoundKind::CurrentRow;
        return b;
    }
    if (accept_kw(Keyword::UNBOUNDED)) {
        if (accept_kw(Keyword::PRECEDING))
            b.kind = FrameBoundKind::UnboundedPreceding;
        else if (accept_kw(Keyword::FOLLOWING))
            b.kind = FrameBoundKind::UnboundedFollowing;
        else
            expected_here("PRECEDING or FOLLOWING");
        return b;
    }
    b.value = Box<Expr>(parse_expr());
    if (accept_kw(Keyword::PRECEDING))
        b.kind = FrameBoundKind::Preceding;
    else if (accept_kw(Keyword::FOLLOWING))
        b.kind = FrameBoundKind::Following;
    else
        expected_here("PRECEDING or FOLLOWING");
    return b;
}

std::vector<OrderByItem> Parser::parse_order_by_items() {
    std::vector<OrderByItem> items;
    do {
        items.push_back(parse_order_by_item());
    } while (accept(TokenKind::Comma));
    return items;
}

// The direction and the NULLS order are both optional. USING copies the next token's text as
// written, as in "USING <", and fails only at the end of input.
OrderByItem Parser::parse_order_by_item() {
    OrderByItem it;
    it.expr = parse_expr();
    if (accept_kw(Keyword::ASC)) {
        it.direction = OrderDirection::Asc;
    } else if (accept_kw(Keyword::DESC)) {
        it.direction = OrderDirection::Desc;
    } else if (accept_kw(Keyword::USING)) {
        it.direction = OrderDirection::Using;
        if (at_eof()) expected_here("an operator");
        it.using_operator.assign(next().text);
    }
    if (accept_kw(Keyword::NULLS)) {
        if (accept_kw(Keyword::FIRST))
            it.nulls = NullsOrder::First;
        else if (accept_kw(Keyword::LAST))
            it.nulls = NullsOrder::Last;
        else
            expected_here("FIRST or LAST");
    }
    return it;
}

}  // namespace quarn::sql::detail
