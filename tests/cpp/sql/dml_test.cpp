// INSERT, UPDATE, DELETE, MERGE and WITH before them: round trips per
// dialect, the reference's error texts, and the visitor reaching the queries
// and expressions of every clause.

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

// One accepted case. dialects is a mask built by or-ing the names from testing::dialect_masks
// (such as D | S or ALL), and it selects which dialects the text is checked in.
struct RoundTrip {
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// Every row here leaves canonical null, so each text is expected to come back unchanged. A row may
// hold several statements joined by ';'. The D | S and G | B DELETE rows have mirror images in
// kErrors, where the other mask refuses the same shape.
const RoundTrip kRoundTrips[] = {
    // WITH before a data-changing statement, and such a statement in parentheses.
    {ALL, "WITH src AS (SELECT 3 AS v) UPDATE counters SET n = (SELECT v FROM src)", nullptr},
    {ALL,
     "WITH gone AS (SELECT id FROM tmp_ids) DELETE FROM items WHERE id IN (SELECT id FROM gone)",
     nullptr},
    {ALL, "WITH s AS (SELECT 1 AS k) INSERT INTO t SELECT * FROM s ORDER BY 1", nullptr},
    {ALL, "WITH s AS (SELECT 1 AS k) MERGE INTO t USING s ON t.k = s.k WHEN MATCHED THEN DELETE",
     nullptr},
    {ALL, "SELECT * FROM (DELETE FROM t RETURNING k) AS d", nullptr},
    // INSERT: conflict words, DEFAULT VALUES, ON CONFLICT, ON DUPLICATE KEY UPDATE.
    {ALL, "INSERT OR ABORT INTO t VALUES (1); INSERT OR FAIL INTO t VALUES (2)", nullptr},
    {ALL, "INSERT OR ROLLBACK INTO t SELECT 1; INSERT OR IGNORE t VALUES (1)", nullptr},
    {ALL, "INSERT INTO t DEFAULT VALUES RETURNING id", nullptr},
    {ALL, "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING", nullptr},
    {ALL, "INSERT INTO t DEFAULT VALUES ON CONFLICT ON CONSTRAINT t_pk DO NOTHING", nullptr},
    {ALL,
     "INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT (a) DO UPDATE SET b = excluded.b, (c, d) = "
     "(1, 2) WHERE t.b < 9 RETURNING *",
     nullptr},
    {ALL, "INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 1, b = VALUES(b)", nullptr},
    // UPDATE: conflict words, FROM before SET, LIMIT.
    {ALL, "UPDATE OR IGNORE scores SET pts = pts * 2", nullptr},
    {ALL, "UPDATE OR ROLLBACK a.scores AS s SET pts = 0 WHERE pts < 0", nullptr},
    {ALL, "UPDATE items FROM prices AS p SET cost = p.cost WHERE items.k = p.k RETURNING cost",
     nullptr},
    {ALL, "UPDATE t SET a = DEFAULT WHERE x RETURNING a LIMIT 1", nullptr},
    // DELETE: the tables to delete before FROM (DuckDB, Snowflake); RETURNING
    // before ORDER BY and LIMIT.
    {D | S, "DELETE t FROM s; DELETE t, u FROM s USING w WHERE s.k = w.k", nullptr},
    {G | B, "DELETE logs WHERE ts < 5", nullptr},
    {ALL, "DELETE FROM t WHERE x RETURNING a ORDER BY a LIMIT 3", nullptr},
    // MERGE: qualified INSERT columns, RETURNING / OUTPUT, no WHEN clause at all.
    {ALL,
     "MERGE INTO stock AS s USING delivery AS d ON s.sku = d.sku WHEN NOT MATCHED THEN INSERT "
     "(stock.sku, stock.qty) VALUES (d.sku, d.qty)",
     nullptr},
    {ALL,
     "MERGE INTO stock AS s USING delivery AS d ON s.sku = d.sku WHEN MATCHED THEN UPDATE SET qty "
     "= s.qty + d.qty RETURNING s.sku",
     nullptr},
    {ALL,
     "MERGE stock USING delivery ON a = b WHEN NOT MATCHED BY SOURCE THEN DELETE OUTPUT "
     "inserted.*, a INTO audit.log",
     nullptr},
    {ALL, "MERGE INTO t USING s ON a = b", nullptr},
    {G | B, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED THEN INSERT (a) ROW", nullptr},
};

TEST(Dml, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// One refused case. Messages for a failure at end of input have no Line/Column suffix, such as the
// MERGE row ending in THEN or the ON CONFLICT rows ending in EOF. Other messages give the column
// of the offending token.
struct ErrorRow {
    unsigned dialects;
    const char* sql;
    const char* error;  // the text after "sql parser error: "
};

// Worked position: in the WHEN MATCHED THEN INSERT row, the prefix 'MERGE INTO t USING s ON a = b
// WHEN MATCHED THEN ' is 48 characters long, so column 49 is where INSERT starts. Merge-action
// errors therefore point at the action keyword, not at WHEN. The last two rows show that after a
// WITH the DML body must end the statement: ORDER BY or UNION cannot follow it.
const ErrorRow kErrors[] = {
    {ALL,
     "MERGE INTO stock USING delivery ON stock.sku = delivery.sku WHEN NOT MATCHED THEN DELETE",
     "DELETE is not allowed in a NOT MATCHED merge clause at Line: 1, Column: 83"},
    {ALL,
     "MERGE INTO stock USING delivery ON stock.sku = delivery.sku WHEN NOT MATCHED THEN UPDATE "
     "SET qty = 0",
     "UPDATE is not allowed in a NOT MATCHED merge clause at Line: 1, Column: 83"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED BY TARGET THEN DELETE",
     "DELETE is not allowed in a NOT MATCHED BY TARGET merge clause at Line: 1, Column: 63"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED BY SOURCE THEN INSERT VALUES (1)",
     "INSERT is not allowed in a NOT MATCHED BY SOURCE merge clause at Line: 1, Column: 63"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN MATCHED THEN INSERT VALUES (1)",
     "INSERT is not allowed in a MATCHED merge clause at Line: 1, Column: 49"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN MATCHED THEN",
     "expected UPDATE, DELETE or INSERT in merge clause"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN MATCHED THEN FOO",
     "expected UPDATE, DELETE or INSERT in merge clause at Line: 1, Column: 49"},
    {D | S, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED THEN INSERT ROW",
     "Expected: VALUES, found: ROW at Line: 1, Column: 60"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED THEN INSERT DEFAULT VALUES",
     "Expected: VALUES, found: DEFAULT at Line: 1, Column: 60"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN NOT MATCHED BY x THEN INSERT VALUES (1)",
     "Expected: THEN, found: BY at Line: 1, Column: 48"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN MATCHED THEN DELETE OUTPUT a INTO",
     "Expected: identifier, found: EOF"},
    {ALL, "MERGE INTO t USING s ON a = b WHEN MATCHED THEN DELETE RETURNING",
     "Expected: an expression, found: EOF"},
    {ALL, "INSERT OR FOO INTO t VALUES (1)",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: FOO at Line: 1, Column: "
     "11"},
    {ALL, "INSERT INTO t AS x VALUES (1)",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: AS at Line: 1, Column: "
     "15"},
    {ALL, "INSERT INTO t (a) DEFAULT VALUES",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: DEFAULT at Line: 1, "
     "Column: 19"},
    {ALL, "INSERT INTO t VALUES (1) ON CONFLICT (a) DO UPDATE", "Expected: SET, found: EOF"},
    {ALL, "INSERT INTO t VALUES (1) ON CONFLICT (a)", "Expected: DO, found: EOF"},
    {ALL, "INSERT INTO t VALUES (1) ON CONFLICT () DO NOTHING",
     "Expected: identifier, found: ) at Line: 1, Column: 39"},
    {ALL, "INSERT INTO t VALUES (1) ON DUPLICATE UPDATE a = 1",
     "Expected: KEY, found: UPDATE at Line: 1, Column: 39"},
    {ALL, "INSERT INTO t VALUES (1) ON", "Expected: DUPLICATE, found: EOF"},
    {ALL, "UPDATE items FROM prices AS p SET cost = p.cost FROM other_t",
     "Expected: end of statement, found: FROM at Line: 1, Column: 49"},
    {ALL, "UPDATE t SET a = 1 WHERE x LIMIT 1 RETURNING a",
     "Expected: end of statement, found: RETURNING at Line: 1, Column: 36"},
    {ALL, "UPDATE t, s SET a = 1", "Expected: SET, found: , at Line: 1, Column: 9"},
    {D | S, "DELETE logs WHERE ts < 5", "Expected: FROM, found: WHERE at Line: 1, Column: 13"},
    {G | B, "DELETE t FROM s", "Expected: end of statement, found: FROM at Line: 1, Column: 10"},
    {ALL, "DELETE FROM t WHERE x LIMIT 1 RETURNING a",
     "Expected: end of statement, found: RETURNING at Line: 1, Column: 31"},
    {ALL, "WITH s AS (SELECT 1) UPDATE t SET a = 1 ORDER BY a",
     "Expected: end of statement, found: ORDER at Line: 1, Column: 41"},
    {ALL, "WITH s AS (SELECT 1) DELETE FROM t UNION SELECT 1",
     "Expected: end of statement, found: UNION at Line: 1, Column: 36"},
};

TEST(Dml, ErrorTexts) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.error);
}

// A WITH in front of DELETE must parse to a single Query, not to a bare Delete. That Query carries
// the CTE list, has no ORDER BY and no SELECT, and its body is the DELETE statement itself.
TEST(Dml, WithBeforeDmlIsAQuery) {
    auto r = parse_ok("WITH s AS (SELECT 1 AS v) DELETE FROM t WHERE k IN (SELECT v FROM s)");
    ASSERT_EQ(r.size(), 1u);
    const Query* q = r[0].query();
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->with.get(), nullptr);
    EXPECT_FALSE(q->has_order_by());
    EXPECT_EQ(q->select(), nullptr);
    // as<Statement>() gives null when the body holds something other than a statement. The ASSERT
    // stops the test there, before is<Delete>() would run on a null pointer.
    const Statement* body = q->body->as<Statement>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->is<Delete>());
}

// Counts pre_query calls and gathers the name that each plain or compound identifier ends in. Both
// hooks return Continue, so no subtree is skipped and the totals cover the whole statement.
struct Collector : Visitor {
    std::set<std::string> idents;
    int queries = 0;
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        // Only the last part is kept, so a name like excluded.b is recorded as b.
        if (auto* c = e.as<CompoundIdentifier>()) idents.insert(c->parts.back().value);
        return VisitControl::Continue;
    }
};

// Each row fixes both how many Query nodes the visitor enters and the exact set of names reached,
// across every clause of one DML form.
TEST(Dml, VisitorReachesEveryClause) {
    struct Row {
        Dialect dialect;
        const char* sql;
        int queries;
        std::set<std::string> idents;
    };
    // Worked counts: the WITH ... UPDATE row gives 3 queries: the outer Query wrapping the UPDATE,
    // the CTE body, and the SET subquery. The bare UPDATE and DELETE rows give 0, because without
    // WITH a DML statement is not a Query. Each INSERT row counts exactly one. Assigned columns
    // (n, b), conflict targets (k), table names and the MERGE INSERT column t.c never appear in
    // idents.
    const Row rows[] = {
        {Dialect::Generic,
         "WITH src AS (SELECT 3 AS v) UPDATE c SET n = (SELECT v FROM src)",
         3,
         {"v"}},
        {Dialect::Generic,
         "INSERT INTO t VALUES (a) ON CONFLICT (k) DO UPDATE SET b = x WHERE y RETURNING z",
         1,
         {"a", "x", "y", "z"}},
        {Dialect::Generic, "INSERT INTO t VALUES (a) ON DUPLICATE KEY UPDATE b = x", 1, {"a", "x"}},
        {Dialect::Generic,
         "UPDATE OR FAIL t FROM s SET a = x WHERE y RETURNING z LIMIT n",
         0,
         {"x", "y", "z", "n"}},
        {Dialect::DuckDb,
         "DELETE t FROM s WHERE y RETURNING z ORDER BY o LIMIT n",
         0,
         {"y", "z", "o", "n"}},
        {Dialect::Generic,
         "MERGE INTO t USING s ON a = b WHEN NOT MATCHED AND p THEN INSERT (t.c) VALUES (v) "
         "OUTPUT (SELECT o) INTO x",
         1,
         {"a", "b", "p", "v", "o"}},
    };
    for (const auto& row : rows) {
        // The rows share one loop, so the trace attaches the SQL text to any failing expectation.
        SCOPED_TRACE(row.sql);
        Collector c;
        // parse_ok may yield several statements. All of them are visited with the same Collector,
        // so counts and names add up across them.
        for (const auto& s : parse_ok(row.sql, row.dialect)) visit(s, c);
        EXPECT_EQ(c.queries, row.queries);
        // This is equality, not inclusion: an extra name reached in any clause fails the row just
        // as a missing one does.
        EXPECT_EQ(c.idents, row.idents);
    }
}

}  // namespace
}  // namespace quarn::sql
