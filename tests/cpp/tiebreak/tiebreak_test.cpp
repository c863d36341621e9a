// The parts of the order tiebreak that the Python surface cannot reach on its
// own: the insertion walk with a given start, the re-parse comparison, and
// position references that the parser may never produce.

#include "tiebreak/tiebreak.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sql/sql.hpp"

namespace {

using quarn::sql::Dialect;
using quarn::sql::Location;
using quarn::tiebreak::accept_rewrite;
using quarn::tiebreak::insert_order_terms;
using quarn::tiebreak::output_name;
using quarn::tiebreak::Outputs;
using quarn::tiebreak::Position;
using quarn::tiebreak::position_of;
using quarn::tiebreak::same_query_with_keys;

// One walk to try: the text, a dialect name passed as a string, the 1-based line and column where
// the first ORDER BY item starts, the terms to append, and the text expected back, or nullopt
// where the walk must refuse. In "SELECT a FROM t ORDER BY a", counting the S as column 1, column
// 26 is the final a.
struct InsertCase {
    const char* name;
    std::string sql;
    const char* dialect;
    // A start of {0, 0}, or one inside a token as in no_token_there where column 27 is the b of
    // abc, gives nullopt.
    Location start;
    std::vector<std::string> terms;
    std::optional<std::string> expected;
};

class InsertOrderTerms : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertOrderTerms, GivesTheTextOrNothing) {
    const InsertCase& c = GetParam();
    // insert_order_terms returns an optional text, so this one comparison checks both the
    // rewritten text and a refusal.
    EXPECT_EQ(insert_order_terms(c.sql, c.dialect, c.start, c.terms), c.expected);
}

// The lambda names each instance after its name field, so the names must stay unique and hold only
// letters, digits and underscores, as GoogleTest requires. In first_token_stops, column 28 is the
// L of LIMIT, so the walk meets a stopping keyword before any item. closing_paren_ends starts at
// the a in column 20 and inserts before the unmatched ')'. In
// stray_continuation_byte_takes_no_column, column 20 lands on the a only because the lone byte
// counts as no column. Under BigQuery, # opens a comment, so the terms go before it.
INSTANTIATE_TEST_SUITE_P(
    Walk, InsertOrderTerms,
    testing::Values(
        InsertCase{"end_of_text",
                   "SELECT a FROM t ORDER BY a",
                   "generic",
                   {1, 26},
                   {"b", "c"},
                   "SELECT a FROM t ORDER BY a, b, c"},
        InsertCase{"before_limit",
                   "SELECT a FROM t ORDER BY a LIMIT 1",
                   "generic",
                   {1, 26},
                   {"b"},
                   "SELECT a FROM t ORDER BY a, b LIMIT 1"},
        InsertCase{"no_token_there",
                   "SELECT a FROM t ORDER BY abc",
                   "generic",
                   {1, 27},
                   {"b"},
                   std::nullopt},
        InsertCase{"unknown_position",
                   "SELECT a FROM t ORDER BY a",
                   "generic",
                   {0, 0},
                   {"b"},
                   std::nullopt},
        InsertCase{"first_token_stops",
                   "SELECT a FROM t ORDER BY a LIMIT 1",
                   "generic",
                   {1, 28},
                   {"b"},
                   std::nullopt},
        InsertCase{
            "closing_paren_first", "SELECT (a) FROM t", "generic", {1, 10}, {"b"}, std::nullopt},
        InsertCase{"closing_paren_ends",
                   "SELECT (x ORDER BY a) FROM t",
                   "generic",
                   {1, 20},
                   {"b"},
                   "SELECT (x ORDER BY a, b) FROM t"},
        InsertCase{"tokenizer_failure",
                   "SELECT a FROM t ORDER BY a, 'open",
                   "generic",
                   {1, 26},
                   {"b"},
                   std::nullopt},
        InsertCase{"nested_brackets",
                   "SELECT 1 ORDER BY f([1, (2)], x) FOR UPDATE",
                   "generic",
                   {1, 19},
                   {"b"},
                   "SELECT 1 ORDER BY f([1, (2)], x), b FOR UPDATE"},
        InsertCase{"keyword_inside_parens",
                   "SELECT 1 ORDER BY (SELECT 1 LIMIT 1) OFFSET 2",
                   "generic",
                   {1, 19},
                   {"b"},
                   "SELECT 1 ORDER BY (SELECT 1 LIMIT 1), b OFFSET 2"},
        InsertCase{"semicolon_inside_parens_does_not_stop",
                   "SELECT 1 ORDER BY (a; b)",
                   "generic",
                   {1, 19},
                   {"c"},
                   "SELECT 1 ORDER BY (a; b), c"},
        InsertCase{"comment_between_items",
                   "SELECT 1 ORDER BY a /* x */, b -- y\n",
                   "generic",
                   {1, 19},
                   {"c"},
                   "SELECT 1 ORDER BY a /* x */, b, c -- y\n"},
        InsertCase{"multibyte_and_crlf",
                   "SELECT 'é'\r\nORDER BY 'ü'\r\nFETCH FIRST 1 ROW ONLY",
                   "generic",
                   {2, 10},
                   {"x"},
                   "SELECT 'é'\r\nORDER BY 'ü', x\r\nFETCH FIRST 1 ROW ONLY"},
        InsertCase{"stray_continuation_byte_takes_no_column",
                   "SELECT '\x80' ORDER BY a LIMIT 1",
                   "generic",
                   {1, 20},
                   {"b"},
                   "SELECT '\x80' ORDER BY a, b LIMIT 1"},
        InsertCase{"quoted_for",
                   "SELECT 1 ORDER BY `for` FOR UPDATE",
                   "bigquery",
                   {1, 19},
                   {"b"},
                   "SELECT 1 ORDER BY `for`, b FOR UPDATE"},
        InsertCase{"dialect_name_ignores_ascii_case",
                   "SELECT 1 ORDER BY a # c\nLIMIT 1",
                   "BigQuery",
                   {1, 19},
                   {"b"},
                   "SELECT 1 ORDER BY a, b # c\nLIMIT 1"}),
    [](const testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

// The single query of a text, parsed in the generic dialect.
quarn::sql::Query query_of(const std::string& sql) {
    // A parse failure, or a text other than a single query, is reported with ADD_FAILURE, which
    // fails the test but lets it run on; a default Query is returned so callers still get a value.
    auto statements = quarn::sql::parse_sql(sql, Dialect::Generic);
    if (!statements) {
        ADD_FAILURE() << sql << ": " << statements.error().text();
        return {};
    }
    // Because || short-circuits, front() is reached only once the size is 1; that statement must
    // also carry a query.
    if (statements->size() != 1 || statements->front().query() == nullptr) {
        ADD_FAILURE() << sql << " is not one query";
        return {};
    }
    return *statements->front().query();
}

// One new text to compare with the fixed old query: the terms it should have appended, and whether
// the comparison must find it the same.
struct SameCase {
    const char* name;
    const char* new_sql;
    std::vector<std::string> terms;
    bool same;
};

class SameQueryWithKeys : public testing::TestWithParam<SameCase> {};

TEST_P(SameQueryWithKeys, ComparesWithTheOldQuery) {
    const SameCase& c = GetParam();
    // The old item keeps NULLS FIRST so that old_item_changed can show the existing item must come
    // back with the same modifiers, not just the same expression.
    const auto old_query = query_of("SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST");
    EXPECT_EQ(same_query_with_keys(old_query, query_of(c.new_sql), c.terms), c.same);
}

// The cases show what the comparison examines. Layout is ignored. An appended term must match its
// text exactly, so B against b fails, and must carry no ASC or DESC, though its NULLS clause is
// not examined. The number of appended items must equal the number of terms. A changed WHERE, an
// added LIMIT, an added pipe operator and ORDER BY ALL each count as a difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameQueryWithKeys,
    testing::Values(
        SameCase{"appended",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b, c",
                 {"b", "c"},
                 true},
        SameCase{"layout_ignored",
                 "SELECT a,b,c\nFROM t\nWHERE a>0\nORDER BY a NULLS FIRST,\n  b",
                 {"b"},
                 true},
        SameCase{"nulls_of_appended_not_examined",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b NULLS LAST",
                 {"b"},
                 true},
        SameCase{"appended_with_desc",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b DESC",
                 {"b"},
                 false},
        SameCase{"appended_with_asc",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b ASC",
                 {"b"},
                 false},
        SameCase{"one_too_many",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b, c",
                 {"b"},
                 false},
        SameCase{"nothing_appended",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST",
                 {"b"},
                 false},
        SameCase{"old_item_changed",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS LAST, b",
                 {"b"},
                 false},
        SameCase{"other_text",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, B",
                 {"b"},
                 false},
        SameCase{"where_changed",
                 "SELECT a, b, c FROM t WHERE a > 1 ORDER BY a NULLS FIRST, b",
                 {"b"},
                 false},
        SameCase{"limit_added",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b LIMIT 1",
                 {"b"},
                 false},
        SameCase{"order_by_all", "SELECT a, b, c FROM t WHERE a > 0 ORDER BY ALL", {}, false},
        SameCase{"pipe_added",
                 "SELECT a, b, c FROM t WHERE a > 0 ORDER BY a NULLS FIRST, b |> WHERE c > 0",
                 {"b"},
                 false}),
    [](const testing::TestParamInfo<SameCase>& info) { return std::string(info.param.name); });

// accept_rewrite takes the rewritten text as an optional and returns it unchanged when accepted.
// Each of these is refused: nullopt, two statements, a text that fails to parse at the trailing
// comma, ORDER BY ALL, and an INSERT wrapping the same SELECT.
TEST(AcceptRewrite, RefusesWhatIsNotOneQueryWithAnOrderBy) {
    const auto old_query = query_of("SELECT a, b FROM t ORDER BY a");
    const std::vector<std::string> terms{"b"};
    EXPECT_EQ(accept_rewrite(std::nullopt, "generic", old_query, terms), std::nullopt);
    EXPECT_EQ(
        accept_rewrite("SELECT a, b FROM t ORDER BY a, b; SELECT 1", "generic", old_query, terms),
        std::nullopt);
    EXPECT_EQ(accept_rewrite("SELECT a, b FROM t ORDER BY a, b,", "generic", old_query, terms),
              std::nullopt);
    EXPECT_EQ(accept_rewrite("SELECT a, b FROM t ORDER BY ALL", "generic", old_query, terms),
              std::nullopt);
    EXPECT_EQ(accept_rewrite("INSERT INTO u SELECT a, b FROM t ORDER BY a, b", "generic", old_query,
                             terms),
              std::nullopt);
    EXPECT_EQ(accept_rewrite("SELECT a, b FROM t ORDER BY a, b", "generic", old_query, terms),
              "SELECT a, b FROM t ORDER BY a, b");
    // Pipe operators are part of the query: a text that adds one is not it.
    EXPECT_EQ(accept_rewrite("SELECT a, b FROM t ORDER BY a, b |> WHERE a > 1", "generic",
                             old_query, terms),
              std::nullopt);
}

// With a pipe after the LIMIT, the rewrite is accepted only when its pipe operators match the old
// ones in value and number: a changed comparison, a dropped pipe and an extra pipe are all
// refused.
TEST(AcceptRewrite, ComparesThePipeOperators) {
    const auto old_query = query_of("SELECT a, b FROM t ORDER BY a LIMIT 5 |> WHERE b > 0");
    const std::vector<std::string> terms{"b"};
    EXPECT_EQ(accept_rewrite("SELECT a, b FROM t ORDER BY a, b LIMIT 5 |> WHERE b > 0", "generic",
                             old_query, terms),
              "SELECT a, b FROM t ORDER BY a, b LIMIT 5 |> WHERE b > 0");
    for (const char* changed : {"SELECT a, b FROM t ORDER BY a, b LIMIT 5 |> WHERE b > 1",
                                "SELECT a, b FROM t ORDER BY a, b LIMIT 5",
                                "SELECT a, b FROM t ORDER BY a, b LIMIT 5 |> WHERE b > 0 |> "
                                "SELECT a"}) {
        // The streamed text names which of the three texts failed.
        EXPECT_EQ(accept_rewrite(changed, "generic", old_query, terms), std::nullopt) << changed;
    }
}

// Builds a number literal by hand rather than by parsing, so position_of can be handed digit texts
// such as "+2" or "1_000" that the parser may never produce.
quarn::sql::Expr number(const char* digits) {
    quarn::sql::Literal literal;
    literal.kind = quarn::sql::LiteralKind::Number;
    literal.text = digits;
    return quarn::sql::make_expr(literal);
}

// As the cases show, a reference is read as a 1-based decimal count and returned 0-based. One
// leading plus and leading zeros are accepted. "7" gives 6 although there are three items, and the
// largest uint64 value gives one less. Values past it, zero, a minus sign, a second plus, a
// fraction, an exponent, hex digits and underscores give nullopt.
TEST(PositionOf, ReadsPositionReferences) {
    // Three items: the literal 1 (never matched by a reference's text), b and
    // the output name "c".
    auto parsed = quarn::sql::parse_sql("SELECT 1, b, x AS c", Dialect::Generic);
    ASSERT_TRUE(parsed) << parsed.error().text();
    const auto& items = parsed->front().query()->select()->items;
    Outputs outputs;
    // outputs is filled item by item, so it lines up with items by index when position_of receives
    // both.
    for (const auto& item : items) outputs.push_back(output_name(item));

    const struct {
        const char* text;
        std::optional<Position> position;
    } cases[] = {
        {"1", 0},
        {"+2", 1},
        {"0002", 1},
        {"7", 6},
        {"18446744073709551615", Position(18446744073709551614ull)},
        {"18446744073709551616", std::nullopt},
        {"18446744073709551617", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"+0", std::nullopt},
        {"+", std::nullopt},
        {"++2", std::nullopt},
        {"-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {"0x1F", std::nullopt},
        {"1_000", std::nullopt},
    };
    // The streamed text names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(position_of(number(c.text), items, outputs), c.position) << c.text;
    }
}

// output_name gives the alias when there is one. Otherwise it gives the bare name of a column
// reference, without its qualifier, with quotes removed and case kept. An unaliased expression, *
// and t.* have none.
TEST(OutputName, OfEachItemKind) {
    auto parsed = quarn::sql::parse_sql(
        "SELECT a, t.\"B c\", x + 1, x + 1 AS \"Al\", *, t.* FROM t", Dialect::Generic);
    ASSERT_TRUE(parsed) << parsed.error().text();
    const auto& items = parsed->front().query()->select()->items;
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(output_name(items[0]), "a");
    EXPECT_EQ(output_name(items[1]), "B c");
    EXPECT_EQ(output_name(items[2]), std::nullopt);
    EXPECT_EQ(output_name(items[3]), "Al");
    EXPECT_EQ(output_name(items[4]), std::nullopt);
    EXPECT_EQ(output_name(items[5]), std::nullopt);

    // An item with two aliases has no single output name either, so it too gives nullopt.
    const quarn::sql::SelectItem aliases{quarn::sql::MultiAliasedItem{
        number("1"), {quarn::sql::Ident{"p", 0, {}}, quarn::sql::Ident{"q", 0, {}}}}};
    EXPECT_EQ(output_name(aliases), std::nullopt);
}

}  // namespace
