#include "text/text.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace quarn::text;

TEST(Trim, RemovesUnicodeWhiteSpaceOnly) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  a b  ", "a b"},
        {"\t\r\n\v\fa\n", "a"},
        {"\u00a0\u3000\u2028x\u2029\u205f\u1680\u0085", "x"},
        {"\u200bx\u200b", "\u200bx\u200b"},  // zero width space is not White_Space
        {"\ufeffx", "\ufeffx"},              // nor is the byte-order mark
        {"   ", ""},
        {"", ""},
        {"\xff ", "\xff"},  // invalid bytes are kept and never read past
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
}

TEST(ToLower, FullUnicodeMappings) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ABC_def", "abc_def"},
        {"ÀÉÎ", "àéî"},
        {"\u0130", "i\u0307"},             // capital I with dot: full mapping, two code points
        {"ΟΔΟΣ", "οδος"},                  // final sigma
        {"ΣΑ", "σα"},                      // non-final sigma
        {"\xef\xbc\xa1", "\xef\xbd\x81"},  // fullwidth A
    };
    for (const auto& c : cases) EXPECT_EQ(to_lower(c.in), c.out) << c.in;
}

// Texts too long for ICU's int32_t lengths are lower-cased in pieces, cut after
// a byte that ends the context of a final sigma: wherever the cuts fall, the
// result must be the one of the whole text. (Runs of letters and case-ignorable
// marks here are at most 11 bytes, so every piece of 12 bytes or more holds a
// place to cut.)
TEST(ToLower, InPiecesAsInOneText) {
    const std::string texts[] = {
        "ΟΔΟΣ ΣΑ ΟΔΟΣ,ΣΑ 1ΟΔΟΣ2 ΑΣ'Σ ΣΣΣ \u0130\u0130Ä x ΑΣ",
        "ΑΣ:ΣΑ ΑΣ^Β ΑΣ`Γ ΑΣΣ ΑΣ9Δ ΟΔΟΣ-ΣΑ",
        "ÀÉÎ 😀ΣΣ 😀ΑΣ ΣΣ😀",
    };
    for (const std::string& text : texts)
        for (std::size_t piece = 12; piece < 40; ++piece)
            EXPECT_EQ(detail::to_lower_in_pieces(text, piece), to_lower(text))
                << text << " in pieces of " << piece;
}

TEST(AsciiCase, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(equals_ignore_ascii_case("VisuALise", "visualise"));
    EXPECT_FALSE(equals_ignore_ascii_case("É", "é"));
    EXPECT_TRUE(starts_with_ignore_ascii_case("DRAW bar", "draw"));
    EXPECT_FALSE(starts_with_ignore_ascii_case("DR", "draw"));
    EXPECT_EQ(ascii_lower("ÀB"), "Àb");
}

TEST(Utf8, CountsAndDecodes) {
    EXPECT_EQ(count_chars("aé✓😀"), 4u);
    char32_t c = 0;
    EXPECT_EQ(decode_utf8("😀", 0, c), 4u);
    EXPECT_EQ(c, U'\U0001F600');
    std::string out;
    append_utf8(out, U'\U0001F600');
    append_utf8(out, U'é');
    EXPECT_EQ(out, "😀é");
}
