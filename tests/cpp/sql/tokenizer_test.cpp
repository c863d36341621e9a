// Tokens: kinds, byte spans, positions (CRLF, tabs, non-ASCII), keywords,
// dialect quoting, the tokenizer's error texts, and the room the token store
// takes on large texts.

#include "sql/tokenizer.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <string>

namespace quarn::sql {
namespace {

// Tokenizes with a check that the text is accepted; on failure it records the tokenizer's message
// and returns no tokens, so the size ASSERTs below fail instead of indexing past the end.
std::vector<Token> toks(std::string_view s, Dialect d = Dialect::Generic) {
    auto r = tokenize(s, d);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return r.ok() ? r.value() : std::vector<Token>{};
}

TEST(Tokenizer, KindsSpansAndPositions) {
    std::string_view s = "SELECT a,\r\n\tb -- c\n FROM t";
    auto t = toks(s);
    // Whitespace and comments are tokens too: SELECT, space, a, comma, CR-LF-tab, b, space, the
    // comment, newline-space, FROM, space and t make 12.
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0].kind, TokenKind::Word);
    EXPECT_EQ(t[0].keyword, Keyword::SELECT);
    // begin and end are byte offsets of a half-open range, so SELECT covers [0, 6).
    EXPECT_EQ(t[0].begin, 0u);
    EXPECT_EQ(t[0].end, 6u);
    EXPECT_EQ(t[0].start, (Location{1, 1}));
    // stop is the position just past the token's last character, column 7 after six characters.
    EXPECT_EQ(t[0].stop, (Location{1, 7}));
    EXPECT_EQ(t[2].text, "a");
    EXPECT_EQ(t[3].kind, TokenKind::Comma);
    EXPECT_EQ(t[4].kind, TokenKind::Whitespace);  // "\r\n\t"
    EXPECT_EQ(t[4].start, (Location{1, 10}));
    EXPECT_EQ(t[4].stop, (Location{2, 2}));  // the tab takes one column
    EXPECT_EQ(t[5].text, "b");
    EXPECT_EQ(t[5].start, (Location{2, 2}));
    EXPECT_EQ(t[7].kind, TokenKind::LineComment);
    EXPECT_EQ(t[7].text, "-- c");
    EXPECT_EQ(t[9].keyword, Keyword::FROM);
    EXPECT_EQ(t[9].start, (Location{3, 2}));
    for (const auto& tok : t) EXPECT_EQ(s.substr(tok.begin, tok.end - tok.begin), tok.text);
}

TEST(Tokenizer, CarriageReturnTakesAColumn) {
    auto t = toks("a\r\nb\rc");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2].start, (Location{2, 1}));
    EXPECT_EQ(t[4].start, (Location{2, 3}));
}

TEST(Tokenizer, ColumnsCountCharactersNotBytes) {
    // The string token spans five characters but eight bytes; columns follow characters, so it
    // starts at 8 and stops at 13. "größe" starts at column 17 after 16 characters, and x lands at
    // 26.
    auto t = toks("SELECT 'äöü' AS \"größe\", x");
    ASSERT_GE(t.size(), 10u);
    EXPECT_EQ(t[2].kind, TokenKind::String);
    EXPECT_EQ(t[2].value(), "äöü");
    EXPECT_EQ(t[2].stop, (Location{1, 13}));
    EXPECT_EQ(t[6].kind, TokenKind::Word);
    EXPECT_EQ(t[6].quote, '"');
    EXPECT_EQ(t[6].value(), "größe");
    EXPECT_EQ(t[6].start, (Location{1, 17}));
    EXPECT_EQ(t.back().start, (Location{1, 26}));
}

TEST(Tokenizer, KeywordsAnyCaseOnlyUnquoted) {
    // Keywords match in any case but only as unquoted whole words: the double-quoted limit and the
    // backticked for stay plain words, and limitx has no keyword.
    auto t = toks("limit Offset FETCH for \"limit\" `for` limitx");
    std::vector<Token> words;
    for (auto& x : t)
        if (x.kind == TokenKind::Word) words.push_back(x);
    ASSERT_EQ(words.size(), 7u);
    EXPECT_TRUE(words[0].is_keyword(Keyword::LIMIT));
    EXPECT_TRUE(words[1].is_keyword(Keyword::OFFSET));
    EXPECT_TRUE(words[2].is_keyword(Keyword::FETCH));
    EXPECT_TRUE(words[3].is_keyword(Keyword::FOR));
    EXPECT_FALSE(words[4].is_keyword(Keyword::LIMIT));
    EXPECT_EQ(words[4].value(), "limit");
    EXPECT_FALSE(words[5].is_keyword(Keyword::FOR));
    EXPECT_EQ(words[6].keyword, Keyword::None);
}

TEST(Tokenizer, Operators) {
    struct Row {
        const char* text;
        TokenKind kind;
    };
    // Each text tokenized alone must come out as a single token of its kind, e.g. ->> is one
    // LongArrow rather than -> followed by >.
    const Row rows[] = {
        {"::", TokenKind::DoubleColon}, {"->", TokenKind::Arrow},
        {"->>", TokenKind::LongArrow},  {"=>", TokenKind::FatArrow},
        {"||", TokenKind::Concat},      {"@>", TokenKind::AtGt},
        {"<@", TokenKind::LtAt},        {"<>", TokenKind::Neq},
        {"!=", TokenKind::BangEq},      {"<=>", TokenKind::Spaceship},
        {":=", TokenKind::Assign},      {"^@", TokenKind::CaretAt},
        {"//", TokenKind::DoubleSlash}, {"<<", TokenKind::ShiftLeft},
        {">>", TokenKind::ShiftRight},  {"~*", TokenKind::TildeStar},
        {"!~", TokenKind::BangTilde},   {"#>>", TokenKind::HashLongArrow},
        {"|>", TokenKind::PipeGreater}, {"$1", TokenKind::Placeholder},
        {"?", TokenKind::Placeholder},  {"@var", TokenKind::Placeholder},
    };
    for (const auto& r : rows) {
        auto t = toks(r.text);
        ASSERT_EQ(t.size(), 1u) << r.text;
        EXPECT_EQ(t[0].kind, r.kind) << r.text;
        EXPECT_EQ(t[0].text, r.text);
    }
    // `**` is one token only where it is an operator (DuckDB's power).
    EXPECT_EQ(toks("**", Dialect::DuckDb).size(), 1u);
    EXPECT_EQ(toks("**", Dialect::DuckDb)[0].kind, TokenKind::DoubleStar);
    // Without the DuckDb operator the text splits into two tokens.
    EXPECT_EQ(toks("**").size(), 2u);
}

TEST(Tokenizer, DialectQuotingAndLiterals) {
    struct Row {
        Dialect d;
        const char* text;
        TokenKind kind;
        const char* value;
    };
    // value() strips the quotes and the prefixes r, b, E, X, N and U&, and for quoted words turns
    // a doubled quote into one; in strings escapes stay as written, e.g. 'it''s' keeps both quotes
    // and BigQuery's 'it\'s' keeps its backslash. In BigQuery a double-quoted text is a string,
    // not a word.
    const Row rows[] = {
        {Dialect::Generic, "\"a \"\"b\"\"\"", TokenKind::Word, "a \"b\""},
        {Dialect::Generic, "`a b`", TokenKind::Word, "a b"},
        {Dialect::BigQuery, "\"text\"", TokenKind::String, "text"},
        {Dialect::BigQuery, "r'\\d+'", TokenKind::String, "\\d+"},
        {Dialect::BigQuery, "b'abc'", TokenKind::String, "abc"},
        {Dialect::BigQuery, "'''a\nb'''", TokenKind::String, "a\nb"},
        {Dialect::BigQuery, "'it\\'s'", TokenKind::String, "it\\'s"},
        {Dialect::Snowflake, "$$it's$$", TokenKind::String, "it's"},
        {Dialect::DuckDb, "$tag$x $$ y$tag$", TokenKind::String, "x $$ y"},
        {Dialect::Generic, "E'a\\'b'", TokenKind::String, "a\\'b"},
        {Dialect::Generic, "X'CAFE'", TokenKind::String, "CAFE"},
        {Dialect::Generic, "N'text'", TokenKind::String, "text"},
        {Dialect::Generic, "U&'caf\\00e9'", TokenKind::String, "caf\\00e9"},
        {Dialect::Generic, "'it''s'", TokenKind::String, "it''s"},
        {Dialect::Generic, "1.5e-3", TokenKind::Number, "1.5e-3"},
        {Dialect::Generic, ".5", TokenKind::Number, ".5"},
        {Dialect::Generic, "6.", TokenKind::Number, "6."},
        {Dialect::Generic, "0x1F", TokenKind::Number, "0x1F"},
        {Dialect::DuckDb, "1_000_000", TokenKind::Number, "1_000_000"},
    };
    for (const auto& r : rows) {
        auto t = toks(r.text, r.d);
        ASSERT_EQ(t.size(), 1u) << r.text;
        EXPECT_EQ(t[0].kind, r.kind) << r.text;
        EXPECT_EQ(t[0].value(), r.value) << r.text;
    }
}

TEST(Tokenizer, CommentMarkersPerDialect) {
    // # starts a line comment in BigQuery and Snowflake but is the Sharp token in Generic; // is a
    // comment in Snowflake and DoubleSlash in DuckDb.
    EXPECT_EQ(toks("# c\nx", Dialect::BigQuery)[0].kind, TokenKind::LineComment);
    EXPECT_EQ(toks("# c\nx", Dialect::Snowflake)[0].kind, TokenKind::LineComment);
    EXPECT_EQ(toks("#", Dialect::Generic)[0].kind, TokenKind::Sharp);
    EXPECT_EQ(toks("// c", Dialect::Snowflake)[0].kind, TokenKind::LineComment);
    EXPECT_EQ(toks("// c", Dialect::DuckDb)[0].kind, TokenKind::DoubleSlash);
    auto nested = toks("/* a /* b */ c */x", Dialect::DuckDb);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].kind, TokenKind::BlockComment);
    auto flat = toks("/* a /* b */ c */x", Dialect::Snowflake);
    EXPECT_EQ(flat[0].text, "/* a /* b */");
}

TEST(Tokenizer, Errors) {
    struct Row {
        Dialect d;
        const char* text;
        const char* message;
    };
    // Positions point at the opening delimiter or, for an unclosed comment or dollar string, just
    // past the end: Generic reports the quote at column 8, BigQuery one column later at 9, and the
    // 24-character comment text gives column 25.
    const Row rows[] = {
        {Dialect::Generic, "SELECT 'unterminated",
         "Unterminated string literal at Line: 1, Column: 8"},
        {Dialect::BigQuery, "SELECT 'unterminated",
         "Unterminated string literal at Line: 1, Column: 9"},
        {Dialect::Generic, "SELECT \"unterminated",
         "Expected close delimiter '\"' before EOF. at Line: 1, Column: 8"},
        {Dialect::BigQuery, "SELECT \"unterminated",
         "Unterminated string literal at Line: 1, Column: 9"},
        {Dialect::Generic, "SELECT 1 /* open comment",
         "Unexpected EOF while in a multi-line comment at Line: 1, Column: 25"},
        {Dialect::Snowflake, "SELECT $$open",
         "Unterminated dollar-quoted string at Line: 1, Column: 14"},
        {Dialect::Generic, "SELECT\n  'x", "Unterminated string literal at Line: 2, Column: 3"},
    };
    for (const auto& r : rows) {
        auto t = tokenize(r.text, r.d);
        ASSERT_FALSE(t.ok()) << r.text;
        EXPECT_EQ(t.error().kind, SqlError::Kind::Tokenizer);
        EXPECT_EQ(t.error().message, r.message) << r.text;
    }
}

TEST(Tokenizer, LocationAfter) {
    EXPECT_EQ(location_after("ab\ncä"), (Location{2, 3}));
    EXPECT_EQ(location_after(""), (Location{1, 1}));
}

// The value of a dollar-quoted string lies past its opening $tag$, however long
// the tag: past 254 bytes its offset is not stored but found again.
TEST(Tokenizer, DollarQuotedValueAfterALongTag) {
    // The tag holds tag_size q's between two $ signs; sizes sit on both sides of 254 and far past
    // it, so both the stored and the recomputed offset are exercised.
    for (std::size_t tag_size : {1u, 253u, 254u, 255u, 1000u}) {
        std::string tag(tag_size + 2, 'q');
        tag.front() = tag.back() = '$';
        const std::string text = "SELECT " + tag + "it's $ here" + tag + " AS v";
        auto t = toks(text, Dialect::DuckDb);
        // SELECT, space, the string, space, AS, space and v make seven tokens whatever the tag
        // size.
        ASSERT_EQ(t.size(), 7u) << tag_size;
        EXPECT_EQ(t[2].kind, TokenKind::String) << tag_size;
        EXPECT_EQ(t[2].raw_value(), "it's $ here") << tag_size;
        EXPECT_EQ(t[2].value(), "it's $ here") << tag_size;
    }
}

TEST(Tokenizer, TokenTakesFortyEightBytes) {
    if constexpr (sizeof(void*) == 8) {
        EXPECT_LE(sizeof(Token), 48u);
    }
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string s;
    // Reserving the final size once keeps building the megabyte texts to one allocation.
    s.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) s += piece;
    return s;
}

// The store grows with the tokens found: on a text of even density it ends
// close to the token count whatever that density is (beyond a first block), it never holds room for
// more tokens than the text has bytes, and it keeps one free slot for the
// parser's end-of-input token. The texts cross many of the windows in which
// the store is checked, so the tokens must also tile each text exactly.
TEST(TokenStore, RoomFollowsTheTokensFound) {
    struct Row {
        const char* name;
        std::string text;
        bool even;  // the same density throughout
    };
    // 800,000 bytes in which each ? and each , is a token, so the token count equals the byte
    // count and the bytes-plus-one capacity bound is nearly reached.
    const std::string dense = repeated("?,", 400'000);
    const Row rows[] = {
        {"dense placeholders", dense, true},
        {"analytics lines",
         repeated("SELECT region_name, sum(amount) AS total FROM sales_2024 WHERE shop = 'x7';\n",
                  14'000),
         true},
        {"one long string", std::string("SELECT '").append(1'000'000, 's') + "'", true},
        {"dense start, then a long comment",
         repeated("?,", 20'000).append("/*").append(1'000'000, 'c').append("*/"), false},
        {"a long comment, then dense",
         std::string("/*").append(200'000, 'c').append("*/") + repeated("k+", 300'000), false},
    };
    for (const Row& row : rows) {
        auto r = tokenize(row.text, Dialect::Generic);
        ASSERT_TRUE(r.ok()) << row.name;
        const std::vector<Token>& t = r.value();
        // Tiling check: each token begins where the last one ended, is non-empty, and the last
        // ends at the text size.
        std::uint32_t at = 0;
        for (const Token& tok : t) {
            ASSERT_EQ(tok.begin, at) << row.name;
            ASSERT_GT(tok.end, tok.begin) << row.name;
            at = tok.end;
        }
        EXPECT_EQ(at, row.text.size()) << row.name;
        EXPECT_GT(t.capacity(), t.size()) << row.name;
        EXPECT_LE(t.capacity(), row.text.size() + 1) << row.name;
        // Uneven texts are held only to the bytes-plus-one bound, since their density changes
        // midway.
        if (row.even) {
            // Beyond the first block of 2^14 tokens, at most a quarter more.
            const std::size_t bound = std::max<std::size_t>(1 << 14, t.size() + t.size() / 4);
            EXPECT_LE(t.capacity(), bound) << row.name;
        }
    }
}

// A text past 32-bit offsets is refused before a byte of it is read: the view
// below covers memory that cannot be read at all.
TEST(TokenStore, TextPastFourGigabytesIsRefused) {
    const std::size_t size = kMaxTextBytes + 1;
    // PROT_NONE makes every page unreadable and MAP_NORESERVE avoids committing memory for the
    // whole range, so the test passes only if the length is checked before any byte is touched.
    void* block =
        mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    auto r = tokenize(std::string_view(static_cast<const char*>(block), size), Dialect::Generic);
    // Unmapped before the assertions, which may return early, so the range is released in every
    // case.
    munmap(block, size);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, SqlError::Kind::Tokenizer);
    // The limit of 4294967295 is 2^32 - 1, the largest offset a 32-bit begin or end can hold.
    EXPECT_EQ(r.error().message,
              "SQL text of 4294967296 bytes is too large: the limit is 4294967295 bytes");
}

}  // namespace
}  // namespace quarn::sql
