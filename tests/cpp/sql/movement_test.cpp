// UNLOAD, EXPORT DATA and Snowflake's LIST / REMOVE of a stage's files (and the
// stage forms COPY INTO shares with them): round trips, the errors the
// reference gives, and the walk reaching the queries and expressions they hold.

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

// One table row: the dialects to check in, the SQL text, and an expectation read by whichever
// helper its table is passed to, so both tables below share one shape and each test is a single
// loop.
struct Row {
    // Bit mask of dialects combined with |, as in G | B | S; the row is checked in each dialect
    // whose bit is set.
    unsigned dialects;
    const char* sql;
    const char* expected;  // round trips: the rendering (nullptr: the same); errors: the text
};

// Rows that must read in every dialect of their mask and render again. Where the rendering differs
// it shows a rule: an empty WITH () is dropped, a trailing comma in WITH or OPTIONS is accepted
// only under the D mask and then dropped, ls prints as LS, and a stage path such as @"Odd
// Stage"/p-1/x~y%z+2 comes back exactly as written.
const Row kRoundTrips[] = {
    // UNLOAD: the query as a string or as a query, the target a string or a name.
    {ALL,
     "UNLOAD ('SELECT sku FROM parcels') TO 's3://depot/out/' IAM_ROLE 'arn:aws:iam::1:role/u'",
     nullptr},
    {ALL, "UNLOAD (SELECT sku FROM parcels WHERE w > 2) TO unload_target IAM_ROLE DEFAULT",
     nullptr},
    {ALL, "UNLOAD ((SELECT 1) UNION ALL (SELECT 2)) TO 's3://depot/u/'", nullptr},
    {ALL, "UNLOAD ('SELECT 1') TO 's3://d/' WITH (format = 'ORC', parts = bay_count + 1)", nullptr},
    {ALL, "UNLOAD ('SELECT 1') TO 's3://d/' WITH ()", "UNLOAD ('SELECT 1') TO 's3://d/'"},
    {D, "UNLOAD ('SELECT 1') TO 's3://d/' WITH (k = 1,)",
     "UNLOAD ('SELECT 1') TO 's3://d/' WITH (k = 1)"},
    // The options, kept as their words: keywords upper-cased, names and strings as written.
    {ALL,
     "UNLOAD ('SELECT 1') TO 's3://d/' format as parquet partition by (region, \"Day\") include "
     "maxfilesize as 1.5 gb parallel off manifest verbose encrypted auto cleanpath",
     "UNLOAD ('SELECT 1') TO 's3://d/' FORMAT AS PARQUET PARTITION BY (region, \"Day\") INCLUDE "
     "MAXFILESIZE AS 1.5 GB PARALLEL OFF MANIFEST VERBOSE ENCRYPTED AUTO CLEANPATH"},
    {ALL,
     "UNLOAD ('SELECT 1') TO 's3://d/' CSV QUOTE AS '\"' HEADER FORCE QUOTE a, b HEADER "
     "DELIMITER AS '|' NULL 'none' ADDQUOTES ALLOWOVERWRITE GZIP",
     nullptr},
    {ALL,
     "UNLOAD ('SELECT 1') TO 's3://d/' WITH (k = 1) IAM_ROLE 'arn:r' JSON AS 'auto' "
     "EXTENSION 'json' REGION AS 'eu-west-1' ROWGROUPSIZE 64 MB FIXEDWIDTH 'a:4' ZSTD BZIP2",
     nullptr},
    {ALL, "UNLOAD ('SELECT 1') TO 's3://d/' FORMAT HEADER DATEFORMAT TIMEFORMAT AS 'auto' ESCAPE",
     nullptr},
    // EXPORT DATA.
    {ALL,
     "EXPORT DATA OPTIONS (uri = 'gs://depot/x-*.csv', format = 'CSV') AS SELECT sku FROM parcels",
     nullptr},
    {ALL,
     "EXPORT DATA WITH CONNECTION proj.eu.lake OPTIONS ('uri' = 'gs://d/*') AS "
     "WITH p AS (SELECT 1 AS k) SELECT k FROM p ORDER BY k",
     nullptr},
    {D, "EXPORT DATA OPTIONS (uri = 'gs://d/*',) AS SELECT 1",
     "EXPORT DATA OPTIONS (uri = 'gs://d/*') AS SELECT 1"},
    // Stages.
    {S, "LIST @land.files/2030/", nullptr},
    {S, "ls @~/scratch/ PATTERN = '.*[.]csv'", "LS @~/scratch/ PATTERN = '.*[.]csv'"},
    {S, "REMOVE @%parcels", nullptr},
    {S, "RM @\"Odd Stage\"/p-1/x~y%z+2", nullptr},
    {S, "LIST 's3://depot/in/'", nullptr},
    {S, "LIST landing.files PATTERN = dated", nullptr},
    {S, "COPY INTO raw.events FROM @stg.area/x~y%z+/2031_part", nullptr},
};

// Rows that must fail in every dialect of their mask with this message. Columns count from 1: in
// UNLOAD SELECT 2 the seven characters of "UNLOAD " put SELECT at column 8. Where the text runs
// out, the message names EOF and carries no position. The trailing comma rejected here under G | B
// | S is the one the round trips accept under D.
const Row kErrors[] = {
    {ALL, "UNLOAD", "Expected: (, found: EOF"},
    {ALL, "UNLOAD SELECT 2 TO 's3://d/'", "Expected: (, found: SELECT at Line: 1, Column: 8"},
    {ALL, "UNLOAD ('SELECT 2')", "Expected: TO, found: EOF"},
    {ALL, "UNLOAD ('SELECT 2') TO", "Expected: identifier, found: EOF"},
    {ALL, "UNLOAD ('a' 'b') TO 'x'", "Expected: ), found: 'b' at Line: 1, Column: 13"},
    {ALL, "UNLOAD (x) TO 'x'",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: x at Line: 1, Column: 9"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' IAM_ROLE", "Expected: literal string, found: EOF"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' IAM_ROLE SELECT",
     "Expected: literal string, found: SELECT at Line: 1, Column: 43"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' WITH (a 1)",
     "Expected: =, found: 1 at Line: 1, Column: 42"},
    {G | B | S, "UNLOAD ('SELECT 2') TO 's3://d/' WITH (a = 1,)",
     "Expected: identifier, found: ) at Line: 1, Column: 46"},
    // An option that does not read ends the statement where it starts.
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' FORMAT AS ORC",
     "Expected: end of statement, found: FORMAT at Line: 1, Column: 34"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' MAXFILESIZE 'x'",
     "Expected: end of statement, found: MAXFILESIZE at Line: 1, Column: 34"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' PARTITION BY a",
     "Expected: end of statement, found: PARTITION at Line: 1, Column: 34"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' NULL AS SELECT",
     "Expected: end of statement, found: NULL at Line: 1, Column: 34"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' MAXFILESIZE 10 KB",
     "Expected: end of statement, found: KB at Line: 1, Column: 49"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' PARALLEL 1",
     "Expected: end of statement, found: 1 at Line: 1, Column: 43"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' CSV QUOTE",
     "Expected: end of statement, found: QUOTE at Line: 1, Column: 38"},
    {ALL, "UNLOAD ('SELECT 2') TO 's3://d/' HEADER WITH (b = 2)",
     "Expected: end of statement, found: WITH at Line: 1, Column: 41"},
    {ALL, "EXPORT DATABASE 'dir'", "Expected: DATA, found: DATABASE at Line: 1, Column: 8"},
    {ALL, "EXPORT DATA AS SELECT 1", "Expected: OPTIONS, found: AS at Line: 1, Column: 13"},
    {ALL, "EXPORT DATA WITH x OPTIONS (uri = 'x') AS SELECT 1",
     "Expected: OPTIONS, found: WITH at Line: 1, Column: 13"},
    {ALL, "EXPORT DATA OPTIONS () AS SELECT 1",
     "Expected: identifier, found: ) at Line: 1, Column: 22"},
    {ALL, "EXPORT DATA OPTIONS (uri = 'x') SELECT 1",
     "Expected: AS, found: SELECT at Line: 1, Column: 33"},
    {G | D | B, "LIST @land", "Expected: an SQL statement, found: LIST at Line: 1, Column: 1"},
    {S, "LIST", "Expected: identifier, found: EOF"},
    {S, "LIST @s PATTERN '.*x'", "Expected: =, found: '.*x' at Line: 1, Column: 17"},
    {S, "LIST @s/a,b", "Expected: stage name identifier, found: b at Line: 1, Column: 11"},
    {S, "LIST @s/a b", "Expected: end of statement, found: b at Line: 1, Column: 11"},
    {S, "REMOVE x.y/z", "Expected: end of statement, found: / at Line: 1, Column: 11"},
};

// Each row goes to expect_rendering_in with its whole mask, so one row covers every dialect that
// shares the same input and rendering.
TEST(Movement, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.expected);
}

// Each row goes to expect_error_in with its mask and the message every one of those dialects must
// give.
TEST(Movement, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.expected);
}

// Visitor that records what a walk reaches: how many queries it enters, the value of each plain
// identifier and the rendered name of each relation. Every hook returns Continue so the walk goes
// on into the children of the node, and the sets keep a name seen twice only once.
struct Reached : Visitor {
    std::set<std::string> idents;
    std::set<std::string> relations;
    int queries = 0;
    // Incremented once per call, so the expected counts below are the number of query nodes the
    // walk enters.
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    // Only expressions for which as<Ident>() gives a pointer are recorded, by their value; other
    // kinds are skipped here, and Continue lets the walk go on into them.
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
    // Relations are stored as their to_sql rendering, so a lookup compares against the SQL text of
    // the name, such as "parcels".
    VisitControl pre_relation(const ObjectName& n) override {
        relations.insert(to_sql(n));
        return VisitControl::Continue;
    }
};

// The walk reaches the query UNLOAD and EXPORT DATA write out and the
// expressions of their option lists; a query given as a string is not parsed.
TEST(Movement, WalkReachesWhatTheyHold) {
    // One walk check: the SQL, the expected query count, one identifier that must be reached, and
    // a relation that must be reached, or nullptr to skip that check.
    struct Case {
        const char* sql;
        int queries;
        const char* ident;
        const char* relation;
    };
    // In the second case the query is a string, so no query is entered, its w2 is never seen and
    // there is no relation to look for, while the option expression w3 is still reached. The last
    // two cases share their SQL and check both sides of EXPORT DATA: w4 in OPTIONS and w5 in the
    // query.
    const Case cases[] = {
        {"UNLOAD (SELECT w1 FROM parcels) TO 's3://d/'", 1, "w1", "parcels"},
        {"UNLOAD ('SELECT w2 FROM bays') TO 's3://d/' WITH (parts = w3)", 0, "w3", nullptr},
        {"EXPORT DATA OPTIONS (uri = w4) AS SELECT w5 FROM shelves", 1, "w5", "shelves"},
        {"EXPORT DATA OPTIONS (uri = w4) AS SELECT w5 FROM shelves", 1, "w4", "shelves"},
    };
    for (const auto& c : cases) {
        // Labels any failing expectation with the SQL of the case.
        SCOPED_TRACE(c.sql);
        // A fresh visitor per case, so counts and sets do not carry over from the case before.
        Reached r;
        // Every statement parsed in the generic dialect is walked with the same visitor, so the
        // counts add up across statements.
        for (const auto& s : testing::parse_ok(c.sql, Dialect::Generic)) visit(s, r);
        EXPECT_EQ(r.queries, c.queries);
        EXPECT_TRUE(r.idents.count(c.ident));
        if (c.relation) {
            EXPECT_TRUE(r.relations.count(c.relation));
        }
        // Checked for every case, not only the one holding w2, since no other SQL mentions that
        // name.
        EXPECT_FALSE(r.idents.count("w2"));
    }
}

}  // namespace
}  // namespace quarn::sql
