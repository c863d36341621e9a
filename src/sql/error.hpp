#pragma once
// The error value of the SQL engine and the result type of its operations.

#include <string>

#include "expected.hpp"

namespace quarn::sql {

struct SqlError {
    enum class Kind { Tokenizer, Parser, RecursionLimit };
    Kind kind = Kind::Parser;
    // The text after the prefix: "Expected: X, found: Y at Line: L, Column: C",
    // "<tokenizer message> at Line: L, Column: C" or "recursion limit exceeded".
    std::string message;
    // The full text users see: "sql parser error: " followed by message.
    std::string text() const { return "sql parser error: " + message; }
};

// Either a value or a SqlError.
template <class T>
using SqlResult = Expected<T, SqlError>;

}  // namespace quarn::sql
