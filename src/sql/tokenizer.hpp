#pragma once
// The SQL tokenizer: every token of a text with its kind, its byte span and its
// start and end positions. White space and comments are tokens too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/error.hpp"
#include "sql/location.hpp"

namespace quarn::sql {

enum class Keyword : std::uint8_t {
    None = 0,
#define SQL_KEYWORD(k, text) k,
#include "sql/keywords.def"
#undef SQL_KEYWORD
};

// The keyword of an unquoted word (ASCII case ignored), or Keyword::None.
Keyword lookup_keyword(std::string_view word);
// True for the bytes an unquoted word may be made of: ASCII letters and
// digits, '_', '$' and every byte of a multi-byte character.
bool is_word_byte(unsigned char c);
std::string_view keyword_name(Keyword k);

enum class TokenKind : std::uint8_t {
    Whitespace,    // spaces, tabs, line breaks
    LineComment,   // -- ..., # ..., // ... (up to, not including, the line feed)
    BlockComment,  // /* ... */
    Word,          // an unquoted word (keyword set) or a quoted identifier (quote set)
    Number,        // 42, 3.14, .5, 1e3, 0x1F, 1_000
    String,  // every string literal: '..', "..", '''..''', $$..$$, E'..', N'..', X'..', r'..',
             // b'..', U&'..'
    // (Other: one character that starts no other token; a character beyond
    // ASCII is one token of all its bytes.)
    Placeholder,  // ?, ?1, $1, :name, @name, @@name, $name
    LParen,
    RParen,
    LBracket,
    RBracket,
    LBrace,
    RBrace,
    Comma,
    Semicolon,
    Period,
    Colon,
    DoubleColon,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    DoubleSlash,
    DoubleStar,
    Concat,  // ||
    Eq,
    DoubleEq,
    Neq /* <> */,
    BangEq /* != */,
    Lt,
    Gt,
    LtEq,
    GtEq,
    Spaceship /* <=> */,
    Arrow /* -> */,
    LongArrow /* ->> */,
    FatArrow /* => */,
    Assign /* := */,
    Caret,
    Ampersand,
    Pipe,
    PipeGreater /* |> */,
    ShiftLeft,
    ShiftRight,
    Tilde,
    TildeStar,
    BangTilde,
    BangTildeStar,
    DoubleTilde,
    DoubleTildeStar,
    BangDoubleTilde,
    BangDoubleTildeStar,
    At /* @ */,
    AtGt /* @> */,
    LtAt /* <@ */,
    AtAt /* @@ */,
    Sharp /* # */,
    HashArrow /* #> */,
    HashLongArrow /* #>> */,
    Question /* unused: a lone ? is a Placeholder */,
    DoubleAmpersand /* && */,
    Bang /* ! */,
    Backslash,
    HashMinus /* #- */,
    AtQuestion /* @? */,
    CaretAt /* ^@ */,
    PipeSlash /* |/ */,
    ConcatSlash /* ||/ */,
    DoubleBang /* !! */,
    Other,  // any other single character
};

// The name of a token kind, for messages and tests ("Word", "LParen", ...).
std::string_view token_kind_name(TokenKind k);

struct Token;
// A token as error messages show it: a string by its prefix (upper-cased),
// quotes and contents with its escapes undone (`'it's'`, `N'x'`, `B'01'`), a
// hexadecimal number as the hex string it is (`0x1F` as `X'1F'`), a quoted
// name with its quotes, anything else as written.
std::string token_display(const Token& t, const DialectFeatures& f);

// One token, 48 bytes on 64-bit machines: a text has a token for every 1 to 5
// of its bytes, and all of them are held while it is parsed.
struct Token {
    std::string_view text;    // the token's bytes in the source text, as written
    std::uint32_t begin = 0;  // byte offset of the first byte
    std::uint32_t end = 0;    // byte offset just after the last byte
    Location start;           // position of the first character
    Location stop;            // position just after the last character
    // Where raw_value() lies inside text: its size, and its offset from text's
    // first byte. An offset past 254 (only the tag of a dollar-quoted string
    // makes one) is stored as kFarValue and found again from the text.
    std::uint32_t value_size = 0;
    std::uint8_t value_offset = 0;
    TokenKind kind = TokenKind::Whitespace;
    // Word: 0 for an unquoted word, else the opening quote ('"' or '`').
    char quote = 0;
    // Word: the keyword of an unquoted word, Keyword::None for other words and
    // for quoted identifiers; Keyword::None for every other kind.
    Keyword keyword = Keyword::None;

    static constexpr std::uint8_t kFarValue = 255;

    // Word: the identifier between its quotes, as written (a doubled quote
    // still doubled). String: the contents between the quotes, as written (no
    // escapes undone). Other kinds: the text.
    std::string_view raw_value() const {
        // A far value follows the opening $tag$, whose tag holds no '$'.
        std::size_t offset = value_offset != kFarValue ? value_offset : text.find('$', 1) + 1;
        return text.substr(offset, value_size);
    }
    // raw_value() with the doubled quotes of a quoted identifier undone.
    std::string value() const;

    bool is_keyword(Keyword k) const {
        return kind == TokenKind::Word && quote == 0 && keyword == k;
    }
    bool is_trivia() const {
        return kind == TokenKind::Whitespace || kind == TokenKind::LineComment ||
               kind == TokenKind::BlockComment;
    }
};

// The largest text the tokenizer takes: token offsets are 32-bit.
inline constexpr std::size_t kMaxTextBytes = 0xFFFFFFFF;

// All tokens of `text` in order, white space and comments included; no
// end-of-input token. On failure the error's message reads
// "<description> at Line: L, Column: C" (kind Tokenizer), or, for a text
// longer than kMaxTextBytes, says so.
SqlResult<std::vector<Token>> tokenize(std::string_view text, Dialect dialect);

// Line and column just after the text `text` (positions counted as in Location).
Location location_after(std::string_view text, Location from = {1, 1});

}  // namespace quarn::sql
