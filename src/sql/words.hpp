#pragma once
// The closed sets of words the syntax tree keeps (DROP's object kinds, a
// sample's method, SET's scope, ...) are enums, each with one text table:
//     enum class DropBehavior : std::uint8_t { None, Cascade, Restrict };
//     template <>
//     struct Words<DropBehavior> {
//         static constexpr std::string_view text[] = {"", "CASCADE", "RESTRICT"};
//     };
// text_of(e) is the text an enumerator renders as (empty for an absent
// choice); word_of<E>(w) reads a word back, ASCII case ignored.

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace quarn::sql {

template <class E>
struct Words;

template <class E>
constexpr std::string_view text_of(E e) {
    return Words<E>::text[static_cast<std::size_t>(e)];
}

namespace detail {
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
}  // namespace detail

// The enumerator whose text is `word` (ASCII case ignored), or none. The
// empty text of an absent choice is never matched.
template <class E>
constexpr std::optional<E> word_of(std::string_view word) {
    constexpr std::size_t n = std::size(Words<E>::text);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view t = Words<E>::text[i];
        if (t.empty() || t.size() != word.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < t.size() && same; ++k)
            same = detail::ascii_upper(word[k]) == t[k];
        if (same) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace quarn::sql
