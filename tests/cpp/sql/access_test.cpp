// GRANT, REVOKE and DENY: round trips of each form, the errors the reference
// gives, and the walk reaching what they hold.

#include <gtest/gtest.h>

#include <string>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::expect_rendering_in;
using testing::parse_err;
using testing::round_trip;

using namespace testing::dialect_masks;
const Dialect kAll[] = {Dialect::Generic, Dialect::DuckDb, Dialect::BigQuery, Dialect::Snowflake};

struct Row {
    unsigned dialects;
    const char* sql;
    const char* expected;  // round trips: the rendering (nullptr: the same); errors: the text
};

const Row kRoundTrips[] = {
    {ALL, "GRANT SELECT, INSERT ON inventory TO clerk", nullptr},
    {ALL, "GRANT UPDATE (price, qty), REFERENCES (sku) ON TABLE inventory TO ROLE pricing",
     nullptr},
    {ALL, "GRANT ALL PRIVILEGES ON SCHEMA depot TO ROLE ops WITH GRANT OPTION", nullptr},
    {ALL, "GRANT CREATE SCHEMA, USAGE ON DATABASE depot TO ROLE builder, ROLE auditor", nullptr},
    {ALL, "GRANT SELECT ON ALL TABLES IN SCHEMA depot.stock TO ROLE reader", nullptr},
    {ALL, "GRANT SELECT ON FUTURE VIEWS IN SCHEMA depot.stock TO ROLE reader", nullptr},
    {ALL, "GRANT OWNERSHIP ON TABLE depot.bins TO ROLE keeper COPY CURRENT GRANTS", nullptr},
    {ALL, "GRANT ROLE picker TO USER dana", nullptr},
    {ALL, "GRANT DATABASE ROLE depot.reader TO ROLE picker", nullptr},
    {ALL, "GRANT EXECUTE ON FUNCTION depot.weigh(INT, TEXT) TO PUBLIC", nullptr},
    {ALL, "REVOKE SELECT ON inventory FROM clerk GRANTED BY admin CASCADE", nullptr},
    {ALL, "REVOKE ALL ON SCHEMA depot FROM ROLE ops RESTRICT", nullptr},
    {ALL, "DENY DELETE ON inventory TO clerk CASCADE AS admin", nullptr},
    {G, "GRANT SELECT ON depot.* TO 'dana'@'%'", nullptr},
};

const Row kErrors[] = {
    {ALL, "DENY SELECT TO clerk", "DENY statements must specify an object at Line: 1, Column: 13"},
    {ALL, "GRANT SELECT ON inventory", "Expected: TO, found: EOF"},
    {ALL, "REVOKE SELECT ON inventory TO clerk",
     "Expected: FROM, found: TO at Line: 1, Column: 28"},
    {ALL, "GRANT APPLY ON t TO r", "Expected: GRANT APPLY type, found: ON at Line: 1, Column: 13"},
};

TEST(Access, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.expected);
}

TEST(Access, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.expected);
}

// A grant holds no expression: the walk sees the statement and nothing in it
// (its names are objects and grantees, never columns of a query).
struct Counter : Visitor {
    int statements = 0, exprs = 0;
    VisitControl pre_statement(const Statement&) override {
        ++statements;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr&) override {
        ++exprs;
        return VisitControl::Continue;
    }
};

TEST(Access, WalkSeesStatementsButNoColumns) {
    Counter c;
    for (const auto& s : testing::parse_ok(
             "GRANT UPDATE (price) ON inventory TO clerk; REVOKE SELECT ON t FROM r; DENY "
             "INSERT ON t TO r"))
        visit(s, c);
    EXPECT_EQ(c.statements, 3);
    EXPECT_EQ(c.exprs, 0);
}

}  // namespace
}  // namespace quarn::sql
