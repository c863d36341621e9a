// The visitor reaches every statement, query and expression; hooks run
// before children; a hook can stop the walk.

#include <gtest/gtest.h>

#include <set>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

// Counts every statement, query and expression pre hook, and logs statements and queries in the
// order their hooks fire, for PreOrderAndStop. For a compound identifier only the last part is
// kept, so t.a records "a" and never "t".
struct Collector : Visitor {
    std::set<std::string> idents;
    int statements = 0, queries = 0, exprs = 0, selects_with_star = 0;
    std::vector<std::string> order;
    VisitControl pre_statement(const Statement&) override {
        ++statements;
        order.push_back("statement");
        return VisitControl::Continue;
    }
    VisitControl pre_query(const Query& q) override {
        ++queries;
        order.push_back("query");
        // q.select() yields the body's SELECT or null. The union cases below show that a bare
        // UNION ALL of two SELECT * gives 0 here, while parenthesised arms give 2, each arm then
        // being a query of its own.
        if (auto* s = q.select(); s && s->has_wildcard_item()) ++selects_with_star;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr& e) override {
        ++exprs;
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        if (auto* c = e.as<CompoundIdentifier>()) idents.insert(c->parts.back().value);
        return VisitControl::Continue;
    }
};

// Parses under the given dialect, walks each statement with one shared Collector and returns it,
// so a test reads totals over the whole input.
Collector walk(std::string_view sql, Dialect d = Dialect::Generic) {
    Collector c;
    for (const auto& s : testing::parse_ok(sql, d)) visit(s, c);
    return c;
}

TEST(Visitor, ReachesQueriesEverywhere) {
    // 2: the CTE body and the outer query.
    EXPECT_EQ(walk("WITH c AS (SELECT * FROM t) SELECT x FROM c").queries, 2);
    EXPECT_EQ(walk("WITH c AS (SELECT * FROM t) SELECT x FROM c").selects_with_star, 1);
    // 4: the outer query, the scalar subquery, the IN subquery and the EXISTS subquery.
    EXPECT_EQ(walk("SELECT (SELECT max(a) FROM u) FROM t WHERE b IN (SELECT b FROM v) AND EXISTS "
                   "(SELECT 1)")
                  .queries,
              4);
    EXPECT_EQ(walk("SELECT x FROM (SELECT x FROM t ORDER BY x) AS s").queries, 2);
    // A parenthesised query counts twice, as the outer query and the one inside the parentheses.
    EXPECT_EQ(walk("(SELECT x FROM t)").queries, 2);
    EXPECT_EQ(walk("SELECT * FROM a UNION ALL SELECT * FROM b").selects_with_star, 0);
    EXPECT_EQ(walk("(SELECT * FROM a) UNION ALL (SELECT * FROM b)").selects_with_star, 2);
    EXPECT_EQ(walk("INSERT INTO t SELECT * FROM s ORDER BY x").queries, 1);
    EXPECT_EQ(walk("CREATE TABLE t AS SELECT * FROM s").queries, 1);
    EXPECT_EQ(walk("CREATE VIEW v AS SELECT a FROM s").queries, 1);
    // EXPLAIN counts as a statement besides the one it wraps, while its query is counted once.
    auto ex = walk("EXPLAIN SELECT a FROM t");
    EXPECT_EQ(ex.statements, 2);
    EXPECT_EQ(ex.queries, 1);
    // 3 statements: the BEGIN … END block and the two it holds.
    auto block = walk("BEGIN SELECT a FROM t; SELECT b FROM u; END", Dialect::Snowflake);
    EXPECT_EQ(block.statements, 3);
    EXPECT_EQ(block.queries, 2);
    EXPECT_EQ(walk("SELECT ARRAY(SELECT id FROM c) AS ids", Dialect::BigQuery).queries, 2);
    EXPECT_EQ(walk("SELECT * FROM t, LATERAL (SELECT 1) AS x").queries, 2);
    EXPECT_EQ(
        walk("MERGE INTO d USING (SELECT * FROM s) AS s ON d.id = s.id WHEN MATCHED THEN DELETE")
            .queries,
        1);
}

TEST(Visitor, ReachesExpressionsEverywhere) {
    auto c = walk(
        "SELECT t.a AS total, CASE WHEN b THEN c ELSE d END, f(e ORDER BY g) FILTER (WHERE h) "
        "OVER (PARTITION BY i ORDER BY j), CAST(k AS INT), l::TEXT, m[n], o:p, q -> q + r, "
        "INTERVAL s DAY, EXTRACT(YEAR FROM u), {'k': v}, [w], (x1, x2), x3 IS NULL, x4 BETWEEN x5 "
        "AND x6, "
        "x7 LIKE x8, x9 IN (y1), SUBSTRING(y2 FROM y3), STRUCT(y4 AS n), y5 COLLATE de, y6 AT TIME "
        "ZONE y7 "
        "FROM raw.sales AS t JOIN u2 ON t.z1 = u2.z2 WHERE z3 GROUP BY ROLLUP (z4) HAVING z5 "
        "QUALIFY z6 "
        "WINDOW w AS (ORDER BY z7) ORDER BY total LIMIT z8 OFFSET z9");
    for (const char* name :
         {"a",  "b",  "c",  "d",  "e",  "g",  "h",  "i",  "j",    "k",  "l",  "m",
          "n",  "o",  "r",  "s",  "u",  "v",  "w",  "x1", "x2",   "x3", "x4", "x5",
          "x6", "x7", "x8", "x9", "y1", "y2", "y3", "y4", "y5",   "y6", "y7", "z1",
          "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9", "total"})
        EXPECT_TRUE(c.idents.count(name)) << name;
    // Table names, aliases and qualifiers (raw, sales, t, u2), the function name f and the
    // collation de must not surface as identifiers.
    for (const char* name : {"raw", "sales", "t", "u2", "f", "de"})
        EXPECT_FALSE(c.idents.count(name)) << name;
    // Assignment targets and INSERT column lists are not walked as expressions; only the assigned
    // and inserted values are.
    auto upd = walk("UPDATE t SET a = b + 1 FROM u WHERE t.id = u.id");
    EXPECT_TRUE(upd.idents.count("b"));
    EXPECT_FALSE(upd.idents.count("a"));
    auto ins = walk("INSERT INTO t (c1) VALUES (v1)");
    EXPECT_TRUE(ins.idents.count("v1"));
    EXPECT_FALSE(ins.idents.count("c1"));
    // Columns named in EXCLUDE are not expressions; the REPLACE expression is walked.
    auto star = walk("SELECT * EXCLUDE (ssn) REPLACE (upper(nm) AS nm) FROM c");
    EXPECT_FALSE(star.idents.count("ssn"));
    EXPECT_TRUE(star.idents.count("nm"));
}

TEST(Visitor, ReachesPipeOperatorsAndPivotStatements) {
    auto pipe = walk(
        "FROM t |> WHERE x > 1 |> SELECT y, f(z) AS w |> AGGREGATE sum(v) GROUP BY k |> ORDER BY o",
        Dialect::BigQuery);
    for (const char* name : {"x", "y", "z", "v", "k", "o"})
        EXPECT_TRUE(pipe.idents.count(name)) << name;
    auto pivot = walk("PIVOT sales ON m USING sum(a) AS s GROUP BY r", Dialect::DuckDb);
    for (const char* name : {"m", "a", "r"}) EXPECT_TRUE(pivot.idents.count(name)) << name;
    // The pivoted table name is not reached as an identifier, and the statement yields one query.
    EXPECT_FALSE(pivot.idents.count("sales"));
    EXPECT_EQ(pivot.queries, 1);
}

// Each row is one statement. queries is an exact count, while idents only lists names that must be
// among those reached.
TEST(Visitor, ReachesCopyShowAndFunctionBodies) {
    struct Row {
        Dialect dialect;
        const char* sql;
        int queries;
        std::vector<const char*> idents;
    };
    const Row rows[] = {
        {Dialect::DuckDb,
         "COPY (SELECT a FROM t WHERE b IN (SELECT c FROM u)) TO 'x.csv'",
         2,
         {"a", "b", "c"}},
        {Dialect::DuckDb, "COPY t TO 'x' (FORMAT parquet, PARTITION_BY (p1, p2))", 0, {"p1", "p2"}},
        {Dialect::Snowflake,
         "COPY INTO @s/p/ FROM (SELECT a FROM t) PARTITION BY (d) FILE_FORMAT = (NULL_IF = (n))",
         1,
         {"a", "d", "n"}},
        {Dialect::Snowflake, "SHOW COLUMNS FROM t WHERE k = 1 LIMIT lim", 0, {"k", "lim"}},
        {Dialect::BigQuery,
         "CREATE TEMP FUNCTION f(x INT64, y INT64 DEFAULT d) RETURNS INT64 AS (x + (SELECT max(z) "
         "FROM t))",
         1,
         {"x", "d", "z"}},
        {Dialect::DuckDb, "CREATE MACRO m(a, b := d) AS a + b", 0, {"a", "b", "d"}},
        {Dialect::DuckDb, "CREATE MACRO m(a) AS TABLE SELECT c FROM t WHERE c > a", 1, {"a", "c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sql);
        auto c = walk(row.sql, row.dialect);
        EXPECT_EQ(c.statements, 1);
        EXPECT_EQ(c.queries, row.queries);
        for (const char* name : row.idents) EXPECT_TRUE(c.idents.count(name)) << name;
    }
    // Keeps relation names in the order the walk meets them, as rendered by to_sql.
    struct Rel : Visitor {
        std::vector<std::string> names;
        VisitControl pre_relation(const ObjectName& n) override {
            names.push_back(to_sql(n));
            return VisitControl::Continue;
        }
    };
    auto relations = [](std::string_view sql, Dialect d) {
        Rel r;
        for (const auto& s : testing::parse_ok(sql, d)) visit(s, r);
        return r.names;
    };
    // The COPY target comes before the table of its source query. A stage such as @s is not
    // reported as a relation, leaving only v in the next case.
    EXPECT_EQ(relations("COPY INTO a.t FROM (SELECT * FROM u)", Dialect::Snowflake),
              (std::vector<std::string>{"a.t", "u"}));
    EXPECT_EQ(relations("COPY INTO @s FROM v", Dialect::Snowflake),
              (std::vector<std::string>{"v"}));
    EXPECT_EQ(relations("COPY t FROM 'x.csv'", Dialect::DuckDb), (std::vector<std::string>{"t"}));
    EXPECT_EQ(relations("SHOW CREATE VIEW a.v", Dialect::Generic),
              (std::vector<std::string>{"a.v"}));
}

// The order of names shows the INSERT target is visited before the source's tables, which follow
// in source order. Equal pre and post expression counts mean each entered expression also got its
// post hook. post_queries is 2 for the main query and the IN subquery.
TEST(Visitor, RelationsAndPostHooks) {
    struct Rel : Visitor {
        std::vector<std::string> names;
        int post_queries = 0, post_exprs = 0, pre_exprs = 0;
        VisitControl pre_relation(const ObjectName& n) override {
            names.push_back(to_sql(n));
            return VisitControl::Continue;
        }
        VisitControl pre_expr(const Expr&) override {
            ++pre_exprs;
            return VisitControl::Continue;
        }
        VisitControl post_expr(const Expr&) override {
            ++post_exprs;
            return VisitControl::Continue;
        }
        VisitControl post_query(const Query&) override {
            ++post_queries;
            return VisitControl::Continue;
        }
    } r;
    for (const auto& s : testing::parse_ok(
             "INSERT INTO a.t SELECT x FROM s JOIN u ON s.id = u.id WHERE y IN (SELECT y FROM w)"))
        visit(s, r);
    EXPECT_EQ(r.names, (std::vector<std::string>{"a.t", "s", "u", "w"}));
    EXPECT_EQ(r.post_queries, 2);
    EXPECT_EQ(r.pre_exprs, r.post_exprs);
}

TEST(Visitor, PreOrderAndStop) {
    auto c = walk("SELECT (SELECT 1)");
    // ASSERT first so that indexing order is in range. The entries start statement then query
    // because pre hooks run before a node's children.
    ASSERT_GE(c.order.size(), 3u);
    EXPECT_EQ(c.order[0], "statement");
    EXPECT_EQ(c.order[1], "query");
    // Returns Stop on the first expression it sees. visit then hands Stop back, and no later
    // select item is entered, so of a, b and c only one is seen.
    struct Stopper : Visitor {
        int seen = 0;
        VisitControl pre_expr(const Expr&) override {
            ++seen;
            return VisitControl::Stop;
        }
    } s;
    auto st = testing::parse_ok("SELECT a, b, c");
    EXPECT_EQ(visit(st[0], s), VisitControl::Stop);
    EXPECT_EQ(s.seen, 1);
}

}  // namespace
}  // namespace quarn::sql
