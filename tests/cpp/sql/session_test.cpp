// Transactions and the session's own statements (SET forms, RESET, DISCARD,
// USE SECONDARY ROLES, EXPLAIN options, a table's description): round trips,
// the errors the reference gives, and the walk reaching what they hold.

#include <gtest/gtest.h>

#include <set>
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

// A table row: dialects is a mask from testing::dialect_masks in which bit k selects kDialects[k],
// so ALL (15) covers all four dialects and G | D (3) covers only Generic and DuckDb.
struct Row {
    unsigned dialects;
    const char* sql;
    const char* expected;  // round trips: the rendering (nullptr: the same); errors: the text
};

// expect_rendering_in parses each row, renders it, re-parses the rendering and checks that trees
// and renderings match. A non-null expected is the canonical rendering, e.g. DESC becomes DESCRIBE
// and FORMAT=TREE becomes FORMAT TREE, while nullptr demands the input back unchanged.
const Row kRoundTrips[] = {
    {ALL, "START TRANSACTION READ ONLY, ISOLATION LEVEL REPEATABLE READ", nullptr},
    {ALL, "START TRANSACTION READ WRITE ISOLATION LEVEL SNAPSHOT",
     "START TRANSACTION READ WRITE, ISOLATION LEVEL SNAPSHOT"},
    {G | D, "BEGIN WORK ISOLATION LEVEL SERIALIZABLE", nullptr},
    {G, "BEGIN IMMEDIATE TRANSACTION", nullptr},
    {ALL, "COMMIT WORK AND NO CHAIN", nullptr},
    {ALL, "ROLLBACK AND CHAIN TO SAVEPOINT before_load", nullptr},
    {ALL, "ROLLBACK TO before_load", nullptr},
    {ALL, "SAVEPOINT before_load", nullptr},
    {ALL, "RELEASE SAVEPOINT before_load", nullptr},
    {ALL, "END TRANSACTION AND CHAIN", nullptr},
    {ALL, "SET TRANSACTION ISOLATION LEVEL READ COMMITTED", nullptr},
    {ALL, "SET TRANSACTION SNAPSHOT '0003-1A'", nullptr},
    {ALL, "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY", nullptr},
    {ALL, "SET TIME ZONE 'Asia/Tokyo'", nullptr},
    {G, "SET NAMES utf8mb4 COLLATE utf8mb4_bin", nullptr},
    {ALL, "SET ROLE loader", nullptr},
    {G | B | S, "SET (lo, hi) = ((SELECT min(w) FROM bins), SELECT max(w) FROM bins)",
     "SET (lo, hi) = ((SELECT min(w) FROM bins), (SELECT max(w) FROM bins))"},
    {ALL, "RESET ALL", nullptr},
    {ALL, "RESET search_path", nullptr},
    {ALL, "DISCARD TEMPORARY", nullptr},
    {S, "USE SECONDARY ROLES loader, picker", nullptr},
    {G | D, "EXPLAIN (ANALYZE, FORMAT JSON) SELECT w FROM bins", nullptr},
    {ALL, "EXPLAIN FORMAT=TREE SELECT w FROM bins", "EXPLAIN FORMAT TREE SELECT w FROM bins"},
    {ALL, "EXPLAIN QUERY PLAN SELECT w FROM bins", nullptr},
    {ALL, "DESC depot.bins", "DESCRIBE depot.bins"},
    {S, "DESCRIBE TABLE depot.bins", nullptr},
    {G | D | B, "SHOW VIEWS IN depot 'bin%'", nullptr},
};

// expect_error_in prepends "sql parser error: " before comparing, so rows hold only the rest.
// Errors at the end of input carry no position; the others give a one-based line and column, e.g.
// in RELEASE SAVEPOINT 5 the 5 follows 18 characters and sits at column 19.
const Row kErrors[] = {
    {ALL, "COMMIT AND NO", "Expected: CHAIN, found: EOF"},
    {ALL, "ROLLBACK TO", "Expected: identifier, found: EOF"},
    {ALL, "RELEASE SAVEPOINT 5", "Expected: identifier, found: 5 at Line: 1, Column: 19"},
    {ALL, "START TRANSACTION ISOLATION LEVEL READ",
     "Expected: isolation level, found: READ at Line: 1, Column: 35"},
    {ALL, "START TRANSACTION READ ONLY,", "Expected: transaction mode, found: EOF"},
    {ALL, "SET TRANSACTION SNAPSHOT x",
     "Expected: a concrete value, found: x at Line: 1, Column: 26"},
    {ALL, "DISCARD plans_and_more",
     "Expected: ALL, PLANS, SEQUENCES, TEMP or TEMPORARY after DISCARD, found: plans_and_more at "
     "Line: 1, Column: 9"},
    {ALL, "DESCRIBE bins extra", "Expected: end of statement, found: extra at Line: 1, Column: 15"},
    {G | D | B, "DESCRIBE TABLE depot.bins",
     "Expected: end of statement, found: depot at Line: 1, Column: 16"},
    {ALL, "EXPLAIN PLAN SELECT 1",
     "Expected: end of statement, found: SELECT at Line: 1, Column: 14"},
    {ALL, "EXPLAIN FORMAT=yaml SELECT 1",
     "Expected: fileformat, found: yaml at Line: 1, Column: 16"},
    {S, "USE ROLE", "Expected: identifier, found: EOF"},
    {S, "ALTER SESSION UNSET", "expected at least one option"},
    {S, "BEGIN TRANSACTION",
     "Expected: an SQL statement, found: TRANSACTION at Line: 1, Column: 7"},
};

TEST(Session, RoundTrips) {
    // The helpers check with EXPECT-style macros, so every row runs even after one fails, each
    // traced with its dialect and text.
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.expected);
}

TEST(Session, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.expected);
}

// Counts the queries the walk enters and collects the values of bare Ident expressions; parts of a
// CompoundIdentifier are not collected, so the cases below name unqualified columns.
struct Names : Visitor {
    std::set<std::string> idents;
    int queries = 0;
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
};

// The walk reaches the queries and expressions the session statements hold.
TEST(Session, WalkReachesWhatTheyHold) {
    struct Case {
        Dialect d;
        const char* sql;
        int queries;
        const char* ident;
    };
    // The SET row holds one parenthesised and one bare subquery: both must be entered (2) and w2
    // from the bare one reached, so the bare form is held as a query as well. SET TIME ZONE with a
    // column name holds an expression and no query.
    const Case cases[] = {
        {Dialect::Generic, "SET (lo, hi) = ((SELECT min(w1) FROM bins), SELECT max(w2) FROM bins)",
         2, "w2"},
        {Dialect::Generic, "EXPLAIN (ANALYZE, FORMAT JSON) SELECT w3 FROM bins", 1, "w3"},
        {Dialect::Generic, "EXPLAIN QUERY PLAN SELECT w4 FROM bins", 1, "w4"},
        {Dialect::Generic, "SET TIME ZONE zone_col", 0, "zone_col"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Names n;
        // On a refusal parse_ok records the failure and returns no statements, so the checks below
        // then fail rather than read a missing tree.
        for (const auto& s : testing::parse_ok(c.sql, c.d)) visit(s, n);
        EXPECT_EQ(n.queries, c.queries);
        // A set's count is 0 or 1, so this is a membership test.
        EXPECT_TRUE(n.idents.count(c.ident));
    }
}

}  // namespace
}  // namespace quarn::sql
