// The tokenizer: one pass over the text, every token with its byte span and its
// start and end positions. Tests: tests/cpp/sql/tokenizer_test.cpp.

#include "sql/tokenizer.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace quarn::sql {

namespace {

struct KeywordEntry {
    std::string_view text;
    Keyword keyword;
};

constexpr KeywordEntry kKeywords[] = {
#define SQL_KEYWORD(k, t) {t, Keyword::k},
#include "sql/keywords.def"
#undef SQL_KEYWORD
};

constexpr bool keywords_sorted() {
    for (std::size_t i = 1; i < std::size(kKeywords); ++i)
        if (!(kKeywords[i - 1].text < kKeywords[i].text)) return false;
    return true;
}
static_assert(keywords_sorted(), "keywords.def must be sorted by text");
static_assert(std::size(kKeywords) < 256, "a keyword is stored in one byte of a Token");

}  // namespace

namespace detail {
// The keyword of the unquoted word text[begin, begin + size).
Keyword lookup_keyword_in(std::string_view text, std::size_t begin, std::size_t size);
}  // namespace detail

namespace {

// Character classes, one table lookup per byte on the hot paths.
enum : std::uint8_t { kIdentStart = 1, kIdentPart = 2, kDigit = 4, kSpace = 8, kHex = 16 };

struct CharClasses {
    std::uint8_t of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            // Bytes beyond ASCII are looked at as whole characters (word()).
            bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            bool digit = c >= '0' && c <= '9';
            std::uint8_t f = 0;
            if (start) f |= kIdentStart | kIdentPart;
            if (digit) f |= kDigit | kIdentPart | kHex;
            if (c == '$') f |= kIdentPart;
            if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) f |= kHex;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
                f |= kSpace;
            of[c] = f;
        }
    }
};
constexpr CharClasses kClasses;

bool is_ident_start(unsigned char c) { return kClasses.of[c] & kIdentStart; }
bool is_ident_part(unsigned char c) { return kClasses.of[c] & kIdentPart; }
bool is_digit(unsigned char c) { return kClasses.of[c] & kDigit; }
bool is_hex(unsigned char c) { return kClasses.of[c] & kHex; }
bool is_space(unsigned char c) { return kClasses.of[c] & kSpace; }

// The code point of the UTF-8 sequence at s[i] (whose first byte is 0x80 or
// above) and its length; length 1 and code point 0 for a byte that starts no
// valid sequence.
struct CodePoint {
    char32_t value = 0;
    std::size_t size = 1;
};
CodePoint decode_at(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
    };
    const unsigned char c = byte(0);
    std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0) return {};
    char32_t v = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {};
        v = (v << 6) | (byte(k) & 0x3F);
    }
    if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
        (v >= 0xD800 && v <= 0xDFFF))
        return {};
    return {v, n};
}

// Letters beyond ASCII (the Unicode Alphabetic property) make names where the
// dialect allows them.
bool is_letter(char32_t c) { return c != 0 && u_isUAlphabetic(static_cast<UChar32>(c)); }

std::string located(std::string_view message, Location loc) {
    std::string s(message);
    s += " at Line: ";
    s += std::to_string(loc.line);
    s += ", Column: ";
    s += std::to_string(loc.column);
    return s;
}

struct TokenizerError {
    std::string message;
};

// The position of a byte offset is kept as the current line, the offset where
// that line begins and the number of UTF-8 continuation bytes between that
// offset and the cursor, so that tokens of plain ASCII move the cursor without
// looking at their bytes twice.
struct LineState {
    std::uint32_t line = 1;
    std::size_t line_begin = 0;
    std::size_t continuation = 0;

    Location at(std::size_t offset) const {
        return {line, static_cast<std::uint32_t>(offset - line_begin - continuation + 1)};
    }
    void new_line(std::size_t begin) {
        ++line;
        line_begin = begin;
        continuation = 0;
    }
    // Accounts for the bytes [from, to).
    void pass(std::string_view s, std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j) {
            unsigned char c = static_cast<unsigned char>(s[j]);
            if (c == '\n') {
                new_line(j + 1);
            } else if ((c & 0xC0) == 0x80) {
                ++continuation;
            }
        }
    }
};

// The tokens of a larger text are stored in a block this large first (about a
// megabyte), then in blocks sized from the density of the tokens seen (grow()).
constexpr std::size_t kFirstBlock = std::size_t{1} << 14;
// Below this room for tokens the store grows (unless the rest of the text fits).
constexpr std::size_t kSmallestWindow = 256;
// Room reserved on the estimate alone, without a bound from the room already in
// use: 2^26 tokens, 3.5 GiB of address space.
constexpr std::size_t kFreeRoom = std::size_t{1} << 26;

class Tokenizer {
  public:
    Tokenizer(std::string_view text, Dialect d, bool keep_trivia, std::vector<Token>& out)
        : s_(text), f_(features(d)), keep_trivia_(keep_trivia), out_(out) {}

    SqlResult<std::vector<Token>> run() {
        if (s_.size() > kMaxTextBytes) {
            return SqlError{SqlError::Kind::Tokenizer, "SQL text of " + std::to_string(s_.size()) +
                                                           " bytes is too large: the limit is " +
                                                           std::to_string(kMaxTextBytes) +
                                                           " bytes"};
        }
        // A small text gets room for dense SQL (a token every 2 bytes with white
        // space, every 4 without) at once; a large one gets a first block and
        // grows with the tokens found.
        std::size_t first = std::min(s_.size() / (keep_trivia_ ? 2 : 4) + 2, kFirstBlock);
        if (out_.capacity() < first) out_.reserve(first);
        try {
            // Each step of next() stores at most one token and moves at least
            // one byte on, so the tokens of a window of n bytes fit in room for
            // n: the room is checked once per window, not once per token.
            while (i_ < s_.size()) {
                const std::size_t left = s_.size() - i_;
                if (room() < left && room() < kSmallestWindow) grow();
                scan(i_ + std::min(left, room()));
            }
        } catch (TokenizerError& e) {
            return SqlError{SqlError::Kind::Tokenizer, std::move(e.message)};
        }
        return std::move(out_);
    }

  private:
    std::string_view s_;
    const DialectFeatures& f_;
    bool keep_trivia_;
    std::vector<Token>& out_;
    std::size_t i_ = 0;
    LineState lines_;  // accounts for every byte before i_

    // The tokens that start before byte `stop`. Kept out of line, the loop over
    // tokens compiles as tightly as it would without windows.
    [[gnu::noinline]] void scan(std::size_t stop) {
        while (i_ < stop) next();
    }

    // Tokens that fit in out_ as it is, one slot being kept free for the
    // parser's end-of-input token.
    std::size_t room() const { return out_.capacity() - out_.size() - 1; }

    // Makes room for more tokens: for the whole text at the density of tokens
    // seen so far, an eighth more, but for at least half as many again as are
    // stored (so that a text growing denser still grows in few steps) and never
    // for more than the bytes left could hold. Untouched room costs address
    // space only and each step copies the tokens once, so the estimate decides
    // alone up to kFreeRoom tokens; past that, room for at most eight times the
    // tokens stored, so that a dense start before a long comment or string
    // cannot reserve gigabytes for tokens that never come.
    void grow() {
        const std::size_t have = out_.size();
        const std::size_t most = have + (s_.size() - i_) + 1;
        const double density =
            static_cast<double>(have) / static_cast<double>(std::max<std::size_t>(i_, 1));
        const double whole = density * static_cast<double>(s_.size()) * 1.125 + 64;
        std::size_t want =
            whole < static_cast<double>(most) ? static_cast<std::size_t>(whole) : most;
        want = std::clamp(want, have + have / 2 + 2, std::max(have * 8, kFreeRoom));
        out_.reserve(std::min(want, most));
    }

    unsigned char at(std::size_t k) const {
        return k < s_.size() ? static_cast<unsigned char>(s_[k]) : 0;
    }
    // Position of byte offset k >= i_.
    Location loc_of(std::size_t k) const {
        LineState l = lines_;
        l.pass(s_, i_, std::min(k, s_.size()));
        return l.at(k);
    }
    [[noreturn]] void fail(std::string_view message, std::size_t at_offset) const {
        throw TokenizerError{located(message, loc_of(at_offset))};
    }

    // Appends the token [i_, end) and moves past it. `plain`: the bytes are
    // ASCII without a line feed, so the column just moves by their count.
    Token& emit(TokenKind kind, std::size_t end, bool plain) {
        std::size_t begin = i_;
        Location start = lines_.at(begin);
        if (!plain) lines_.pass(s_, begin, end);
        i_ = end;
        return push(kind, begin, start);
    }
    // Appends the token [begin, i_) that starts at `start`; the line state is
    // already past it.
    Token& push(TokenKind kind, std::size_t begin, Location start) {
        Token& t = out_.emplace_back();
        t.kind = kind;
        t.begin = static_cast<std::uint32_t>(begin);
        t.end = static_cast<std::uint32_t>(i_);
        t.start = start;
        t.stop = lines_.at(i_);
        t.text = s_.substr(begin, i_ - begin);
        t.value_size = static_cast<std::uint32_t>(i_ - begin);
        return t;
    }
    void simple(TokenKind kind, std::size_t len) { emit(kind, i_ + len, true); }
    void trivia(TokenKind kind, std::size_t end) {
        if (keep_trivia_) {
            emit(kind, end, false);
        } else {
            lines_.pass(s_, i_, end);
            i_ = end;
        }
    }
    // Token over [i_, end) whose value is the bytes [vbegin, vend).
    Token& with_value(TokenKind kind, std::size_t end, std::size_t vbegin, std::size_t vend) {
        std::size_t b = i_;
        Token& t = emit(kind, end, false);
        const std::size_t offset = vbegin - b;
        t.value_offset =
            offset < Token::kFarValue ? static_cast<std::uint8_t>(offset) : Token::kFarValue;
        t.value_size = static_cast<std::uint32_t>(vend - vbegin);
        return t;
    }

    // Offset just after the closing quote of a quoted run opened at s_[q]
    // (a doubled quote escapes it; a backslash escapes when `backslash`), or npos.
    std::size_t scan_quoted(std::size_t q, char quote, bool backslash) const {
        std::size_t j = q + 1;
        while (j < s_.size()) {
            char c = s_[j];
            if (backslash && c == '\\') {
                j += 2;
                continue;
            }
            if (c == quote) {
                if (at(j + 1) == static_cast<unsigned char>(quote)) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return std::string_view::npos;
    }

    void string_token(std::size_t prefix_len, char quote, bool backslash) {
        std::size_t q = i_ + prefix_len;
        std::size_t err_at = f_.unterminated_string_at_content ? q + 1 : i_;
        if (f_.triple_quoted_strings && at(q + 1) == static_cast<unsigned char>(quote) &&
            at(q + 2) == static_cast<unsigned char>(quote)) {
            std::size_t j = q + 3;
            while (j + 2 < s_.size() &&
                   !(s_[j] == quote && s_[j + 1] == quote && s_[j + 2] == quote)) {
                if (backslash && s_[j] == '\\') ++j;
                ++j;
            }
            if (j + 2 >= s_.size()) fail("Unterminated string literal", err_at);
            with_value(TokenKind::String, j + 3, q + 3, j);
            return;
        }
        std::size_t end = scan_quoted(q, quote, backslash);
        if (end == std::string_view::npos || end > s_.size())
            fail("Unterminated string literal", err_at);
        with_value(TokenKind::String, end, q + 1, end - 1);
    }

    void quoted_ident(char quote) {
        std::size_t end = scan_quoted(i_, quote, false);
        if (end == std::string_view::npos) {
            std::string m = "Expected close delimiter '";
            m += quote;
            m += "' before EOF.";
            fail(m, i_);
        }
        with_value(TokenKind::Word, end, i_ + 1, end - 1).quote = quote;
    }

    void number() {
        std::size_t j = i_;
        if (at(j) == '0' && at(j + 1) == 'x') {
            // A hex string written as a number (0x1F), lower-case x only; the
            // digits may be none.
            j += 2;
            while (is_hex(at(j))) ++j;
            simple(TokenKind::Number, j - i_);
            return;
        }
        auto digits = [&] {
            for (;;) {
                if (is_digit(at(j)))
                    ++j;
                else if (f_.number_underscores && at(j) == '_' && j > i_ && is_digit(at(j - 1)) &&
                         is_digit(at(j + 1)))
                    ++j;
                else
                    break;
            }
        };
        digits();
        if (at(j) == '.' && at(j + 1) != '.') {
            ++j;
            digits();
        }
        if ((at(j) == 'e' || at(j) == 'E') &&
            (is_digit(at(j + 1)) ||
             ((at(j + 1) == '+' || at(j + 1) == '-') && is_digit(at(j + 2))))) {
            j += 2;
            digits();
        }
        simple(TokenKind::Number, j - i_);
    }

    void block_comment() {
        std::size_t j = i_ + 2;
        int depth = 1;
        while (j < s_.size()) {
            if (s_[j] == '*' && at(j + 1) == '/') {
                j += 2;
                if (--depth == 0) return trivia(TokenKind::BlockComment, j);
                continue;
            }
            if (f_.nested_block_comments && s_[j] == '/' && at(j + 1) == '*') {
                j += 2;
                ++depth;
                continue;
            }
            ++j;
        }
        fail("Unexpected EOF while in a multi-line comment", s_.size());
    }

    void line_comment(std::size_t marker) {
        std::size_t j = s_.find('\n', i_ + marker);
        trivia(TokenKind::LineComment, j == std::string_view::npos ? s_.size() : j);
    }

    void dollar() {
        // $$...$$ or $tag$...$tag$ (dollar-quoted strings), $1, $name.
        std::size_t j = i_ + 1;
        if (f_.dollar_strings) {
            std::size_t k = j;
            while (k < s_.size() && (is_ident_start(at(k)) || (k > j && is_digit(at(k))))) ++k;
            if (at(k) == '$') {
                std::string_view tag = s_.substr(i_, k + 1 - i_);  // "$tag$"
                std::size_t close = s_.find(tag, k + 1);
                if (close == std::string_view::npos)
                    fail("Unterminated dollar-quoted string", s_.size());
                with_value(TokenKind::String, close + tag.size(), k + 1, close);
                return;
            }
        }
        if (is_digit(at(j))) {
            while (is_digit(at(j))) ++j;
            return simple(TokenKind::Placeholder, j - i_);
        }
        if (is_ident_start(at(j))) {
            while (is_ident_part(at(j)) && at(j) != '$') ++j;
            emit(TokenKind::Placeholder, j, false);
            return;
        }
        simple(TokenKind::Other, 1);
    }

    // The length of the letter beyond ASCII at s_[k], or 0 when the dialect
    // reads no such letter in names or the character is none.
    std::size_t letter_at(std::size_t k) const {
        if (!f_.unicode_identifiers) return 0;
        CodePoint cp = decode_at(s_, k);
        return is_letter(cp.value) ? cp.size : 0;
    }

    [[gnu::always_inline]] void word() {
        std::size_t j = i_;
        bool ascii = true;
        const std::size_t size = s_.size();
        for (;;) {
            // ASCII name bytes in a tight loop; a byte beyond ASCII continues
            // the word only as part of a letter.
            while (j < size && is_ident_part(static_cast<unsigned char>(s_[j]))) ++j;
            if (j == size || static_cast<unsigned char>(s_[j]) < 0x80) break;
            std::size_t n = letter_at(j);
            if (n == 0) break;
            ascii = false;
            j += n;
        }
        std::string_view w = s_.substr(i_, j - i_);
        unsigned char next = at(j);
        if (next == '\'' || next == '"' || next == '&') {
            auto ieq = [&](std::string_view p) {
                if (w.size() != p.size()) return false;
                for (std::size_t k = 0; k < w.size(); ++k)
                    if ((w[k] | 0x20) != p[k]) return false;
                return true;
            };
            if (next == '\'' || (next == '"' && f_.prefixed_strings)) {
                char q = static_cast<char>(next);
                if (next == '\'' && ieq("x")) return string_token(1, q, false);
                if (next == '\'' && ieq("n")) return string_token(1, q, f_.backslash_escapes);
                if (next == '\'' && ieq("e") && f_.escape_strings) return string_token(1, q, true);
                // Byte and raw strings keep their backslashes.
                if (f_.prefixed_strings && (ieq("b") || ieq("r"))) return string_token(1, q, false);
            }
            if (next == '&' && at(j + 1) == '\'' && ieq("u") && f_.unicode_strings)
                return string_token(2, '\'', false);
        }
        Token& t = emit(TokenKind::Word, j, ascii);
        if (ascii) t.keyword = detail::lookup_keyword_in(s_, t.begin, w.size());
    }

    // A character that starts no token of its own: one token of all its bytes.
    void other() {
        unsigned char c = at(i_);
        if (c >= 0x80) {
            if (letter_at(i_) != 0) return word();
            emit(TokenKind::Other, i_ + decode_at(s_, i_).size, false);
            return;
        }
        emit(TokenKind::Other, i_ + 1, true);
    }

    // Spaces, tabs and line breaks from i_ on; all ASCII, so the line state is
    // kept in the same pass.
    void whitespace() {
        std::size_t j = i_;
        std::size_t n = s_.size();
        std::size_t begin = i_;
        Location start = lines_.at(i_);
        while (j < n) {
            unsigned char c = static_cast<unsigned char>(s_[j]);
            if (!is_space(c)) break;
            ++j;
            if (c == '\n') lines_.new_line(j);
        }
        i_ = j;
        if (keep_trivia_) push(TokenKind::Whitespace, begin, start);
    }

    void next() {
        unsigned char c = static_cast<unsigned char>(s_[i_]);
        // Words and white space make most of SQL: decided before the switch.
        if (is_space(c)) return whitespace();
        if (is_ident_start(c)) return word();
        unsigned char c1 = at(i_ + 1);
        switch (c) {
            case '-':
                if (c1 == '-') return line_comment(2);
                if (c1 == '>')
                    return at(i_ + 2) == '>' ? simple(TokenKind::LongArrow, 3)
                                             : simple(TokenKind::Arrow, 2);
                return simple(TokenKind::Minus, 1);
            case '/':
                if (c1 == '*') return block_comment();
                if (c1 == '/')
                    return f_.double_slash_comments ? line_comment(2)
                                                    : simple(TokenKind::DoubleSlash, 2);
                return simple(TokenKind::Slash, 1);
            case '#':
                if (f_.hash_comments) return line_comment(1);
                if (c1 == '>')
                    return at(i_ + 2) == '>' ? simple(TokenKind::HashLongArrow, 3)
                                             : simple(TokenKind::HashArrow, 2);
                if (c1 == '-') return simple(TokenKind::HashMinus, 2);
                return simple(TokenKind::Sharp, 1);
            case '\'':
                return string_token(0, '\'', f_.backslash_escapes);
            case '"':
                if (f_.double_quoted_strings) return string_token(0, '"', f_.backslash_escapes);
                return quoted_ident('"');
            case '`':
                return quoted_ident('`');
            case '$':
                return dollar();
            case '(':
                return simple(TokenKind::LParen, 1);
            case ')':
                return simple(TokenKind::RParen, 1);
            case '[':
                return simple(TokenKind::LBracket, 1);
            case ']':
                return simple(TokenKind::RBracket, 1);
            case '{':
                return simple(TokenKind::LBrace, 1);
            case '}':
                return simple(TokenKind::RBrace, 1);
            case ',':
                return simple(TokenKind::Comma, 1);
            case ';':
                return simple(TokenKind::Semicolon, 1);
            case '.':
                if (is_digit(c1) &&
                    !(i_ > 0 && (is_ident_part(at(i_ - 1)) || at(i_ - 1) == ')' ||
                                 at(i_ - 1) == ']' || at(i_ - 1) == '"' || at(i_ - 1) == '`')))
                    return number();
                return simple(TokenKind::Period, 1);
            case ':':
                if (c1 == ':') return simple(TokenKind::DoubleColon, 2);
                if (c1 == '=') return simple(TokenKind::Assign, 2);
                return simple(TokenKind::Colon, 1);
            case '+':
                return simple(TokenKind::Plus, 1);
            case '*':
                return c1 == '*' && f_.power_operator ? simple(TokenKind::DoubleStar, 2)
                                                      : simple(TokenKind::Star, 1);
            case '%':
                return simple(TokenKind::Percent, 1);
            case '|':
                if (c1 == '|')
                    return at(i_ + 2) == '/' ? simple(TokenKind::ConcatSlash, 3)
                                             : simple(TokenKind::Concat, 2);
                if (c1 == '>' && f_.pipe_syntax) return simple(TokenKind::PipeGreater, 2);
                if (c1 == '/') return simple(TokenKind::PipeSlash, 2);
                return simple(TokenKind::Pipe, 1);
            case '=':
                if (c1 == '>') return simple(TokenKind::FatArrow, 2);
                if (c1 == '=') return simple(TokenKind::DoubleEq, 2);
                return simple(TokenKind::Eq, 1);
            case '<':
                if (c1 == '=')
                    return at(i_ + 2) == '>' ? simple(TokenKind::Spaceship, 3)
                                             : simple(TokenKind::LtEq, 2);
                if (c1 == '>') return simple(TokenKind::Neq, 2);
                if (c1 == '<') return simple(TokenKind::ShiftLeft, 2);
                if (c1 == '@') return simple(TokenKind::LtAt, 2);
                return simple(TokenKind::Lt, 1);
            case '>':
                if (c1 == '=') return simple(TokenKind::GtEq, 2);
                if (c1 == '>') return simple(TokenKind::ShiftRight, 2);
                return simple(TokenKind::Gt, 1);
            case '!':
                if (c1 == '=') return simple(TokenKind::BangEq, 2);
                if (c1 == '~') {
                    if (at(i_ + 2) == '~')
                        return at(i_ + 3) == '*' ? simple(TokenKind::BangDoubleTildeStar, 4)
                                                 : simple(TokenKind::BangDoubleTilde, 3);
                    return at(i_ + 2) == '*' ? simple(TokenKind::BangTildeStar, 3)
                                             : simple(TokenKind::BangTilde, 2);
                }
                if (c1 == '!') return simple(TokenKind::DoubleBang, 2);
                return simple(TokenKind::Bang, 1);
            case '~':
                if (c1 == '~')
                    return at(i_ + 2) == '*' ? simple(TokenKind::DoubleTildeStar, 3)
                                             : simple(TokenKind::DoubleTilde, 2);
                if (c1 == '*') return simple(TokenKind::TildeStar, 2);
                return simple(TokenKind::Tilde, 1);
            case '^':
                return c1 == '@' ? simple(TokenKind::CaretAt, 2) : simple(TokenKind::Caret, 1);
            case '&':
                return c1 == '&' ? simple(TokenKind::DoubleAmpersand, 2)
                                 : simple(TokenKind::Ampersand, 1);
            case '@':
                if (c1 == '>') return simple(TokenKind::AtGt, 2);
                if (c1 == '?') return simple(TokenKind::AtQuestion, 2);
                if (c1 == '@') {
                    // Where @@name is not a name, `@@` is the operator before a name.
                    if (f_.at_sign_names && is_ident_start(at(i_ + 2))) {
                        std::size_t j = i_ + 2;
                        while (is_ident_part(at(j))) ++j;
                        emit(TokenKind::Placeholder, j, false);
                        return;
                    }
                    return simple(TokenKind::AtAt, 2);
                }
                if (is_ident_start(c1)) {
                    std::size_t j = i_ + 1;
                    while (is_ident_part(at(j))) ++j;
                    emit(TokenKind::Placeholder, j, false);
                    return;
                }
                return simple(TokenKind::At, 1);
            case '?': {
                std::size_t j = i_ + 1;
                while (is_digit(at(j))) ++j;
                return simple(TokenKind::Placeholder, j - i_);
            }
            case '\\':
                return simple(TokenKind::Backslash, 1);
            default:
                break;
        }
        if (is_digit(c)) return number();
        other();
    }
};

}  // namespace

namespace {
// An open-addressing hash table over the keywords. A word of up to 16 bytes is
// read as two 64-bit halves with ASCII letters upper-cased by clearing bit 5 of
// every byte; for the bytes a word can hold (letters, digits, '_', '$', bytes
// of 0x80 and above) that folding only equates a letter with its other case, so
// comparing the folded halves compares the words ignoring case.
constexpr std::size_t kKeywordSlots = 1024;

struct FoldedWord {
    std::uint64_t lo = 0, hi = 0;
    std::uint32_t size = 0;
};

constexpr FoldedWord fold_word(std::string_view w) {
    FoldedWord f;
    f.size = static_cast<std::uint32_t>(w.size());
    for (std::size_t k = 0; k < w.size() && k < 16; ++k) {
        std::uint64_t c = static_cast<unsigned char>(w[k]) & 0xDF;
        if (k < 8)
            f.lo |= c << (8 * k);
        else
            f.hi |= c << (8 * (k - 8));
    }
    return f;
}

constexpr std::size_t keyword_slot(const FoldedWord& f) {
    std::uint64_t h = (f.lo * 0x9E3779B97F4A7C15ull) ^ (f.hi * 0xC2B2AE3D27D4EB4Full) ^ f.size;
    h ^= h >> 29;
    return static_cast<std::size_t>((h * 0xBF58476D1CE4E5B9ull) >> 54) & (kKeywordSlots - 1);
}

// The keyword of each slot (None: empty) apart from the words, so that the
// probe of a word that is no keyword mostly reads one small array.
struct KeywordTable {
    Keyword ids[kKeywordSlots] = {};
    FoldedWord words[kKeywordSlots] = {};
    constexpr KeywordTable() {
        for (const auto& e : kKeywords) {
            FoldedWord f = fold_word(e.text);
            std::size_t i = keyword_slot(f);
            while (ids[i] != Keyword::None) i = (i + 1) & (kKeywordSlots - 1);
            ids[i] = e.keyword;
            words[i] = f;
        }
    }
};
constexpr KeywordTable kKeywordTable;
}  // namespace

namespace {
Keyword lookup_folded(const FoldedWord& f) {
    for (std::size_t i = keyword_slot(f); kKeywordTable.ids[i] != Keyword::None;
         i = (i + 1) & (kKeywordSlots - 1)) {
        const FoldedWord& k = kKeywordTable.words[i];
        if (k.lo == f.lo && k.hi == f.hi && k.size == f.size) return kKeywordTable.ids[i];
    }
    return Keyword::None;
}
}  // namespace

Keyword lookup_keyword(std::string_view word) {
    if (word.empty() || word.size() > 16) return Keyword::None;
    return lookup_folded(fold_word(word));
}

namespace detail {
Keyword lookup_keyword_in(std::string_view text, std::size_t begin, std::size_t size) {
    if (size == 0 || size > 16) return Keyword::None;
    if (std::endian::native != std::endian::little || begin + 16 > text.size())
        return lookup_folded(fold_word(text.substr(begin, size)));
    // Sixteen bytes are readable: two loads, the bytes past the word cleared.
    FoldedWord f;
    std::memcpy(&f.lo, text.data() + begin, 8);
    std::memcpy(&f.hi, text.data() + begin + 8, 8);
    if (size < 8) {
        f.lo &= (std::uint64_t{1} << (8 * size)) - 1;
        f.hi = 0;
    } else if (size < 16) {
        f.hi &= (std::uint64_t{1} << (8 * (size - 8))) - 1;
    }
    f.lo &= 0xDFDFDFDFDFDFDFDFull;
    f.hi &= 0xDFDFDFDFDFDFDFDFull;
    f.size = static_cast<std::uint32_t>(size);
    return lookup_folded(f);
}
}  // namespace detail

bool is_word_byte(unsigned char c) { return c >= 0x80 || is_ident_part(c); }

std::string_view keyword_name(Keyword k) {
    for (const auto& e : kKeywords)
        if (e.keyword == k) return e.text;
    return "";
}

std::string_view token_kind_name(TokenKind k) {
    static constexpr std::string_view names[] = {"Whitespace",
                                                 "LineComment",
                                                 "BlockComment",
                                                 "Word",
                                                 "Number",
                                                 "String",
                                                 "Placeholder",
                                                 "LParen",
                                                 "RParen",
                                                 "LBracket",
                                                 "RBracket",
                                                 "LBrace",
                                                 "RBrace",
                                                 "Comma",
                                                 "Semicolon",
                                                 "Period",
                                                 "Colon",
                                                 "DoubleColon",
                                                 "Plus",
                                                 "Minus",
                                                 "Star",
                                                 "Slash",
                                                 "Percent",
                                                 "DoubleSlash",
                                                 "DoubleStar",
                                                 "Concat",
                                                 "Eq",
                                                 "DoubleEq",
                                                 "Neq",
                                                 "BangEq",
                                                 "Lt",
                                                 "Gt",
                                                 "LtEq",
                                                 "GtEq",
                                                 "Spaceship",
                                                 "Arrow",
                                                 "LongArrow",
                                                 "FatArrow",
                                                 "Assign",
                                                 "Caret",
                                                 "Ampersand",
                                                 "Pipe",
                                                 "PipeGreater",
                                                 "ShiftLeft",
                                                 "ShiftRight",
                                                 "Tilde",
                                                 "TildeStar",
                                                 "BangTilde",
                                                 "BangTildeStar",
                                                 "DoubleTilde",
                                                 "DoubleTildeStar",
                                                 "BangDoubleTilde",
                                                 "BangDoubleTildeStar",
                                                 "At",
                                                 "AtGt",
                                                 "LtAt",
                                                 "AtAt",
                                                 "Sharp",
                                                 "HashArrow",
                                                 "HashLongArrow",
                                                 "Question",
                                                 "DoubleAmpersand",
                                                 "Bang",
                                                 "Backslash",
                                                 "HashMinus",
                                                 "AtQuestion",
                                                 "CaretAt",
                                                 "PipeSlash",
                                                 "ConcatSlash",
                                                 "DoubleBang",
                                                 "Other"};
    auto i = static_cast<std::size_t>(k);
    return i < std::size(names) ? names[i] : "?";
}

std::string Token::value() const {
    std::string_view raw = raw_value();
    if (kind != TokenKind::Word || !quote) return std::string(raw);
    std::string v;
    v.reserve(raw.size());
    for (std::size_t j = 0; j < raw.size(); ++j) {
        v.push_back(raw[j]);
        if (raw[j] == quote) ++j;
    }
    return v;
}

SqlResult<std::vector<Token>> tokenize(std::string_view text, Dialect dialect) {
    std::vector<Token> out;
    return Tokenizer(text, dialect, true, out).run();
}

namespace detail {
std::vector<Token>& spare_token_buffer() {
    thread_local std::vector<Token> spare;
    return spare;
}

SqlResult<std::vector<Token>> tokenize_without_trivia(std::string_view text, Dialect dialect) {
    std::vector<Token> out;
    out.swap(spare_token_buffer());
    out.clear();
    return Tokenizer(text, dialect, false, out).run();
}
}  // namespace detail

Location location_after(std::string_view text, Location from) {
    for (char c : text) {
        if (c == '\n') {
            ++from.line;
            from.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++from.column;
        }
    }
    return from;
}

}  // namespace quarn::sql
