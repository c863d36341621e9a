#pragma once
// Internal: the rendering writer every family's rendering appends to. It
// writes names with their quotes and lists with their separators, and holds
// the guards that keep two tokens from merging into one when written side by
// side. Each family renders its own nodes (`write(Writer&, const Node&)`
// overloads in <family>_render.cpp); render.cpp gives the public to_sql.
// Tests: tests/cpp/sql/parser_test.cpp (round trips), fuzz/sql_fuzz.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sql/tree.hpp"

namespace quarn::sql::detail {

struct Writer {
    std::string& o;  // the text so far
};

void write(Writer& w, const Ident& i);
void write(Writer& w, const ObjectName& n);
void write(Writer& w, const DataType& t);
// Any statement, through its family's rendering (render.cpp).
void write(Writer& w, const Statement& s);

// The items written one after another, `separator` between two.
template <class T>
void write_list(Writer& w, const std::vector<T>& items, std::string_view separator = ", ") {
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) w.o += separator;
        write(w, items[k]);
    }
}

// ---- guards against merged tokens

// A unary operator written just before position `at`, where its operand now
// begins: keeps them apart when the operand starts with an operator character,
// so that "- -x" does not become the comment "--x", nor "~ ~x" the operator "~~".
void keep_operator_apart(Writer& w, std::size_t at);

// A `.` about to be written after a number: keeps them apart, so that "52 .a"
// does not become the number "52." followed by a name.
void keep_period_apart(Writer& w);

// Whether the text so far ends in the word NOT: an alias written after it must
// stay bare, since "NOT AS x" reads as NOT applied to a column named AS.
bool ends_with_word_not(const Writer& w);

// Whether a name is written as a keyword (unquoted, and a keyword's spelling):
// such a name followed by ":key" would read as the keyword applied to the
// placeholder ":key".
bool reads_as_keyword(const Ident& name);

}  // namespace quarn::sql::detail
