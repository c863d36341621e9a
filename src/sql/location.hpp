#pragma once
// Source positions: a line and a column, both counted from 1. Columns count
// characters (UTF-8 code points), a line feed starts a new line and every other
// character, a carriage return or a tab included, takes one column.

#include <cstdint>

namespace quarn::sql {

struct Location {
    std::uint32_t line = 0;    // 0: unknown
    std::uint32_t column = 0;  // 0: unknown
    bool known() const { return line != 0; }
    friend bool operator==(const Location&, const Location&) = default;
    friend auto operator<=>(const Location&, const Location&) = default;
};

// A position stored in the syntax tree. Every SourcePos equals every other, so
// structural equality of the tree (defaulted operator== on every node) ignores
// source positions by construction.
struct SourcePos {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    Location location() const { return {line, column}; }
    bool operator==(const SourcePos&) const { return true; }
};

}  // namespace quarn::sql
