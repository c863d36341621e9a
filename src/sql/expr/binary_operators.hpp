#pragma once
// Internal: the binary operators in one table. Each row gives the operator,
// the token that writes it (a word for AND, OR, XOR and DIV, the text "?" of
// a placeholder token for ?), its canonical text, its precedence, and whether
// it compares (and so may take ANY / ALL / SOME on its right).

#include <string_view>

#include "sql/expr/expr_tree.hpp"
#include "sql/tokenizer.hpp"

namespace quarn::sql::detail {

struct BinaryOperatorRow {
    BinaryOperator op;
    TokenKind token;        // Word for the word operators
    std::string_view text;  // as rendered; for a word operator also the word read
    int precedence;
    bool comparison = false;
};

// The operator a token writes, or null.
const BinaryOperatorRow* binary_operator_of(const Token& t);
const BinaryOperatorRow& binary_operator_row(BinaryOperator op);

}  // namespace quarn::sql::detail
