// Table factors and the forms around them: MATCH_RECOGNIZE, XMLTABLE, typed
// columns in a table alias, Snowflake's deferred ON of nested joins and the
// `(+)` outer join marker; method calls on a value (`CAST(x AS XML).value(..)`),
// the STRUCT type of each dialect and a null treatment written twice.
// Accepted forms round-trip and the visitor reaches their expressions (and
// not their symbols, aliases or method names); refusals carry the reference
// parser's (sqloxide 0.61.1) error text.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using namespace testing::dialect_masks;

// Collects the names of the column references the walk reaches: the value of a bare Ident, and
// only the last part of a CompoundIdentifier, so for a.k only k is seen. That is why rows list k
// or x for qualified names and why a table qualifier never appears among the visited names.
struct Names : Visitor {
    std::set<std::string> seen;
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) seen.insert(i->value);
        // Reads parts.back(), so it relies on a CompoundIdentifier having at least one part.
        if (auto* c = e.as<CompoundIdentifier>()) seen.insert(c->parts.back().value);
        return VisitControl::Continue;
    }
};

// A row the listed dialects accept; the remaining dialects must refuse the same text.
struct AcceptedRow {
    unsigned dialects;
    const char* sql;
    // Each must be in seen after the walk; these are the operands a form holds as expressions,
    // such as the PASSING arguments of XMLTABLE or the DEFINE conditions of MATCH_RECOGNIZE.
    std::vector<const char*> visited;      // names the visitor must reach
    // Each must be absent from seen: method names, alias and column-definition names, pattern
    // symbols and namespace prefixes. Absence holds when the parser keeps them as plain names
    // rather than Ident expressions, or when the walk does not enter them.
    std::vector<const char*> not_visited;  // words that are no column names
};

// Rows outside their mask must be refused by that dialect, so each mask states acceptance and
// refusal at once. Several rows probe a boundary: p1 JOIN p2 JOIN p3 ON p3.c = p2.c is accepted in
// all four dialects, while the rows with more ONs than the last join can take are Snowflake only;
// the STRUCT rows show each dialect's own STRUCT syntax.
const AcceptedRow kAccepted[] = {
    {G | D | B | S,
     "SELECT CAST(doc AS XML).value('(/a)[1]', 'INT'), UPPER(nm).query(q1).exist(q2) FROM "
     "files",
     {"doc", "nm", "q1", "q2"},
     {"value", "query", "exist"}},
    {G | D | B | S,
     "SELECT acct.ledger.total(3).amount, f(x).g.h(y), (w).m(z) FROM t",
     {"acct", "ledger", "amount", "x", "y", "w", "z"},
     {"total", "g", "h", "m"}},
    {G | D | B | S,
     "SELECT LOWER(tag).pick(k) OVER (PARTITION BY grp ORDER BY seq) FROM tags",
     {"tag", "k", "grp", "seq"},
     {"pick"}},
    {G | D | B | S,
     "SELECT * FROM json_rows(blob) AS r (k TEXT, n INT, flag)",
     {"blob"},
     {"k", "n", "flag", "r"}},
    {G | D | B | S,
     "SELECT g.id FROM make_rows(3) g (id BIGINT, note VARCHAR(20))",
     {"id"},
     {"note"}},
    {G | D | B | S,
     "SELECT x.* FROM XMLTABLE(XMLNAMESPACES('urn:a' AS pa, 'urn:b' AS pb), '/pa:r/pb:i' "
     "PASSING BY VALUE feed AS src, extra COLUMNS pos FOR ORDINALITY, sku TEXT PATH '@sku', "
     "qty INT PATH qty_path DEFAULT fallback NOT NULL, note TEXT NULL) AS x (p, s, q, n)",
     {"feed", "extra", "qty_path", "fallback"},
     {"pos", "sku", "qty", "note", "pa", "src"}},
    {G | D | B | S,
     "SELECT * FROM XMLTABLE('/cat/item' PASSING (SELECT body FROM feeds) COLUMNS v INT "
     "DEFAULT 0)",
     {"body"},
     {"v"}},
    {G | S,
     "SELECT * FROM ticks MATCH_RECOGNIZE(PARTITION BY sym, venue ORDER BY ts DESC MEASURES "
     "LAST(px) AS last_px, COUNT(*) n_rows ALL ROWS PER MATCH WITH UNMATCHED ROWS AFTER "
     "MATCH SKIP TO LAST up PATTERN (^ dn+ (flat | up)* up{2,} PERMUTE(a1, b1) z{,3}? "
     "q{1,2} $) DEFINE dn AS px < PREV(px), up AS px > PREV(px) AND vol > 0) AS mr",
     {"sym", "venue", "ts", "px", "vol"},
     {"last_px", "n_rows", "dn", "up", "flat", "a1", "b1", "mr"}},
    {G | S,
     "SELECT * FROM logins AS l MATCH_RECOGNIZE(ORDER BY at_ts ONE ROW PER MATCH AFTER "
     "MATCH SKIP PAST LAST ROW PATTERN (f{3}) DEFINE f AS ok = 0)",
     {"at_ts", "ok"},
     {"f"}},
    {G | S,
     "SELECT * FROM logins MATCH_RECOGNIZE(PATTERN (\"Q\" 'z' | x) DEFINE x AS TRUE) mr2",
     {},
     {"x"}},
    {G | S,
     "SELECT * FROM logins MATCH_RECOGNIZE(ALL ROWS PER MATCH SHOW EMPTY MATCHES AFTER "
     "MATCH SKIP TO NEXT ROW PATTERN (a) DEFINE a AS v > 1)",
     {"v"},
     {"a"}},
    {G | S,
     "SELECT * FROM logins MATCH_RECOGNIZE(ALL ROWS PER MATCH OMIT EMPTY MATCHES AFTER "
     "MATCH SKIP TO FIRST a PATTERN (a b) DEFINE a AS v > 1, b AS v < 1)",
     {"v"},
     {"a", "b"}},
    {S,
     "SELECT a.k, b.v FROM a, b WHERE a.k = b.k (+) AND b.w(+) > 1 AND \"Q\"(+) IS NULL",
     {"k", "v", "w", "Q"},
     {}},
    {S, "SELECT t3.x FROM t1 AS a JOIN t2 AS b JOIN t3 ON t3.k = b.k ON b.k = a.k", {"x", "k"}, {}},
    {S,
     "SELECT m.v FROM base LEFT JOIN mid AS m INNER JOIN leaf JOIN twig ON twig.z = leaf.z "
     "ON leaf.id = m.id ON m.id = base.id JOIN top ON top.q = base.q",
     {"v", "id", "z", "q"},
     {}},
    {G | D | B | S, "SELECT 1 FROM p1 JOIN p2 JOIN p3 ON p3.c = p2.c", {"c"}, {}},
    {S,
     "SELECT CAST(NULL AS STRUCT(INTEGER, VARCHAR)), CAST(NULL AS STRUCT(a b, 'x', 3)), "
     "CAST(r AS STRUCT) FROM s",
     {"r"},
     {}},
    {D,
     "SELECT CAST(r AS STRUCT(a INTEGER, \"b c\" VARCHAR[], d STRUCT(e INT),)) FROM s",
     {"r"},
     {}},
    {G | B, "SELECT CAST(r AS STRUCT<a INT64, STRING>), CAST(r AS STRUCT) FROM s", {"r"}, {}},
};

// For each row and each of the four dialects: a dialect outside the mask must refuse the text, one
// inside must round-trip it, and the walk must reach the visited names and none of the not_visited
// ones.
TEST(TableForms, AcceptedFormsRoundTripAndAreVisited) {
    for (const auto& row : kAccepted) {
        for (unsigned k = 0; k < 4; ++k) {
            Dialect d = kDialects[k];
            // The trace names the dialect and the text, as each row runs in four dialects.
            SCOPED_TRACE(std::string(dialect_name(d)) + ": " + row.sql);
            // Bit k of the mask matches kDialects[k]; e.g. a G | S row (9) has bits 1 and 2 clear,
            // so DuckDb and BigQuery are expected to refuse it.
            if (!(row.dialects & (1u << k))) {
                // Only the refusal is checked here; the error texts of refusals live in kRefused.
                EXPECT_FALSE(parse_sql(row.sql, d).ok());
                continue;
            }
            // round_trip reports its own failures and returns, so the visit below still runs; it
            // returns only the rendering, hence the second parse for the tree.
            testing::round_trip(row.sql, d);
            Names names;
            for (const auto& s : testing::parse_ok(row.sql, d)) visit(s, names);
            // Streaming n into the failure names the identifier that was missed or wrongly
            // reached.
            for (const char* n : row.visited) EXPECT_TRUE(names.seen.count(n)) << n;
            for (const char* n : row.not_visited) EXPECT_FALSE(names.seen.count(n)) << n;
        }
    }
}

// A refusal: in each dialect of the mask the text must be refused with error, which omits the "sql
// parser error: " prefix.
struct RefusedRow {
    unsigned dialects;
    const char* sql;
    const char* error;
};

// One text often fails differently per dialect, so it gets one row per group of dialects. E.g. for
// FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS, DuckDb stops at the inner RESPECT at column 22,
// while the others accept that and stop at the second NULLS at column 45. Where a dialect outside
// G | S meets MATCH_RECOGNIZE, the error points at the keyword itself, column 21 after "SELECT *
// FROM ticks ".
const RefusedRow kRefused[] = {
    {G | B | S, "SELECT FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS OVER (ORDER BY ts) FROM m",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 45"},
    {D, "SELECT FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS OVER (ORDER BY ts) FROM m",
     "Expected: ), found: RESPECT at Line: 1, Column: 22"},
    {G | B | S, "SELECT LAG(v, 1 IGNORE NULLS) IGNORE NULLS OVER (ORDER BY ts) FROM m",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 38"},
    {D, "SELECT LAG(v, 1 IGNORE NULLS) IGNORE NULLS OVER (ORDER BY ts) FROM m",
     "Expected: ), found: IGNORE at Line: 1, Column: 17"},
    {D, "CREATE TABLE s1 (r STRUCT<k INTEGER>)", "Expected: (, found: < at Line: 1, Column: 26"},
    {S, "CREATE TABLE s1 (r STRUCT<k INTEGER>)",
     "Expected: ',' or ')' after column definition, found: < at Line: 1, Column: 26"},
    {G | B, "SELECT CAST(NULL AS STRUCT(INTEGER, VARCHAR))",
     "Expected: ), found: ( at Line: 1, Column: 27"},
    {D, "SELECT CAST(NULL AS STRUCT(INTEGER, VARCHAR))",
     "Expected: ), found: VARCHAR at Line: 1, Column: 37"},
    {G | B, "SELECT CAST(NULL AS STRUCT(a, b INT))",
     "Expected: ), found: ( at Line: 1, Column: 27"},
    {D, "SELECT CAST(NULL AS STRUCT(a, b INT))", "Expected: ), found: b at Line: 1, Column: 31"},
    {G | B, "SELECT CAST(NULL AS STRUCT(a INT,,))", "Expected: ), found: ( at Line: 1, Column: 27"},
    {D, "SELECT CAST(NULL AS STRUCT(a INT,,))",
     "Expected: identifier, found: , at Line: 1, Column: 34"},
    {G | B, "SELECT CAST(NULL AS STRUCT())", "Expected: ), found: ( at Line: 1, Column: 27"},
    {D, "SELECT CAST(NULL AS STRUCT())", "Expected: identifier, found: ) at Line: 1, Column: 28"},
    {G | B, "SELECT CAST(NULL AS STRUCT(a))", "Expected: ), found: ( at Line: 1, Column: 27"},
    {D, "SELECT CAST(NULL AS STRUCT(a))",
     "Expected: a data type name, found: ) at Line: 1, Column: 29"},
    {G | B, "SELECT CAST(NULL AS STRUCT(a STRUCT(b INT)))",
     "Expected: ), found: ( at Line: 1, Column: 27"},
    {S, "SELECT CAST(NULL AS STRUCT(a STRUCT(b INT)))",
     "Expected: type modifiers, found: ( at Line: 1, Column: 36"},
    {D, "CREATE TABLE s3 (r STRUCT INTEGER)", "Expected: (, found: INTEGER at Line: 1, Column: 27"},
    {G | D | B, "CREATE TABLE s4 (r ARRAY<INT64>>)",
     "unmatched > after parsing data type ARRAY<INT64>)"},
    {S, "CREATE TABLE s4 (r ARRAY<INT64>>)",
     "Expected: ',' or ')' after column definition, found: < at Line: 1, Column: 25"},
    {G | B, "CREATE TABLE s5 (r STRUCT<a STRUCT<b INT64>>>)",
     "Expected: ',' or ')' after column definition, found: > at Line: 1, Column: 45"},
    {D, "CREATE TABLE s5 (r STRUCT<a STRUCT<b INT64>>>)",
     "Expected: (, found: < at Line: 1, Column: 26"},
    {S, "CREATE TABLE s5 (r STRUCT<a STRUCT<b INT64>>>)",
     "Expected: ',' or ')' after column definition, found: < at Line: 1, Column: 26"},
    {G | D | B, "CREATE TABLE sensors (k2 ARRAY<INT64>> DEFAULT 0)",
     "unmatched > after parsing data type ARRAY<INT64>DEFAULT"},
    {S, "CREATE TABLE sensors (k2 ARRAY<INT64>> DEFAULT 0)",
     "Expected: ',' or ')' after column definition, found: < at Line: 1, Column: 31"},
    {G | D | B, "ALTER TABLE lots ADD weight ARRAY<INT64>>",
     "unmatched > after parsing data type ARRAY<INT64>EOF"},
    {S, "ALTER TABLE lots ADD weight ARRAY<INT64>>",
     "Expected: end of statement, found: < at Line: 1, Column: 34"},
    {G | B, "CREATE TABLE lots (note STRUCT(DECIMAL) NULL)",
     "Expected: ',' or ')' after column definition, found: ( at Line: 1, Column: 31"},
    {G | D | B | S, "SELECT * FROM t AS r (k INT NOT NULL)",
     "Expected: ), found: NOT at Line: 1, Column: 29"},
    {G | D | B | S, "SELECT * FROM t AS r (k 1)", "Expected: ), found: 1 at Line: 1, Column: 25"},
    {G | B | S, "SELECT * FROM t AS r (k INT,)",
     "Expected: identifier, found: ) at Line: 1, Column: 29"},
    {G | D | B | S, "SELECT * FROM XMLTABLE('/r' PASSING a)",
     "Expected: COLUMNS, found: ) at Line: 1, Column: 38"},
    {G | D | B | S, "SELECT * FROM XMLTABLE('/r' PASSING a COLUMNS c INT DEFAULT 1 PATH 'p')",
     "Expected: ), found: PATH at Line: 1, Column: 63"},
    {G | D | B | S, "SELECT * FROM XMLTABLE(XMLNAMESPACES('u' AS p) '/r' PASSING a COLUMNS c INT)",
     "Expected: ,, found: '/r' at Line: 1, Column: 48"},
    {G | D | B | S, "SELECT * FROM XMLTABLE('/r' PASSING a y COLUMNS c INT)",
     "Expected: COLUMNS, found: y at Line: 1, Column: 39"},
    {G | D | B | S, "SELECT * FROM XMLTABLE('/r' PASSING a COLUMNS c FOR ORDINALITY PATH 'q')",
     "Expected: ), found: PATH at Line: 1, Column: 64"},
    {G | D | B | S, "SELECT * FROM XMLTABLE('/r' PASSING a COLUMNS c)",
     "Expected: a data type name, found: ) at Line: 1, Column: 48"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(MEASURES x PATTERN (a) DEFINE a AS 1)",
     "Expected: PATTERN, found: ( at Line: 1, Column: 56"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(MEASURES x PATTERN (a) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(AFTER MATCH SKIP TO a PATTERN (a) DEFINE a AS 1)",
     "Expected: after match skip option, found: TO at Line: 1, Column: 54"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(AFTER MATCH SKIP TO a PATTERN (a) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(ONE ROWS PER MATCH PATTERN (a) DEFINE a AS 1)",
     "Expected: PATTERN, found: ONE at Line: 1, Column: 37"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(ONE ROWS PER MATCH PATTERN (a) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a{x}) DEFINE a AS 1)",
     "Expected: quantifier range, found: x at Line: 1, Column: 48"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a{x}) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a{1 2}) DEFINE a AS 1)",
     "Expected: }, found: 2 at Line: 1, Column: 50"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a{1 2}) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a|) DEFINE a AS 1)",
     "Expected: identifier, found: ) at Line: 1, Column: 48"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a|) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (PERMUTE a) DEFINE a AS 1)",
     "Expected: (, found: a at Line: 1, Column: 54"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (PERMUTE a) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a) DEFINE a 1)",
     "Expected: AS, found: 1 at Line: 1, Column: 58"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a) DEFINE a 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | S, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a {-b-}) DEFINE a AS 1)",
     "Expected: quantifier range, found: - at Line: 1, Column: 49"},
    {D | B, "SELECT * FROM ticks MATCH_RECOGNIZE(PATTERN (a {-b-}) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 21"},
    {G | D | B | S, "SELECT * FROM (SELECT 1) MATCH_RECOGNIZE(PATTERN (a) DEFINE a AS 1)",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 26"},
    {G | S, "SELECT * FROM t MATCH_RECOGNIZE(PATTERN (a) DEFINE a AS 1) PIVOT(SUM(a) FOR b IN (1))",
     "Expected: end of statement, found: PIVOT at Line: 1, Column: 60"},
    {D | B, "SELECT * FROM t MATCH_RECOGNIZE(PATTERN (a) DEFINE a AS 1) PIVOT(SUM(a) FOR b IN (1))",
     "Expected: end of statement, found: MATCH_RECOGNIZE at Line: 1, Column: 17"},
    {G | D | B, "SELECT a.k FROM a, b WHERE a.k(+) = b.k",
     "Expected: end of statement, found: ( at Line: 1, Column: 31"},
    {G | D | B | S, "SELECT 1 FROM a WHERE a.k(-) = 1",
     "Expected: end of statement, found: ( at Line: 1, Column: 26"},
    {G | D | B, "SELECT 1 FROM t1 JOIN t2 JOIN t3 ON x ON y ON z",
     "Expected: end of statement, found: ON at Line: 1, Column: 39"},
    {S, "SELECT 1 FROM t1 JOIN t2 JOIN t3 ON x ON y ON z",
     "Expected: end of statement, found: ON at Line: 1, Column: 44"},
    {G | D | B | S, "SELECT 1 FROM t1 JOIN t2 CROSS JOIN t3 ON y",
     "Expected: end of statement, found: ON at Line: 1, Column: 40"},
    {G | D | B | S, "SELECT UPPER(nm).query( FROM people",
     "Expected: end of statement, found: ( at Line: 1, Column: 23"},
    {G | D | B | S, "SELECT f(x).g.(y) FROM t",
     "Expected: identifier, found: ( at Line: 1, Column: 15"},
};

// Only dialects in the mask are tried; parse_err also expects a refusal and returns "(accepted)"
// for an accepted text, which then mismatches the expected message.
TEST(TableForms, RefusalsCarryTheReferenceText) {
    for (const auto& row : kRefused) {
        for (unsigned k = 0; k < 4; ++k) {
            if (!(row.dialects & (1u << k))) continue;
            SCOPED_TRACE(std::string(dialect_name(kDialects[k])) + ": " + row.sql);
            EXPECT_EQ(testing::parse_err(row.sql, kDialects[k]),
                      std::string("sql parser error: ") + row.error);
        }
    }
}

// Returns the Select of a text parsed into exactly one plain query statement, or a shared
// default-constructed Select otherwise; the callers' size ASSERTs then fail on that empty Select
// instead of dereferencing null.
const Select& only_select(const std::vector<Statement>& stmts) {
    static const Select empty;
    if (stmts.size() != 1) return empty;
    // query() and select() may each yield null; both cases fall back to the empty Select.
    const Query* q = stmts[0].query();
    const Select* s = q ? q->select() : nullptr;
    return s ? *s : empty;
}

TEST(TableForms, DeferredOnJoinsTheLaterTablesFirst) {
    // t1 JOIN (t2 JOIN t3 ON c23) ON c12: the first ON after t3 is its own.
    auto stmts = testing::parse_ok("SELECT 1 FROM t1 JOIN t2 JOIN t3 ON c23 ON c12 JOIN t4 ON c4",
                                   Dialect::Snowflake);
    // With deferred ON the tree is t1 with two joins: the first to a NestedJoin of t2 and t3
    // carrying c12, the second to t4 carrying c4.
    const Select& s = only_select(stmts);
    ASSERT_EQ(s.from.size(), 1u);
    const auto& joins = s.from[0].joins;
    ASSERT_EQ(joins.size(), 2u);
    // The nested join's inner is t2 with one join, to t3, under c23, the ON met first.
    const auto* nested = joins[0].relation.as<NestedJoin>();
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->inner->joins.size(), 1u);
    EXPECT_EQ(to_sql(*nested->inner->joins[0].on), "c23");
    // The outer ON c12 belongs to the join that brings in the nested pair, after the inner ON c23
    // was taken by t3.
    EXPECT_EQ(to_sql(*joins[0].on), "c12");
    EXPECT_EQ(to_sql(*joins[1].on), "c4");
    // Without the capability the same joins are read one after the other.
    auto generic = testing::parse_ok("SELECT 1 FROM t1 JOIN t2 JOIN t3 ON c23", Dialect::Generic);
    // Generic reads t1 JOIN t2 without an ON and then JOIN t3 ON c23, so there are two flat joins
    // and the first has no condition.
    const Select& g = only_select(generic);
    ASSERT_EQ(g.from.size(), 1u);
    ASSERT_EQ(g.from[0].joins.size(), 2u);
    // on tests false, as no ON was written for t2.
    EXPECT_FALSE(g.from[0].joins[0].on);
    EXPECT_EQ(g.from[0].joins[0].relation.as<NestedJoin>(), nullptr);
}

TEST(TableForms, MethodCallIsAStepOfTheValue) {
    // a.b.m(1).n(2): the value a, its field b, the calls m(1) and n(2).
    auto stmts = testing::parse_ok("SELECT a.b.m(1).n(2)");
    const Select& s = only_select(stmts);
    ASSERT_EQ(s.items.size(), 1u);
    const auto* item = s.items[0].as<UnnamedItem>();
    ASSERT_NE(item, nullptr);
    // The whole item is one CompoundAccess: root a and a chain of steps, where a field step holds
    // an Ident and a call step a Function.
    const auto* access = item->expr.as<CompoundAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(to_sql(*access->root), "a");
    // Three steps, b, m(1) and n(2): the calls are steps of the value, not one function named
    // a.b.m.
    ASSERT_EQ(access->chain.size(), 3u);
    EXPECT_NE(access->chain[0].value->as<Ident>(), nullptr);
    const auto* m = access->chain[1].value->as<Function>();
    const auto* n = access->chain[2].value->as<Function>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(n, nullptr);
    // A one-part name shows the method's name is not merged with the parts before it.
    EXPECT_EQ(m->name.parts.size(), 1u);
    EXPECT_EQ(m->name.parts[0].value, "m");
    EXPECT_EQ(n->name.parts[0].value, "n");
}

// The pattern is kept as normalised text: elements are separated by single spaces, alternatives
// get a space around |, and quantifiers join their element, so ( ^a+?(b|c ) * d{ 2 , }$ ) becomes
// ^ a+? (b | c)* d{2,} $.
TEST(TableForms, MatchRecognizePatternIsNormalised) {
    auto stmts = testing::parse_ok(
        "SELECT * FROM t MATCH_RECOGNIZE(PATTERN ( ^a+?(b|c ) * d{ 2 , }$ ) DEFINE a AS TRUE)",
        Dialect::Snowflake);
    const Select& s = only_select(stmts);
    ASSERT_EQ(s.from.size(), 1u);
    // The from item's relation is itself the MatchRecognize.
    const auto* m = s.from[0].relation.as<MatchRecognize>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pattern, "^ a+? (b | c)* d{2,} $");
    // The MatchRecognize wraps the table factor it was written after, here the named table t.
    EXPECT_NE(m->table->as<NamedTable>(), nullptr);
}

}  // namespace
}  // namespace quarn::sql
