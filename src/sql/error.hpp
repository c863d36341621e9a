#pragma once
// The error value of the SQL engine and the result type of its operations.

#include <string>
#include <utility>
#include <variant>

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

template <class T>
class SqlResult {
  public:
    SqlResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    SqlResult(SqlError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const SqlError& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, SqlError> state_;
};

}  // namespace quarn::sql
