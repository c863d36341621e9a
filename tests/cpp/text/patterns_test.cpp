/*
 * Checks that compile_unicode_pattern gives RE2 patterns whose \s, \d and \w follow Unicode
 * classes rather than ASCII ones. \s is the White_Space property, \d any decimal digit, and \w
 * letters, marks, digits and connectors. The classes keep working inside brackets, but a negated
 * escape inside brackets is refused with std::logic_error. Each test matches whole
 * single-character strings through full_match.
 */
#include "text/patterns.hpp"

#include <gtest/gtest.h>

#include <string>

using quarn::text::compile_unicode_pattern;

namespace {

// compile_unicode_pattern hands back an owned RE2 that this helper deletes after one FullMatch, so
// a fresh pattern is compiled for every call.
bool full_match(const char* pattern, const std::string& text) {
    const re2::RE2* re = compile_unicode_pattern(pattern);
    const bool matched = re2::RE2::FullMatch(text, *re);
    delete re;
    return matched;
}

}  // namespace

TEST(UnicodeClasses, SpaceIsWhiteSpaceProperty) {
    for (const char* s : {" ", "\t", "\n", "\u00a0", "\u3000", "\u2028", "\u0085", "\u2009"})
        EXPECT_TRUE(full_match(R"(\s)", s)) << s;
    for (const char* s : {"a", "\u200b", "\ufeff", "_"}) EXPECT_FALSE(full_match(R"(\s)", s)) << s;
    EXPECT_TRUE(full_match(R"(\S)", "x"));
    EXPECT_FALSE(full_match(R"(\S)", "\u3000"));
}

TEST(UnicodeClasses, DigitIsAnyDecimalDigit) {
    for (const char* s : {"7", "\uff17", "\u0667", "\u096a"})
        EXPECT_TRUE(full_match(R"(\d)", s)) << s;
    for (const char* s : {"a", "\u00bd", "\u2167"}) EXPECT_FALSE(full_match(R"(\d)", s)) << s;
}

TEST(UnicodeClasses, WordCoversAlphabeticMarksDigitsConnectors) {
    for (const char* s : {"a", "Z", "_", "é", "ж", "中", "\u0301", "\u2167", "\u24b6", "\u200d",
                          "\uff10", "\u203f"})
        EXPECT_TRUE(full_match(R"(\w)", s)) << s;
    for (const char* s : {"-", " ", ".", "\u00a0", "€"}) EXPECT_FALSE(full_match(R"(\w)", s)) << s;
}

TEST(UnicodeClasses, ClassesInsideBracketsAndNegatedClasses) {
    EXPECT_TRUE(full_match(R"([\w.]+)", "a.b_ç"));
    EXPECT_TRUE(full_match(R"([^'"]+)", "a\nb"));  // negated classes match line breaks
    EXPECT_FALSE(full_match(R"([^'"]+)", "a'b"));
    EXPECT_TRUE(full_match(R"(\[\s\])", "[\u3000]"));  // escaped brackets are literals
    // A ] right after the opening bracket is a member of the class, so "] ]" is matched as three
    // characters of one class.
    EXPECT_TRUE(full_match(R"([]\s]+)", "] ]"));       // a leading ] is a literal
}

TEST(UnicodeClasses, NegatedEscapeInsideBracketsIsRefused) {
    EXPECT_THROW(compile_unicode_pattern(R"([\S])"), std::logic_error);
}
