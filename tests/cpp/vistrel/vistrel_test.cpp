// The pieces of the chart query parser that Python reaches only through whole
// files: the chart type table, the keyword test, the key-value reader and the
// two VISUALISE patterns.

#include "vistrel/vistrel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sql/parser.hpp"
#include "vistrel/draw_spec.hpp"
#include "vistrel/read_sql.hpp"

namespace quarn::vistrel {
namespace {

// Copies the spec's string_view lists into strings so that EXPECT_EQ can compare them with Names,
// order included.
std::vector<std::string> texts(std::span<const std::string_view> names) {
    return {names.begin(), names.end()};
}

using Names = std::vector<std::string>;

// accepted is the name looked up and name is the one the row reports; they differ for the aliases
// tile and point. The three lists are compared in order.
struct SpecCase {
    std::string accepted;
    std::string name;
    Names required;
    Names allowed;
    Names interactions;
};

class DrawSpecTable : public testing::TestWithParam<SpecCase> {};

TEST_P(DrawSpecTable, GivesTheRowOfTheName) {
    const SpecCase& c = GetParam();
    auto spec = draw_spec(c.accepted);
    // ASSERT ends the case here, so a missing row never reaches the dereferences below.
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->name, c.name);
    EXPECT_EQ(texts(spec->required), c.required);
    EXPECT_EQ(texts(spec->allowed), c.allowed);
    EXPECT_EQ(texts(spec->interactions), c.interactions);
}

const Names kAll{"legend_filter", "tooltip", "zoom"};
const Names kTooltipZoom{"tooltip", "zoom"};
const Names kXY{"x", "y"};
const Names kXYColor{"x", "y", "color"};

// The lambda names each instance after its accepted name, which must therefore be unique among the
// cases.
INSTANTIATE_TEST_SUITE_P(
    EveryAcceptedName, DrawSpecTable,
    testing::Values(SpecCase{"area", "area", kXY, kXYColor, kAll},
                    SpecCase{"bar", "bar", kXY, kXYColor, kAll},
                    SpecCase{"boxplot", "boxplot", kXY, kXYColor, kTooltipZoom},
                    SpecCase{"heatmap", "heatmap", kXYColor, kXYColor, kTooltipZoom},
                    SpecCase{"tile", "heatmap", kXYColor, kXYColor, kTooltipZoom},
                    SpecCase{"histogram", "histogram", {"x"}, {"x", "color"}, kAll},
                    SpecCase{"kpi", "kpi", {"value"}, {"value", "compare"}, {}},
                    SpecCase{"line", "line", kXY, kXYColor, kAll},
                    SpecCase{"pie", "pie", kXY, kXYColor, kAll},
                    SpecCase{"scatter", "scatter", kXY, kXYColor, kAll},
                    SpecCase{"point", "scatter", kXY, kXYColor, kAll},
                    SpecCase{"table", "table", {}, {"column"}, {}}),
    [](const testing::TestParamInfo<SpecCase>& info) { return info.param.accepted; });

// Lookup is exact: another case, a trailing space, a plural form and the empty name all miss.
TEST(DrawSpec, OtherNamesAreNotInTheTable) {
    for (std::string_view name : {"", "Bar", "bars", "points", "BAR", "scatter ", "a", "zzz"}) {
        EXPECT_FALSE(draw_spec(name).has_value()) << name;
    }
}

// strip_keyword skips leading whitespace, Unicode spaces included, and matches the keyword
// ignoring ASCII case only. It returns the rest with its leading whitespace dropped. No word break
// is needed after the keyword, so DRAWING yields ING. Text that is too short, starts with another
// character or is empty gives nullopt.
TEST(StripKeyword, IgnoresAsciiCaseOnlyAndRequiresNothingAfter) {
    EXPECT_EQ(strip_keyword("  draw   bar chart ", "DRAW"), "bar chart ");
    EXPECT_EQ(strip_keyword("DRAWING", "DRAW"), "ING");
    EXPECT_EQ(strip_keyword("\u3000DRAW\u00a0", "DRAW"), "");
    EXPECT_EQ(strip_keyword("DRAW", "DRAW"), "");
    EXPECT_EQ(strip_keyword("DRA", "DRAW"), std::nullopt);
    EXPECT_EQ(strip_keyword("xDRAW", "DRAW"), std::nullopt);
    // U+212A KELVIN SIGN lower-cases to k under Unicode rules, not under ASCII rules.
    EXPECT_EQ(strip_keyword("\u212API", "KPI"), std::nullopt);
    EXPECT_EQ(strip_keyword("", "DRAW"), std::nullopt);
}

// The key is lower-cased, non-ASCII letters included, and both sides are trimmed of Unicode
// spaces. Quotes stay in the value, and anything after the first => belongs to the value. "= >" is
// no arrow. The keyword must match, though nothing needs to separate it from the =>.
TEST(ParseKeyValueDirective, SplitsAtTheFirstArrow) {
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(parse_key_value_directive("LABEL Title => 'Sales' ", "LABEL"),
              (Pair{"title", "'Sales'"}));
    EXPECT_EQ(parse_key_value_directive("label a => b => c", "LABEL"), (Pair{"a", "b => c"}));
    EXPECT_EQ(parse_key_value_directive("LABEL=>", "LABEL"), (Pair{"", ""}));
    EXPECT_EQ(parse_key_value_directive("CONFIG ÀB\u2003=>\u2003 1", "CONFIG"), (Pair{"àb", "1"}));
    EXPECT_EQ(parse_key_value_directive("LABEL a = > b", "LABEL"), std::nullopt);
    EXPECT_EQ(parse_key_value_directive("CONFIG a => b", "LABEL"), std::nullopt);
}

// mapping_regex takes field AS role, with AS in upper case and a role that has no dot but may hold
// combining marks. column_regex takes a dotted name or a lone *, but neither t.* nor empty text.
// Both accept Unicode spaces as padding. The group counts are pinned because FullMatch callers
// pass one output per group.
TEST(VisualisePatterns, MatchWholeItemsWithUnicodeClasses) {
    std::string field, role;
    EXPECT_TRUE(
        re2::RE2::FullMatch(" t.a_1\u00a0AS\u2003r\u0301le ", mapping_regex(), &field, &role));
    EXPECT_EQ(field, "t.a_1");
    EXPECT_EQ(role, "r\u0301le");
    EXPECT_FALSE(re2::RE2::FullMatch("a AS b.c", mapping_regex()));
    EXPECT_FALSE(re2::RE2::FullMatch("a As b", mapping_regex()));
    EXPECT_FALSE(re2::RE2::FullMatch("\u00e9 AS b", mapping_regex()));
    EXPECT_TRUE(re2::RE2::FullMatch("\t*\u3000", column_regex(), &field));
    EXPECT_EQ(field, "*");
    EXPECT_TRUE(re2::RE2::FullMatch("_x\u0663.y", column_regex(), &field));
    EXPECT_EQ(field, "_x\u0663.y");
    EXPECT_FALSE(re2::RE2::FullMatch("t.*", column_regex()));
    EXPECT_FALSE(re2::RE2::FullMatch("", column_regex()));
    EXPECT_EQ(mapping_regex().NumberOfCapturingGroups(), 2);
    EXPECT_EQ(column_regex().NumberOfCapturingGroups(), 1);
}

// The three named dialects, in upper or mixed case, map to their own value. Padding, near misses,
// and other names including generic and postgres all fall back to Generic.
TEST(SqlDialect, AsciiCaseOnlyAndNoTrimming) {
    EXPECT_EQ(sql_dialect("DuckDB"), sql::Dialect::DuckDb);
    EXPECT_EQ(sql_dialect("SNOWFLAKE"), sql::Dialect::Snowflake);
    EXPECT_EQ(sql_dialect("bigQuery"), sql::Dialect::BigQuery);
    for (std::string_view name :
         {"bigquery ", "generic", "postgres", "", " duckdb", "snowflakes"}) {
        EXPECT_EQ(sql_dialect(name), sql::Dialect::Generic) << name;
    }
}

// Every leading copy of the exact lower-case prefix is dropped, so a doubled one goes entirely,
// while one in other case or later in the text stays. The dialect is shown as given, even when it
// is empty.
TEST(SqlWarningText, ShowsTheDialectAsGivenAndDropsEveryLeadingPrefix) {
    const std::string tail =
        ". The warehouse will report the error if it is one; the rows are treated as unordered.";
    EXPECT_EQ(
        sql_warning_text("DuckDB", "sql parser error: sql parser error: Expected: x, found: y"),
        "SQL did not parse as DuckDB: Expected: x, found: y" + tail);
    EXPECT_EQ(sql_warning_text("", "sql parser error: recursion limit exceeded"),
              "SQL did not parse as : recursion limit exceeded" + tail);
    // Only the exact 18 characters are a prefix.
    EXPECT_EQ(sql_warning_text(" x ", "sql parser error:  a"),
              "SQL did not parse as  x :  a" + tail);
    EXPECT_EQ(sql_warning_text("g", "SQL parser error: a"),
              "SQL did not parse as g: SQL parser error: a" + tail);
    EXPECT_EQ(sql_warning_text("g", "a sql parser error: b"),
              "SQL did not parse as g: a sql parser error: b" + tail);
}

// Column names are lower-cased, quoted ones too, and their qualifier is dropped. They come from
// the subquery and from function arguments, but function and table names are not collected. The
// set folds duplicates such as the two k, and SELECT * in the subquery sets selects_star.
TEST(ColumnCollector, CollectsAndOnlyGrows) {
    auto statements = sql::parse_sql(
        "SELECT T.Amount, \"Order Date\", f(x) FROM s.t AS t "
        "WHERE EXISTS (SELECT * FROM u WHERE u.k = t.k)",
        sql::Dialect::Generic);
    ASSERT_TRUE(statements.ok()) << statements.error().text();
    ColumnCollector collector;
    for (const auto& statement : *statements) sql::visit(statement, collector);
    const std::set<std::string> expected{"amount", "k", "order date", "x"};
    EXPECT_EQ(collector.columns, expected);
    EXPECT_TRUE(collector.selects_star);
    // A second walk reaches the same nodes and changes nothing.
    for (const auto& statement : *statements) sql::visit(statement, collector);
    EXPECT_EQ(collector.columns, expected);
    EXPECT_TRUE(collector.selects_star);
}

}  // namespace
}  // namespace quarn::vistrel
