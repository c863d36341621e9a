// What is read from a value after it (fields, subscripts, slices, paths), the
// wildcard of a whole expression, `@@` names, CONNECT_BY_ROOT, UNPIVOT values
// and named arguments: round trips per dialect, the shapes the column facts
// depend on, and the refusals with their texts.

#include <gtest/gtest.h>

#include "sql/visitor.hpp"
#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::parse_err;
using testing::parse_ok;
using testing::round_trip;

using namespace testing::dialect_masks;

// Two tables of SQL texts with dialect bitmasks drive loops. Each kRoundTrips row must render
// back, in every dialect whose bit is set, to its own text or to its canonical text. Each
// kRefusals row must fail with exactly its message once the "sql parser error: " prefix is added.
// The single parses in between check tree shapes: field, index and slice steps held as one
// CompoundAccess with a flat chain, Snowflake colon paths as nested JsonPath nodes, a 5000-step
// chain, and a wildcard over a whole expression.
struct Row {
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// A canonical equal to sql, as in the UNPIVOT INCLUDE NULLS row, checks the same thing as nullptr.
// The read_csv row shows that rendering upper-cases the named arguments' value true to TRUE.
const Row kRoundTrips[] = {
    {ALL, "SELECT readings[3].celsius, lookup_row(sku).price, (pair).left_part FROM s", nullptr},
    {ALL, "SELECT site.levels[2].depth, grid[1][2][3] FROM wells", nullptr},
    {G | D | B, "SELECT bins[lo:hi:step], bins[:hi], bins[lo:], bins[1: :2] FROM h", nullptr},
    {S, "SELECT bins[lo:hi] FROM h", nullptr},
    {S, "SELECT doc:owner.name, doc:tags[0].label, feed[2]:price FROM notes", nullptr},
    {S, "SELECT doc:\"Full Name\", t.doc:a[b:c] FROM notes AS t", nullptr},
    {G | B, "SELECT STRUCT(4 AS w, 5 AS h).w", nullptr},
    {ALL, "SELECT 52 .a", nullptr},
    {B | S, "SELECT gross - tax.*, load_row(k).*, (x1 + x2).* FROM ledger", nullptr},
    {B, "SELECT shelf[0].* EXCEPT (secret) FROM racks", nullptr},
    {G | B, "SELECT @@version_tag, @@cfg.depth_limit, @p_month + 1", nullptr},
    {D | S, "SELECT @p_month", nullptr},
    {S, "SELECT CONNECT_BY_ROOT manager_id AS top_id, CONNECT_BY_ROOT a + b FROM org", nullptr},
    {ALL, "SELECT * FROM sales UNPIVOT(amount FOR m IN (jan, feb))", nullptr},
    {ALL, "SELECT * FROM sales UNPIVOT INCLUDE NULLS((q, c) FOR h IN ((q1, c1) AS a, (q2, c2)))",
     "SELECT * FROM sales UNPIVOT INCLUDE NULLS((q, c) FOR h IN ((q1, c1) AS a, (q2, c2)))"},
    {D, "SELECT * FROM read_csv('trips.csv', header = true, delim = '|')",
     "SELECT * FROM read_csv('trips.csv', header = TRUE, delim = '|')"},
    {G | D, "SELECT scale_by(v, factor := 2, mode => 'x')", nullptr},
    {B | S, "SELECT scale_by(v, factor := 2, mode => 'x')", nullptr},
    {ALL, "SELECT count(t.*), f(s.t.*) FROM s.t", nullptr},
};

// SCOPED_TRACE puts the dialect name and the SQL into any failure, so a mismatch names the pair.
// Only bits 0 to 3 are tried.
TEST(Access, RoundTripsInEachDialect) {
    for (const Row& r : kRoundTrips) {
        for (unsigned i = 0; i < 4; ++i) {
            if (!(r.dialects & (1u << i))) continue;
            SCOPED_TRACE(std::string(dialect_name(kDialects[i])) + ": " + r.sql);
            EXPECT_EQ(round_trip(r.sql, kDialects[i]), r.canonical ? r.canonical : r.sql);
        }
    }
}

// at() throws std::out_of_range on an empty statement or item list, and gtest reports that as a
// failure instead of reading past the end.
const Expr& first_item(const std::vector<Statement>& st) {
    return *st.at(0).query()->select()->items.at(0).expr();
}

TEST(Access, ChainIsOneNodeWithFlatSteps) {
    auto st = parse_ok("SELECT p.q.r[1][2].s[3:4] FROM t");
    // Trace of p.q.r[1][2].s[3:4]: p is the root, q and r are Field steps, [1] and [2] are Index
    // steps, s is a Field step, and [3:4] is one Slice step. That makes six steps, so index 4
    // holds s.
    const CompoundAccess* c = first_item(st).as<CompoundAccess>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->root->as<Ident>(), nullptr);
    EXPECT_EQ(c->root->as<Ident>()->value, "p");
    ASSERT_EQ(c->chain.size(), 6u);
    const AccessKind kinds[] = {AccessKind::Field, AccessKind::Field, AccessKind::Index,
                                AccessKind::Index, AccessKind::Field, AccessKind::Slice};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(c->chain[i].kind, kinds[i]) << i;
    EXPECT_EQ(c->chain[4].value->as<Ident>()->value, "s");

    // Snowflake: one path on the dotted name, its keys not expressions; a
    // colon starts a path on that path.
    auto sf = parse_ok("SELECT p.q[1].s:t[2] FROM x", Dialect::Snowflake);
    // In Snowflake the outer JsonPath holds the steps after the colon, key t then bracket [2]. Its
    // expr is an inner JsonPath over the CompoundIdentifier p.q, with [1] as a bracket step and s
    // as a key.
    const JsonPath* outer = first_item(sf).as<JsonPath>();
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->path.size(), 2u);
    EXPECT_EQ(outer->path[0].key, "t");
    EXPECT_TRUE(outer->path[1].bracket);
    const JsonPath* j = outer->expr->as<JsonPath>();
    ASSERT_NE(j, nullptr);
    EXPECT_NE(j->expr->as<CompoundIdentifier>(), nullptr);
    ASSERT_EQ(j->path.size(), 2u);
    EXPECT_TRUE(j->path[0].bracket);
    EXPECT_EQ(j->path[1].key, "s");
}

TEST(Access, LongChainsStayFlat) {
    std::string sql = "SELECT v";
    // Even i appends [1] and odd i appends .f, giving 2500 of each. All of them must land in one
    // chain, not in 5000 nested nodes.
    for (int i = 0; i < 5000; ++i) sql += (i % 2) ? ".f" : "[1]";
    auto st = parse_ok(sql);
    const CompoundAccess* c = first_item(st).as<CompoundAccess>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chain.size(), 5000u);
}

TEST(Access, ExpressionWildcardHoldsTheExpression) {
    // The .* applies to the whole of a - b, not to b, so the qualifier stays empty and value holds
    // the Minus BinaryOp.
    auto st = parse_ok("SELECT a - b.* FROM t", Dialect::BigQuery);
    const WildcardItem* w = st.at(0).query()->select()->items.at(0).as<WildcardItem>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->qualifier.parts.empty());
    ASSERT_TRUE(w->value);
    EXPECT_EQ(w->value->as<BinaryOp>()->op, BinaryOperator::Minus);
}

struct Refusal {
    unsigned dialects;
    const char* sql;
    const char* error;
};

// Columns count from 1. In "SELECT gross - tax.* FROM ledger" the dot after tax is column 19.
const Refusal kRefusals[] = {
    {G | D, "SELECT gross - tax.* FROM ledger",
     "Expected: end of statement, found: . at Line: 1, Column: 19"},
    {G | D, "SELECT (x1 + x2).* FROM pts",
     "Expected: end of statement, found: . at Line: 1, Column: 17"},
    {S, "SELECT shelf[0].* FROM racks",
     "Expected: variant object key name, found: * at Line: 1, Column: 17"},
    {D | S, "SELECT @@version_tag", "Expected: an expression, found: @@ at Line: 1, Column: 8"},
    {G | D | B, "SELECT CONNECT_BY_ROOT m AS top FROM org",
     "Expected: end of statement, found: AS at Line: 1, Column: 26"},
    {S, "SELECT CONNECT_BY_ROOT FROM org",
     "Expected an expression, found: FROM at Line: 1, Column: 24"},
    {S, "SELECT CONNECT_BY_ROOT , a", "Expected: an expression, found: , at Line: 1, Column: 24"},
};

TEST(Access, RefusalsAndTheirTexts) {
    for (const Refusal& r : kRefusals) {
        for (unsigned i = 0; i < 4; ++i) {
            if (!(r.dialects & (1u << i))) continue;
            SCOPED_TRACE(std::string(dialect_name(kDialects[i])) + ": " + r.sql);
            EXPECT_EQ(parse_err(r.sql, kDialects[i]), std::string("sql parser error: ") + r.error);
        }
    }
}

}  // namespace
}  // namespace quarn::sql
