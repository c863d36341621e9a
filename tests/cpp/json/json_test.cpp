/*
 * Tests the JSON reader through its public calls. parse builds a Document tree, validate only
 * checks the text, and read_record pulls named members out of a top-level object or list.
 * Parameterised suites cover: the grammar, where parse and validate must agree on the error code;
 * number kinds at the edges of their ranges; a depth limit that applies only to kept values;
 * member sorting and repeated keys; string decoding, and when a string stays a view into the
 * input; and error positions and texts. A case with no expected code must be accepted.
 */
#include "json/json.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using quarn::json::ErrorCode;
using quarn::json::Kind;
using quarn::json::RecordMember;
using quarn::json::Value;

// Builds `depth` copies of `open`, then `inner`, then `depth` copies of `close`. With "[", "]" and
// a depth of 3 it gives "[[[0]]]". The reserve avoids repeated growth when building a million
// levels.
std::string nested(std::size_t depth, std::string_view open, std::string_view close,
                   std::string_view inner = "0") {
    std::string out;
    out.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) out += open;
    out += inner;
    for (std::size_t i = 0; i < depth; ++i) out += close;
    return out;
}

void append(std::string& out, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) out += part;
}

// Joins the parts into a new string, so that case texts can be built inside brace initialisers.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    append(out, parts);
    return out;
}

// ---------------------------------------------------------------------------
// Grammar: what is a document and what is not. Each case runs through both the
// building parse and the validation, which must agree (within the depth limit).

struct GrammarCase {
    // Also serves as the test name, so it may only hold characters that gtest accepts in a name.
    const char* name;
    std::string text;
    std::optional<ErrorCode> error;  // nullopt: accepted
};

class Grammar : public testing::TestWithParam<GrammarCase> {};

// Both calls read the same text. On refused text they must also report the same code, so the
// skipping validator and the building parser keep one grammar.
TEST_P(Grammar, ParseAndValidateAgree) {
    const GrammarCase& c = GetParam();
    auto parsed = quarn::json::parse(c.text);
    auto valid = quarn::json::validate(c.text);
    if (!c.error) {
        EXPECT_TRUE(parsed.ok()) << parsed.error().message();
        EXPECT_TRUE(valid.ok()) << valid.error().message();
    } else {
        ASSERT_FALSE(parsed.ok());
        ASSERT_FALSE(valid.ok());
        EXPECT_EQ(parsed.error().code, *c.error) << parsed.error().message();
        EXPECT_EQ(valid.error().code, *c.error) << valid.error().message();
    }
}

// Several pairs here differ only in their error code. A bad first byte ("True", "NaN", "+1", ".5")
// is an unexpected character, while "tru" is an invalid literal. "01" and "0x1" end their number
// after the 0, leaving trailing content. Running out of text ("-", "1.", "1e+") is UnexpectedEnd,
// not InvalidNumber. "exponent_letter" sits inside a list so the bad byte is not at the end of the
// text.
INSTANTIATE_TEST_SUITE_P(
    Documents, Grammar,
    testing::Values(
        GrammarCase{"null", "null", {}}, GrammarCase{"true", "true", {}},
        GrammarCase{"false", "false", {}}, GrammarCase{"number", "-12.5e+3", {}},
        GrammarCase{"string", "\"abc\"", {}}, GrammarCase{"empty_list", "[]", {}},
        GrammarCase{"empty_object", "{}", {}},
        GrammarCase{"nested", "{\"a\": [1, {\"b\": null}, []], \"c\": {}}", {}},
        GrammarCase{"all_white_space", " \t\r\n[ 1 , 2 ]\n\r\t ", {}},
        GrammarCase{"utf8_in_string", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"", {}},
        GrammarCase{"raw_del_in_string", "\"a\x7f\"", {}},
        GrammarCase{"empty", "", ErrorCode::EmptyInput},
        GrammarCase{"blank", " \n\t\r ", ErrorCode::EmptyInput},
        GrammarCase{"bom", "\xef\xbb\xbf{}", ErrorCode::UnexpectedCharacter},
        GrammarCase{"form_feed_space", "\f1", ErrorCode::UnexpectedCharacter},
        GrammarCase{"nbsp_after", "1\xc2\xa0", ErrorCode::TrailingContent},
        GrammarCase{"two_values", "1 2", ErrorCode::TrailingContent},
        GrammarCase{"nul_after", std::string("{}\0", 3), ErrorCode::TrailingContent},
        GrammarCase{"trailing_comma_list", "[1,]", ErrorCode::UnexpectedCharacter},
        GrammarCase{"trailing_comma_object", "{\"a\":1,}", ErrorCode::UnexpectedCharacter},
        GrammarCase{"missing_colon", "{\"a\" 1}", ErrorCode::UnexpectedCharacter},
        GrammarCase{"unquoted_key", "{a:1}", ErrorCode::UnexpectedCharacter},
        GrammarCase{"single_quotes", "'a'", ErrorCode::UnexpectedCharacter},
        GrammarCase{"comment", "[1 /* c */]", ErrorCode::UnexpectedCharacter},
        GrammarCase{"unclosed_list", "[1, 2", ErrorCode::UnexpectedEnd},
        GrammarCase{"unclosed_object", "{\"a\": 1", ErrorCode::UnexpectedEnd},
        GrammarCase{"unclosed_string", "\"abc", ErrorCode::UnexpectedEnd},
        GrammarCase{"mismatched_close", "[1}", ErrorCode::UnexpectedCharacter},
        GrammarCase{"truncated_true", "tru", ErrorCode::InvalidLiteral},
        GrammarCase{"capital_true", "True", ErrorCode::UnexpectedCharacter},
        GrammarCase{"nan", "NaN", ErrorCode::UnexpectedCharacter},
        GrammarCase{"infinity", "-Infinity", ErrorCode::InvalidNumber},
        GrammarCase{"leading_zero", "01", ErrorCode::TrailingContent},
        GrammarCase{"lone_minus", "-", ErrorCode::UnexpectedEnd},
        GrammarCase{"minus_letter", "-a", ErrorCode::InvalidNumber},
        GrammarCase{"plus_sign", "+1", ErrorCode::UnexpectedCharacter},
        GrammarCase{"dot_no_digit", "1.", ErrorCode::UnexpectedEnd},
        GrammarCase{"dot_first", ".5", ErrorCode::UnexpectedCharacter},
        GrammarCase{"exponent_no_digit", "1e+", ErrorCode::UnexpectedEnd},
        GrammarCase{"exponent_letter", "[1ex]", ErrorCode::InvalidNumber},
        GrammarCase{"hex_number", "0x1", ErrorCode::TrailingContent},
        GrammarCase{"raw_tab_in_string", "\"a\tb\"", ErrorCode::ControlCharacter},
        GrammarCase{"raw_newline_in_string", "\"a\nb\"", ErrorCode::ControlCharacter},
        GrammarCase{"raw_nul_in_string", std::string("\"a\0b\"", 5), ErrorCode::ControlCharacter},
        GrammarCase{"unknown_escape", "\"\\x41\"", ErrorCode::InvalidEscape},
        GrammarCase{"short_unicode_escape", "[\"\\u12\"]", ErrorCode::InvalidEscape},
        GrammarCase{"bad_hex_escape", "\"\\u12G4\"", ErrorCode::InvalidEscape},
        GrammarCase{"lone_high_surrogate", "\"\\ud800\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"lone_low_surrogate", "\"\\udc00\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"reversed_surrogates", "\"\\udc00\\ud800\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"high_then_text", "\"\\ud800x\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"two_highs", "\"\\ud800\\ud800\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"high_then_escape", "\"\\ud800\\n\"", ErrorCode::InvalidSurrogate},
        GrammarCase{"utf8_overlong", "\"\xc0\xaf\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_overlong_3", "\"\xe0\x80\xaf\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_surrogate", "\"\xed\xa0\x80\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_above_max", "\"\xf4\x90\x80\x80\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_lone_continuation", "\"\x80\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_truncated", "\"\xe2\x82\"", ErrorCode::InvalidUtf8},
        GrammarCase{"utf8_in_key", "{\"\xff\": 1}", ErrorCode::InvalidUtf8}),
    [](const testing::TestParamInfo<GrammarCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Number kinds, at every edge of the three ranges.

struct NumberCase {
    const char* text;
    Kind kind;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0.0;
};

class Numbers : public testing::TestWithParam<NumberCase> {};

// For floating results the sign bit is compared as well, because -0.0 == 0.0 would otherwise pass.
TEST_P(Numbers, KindAndValue) {
    const NumberCase& c = GetParam();
    auto parsed = quarn::json::parse(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    const Value& v = parsed.value().root();
    ASSERT_EQ(v.kind(), c.kind) << c.text;
    switch (c.kind) {
        case Kind::Unsigned:
            EXPECT_EQ(v.as_unsigned(), c.u) << c.text;
            break;
        case Kind::Negative:
            EXPECT_EQ(v.as_negative(), c.i) << c.text;
            break;
        default:
            EXPECT_EQ(v.as_floating(), c.d) << c.text;
            EXPECT_EQ(std::signbit(v.as_floating()), std::signbit(c.d)) << c.text;
            break;
    }
}

// gtest names may only hold letters, digits and underscores, so '-', '.' and '+' become 'm', 'p'
// and 'P'. For example, "-25e-1" becomes "m25em1".
std::string number_case_name(const testing::TestParamInfo<NumberCase>& info) {
    std::string name;
    for (const char* p = info.param.text; *p; ++p) {
        const char c = *p;
        name += c == '-' ? 'm' : c == '.' ? 'p' : c == '+' ? 'P' : c;
    }
    return name;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The cases show the kinds. Integers up to 18446744073709551615 are Unsigned. Negatives down to
// the int64_t minimum are Negative. A value past either range, anything with a fraction or
// exponent, and "-0" all become Floating. Exponents beyond the double range give infinity or a
// zero of the right sign rather than an error, even for "0e999999999999".
INSTANTIATE_TEST_SUITE_P(
    Kinds, Numbers,
    testing::Values(
        NumberCase{"0", Kind::Unsigned, 0}, NumberCase{"7", Kind::Unsigned, 7},
        NumberCase{"9223372036854775807", Kind::Unsigned, 9223372036854775807ULL},
        NumberCase{"9223372036854775808", Kind::Unsigned, 9223372036854775808ULL},
        NumberCase{"18446744073709551615", Kind::Unsigned, 18446744073709551615ULL},
        NumberCase{"18446744073709551616", Kind::Floating, 0, 0, 18446744073709551616.0},
        NumberCase{"99999999999999999999", Kind::Floating, 0, 0, 1e20},
        NumberCase{"-1", Kind::Negative, 0, -1},
        NumberCase{"-9223372036854775807", Kind::Negative, 0, -9223372036854775807LL},
        NumberCase{"-9223372036854775808", Kind::Negative, 0,
                   std::numeric_limits<std::int64_t>::min()},
        NumberCase{"-9223372036854775809", Kind::Floating, 0, 0, -9223372036854775809.0},
        NumberCase{"-18446744073709551616", Kind::Floating, 0, 0, -18446744073709551616.0},
        NumberCase{"-0", Kind::Floating, 0, 0, -0.0},
        NumberCase{"-0.0", Kind::Floating, 0, 0, -0.0},
        NumberCase{"0.0", Kind::Floating, 0, 0, 0.0}, NumberCase{"2.0", Kind::Floating, 0, 0, 2.0},
        NumberCase{"1e2", Kind::Floating, 0, 0, 100.0},
        NumberCase{"1E+2", Kind::Floating, 0, 0, 100.0},
        NumberCase{"-25e-1", Kind::Floating, 0, 0, -2.5},
        NumberCase{"0.1", Kind::Floating, 0, 0, 0.1},
        NumberCase{"1.7976931348623157e308", Kind::Floating, 0, 0, 1.7976931348623157e308},
        NumberCase{"4.9e-324", Kind::Floating, 0, 0, 4.9e-324},
        NumberCase{"1e400", Kind::Floating, 0, 0, kInf},
        NumberCase{"-1e400", Kind::Floating, 0, 0, -kInf},
        NumberCase{"123456789e305", Kind::Floating, 0, 0, kInf},
        NumberCase{"1e-400", Kind::Floating, 0, 0, 0.0},
        NumberCase{"-1e-400", Kind::Floating, 0, 0, -0.0},
        NumberCase{"0.000001e-330", Kind::Floating, 0, 0, 0.0},
        NumberCase{"0e999999999999", Kind::Floating, 0, 0, 0.0}),
    number_case_name);

// ---------------------------------------------------------------------------
// Depth: kept values may nest 127 deep; skipped ones have no limit.

struct DepthCase {
    // One level's opening and closing text. For objects the opening includes a key and a colon, so
    // each level is a valid member value.
    const char* open;
    const char* close;
};

class Depth : public testing::TestWithParam<DepthCase> {};

// Here nested(n) holds n containers: 127 is accepted and 128 is TooDeep. With "[]" inside, 126
// outer levels plus the empty list makes 127. With "{}" inside, 127 plus one makes 128, so empty
// containers count like any other.
TEST_P(Depth, LimitForKeptValues) {
    const DepthCase& c = GetParam();
    EXPECT_TRUE(quarn::json::parse(nested(127, c.open, c.close)).ok());
    auto deep = quarn::json::parse(nested(128, c.open, c.close));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().code, ErrorCode::TooDeep);
    // Empty containers count as levels too.
    EXPECT_TRUE(quarn::json::parse(nested(126, c.open, c.close, "[]")).ok());
    auto deep_empty = quarn::json::parse(nested(127, c.open, c.close, "{}"));
    ASSERT_FALSE(deep_empty.ok());
    EXPECT_EQ(deep_empty.error().code, ErrorCode::TooDeep);
}

// validate has no depth limit. The cut text drops the last close, so the error must be
// UnexpectedEnd even after a million open levels.
TEST_P(Depth, ValidationHasNoLimit) {
    const DepthCase& c = GetParam();
    EXPECT_TRUE(quarn::json::validate(nested(1'000'000, c.open, c.close)).ok());
    // A million levels cut short fail cleanly too.
    std::string cut = nested(1'000'000, c.open, c.close);
    cut.pop_back();
    auto broken = quarn::json::validate(cut);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().code, ErrorCode::UnexpectedEnd);
}

INSTANTIATE_TEST_SUITE_P(Containers, Depth,
                         testing::Values(DepthCase{"[", "]"}, DepthCase{"{\"k\":", "}"}),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             return std::string(info.param.open[0] == '[' ? "lists" : "objects");
                         });

// Each pair adds a list and an object, two levels. 63 pairs plus "[0]" makes 127 levels, and 64
// pairs plus "0" makes 128.
TEST(Depth, MixedListsAndObjectsCountAlike) {
    auto mixed = [](std::size_t pairs, std::string_view inner) {
        return nested(pairs, "[{\"k\":", "}]", inner);
    };
    EXPECT_TRUE(quarn::json::parse(mixed(63, "[0]")).ok());  // 127 levels
    auto deep = quarn::json::parse(mixed(64, "0"));          // 128 levels
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().code, ErrorCode::TooDeep);
}

// The offset is zero-based and the column one-based. The failing byte is the 128th '[', at offset
// 127 and column 128.
TEST(Depth, PlaceOfTheFailureIsReported) {
    auto deep = quarn::json::parse(nested(200, "[", "]"));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().offset, 127u);  // the 128th '['
    EXPECT_EQ(deep.error().column, 128u);
}

// ---------------------------------------------------------------------------
// Objects: bytewise ascending keys, the last of repeated keys wins.

TEST(Objects, MembersSortedBytewiseLastValueWins) {
    // Members are sorted by raw bytes: "" < "B" < "a" < "ab" < "b", and the non-ASCII key, whose
    // first byte is above any ASCII byte, sorts last. A repeated key leaves one member holding its
    // last value, so "a" ends as 9 after 2 and 6. find is exact and case-sensitive.
    auto parsed = quarn::json::parse(
        R"({"b": 1, "a": 2, "\u00e9": 3, "B": 4, "ab": 5, "a": 6, "": 7, "b": 8, "a": 9})");
    ASSERT_TRUE(parsed.ok());
    const Value& root = parsed.value().root();
    std::vector<std::string> keys;
    std::vector<std::uint64_t> values;
    for (const auto& m : root.members()) {
        keys.emplace_back(m.key());
        values.push_back(m.value().as_unsigned());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "ab", "b", "\xc3\xa9"}));
    EXPECT_EQ(values, (std::vector<std::uint64_t>{7, 4, 9, 5, 8, 3}));
    ASSERT_NE(root.find("a"), nullptr);
    EXPECT_EQ(root.find("a")->as_unsigned(), 9u);
    EXPECT_EQ(root.find("A"), nullptr);
    EXPECT_EQ(root.find("abc"), nullptr);
}

TEST(Objects, KeysSharingLongPrefixesAndNulBytes) {
    // Keys alike in their first eight bytes, and keys that differ only by a NUL.
    auto parsed = quarn::json::parse(
        R"({"compiled_path": 1, "compiled": 2, "compiled_code": 3, "a\u0000": 4, "a": 5,)"
        R"( "compiled": 6, "abcdefgh\u0000": 7, "abcdefgh": 8, "x": 9, "a\u0000": 10})");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> keys;
    std::vector<std::uint64_t> values;
    for (const auto& m : parsed.value().root().members()) {
        keys.emplace_back(m.key());
        values.push_back(m.value().as_unsigned());
    }
    // A key that is a prefix of another sorts before it, so "a" comes before "a\0" and "abcdefgh"
    // before its NUL-extended form. NUL is an ordinary key byte here. "a\0" is written twice, so
    // it keeps 10, and "compiled" keeps 6.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", std::string("a\0", 2), "abcdefgh",
                                              std::string("abcdefgh\0", 9), "compiled",
                                              "compiled_code", "compiled_path", "x"}));
    EXPECT_EQ(values, (std::vector<std::uint64_t>{5, 10, 8, 7, 6, 3, 1, 9}));
}

TEST(Objects, RepeatedShapesWithDifferentValuesStayApart) {
    // Many objects with the same keys in the same unsorted order, then the same
    // size with other keys: each must get its own members.
    std::string text = "[";
    // Each of these 50 objects writes "z" twice, so each should have two members: its own "a" and
    // its last "z". The final object has three other keys and must come out sorted as b, c, y.
    for (int i = 0; i < 50; ++i) {
        append(text, {"{\"z\": ", std::to_string(i), ", \"a\": ", std::to_string(i + 1000),
                      ", \"z\": ", std::to_string(i + 2000), "},"});
    }
    text += "{\"y\": 1, \"b\": 2, \"c\": 3}]";
    auto parsed = quarn::json::parse(text);
    ASSERT_TRUE(parsed.ok());
    auto items = parsed.value().root().items();
    ASSERT_EQ(items.size(), 51u);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(items[i].size(), 2u);
        EXPECT_EQ(items[i].find("a")->as_unsigned(), static_cast<std::uint64_t>(i + 1000));
        EXPECT_EQ(items[i].find("z")->as_unsigned(), static_cast<std::uint64_t>(i + 2000));
    }
    ASSERT_EQ(items[50].size(), 3u);
    EXPECT_EQ(items[50].members()[0].key(), "b");
    EXPECT_EQ(items[50].members()[2].key(), "y");
}

TEST(Objects, LongKeys) {
    // Keys around the size where a member stops holding the size itself.
    const std::string k1(65534, 'a'), k2(65535, 'a'), k3(70000, 'b');
    // k1 is written with its first 'a' escaped, so it only matches after decoding. k2 is written
    // twice and keeps 4. Sorted order is k1, then k2 (the same bytes but one longer), then k3
    // (starting with 'b'), then "c": five written members leave four.
    const std::string text = "{\"" + k3 + "\": 3, \"" + k2 + "\": 2, \"\\u0061" + k1.substr(1) +
                             "\": 1, \"" + k2 + "\": 4, \"c\": 5}";
    auto parsed = quarn::json::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    const Value& root = parsed.value().root();
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root.members()[0].key(), k1);
    EXPECT_EQ(root.members()[1].key(), k2);
    EXPECT_EQ(root.members()[2].key(), k3);
    EXPECT_EQ(root.members()[3].key(), "c");
    EXPECT_EQ(root.find(k1)->as_unsigned(), 1u);
    EXPECT_EQ(root.find(k2)->as_unsigned(), 4u);
    EXPECT_EQ(root.find(k3)->as_unsigned(), 3u);
    EXPECT_EQ(root.find("c")->as_unsigned(), 5u);
}

TEST(Objects, EscapedKeysCompareUnescaped) {
    auto parsed = quarn::json::parse(R"({"a\u0062": 1, "ab": 2})");
    ASSERT_TRUE(parsed.ok());
    const Value& root = parsed.value().root();
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root.find("ab")->as_unsigned(), 2u);
}

TEST(Objects, ManyRepeatedKeysKeepTheLast) {
    // Large enough to take the general sorting path; all keys repeat.
    std::string text = "{";
    // 5000 members over the 100 keys k0 to k99. Key k is last written at i = 4900 + k, which is
    // the value that must survive.
    for (int i = 0; i < 5000; ++i) {
        if (i) text += ',';
        append(text, {"\"k", std::to_string(i % 100), "\":", std::to_string(i)});
    }
    text += '}';
    auto parsed = quarn::json::parse(text);
    ASSERT_TRUE(parsed.ok());
    const Value& root = parsed.value().root();
    ASSERT_EQ(root.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        std::string key = "k";
        key += std::to_string(k);
        const Value* v = root.find(key);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->as_unsigned(), static_cast<std::uint64_t>(4900 + k));
    }
}

// find returns null on a list or a string, and members() on null is empty rather than an error.
TEST(Objects, LookupOnOtherKindsFindsNothing) {
    auto parsed = quarn::json::parse(R"([{"a": 1}, "a", null])");
    ASSERT_TRUE(parsed.ok());
    const Value& root = parsed.value().root();
    EXPECT_EQ(root.find("a"), nullptr);
    ASSERT_EQ(root.items().size(), 3u);
    EXPECT_NE(root.items()[0].find("a"), nullptr);
    EXPECT_EQ(root.items()[1].find("a"), nullptr);
    EXPECT_TRUE(root.items()[2].members().empty());
}

// ---------------------------------------------------------------------------
// Strings: escapes decoded; strings without escapes are views into the input.

struct StringCase {
    const char* text;
    std::string decoded;
    // Whether the decoded string points into the parsed text. The cases expect this only for
    // strings with no escapes.
    bool in_input;
};

class Strings : public testing::TestWithParam<StringCase> {};

TEST_P(Strings, Decoded) {
    const StringCase& c = GetParam();
    // The text is copied into a local so the pointer bounds below can be checked against the exact
    // buffer the parser read.
    std::string text = c.text;
    auto parsed = quarn::json::parse(text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message();
    const Value& v = parsed.value().root();
    ASSERT_TRUE(v.is_string());
    EXPECT_EQ(v.as_string(), c.decoded);
    EXPECT_EQ(v.string_in_input(), c.in_input);
    if (c.in_input) {
        EXPECT_GE(v.as_string().data(), text.data());
        EXPECT_LE(v.as_string().data() + v.as_string().size(), text.data() + text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, Strings,
    testing::Values(StringCase{R"("")", "", true},
                    StringCase{R"("plain text")", "plain text", true},
                    StringCase{"\"caf\xc3\xa9\"", "caf\xc3\xa9", true},
                    StringCase{R"("a\"b\\c\/d")", "a\"b\\c/d", false},
                    StringCase{R"("\b\f\n\r\t")", "\b\f\n\r\t", false},
                    StringCase{R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac", false},
                    StringCase{R"("\u0000")", std::string("\0", 1), false},
                    StringCase{R"("\ud83d\ude00")", "\xf0\x9f\x98\x80", false},
                    StringCase{R"("\uDBFF\uDFFF")", "\xf4\x8f\xbf\xbf", false},
                    StringCase{R"("x\uffffy")", "x\xef\xbf\xbfy", false},
                    StringCase{"\"a long string of more than sixteen bytes\\n and more after it "
                               "\xe2\x82\xac\"",
                               "a long string of more than sixteen bytes\n and more after it "
                               "\xe2\x82\xac",
                               false}));

TEST(Strings, ControlCharacterFoundInsideLongRuns) {
    // Each position of a 40-byte run, so both the block scan and the tail see it.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string body(40, 'x');
        body[at] = '\x1f';
        auto parsed = quarn::json::parse("\"" + body + "\"");
        ASSERT_FALSE(parsed.ok()) << at;
        EXPECT_EQ(parsed.error().code, ErrorCode::ControlCharacter) << at;
        // The offset is at + 1 because the opening quote takes offset 0.
        EXPECT_EQ(parsed.error().offset, at + 1) << at;
    }
}

// ---------------------------------------------------------------------------
// Record reading.

constexpr std::array<RecordMember, 3> kMembers = {{{"nodes", true}, {"sources"}, {"metadata"}}};

struct RecordCase {
    const char* name;
    std::string text;
    std::optional<ErrorCode> error;
    std::uint64_t present = 0;    // bit i: member i was written
    const char* nodes = nullptr;  // when set: the string value of "nodes"
};

class Records : public testing::TestWithParam<RecordCase> {};

// A member that was not written must read as null. A written member may also be null, as in
// "null_member_present", which is why presence is checked apart from the value.
TEST_P(Records, Read) {
    const RecordCase& c = GetParam();
    auto record = quarn::json::read_record(c.text, kMembers);
    if (c.error) {
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().code, *c.error) << record.error().message();
        return;
    }
    ASSERT_TRUE(record.ok()) << record.error().message();
    const auto& r = record.value();
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.present(i), ((c.present >> i) & 1) != 0) << i;
        if (!r.present(i)) {
            EXPECT_TRUE(r[i].is_null()) << i;
        }
    }
    if (c.nodes) {
        EXPECT_EQ(r[0].as_string(), c.nodes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Manifest, Records,
    testing::Values(
        RecordCase{"only_required", R"({"nodes": "n"})", {}, 0b001, "n"},
        RecordCase{
            "all_any_order", R"({"metadata": 1, "sources": 2, "nodes": "n"})", {}, 0b111, "n"},
        RecordCase{"others_skipped_and_repeated",
                   R"({"x": [1, {"y": 2}], "nodes": "n", "x": "again", "Nodes": 3})",
                   {},
                   0b001,
                   "n"},
        RecordCase{"escaped_name", R"({"nod\u0065s": "n"})", {}, 0b001, "n"},
        RecordCase{"null_member_present", R"({"nodes": null, "sources": null})", {}, 0b011},
        RecordCase{"missing_required", R"({"sources": {}})", ErrorCode::MissingMember},
        RecordCase{"empty_object", "{}", ErrorCode::MissingMember},
        RecordCase{"repeated_member", R"({"nodes": 1, "nodes": 2})", ErrorCode::RepeatedMember},
        RecordCase{"repeated_optional", R"({"nodes": 1, "metadata": 1, "metadata": 1})",
                   ErrorCode::RepeatedMember},
        RecordCase{"list_one", R"(["n"])", {}, 0b001, "n"},
        RecordCase{"list_three", R"(["n", {}, {"generated_at": "t"}])", {}, 0b111, "n"},
        RecordCase{"list_empty", "[]", ErrorCode::WrongLength},
        RecordCase{"list_four", "[1, 2, 3, 4]", ErrorCode::WrongLength},
        RecordCase{"scalar", "null", ErrorCode::NotARecord},
        RecordCase{"string", "\"nodes\"", ErrorCode::NotARecord},
        RecordCase{"broken_scalar", "nul", ErrorCode::InvalidLiteral},
        RecordCase{"empty_text", " ", ErrorCode::EmptyInput},
        RecordCase{"trailing", R"({"nodes": 1} x)", ErrorCode::TrailingContent},
        RecordCase{"trailing_newline", "{\"nodes\": 1}\n", {}, 0b001},
        RecordCase{"bad_skipped_member", R"({"nodes": 1, "x": [1,]})",
                   ErrorCode::UnexpectedCharacter},
        RecordCase{"bad_kept_member", R"({"nodes": [1,]})", ErrorCode::UnexpectedCharacter},
        RecordCase{"kept_at_127", concat({"{\"nodes\": ", nested(126, "[", "]"), "}"}), {}, 0b001},
        RecordCase{"kept_at_128", concat({"{\"nodes\": ", nested(127, "[", "]"), "}"}),
                   ErrorCode::TooDeep},
        RecordCase{"list_kept_at_128", concat({"[", nested(127, "{\"a\":", "}"), "]"}),
                   ErrorCode::TooDeep},
        RecordCase{
            "skipped_100000_deep",
            concat({"{\"deep\": ", nested(100'000, "[{\"k\": ", "}]"), ", \"nodes\": \"n\"}"}),
            {},
            0b001,
            "n"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Each kept member is a full tree: "nodes" is the empty object and "sources" is sorted with "a"
// first. The "nodes" inside the skipped "other" is not taken, and the unwritten "metadata" reads
// as null.
TEST(Records, ValuesAreTheTreeOfEachMember) {
    auto record = quarn::json::read_record(
        R"({"sources": {"b": 1, "a": [true]}, "other": {"nodes": 5}, "nodes": {}})", kMembers);
    ASSERT_TRUE(record.ok());
    const auto& r = record.value();
    EXPECT_TRUE(r[0].is_object());
    EXPECT_EQ(r[0].size(), 0u);
    ASSERT_TRUE(r[1].is_object());
    ASSERT_EQ(r[1].members().size(), 2u);
    EXPECT_EQ(r[1].members()[0].key(), "a");
    EXPECT_TRUE(r[1].members()[0].value().items()[0].is_true());
    EXPECT_TRUE(r[2].is_null());
}

// With no required member, "[]" is accepted. A list too short to reach a required position is
// WrongLength: here "[1]" stops before "b" at position 1.
TEST(Records, NoRequiredMemberAcceptsEmptyList) {
    constexpr std::array<RecordMember, 2> optional = {{{"a"}, {"b"}}};
    auto record = quarn::json::read_record("[]", optional);
    ASSERT_TRUE(record.ok());
    EXPECT_FALSE(record.value().present(0));
    auto later_required =
        quarn::json::read_record("[1]", std::array<RecordMember, 2>{{{"a"}, {"b", true}}});
    ASSERT_FALSE(later_required.ok());
    EXPECT_EQ(later_required.error().code, ErrorCode::WrongLength);
}

// ---------------------------------------------------------------------------
// Error positions and texts.

TEST(Errors, LineAndColumn) {
    auto parsed = quarn::json::parse("{\n  \"a\": [1,\n   2,, 3]\n}");
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().code, ErrorCode::UnexpectedCharacter);
    EXPECT_EQ(parsed.error().line, 3u);
    EXPECT_EQ(parsed.error().column, 6u);
    EXPECT_EQ(parsed.error().message(), "unexpected character at line 3, column 6");
}

TEST(Errors, EveryCodeHasItsOwnText) {
    std::vector<std::string_view> texts;
    // Casts every integer from 0 up to WrongLength to a code. Each text must be non-empty, must
    // not be the "unknown error" fallback, and must differ from every earlier one.
    for (int code = 0; code <= static_cast<int>(ErrorCode::WrongLength); ++code) {
        std::string_view text = quarn::json::error_text(static_cast<ErrorCode>(code));
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, "unknown error") << code;
        for (std::string_view earlier : texts) EXPECT_NE(text, earlier) << code;
        texts.push_back(text);
    }
}

TEST(Documents, OutliveTheirMoves) {
    // Covers both a decoded copy ("v\n") and a view into the input ("w"). Both must still read
    // correctly after move construction and move assignment of the Document, while `text` stays
    // alive. as_double on a string is expected to give 0.0.
    std::string text = R"({"k": ["v\n", "w"]})";
    auto parsed = quarn::json::parse(text);
    ASSERT_TRUE(parsed.ok());
    quarn::json::Document moved = std::move(parsed).value();
    quarn::json::Document target;
    target = std::move(moved);
    const Value* list = target.root().find("k");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->items()[0].as_string(), "v\n");
    EXPECT_EQ(list->items()[1].as_string(), "w");
    EXPECT_EQ(list->items()[0].as_double(), 0.0);
}

}  // namespace
