// The utility statements (ATTACH / DETACH, INSTALL / LOAD, PRAGMA, PREPARE /
// DEALLOCATE, VACUUM, CACHE / UNCACHE) and SQL Server's BEGIN TRY / CATCH:
// round trips, the errors the reference gives, and the walk reaching what
// they hold.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::expect_rendering_in;
using testing::parse_err;
using testing::parse_ok;
using testing::round_trip;
using namespace testing::dialect_masks;

// One table case. dialects is a bitwise OR of the masks from testing::dialect_masks, so a row such
// as {G | D, ...} states the same expectation for each dialect whose bit is set.
struct Row {
    unsigned dialects;
    const char* sql;
    const char* expected;  // round trips: the rendering (nullptr: the same); errors: the text
};

// Each row must parse in every dialect its mask names and render to expected, or to the input when
// expected is nullptr. Some inputs are normalised on the way out. For example, "read_only" comes
// back upper-cased, a duplicate option is kept, and the trailing comma in "PREPARE q (INT,)" is
// dropped, though only D accepts that comma: kErrors shows the same input failing under G | B | S.
const Row kRoundTrips[] = {
    // DuckDB's ATTACH; SQLite's elsewhere, its file an expression.
    {D, "ATTACH DATABASE IF NOT EXISTS 'side.db' AS side (TYPE sqlite, READ_ONLY FALSE)", nullptr},
    {D, "ATTACH side_file", nullptr},
    {D, "ATTACH 'x.db' AS x (READ_ONLY, read_only)", "ATTACH 'x.db' AS x (READ_ONLY, READ_ONLY)"},
    {G | B | S, "ATTACH DATABASE 'dir/' || shard_name AS \"shard\"", nullptr},
    {ALL, "ATTACH 'side.db' AS side", nullptr},
    {G | D, "DETACH DATABASE IF EXISTS side", nullptr},
    {G | D, "DETACH 'side'", nullptr},
    {G | D, "INSTALL httpfs", nullptr},
    {G | D, "LOAD 'spatial'", nullptr},
    {G | D, "LOAD DATA", nullptr},
    {ALL, "PRAGMA table_info('parcels')", nullptr},
    {ALL, "PRAGMA main.threads = 4", nullptr},
    {ALL, "PRAGMA cache_mode = ?", nullptr},
    {ALL, "PRAGMA \"journal\" = \"wal\"", nullptr},
    {ALL, "PRAGMA version", nullptr},
    {ALL, "PREPARE by_bay (INT, VARCHAR(3)) AS SELECT sku FROM parcels WHERE bay = $1", nullptr},
    {ALL, "PREPARE mover AS INSERT INTO bays VALUES (1)", nullptr},
    {D, "PREPARE q (INT,) AS SELECT 1", "PREPARE q (INT) AS SELECT 1"},
    {ALL, "DEALLOCATE PREPARE ALL", nullptr},
    {ALL, "DEALLOCATE by_bay", nullptr},
    {ALL, "VACUUM", nullptr},
    {ALL, "VACUUM FULL SORT ONLY depot.parcels TO '75' PERCENT BOOST", nullptr},
    {ALL, "VACUUM DELETE ONLY REINDEX RECLUSTER parcels", nullptr},
    {ALL, "CACHE TABLE hot_parcels", nullptr},
    {ALL,
     "CACHE LAZY TABLE depot.hot OPTIONS ('storageLevel' = 'DISK_ONLY') AS SELECT sku FROM parcels",
     nullptr},
    {ALL, "CACHE 'flag' TABLE hot OPTIONS () VALUES (1)", nullptr},
    {ALL, "CACHE TABLE hot AS (SELECT 1) ORDER BY 1", nullptr},
    {ALL, "UNCACHE TABLE IF EXISTS depot.hot", nullptr},
    {G, "BEGIN TRY", nullptr},
    {G, "begin catch transaction", "BEGIN CATCH TRANSACTION"},
};

// Each row must fail in every dialect its mask names with exactly this message. The same input can
// fail differently by dialect: a bare ATTACH wants an identifier under D but an expression under G
// | B | S. Columns are 1-based, e.g. in "ATTACH 'side.db' AS side (READ_ONLY)" the "(" is
// character 26. A failure at end of input reads "found: EOF" with no position.
const Row kErrors[] = {
    {D, "ATTACH", "Expected: identifier, found: EOF"},
    {G | B | S, "ATTACH", "Expected: an expression, found: EOF"},
    {G | B | S, "ATTACH 'side.db'", "Expected: AS, found: EOF"},
    {G | B | S, "ATTACH 'side.db' AS side (READ_ONLY)",
     "Expected: end of statement, found: ( at Line: 1, Column: 26"},
    {D, "ATTACH 'side.db' (BLOCK_SIZE 16384)",
     "Expected: expected one of: ), READ_ONLY, TYPE, found: BLOCK_SIZE at Line: 1, Column: 19"},
    {D, "ATTACH 'x' AS b (READ_ONLY 1)",
     "Expected: expected one of: ')', ',', found: 1 at Line: 1, Column: 28"},
    {D, "ATTACH 'a' (READ_ONLY TRUE,)",
     "Expected: expected one of: ), READ_ONLY, TYPE, found: ) at Line: 1, Column: 28"},
    {D, "ATTACH 'x' AS b (TYPE 1)", "Expected: identifier, found: 1 at Line: 1, Column: 23"},
    {D, "ATTACH 'a' || x AS b", "Expected: end of statement, found: || at Line: 1, Column: 12"},
    {G | D, "DETACH a.b", "Expected: end of statement, found: . at Line: 1, Column: 9"},
    {B | S, "DETACH side", "Expected: an SQL statement, found: DETACH at Line: 1, Column: 1"},
    {B | S, "INSTALL httpfs", "Expected: an SQL statement, found: INSTALL at Line: 1, Column: 1"},
    {G | D, "LOAD DATA LOCAL INPATH 'in/y.csv' INTO TABLE t9",
     "Expected: end of statement, found: LOCAL at Line: 1, Column: 11"},
    {B | S, "LOAD DATA LOCAL INPATH 'in/y.csv' INTO TABLE t9",
     "Expected: `DATA` or an extension name after `LOAD`, found: LOCAL at Line: 1, Column: 11"},
    {B | S, "LOAD spatial",
     "Expected: `DATA` or an extension name after `LOAD`, found: spatial at Line: 1, Column: 6"},
    {G | D, "LOAD 1", "Expected: identifier, found: 1 at Line: 1, Column: 6"},
    {ALL, "PRAGMA", "Expected: identifier, found: EOF"},
    {ALL, "PRAGMA x = y", "Expected: a concrete value, found: y at Line: 1, Column: 12"},
    {ALL, "PRAGMA x = -1", "Expected: a value, found: - at Line: 1, Column: 12"},
    {ALL, "PRAGMA x = TRUE",
     "Expected: number or string or ? placeholder, found: TRUE at Line: 1, Column: 12"},
    {ALL, "PRAGMA x(1, 2)", "Expected: ), found: , at Line: 1, Column: 11"},
    {ALL, "PREPARE q SELECT 1", "Expected: AS, found: SELECT at Line: 1, Column: 11"},
    {ALL, "PREPARE a.b AS SELECT 1", "Expected: AS, found: . at Line: 1, Column: 10"},
    {ALL, "PREPARE q AS", "Expected: an SQL statement, found: EOF"},
    {G | B | S, "PREPARE q (INT,) AS SELECT 1",
     "Expected: a data type name, found: ) at Line: 1, Column: 16"},
    {ALL, "DEALLOCATE PREPARE", "Expected: identifier, found: EOF"},
    {ALL, "VACUUM SORT t", "Expected: end of statement, found: t at Line: 1, Column: 13"},
    {ALL, "VACUUM t TO 5", "Expected: PERCENT, found: EOF"},
    {ALL, "VACUUM t TO x PERCENT", "Expected: a concrete value, found: x at Line: 1, Column: 13"},
    {ALL, "VACUUM t BOOST TO 5 PERCENT",
     "Expected: end of statement, found: TO at Line: 1, Column: 16"},
    {ALL, "CACHE", "Expected: identifier, found: EOF"},
    {ALL, "CACHE LAZY 'hot_items'",
     "Expected: a `TABLE` keyword, found: 'hot_items' at Line: 1, Column: 12"},
    {ALL, "CACHE TABLE x; SELECT 1",
     "Expected: a QUERY statement, found: ; at Line: 1, Column: 14"},
    {ALL, "CACHE TABLE x OPTIONS (a = 1) (SELECT 1)",
     "Expected: a QUERY statement, found: ( at Line: 1, Column: 31"},
    {ALL, "CACHE TABLE hot_items x",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: x at Line: 1, Column: 23"},
    {ALL, "CACHE TABLE x OPTIONS (a.b = 1)", "Expected: =, found: . at Line: 1, Column: 25"},
    {ALL, "UNCACHE 'hot_items'", "Expected: TABLE, found: 'hot_items' at Line: 1, Column: 9"},
    {ALL, "UNCACHE TABLE a x", "Expected: end of statement, found: x at Line: 1, Column: 17"},
    {G, "BEGIN DEFERRED TRY", "Expected: end of statement, found: TRY at Line: 1, Column: 16"},
    {D, "BEGIN TRY", "Expected: end of statement, found: TRY at Line: 1, Column: 7"},
    {B | S, "BEGIN CATCH", "Expected: an SQL statement, found: CATCH at Line: 1, Column: 7"},
    {ALL, "END TRY", "Expected: end of statement, found: TRY at Line: 1, Column: 5"},
};

// A nullptr expected is passed through as is, which stands for the input's own text.
TEST(Utility, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.expected);
}

TEST(Utility, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.expected);
}

// The statement a dialect reads for a form whose reading depends on it.
TEST(Utility, AttachFormFollowsTheDialect) {
    EXPECT_TRUE(parse_ok("ATTACH 'side.db' AS side", Dialect::DuckDb)[0].is<AttachDuckDb>());
    EXPECT_TRUE(parse_ok("ATTACH 'side.db' AS side", Dialect::Generic)[0].is<AttachDatabase>());
    // Under Generic, BEGIN TRY is not a statement of its own but a Transaction whose locking mode
    // is Try. The round-trip row shows it renders back unchanged.
    const auto begin = parse_ok("BEGIN TRY", Dialect::Generic);
    // ASSERT rather than EXPECT, so the test stops before as<Transaction>() is dereferenced when
    // the statement is of another kind.
    ASSERT_TRUE(begin[0].is<Transaction>());
    EXPECT_EQ(begin[0].as<Transaction>()->locking, BeginLocking::Try);
}

// Records what a walk enters. It counts statement and query pre hooks, collects plain identifiers,
// and collects relation names rendered with to_sql, so a qualified name compares as "depot.racks".
// Every hook returns Continue, so the walk is never cut short.
struct Reached : Visitor {
    std::set<std::string> idents;
    std::set<std::string> relations;
    int queries = 0;
    int statements = 0;
    VisitControl pre_statement(const Statement&) override {
        ++statements;
        return VisitControl::Continue;
    }
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr& e) override {
        // Only plain Ident nodes are kept; a CompoundIdentifier is not recorded here.
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
    VisitControl pre_relation(const ObjectName& n) override {
        relations.insert(to_sql(n));
        return VisitControl::Continue;
    }
};

// The walk reaches the statement PREPARE holds, CACHE's query and options,
// the file expression of ATTACH, and the tables CACHE / UNCACHE / VACUUM name.
TEST(Utility, WalkReachesWhatTheyHold) {
    // statements and queries are exact counts. ident and relation are optional (nullptr skips the
    // check) and only tested for membership, so other names may be reached too.
    struct Case {
        const char* sql;
        int statements;
        int queries;
        const char* ident;
        const char* relation;
    };
    // PREPARE counts two statements: itself and the one it holds. The UPDATE row has no ident
    // because its only identifier, w2, is a SET target, which visitor_test shows is not walked as
    // an expression. The CACHE input appears twice because a Case checks one ident and one
    // relation: first the query's w4 and shelves, then the option value w3 and the cached table
    // hot.
    const Case cases[] = {
        {"PREPARE q AS SELECT w1 FROM parcels", 2, 1, "w1", "parcels"},
        {"PREPARE q AS UPDATE bays SET w2 = 1", 2, 0, nullptr, "bays"},
        {"CACHE TABLE hot OPTIONS (k = w3) AS SELECT w4 FROM shelves", 1, 1, "w4", "shelves"},
        {"CACHE TABLE hot OPTIONS (k = w3) AS SELECT w4 FROM shelves", 1, 1, "w3", "hot"},
        {"UNCACHE TABLE cold", 1, 0, nullptr, "cold"},
        {"VACUUM FULL depot.racks", 1, 0, nullptr, "depot.racks"},
        {"ATTACH 'dir/' || w5 AS s", 1, 0, "w5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Reached r;
        // Every case parses under Generic, which the round-trip table accepts for each of these
        // forms, including ATTACH with a concatenated file name.
        for (const auto& s : parse_ok(c.sql, Dialect::Generic)) visit(s, r);
        EXPECT_EQ(r.statements, c.statements);
        EXPECT_EQ(r.queries, c.queries);
        if (c.ident) {
            EXPECT_TRUE(r.idents.count(c.ident));
        }
        if (c.relation) {
            EXPECT_TRUE(r.relations.count(c.relation));
        }
    }
}

}  // namespace
}  // namespace quarn::sql
