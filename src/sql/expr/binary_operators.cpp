// The binary operator table: token, operator, text and precedence of every
// binary operator, read by the parser (expr_parse.cpp) and the renderer.

#include "sql/expr/binary_operators.hpp"

#include <array>
#include <cstddef>
#include <iterator>

#include "sql/parser/parser.hpp"

namespace quarn::sql {
namespace detail {

namespace {

using K = TokenKind;
using O = BinaryOperator;

// In the order of BinaryOperator (checked below).
constexpr BinaryOperatorRow kRows[] = {
    {O::Plus, K::Plus, "+", kPrecPlusMinus},
    {O::Minus, K::Minus, "-", kPrecPlusMinus},
    {O::Multiply, K::Star, "*", kPrecMulDiv},
    {O::Divide, K::Slash, "/", kPrecMulDiv},
    {O::Modulo, K::Percent, "%", kPrecMulDiv},
    {O::IntegerDivide, K::DoubleSlash, "//", kPrecMulDiv},
    {O::Power, K::DoubleStar, "**", kPrecCaret},
    {O::Caret, K::Caret, "^", kPrecCaret},
    {O::StringConcat, K::Concat, "||", kPrecMulDiv},
    {O::Eq, K::Eq, "=", kPrecEq, true},
    {O::DoubleEq, K::DoubleEq, "==", kPrecEq, true},
    {O::NotEq, K::Neq, "<>", kPrecEq, true},
    {O::BangEq, K::BangEq, "!=", kPrecEq, true},
    {O::Lt, K::Lt, "<", kPrecEq, true},
    {O::Gt, K::Gt, ">", kPrecEq, true},
    {O::LtEq, K::LtEq, "<=", kPrecEq, true},
    {O::GtEq, K::GtEq, ">=", kPrecEq, true},
    {O::Spaceship, K::Spaceship, "<=>", kPrecEq},
    {O::And, K::Word, "AND", kPrecAnd},
    {O::Or, K::Word, "OR", kPrecOr},
    {O::Xor, K::Word, "XOR", kPrecXor},
    {O::BitwiseAnd, K::Ampersand, "&", kPrecAmpersand},
    {O::BitwiseOr, K::Pipe, "|", kPrecPipe},
    {O::ShiftLeft, K::ShiftLeft, "<<", kPrecCaret},
    {O::ShiftRight, K::ShiftRight, ">>", kPrecCaret},
    {O::Arrow, K::Arrow, "->", kPrecPgOther},
    {O::LongArrow, K::LongArrow, "->>", kPrecPgOther},
    {O::HashArrow, K::HashArrow, "#>", kPrecPgOther},
    {O::HashLongArrow, K::HashLongArrow, "#>>", kPrecPgOther},
    {O::AtArrow, K::AtGt, "@>", kPrecPgOther},
    {O::ArrowAt, K::LtAt, "<@", kPrecPgOther},
    {O::AtAt, K::AtAt, "@@", kPrecPgOther},
    {O::Overlap, K::DoubleAmpersand, "&&", kPrecDoubleColon},
    {O::StartsWith, K::CaretAt, "^@", kPrecDoubleColon},
    {O::HashMinus, K::HashMinus, "#-", kPrecPgOther},
    {O::AtQuestion, K::AtQuestion, "@?", kPrecPgOther},
    {O::RegexMatch, K::Tilde, "~", kPrecEq},
    {O::RegexIMatch, K::TildeStar, "~*", kPrecEq},
    {O::RegexNotMatch, K::BangTilde, "!~", kPrecEq},
    {O::RegexNotIMatch, K::BangTildeStar, "!~*", kPrecEq},
    {O::LikeMatch, K::DoubleTilde, "~~", kPrecEq},
    {O::ILikeMatch, K::DoubleTildeStar, "~~*", kPrecEq},
    {O::NotLikeMatch, K::BangDoubleTilde, "!~~", kPrecEq},
    {O::NotILikeMatch, K::BangDoubleTildeStar, "!~~*", kPrecEq},
    {O::Overlaps, K::Word, "OVERLAPS", kPrecBetween},
    // Built only by function arguments, never read as an infix operator.
    {O::Assignment, K::Other, ":=", kPrecEq},
};

// Checks that row i holds the operator whose enumerator value is i. binary_operator_row depends on
// this to index kRows by the operator directly.
constexpr bool rows_in_operator_order() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].op) != i) return false;
    return true;
}
static_assert(rows_in_operator_order(), "kRows must follow the order of BinaryOperator");

// One slot for each TokenKind. This covers every kind only while Other stays the last enumerator.
constexpr std::size_t kTokenKinds = static_cast<std::size_t>(TokenKind::Other) + 1;
// One past the last row. It marks a token kind that writes no operator.
constexpr std::size_t kNoRow = std::size(kRows);

// The row of each token kind that writes one operator on its own.
constexpr std::array<std::size_t, kTokenKinds> kRowOfToken = [] {
    // Built at compile time. Every slot starts as kNoRow, then each row stores its index under its
    // token kind. Word, Placeholder and Other are skipped: word operators are matched by text
    // through kWordRows, and the `:=` row (Other) can never be found from a token.
    std::array<std::size_t, kTokenKinds> by_token{};
    for (auto& r : by_token) r = kNoRow;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].token != TokenKind::Word && kRows[i].token != TokenKind::Placeholder &&
            kRows[i].token != TokenKind::Other)
            by_token[static_cast<std::size_t>(kRows[i].token)] = i;
    return by_token;
}();

// The rows of the word operators.
constexpr std::array<std::size_t, 4> kWordRows = [] {
    // Collects the rows whose token is Word: AND, OR, XOR and OVERLAPS, which is four rows. The
    // array size must equal that count.
    std::array<std::size_t, 4> words{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].token == TokenKind::Word) words[n++] = i;
    return words;
}();

}  // namespace

// A word is compared without regard to case against the text of each word row, so `or` finds the
// Or row. A quoted word is never an operator, so `"and"` stays an identifier. Any other token
// takes one array lookup, which gives null for kinds such as a comma.
const BinaryOperatorRow* binary_operator_of(const Token& t) {
    switch (t.kind) {
        case TokenKind::Word:
            if (t.quote) return nullptr;
            for (std::size_t i : kWordRows)
                if (iequals(t.text, kRows[i].text)) return &kRows[i];
            return nullptr;
        default: {
            std::size_t i = kRowOfToken[static_cast<std::size_t>(t.kind)];
            return i == kNoRow ? nullptr : &kRows[i];
        }
    }
}

// Indexing by the enumerator value is valid because of the static_assert on row order. op must be
// one of the listed enumerators.
const BinaryOperatorRow& binary_operator_row(BinaryOperator op) {
    return kRows[static_cast<std::size_t>(op)];
}

}  // namespace detail

// Returns the rendered text, so NotEq gives `<>` and BangEq gives `!=`. Keeping them as separate
// operators lets each round trip keep its own spelling.
std::string_view binary_operator_text(BinaryOperator op) {
    return detail::binary_operator_row(op).text;
}

}  // namespace quarn::sql
