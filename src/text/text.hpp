#pragma once
// Text helpers shared by the subsystems: UTF-8 walking, Unicode white-space
// trimming, Unicode lower-casing, ASCII-only case folding.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn::text {

// Decodes the code point that starts at byte `pos` of valid UTF-8 text and
// returns its length in bytes (1 to 4). Invalid bytes decode as themselves, one
// byte long, so the walk always advances.
std::size_t decode_utf8(std::string_view s, std::size_t pos, char32_t& out);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t c);

// Number of code points in valid UTF-8 text.
std::size_t count_chars(std::string_view s);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

// Removing Unicode white space (White_Space) from the ends.
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

// Unicode full lower-case mapping, context-sensitive (final sigma), no locale.
std::string to_lower(std::string_view s);

namespace detail {
// to_lower, handing ICU at most `piece` bytes at a time (to_lower uses 1 GiB,
// as ICU counts lengths in int32_t); exposed so that tests can use tiny pieces.
std::string to_lower_in_pieces(std::string_view s, std::size_t piece);
}  // namespace detail

// ASCII-only case folding: other bytes are left as they are.
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::string ascii_lower(std::string_view s);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);
bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix);

}  // namespace quarn::text
