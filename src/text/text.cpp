#include "text/text.hpp"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <memory>
#include <stdexcept>

namespace quarn::text {

std::size_t decode_utf8(std::string_view s, std::size_t pos, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    const std::size_t left = s.size() - pos;
    auto cont = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]) & 0x3Fu; };
    auto is_cont = [&](std::size_t i) {
        return i < left && (static_cast<unsigned char>(s[pos + i]) & 0xC0u) == 0x80u;
    };
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 < 0xE0 && is_cont(1)) {
        out = (char32_t(b0 & 0x1F) << 6) | cont(1);
        return 2;
    }
    if (b0 >= 0xE0 && b0 < 0xF0 && is_cont(1) && is_cont(2)) {
        out = (char32_t(b0 & 0x0F) << 12) | (char32_t(cont(1)) << 6) | cont(2);
        return 3;
    }
    if (b0 >= 0xF0 && b0 < 0xF5 && is_cont(1) && is_cont(2) && is_cont(3)) {
        out = (char32_t(b0 & 0x07) << 18) | (char32_t(cont(1)) << 12) | (char32_t(cont(2)) << 6) |
              cont(3);
        return 4;
    }
    out = b0;
    return 1;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::size_t count_chars(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0u) != 0x80u;
    return n;
}

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_start(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        char32_t c;
        const std::size_t len = decode_utf8(s, pos, c);
        if (!is_white_space(c)) break;
        pos += len;
    }
    return s.substr(pos);
}

std::string_view trim_end(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        // Step back to the first byte of the last code point.
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0u) == 0x80u &&
               end - start < 4)
            --start;
        char32_t c;
        const std::size_t len = decode_utf8(s, start, c);
        if (start + len != end) {
            // Not a well-formed sequence ending here: not white space.
            break;
        }
        if (!is_white_space(c)) break;
        end = start;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

namespace {

struct CaseMapDeleter {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

}  // namespace

namespace {

// ICU counts lengths in int32_t and a lower-cased text may be longer than its
// source (U+0130 becomes two code points), so a text is handed to ICU in pieces
// of at most this many bytes.
constexpr std::size_t kLargestPiece = std::size_t(1) << 30;

// Lower-cases one piece of at most kLargestPiece bytes, appending to `out`.
void append_lower(UCaseMap* map, std::string_view piece, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + piece.size() + 16);
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucasemap_utf8ToLower(map, out.data() + at, int32_t(out.size() - at),
                                               piece.data(), int32_t(piece.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(at + std::size_t(n));
            continue;
        }
        if (U_FAILURE(status)) throw std::runtime_error("cannot lower-case the text");
        out.resize(at + std::size_t(n));
        return;
    }
}

// Where a piece that starts at `from` may end, at most `piece` bytes on: after
// an ASCII byte that is neither a letter nor ignorable for case (' . : ^ `),
// since such a byte cuts the context that decides a final sigma, so both sides
// lower-case as they would in one text. Without one in reach, at a code point
// boundary.
std::size_t piece_end(std::string_view s, std::size_t from, std::size_t piece) {
    const std::size_t limit = from + piece;
    constexpr std::size_t kReach = 1 << 16;
    for (std::size_t end = limit; end > from + 1 && limit - end < kReach; --end) {
        const unsigned char c = static_cast<unsigned char>(s[end - 1]);
        const bool letter = (c | 0x20u) >= 'a' && (c | 0x20u) <= 'z';
        if (c < 0x80 && !letter && c != '\'' && c != '.' && c != ':' && c != '^' && c != '`')
            return end;
    }
    std::size_t end = limit;
    while (end > from + 1 && (static_cast<unsigned char>(s[end]) & 0xC0u) == 0x80u) --end;
    return end;
}

}  // namespace

namespace detail {

std::string to_lower_in_pieces(std::string_view s, std::size_t piece) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, CaseMapDeleter> map(ucasemap_open("", 0, &status));
    if (U_FAILURE(status)) throw std::runtime_error("cannot open the Unicode case map");
    std::string out;
    out.reserve(s.size() + 16);
    std::size_t from = 0;
    while (s.size() - from > piece) {
        const std::size_t end = piece_end(s, from, piece);
        append_lower(map.get(), s.substr(from, end - from), out);
        from = end;
    }
    append_lower(map.get(), s.substr(from), out);
    return out;
}

}  // namespace detail

std::string to_lower(std::string_view s) {
    // Fast path: pure ASCII lower-cases bytewise with the same result.
    for (unsigned char c : s)
        if (c >= 0x80) return detail::to_lower_in_pieces(s, kLargestPiece);
    return ascii_lower(s);
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           equals_ignore_ascii_case(s.substr(0, prefix.size()), prefix);
}

}  // namespace quarn::text
