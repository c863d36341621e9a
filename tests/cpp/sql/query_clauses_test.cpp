// Query clauses: SELECT DISTINCT / ALL and DISTINCT (*), SELECT ... INTO,
// hierarchical START WITH / CONNECT BY with PRIOR, GROUP BY modifiers and a
// trailing GROUPING SETS, FETCH with its optional words, FOR XML / JSON /
// BROWSE, DuckDB's trailing commas, and the errors of table aliases, NATURAL,
// LATERAL and parenthesised tables. Every accepted text round-trips; the
// error texts are those of the reference parser.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::parse_err;
using testing::parse_ok;
using testing::round_trip;
using testing::round_trip_in;

using namespace testing::dialect_masks;

// Checks query-clause parsing through two row tables and two tree tests. kAccepted rows must
// round-trip under every dialect in their mask, and kRefused rows must fail with an exact message.
// TreesKeepWhatWasWritten looks at the nodes built for hierarchy clauses, DISTINCT (*), SELECT
// INTO, GROUP BY modifiers and FETCH. VisitorReachesTheNewClauses checks what a Visitor reaches in
// one statement that uses most of these clauses. Many texts appear in both tables with
// complementary masks, for example DuckDB's trailing commas, GROUP BY WITH modifiers, SELECT *
// EXCEPT and FROM-first queries. So a form added for some dialects usually needs a refusal row for
// the rest.
struct Accepted {
    // Mask of the dialects the row is checked under, made by or-ing the dialect_masks values.
    unsigned dialects;
    // Unlike RoundTrip in the procedural tests, there is no canonical field here, so round_trip_in
    // gets only the mask and this text.
    const char* sql;
};

// Several rows are edge cases that look like mistakes but are meant to be accepted. DISTINCT ON ()
// has an empty list. FETCH 4 has neither FIRST nor ROWS, and FETCH FIRST ROWS has no count. In
// CONNECT BY prior = 1, prior is a column name because = follows it. In SELECT crew FOR, FOR is a
// bare alias. Other accepted forms are LIMIT '', string and keyword aliases such as AS 'd' and AS
// connect, and IN lists whose first element is a parenthesised set operation.
const Accepted kAccepted[] = {
    {ALL, "SELECT DISTINCT (*) FROM depots WHERE cap > 3"},
    {ALL, "SELECT DISTINCT(*), region FROM depots"},
    {ALL, "SELECT (*) FROM depots"},
    {ALL, "SELECT DISTINCT ON () region FROM depots"},
    {D, "SELECT DISTINCT ON (region,) region, cap FROM depots"},
    {D, "SELECT region FROM depots GROUP BY region, ORDER BY region"},
    {D, "SELECT region FROM depots GROUP BY region,"},
    {G, "SELECT region, SUM(cap) FROM depots GROUP BY region WITH ROLLUP"},
    {G, "SELECT region FROM depots GROUP BY ALL WITH CUBE WITH TOTALS"},
    {ALL,
     "SELECT region, zone FROM depots GROUP BY region, zone GROUPING SETS ((region), (zone), ())"},
    {G, "SELECT region FROM depots GROUP BY region WITH ROLLUP GROUPING SETS ((region))"},
    {ALL, "SELECT region FROM depots GROUP BY ALL GROUPING SETS ((region))"},
    {ALL, "SELECT region FROM depots FETCH 4"},
    {ALL, "SELECT region FROM depots FETCH FIRST 4"},
    {ALL, "SELECT region FROM depots ORDER BY region FETCH NEXT 2 ROW"},
    {ALL, "SELECT region FROM depots FETCH FIRST ROWS"},
    {ALL, "SELECT region FROM depots FETCH 10 PERCENT WITH TIES"},
    {ALL, "SELECT region FROM depots FETCH FIRST ? ROWS ONLY"},
    {ALL, "SELECT region FROM depots FETCH NEXT NULL ROWS ONLY"},
    {ALL, "SELECT region FROM depots FETCH 3 FOR UPDATE"},
    {ALL, "SELECT * INTO stash FROM depots"},
    {ALL, "SELECT region INTO TEMP TABLE stash FROM depots"},
    {ALL, "SELECT * INTO TEMPORARY UNLOGGED TABLE keep.stash FROM depots WHERE cap > 1"},
    {ALL, "SELECT 1 INTO one_row UNION SELECT 2"},
    {ALL, "SELECT region FROM depots FOR XML PATH('')"},
    {ALL, "SELECT (SELECT region FROM depots FOR XML PATH('d'), TYPE) AS doc"},
    {ALL, "SELECT region FROM depots FOR XML RAW('r'), ELEMENTS, BINARY BASE64, ROOT('all'), TYPE"},
    {ALL, "SELECT region FROM depots FOR XML EXPLICIT"},
    {ALL,
     "SELECT region FROM depots FOR JSON PATH, ROOT('list'), INCLUDE_NULL_VALUES, "
     "WITHOUT_ARRAY_WRAPPER"},
    {ALL, "SELECT region FROM depots FOR JSON AUTO"},
    {ALL, "SELECT region FROM depots FOR BROWSE"},
    {ALL, "SELECT region FROM depots ORDER BY region FOR UPDATE FOR XML AUTO"},
    {ALL, "SELECT id, up_id FROM depots START WITH up_id IS NULL CONNECT BY PRIOR id = up_id"},
    {ALL, "SELECT id FROM depots CONNECT BY NOCYCLE PRIOR id = up_id START WITH id = 7"},
    {ALL,
     "SELECT zone, COUNT(*) FROM depots WHERE cap > 0 CONNECT BY PRIOR id = up_id GROUP BY zone"},
    {ALL, "SELECT id FROM depots CONNECT BY PRIOR id = up_id, PRIOR zone = zone ORDER BY id"},
    {ALL, "SELECT id FROM depots CONNECT BY id = PRIOR up_id AND NOT PRIOR closed"},
    {ALL, "SELECT id FROM depots CONNECT BY PRIOR id * 2 = up_id + 1"},
    {ALL, "SELECT id FROM depots CONNECT BY prior = 1"},
    {ALL, "SELECT id FROM depots CONNECT BY f(PRIOR id) = (SELECT PRIOR x FROM y)"},
    {ALL, "SELECT PRIOR id FROM depots"},
    {ALL, "SELECT region FROM depots AS 'd'"},
    {ALL, "SELECT region FROM depots AS connect"},
    {G | S, "SELECT * FROM (depots d)"},
    {G | S, "SELECT * FROM (depots) d2"},
    {ALL, "SELECT * FROM depots, LATERAL (SELECT 1) AS one"},
    {G | B, "SELECT lt.* EXCEPT hull FROM lt"},
    {G | B, "SELECT * EXCEPT hull, bow FROM lt"},
    {G | B, "SELECT * EXCEPT \"hull\" FROM lt"},
    {ALL, "SELECT crew \"Nice Name\" FROM lots"},
    {B, "SELECT tags FROM proj-1.ops.lots"},
    {S, "SELECT a1, b1 FROM r1, r2, WHERE a1 = b1"},
    {S, "SELECT a1 FROM r1, r2,"},
    {S, "SELECT a1, FROM r1, ORDER BY a1"},
    {S, "SELECT a1 FROM r1, UNION SELECT 1"},
    {ALL, "SELECT a1 FROM r1, TABLE(unfold(a1))"},
    {ALL, "SELECT crew FOR"},
    {S, "SELECT a1 FROM r1 LIMIT"},
    {S, "SELECT 42 AS answer, 7 LIMIT"},
    {ALL, "SELECT a1 FROM r1 AS q LIMIT ALL"},
    {ALL, "SELECT a1 FROM r1 OFFSET 3"},
    {ALL, "SELECT a1 FROM r1 LIMIT ''"},
    {G | D | B, "FROM r1"},
    {G | D | B, "FROM r1 SELECT a1 WHERE a1 > 2"},
    {G | B, "SELECT * FROM UNNEST([4, 5]) AS v WITH OFFSET AS pos"},
    {ALL, "SELECT * FROM depots WHERE zone IN ((SELECT z FROM north) UNION (SELECT z FROM south))"},
    {ALL, "SELECT 1 FROM depots WHERE 5 NOT IN ((SELECT n FROM p1) EXCEPT (SELECT n FROM p2))"},
    {ALL, "SELECT 1 FROM depots WHERE 5 IN ((SELECT n FROM p1))"},
    {ALL, "SELECT 1 FROM depots WHERE 5 IN ((VALUES (1)))"},
    {ALL, "SELECT 1 FROM depots WHERE 5 IN ((1), 2)"},
};

// Each row is checked in every dialect of its mask through round_trip_in.
TEST(QueryClauses, AcceptedFormsRoundTrip) {
    for (const auto& row : kAccepted) round_trip_in(row.dialects, row.sql);
}

// One text that must fail, with the mask of dialects where it fails and the expected message.
struct Refused {
    unsigned dialects;
    const char* sql;
    // Columns are 1-based; for example, in SELECT region FROM depots AS 7 the digit is the 30th
    // character. The position is left off when the failure is at the end of input.
    const char* text;
};

// Some refusals show rules not obvious from the grammar. DISTINCT ALL is reported at column 8,
// where DISTINCT begins, not at ALL. FETCH takes ? or NULL as a count but not a column or a
// parenthesised number. ONLY and WITH TIES cannot both follow FETCH. GROUPING SETS must come after
// any WITH modifier. Outside CONNECT BY, PRIOR is an ordinary name, so the following id is
// unexpected. (*) takes no alias. An alias both inside and outside a parenthesised table is
// refused as a duplicate. FOR after a SELECT item is read as an alias, so FOR XML and FOR UPDATE
// cannot follow it.
const Refused kRefused[] = {
    {ALL, "SELECT DISTINCT ALL region FROM depots",
     "Cannot specify DISTINCT then ALL at Line: 1, Column: 8"},
    {ALL, "SELECT ALL DISTINCT ON (region) region FROM depots",
     "Cannot specify ALL then DISTINCT at Line: 1, Column: 8"},
    {ALL, "SELECT region FROM depots AS", "Expected: an identifier after AS, found: EOF"},
    {ALL, "SELECT region FROM depots AS 7",
     "Expected: an identifier after AS, found: 7 at Line: 1, Column: 30"},
    {ALL, "SELECT region FROM depots NATURAL", "Expected: a join type after NATURAL, found: EOF"},
    {ALL, "SELECT region FROM depots NATURAL HAVING",
     "Expected: a join type after NATURAL, found: HAVING at Line: 1, Column: 35"},
    {ALL, "SELECT region FROM depots FETCH FIRST ONLY",
     "Expected: a concrete value, found: ONLY at Line: 1, Column: 39"},
    {ALL, "SELECT region FROM depots FETCH FIRST (3) ROWS ONLY",
     "Expected: a value, found: ( at Line: 1, Column: 39"},
    {ALL, "SELECT region FROM depots FETCH NEXT cap ROWS ONLY",
     "Expected: a concrete value, found: cap at Line: 1, Column: 38"},
    {ALL, "SELECT region FROM depots FETCH FIRST 2 ROWS ONLY WITH TIES",
     "Expected: end of statement, found: WITH at Line: 1, Column: 51"},
    {ALL, "SELECT region FROM depots FOR XML", "Expected FOR XML [RAW | AUTO | EXPLICIT | PATH ]"},
    {ALL, "SELECT region FROM depots FOR JSON RAW", "Expected FOR JSON [AUTO | PATH ]"},
    {ALL, "SELECT region FROM depots FOR XML PATH, ROOT", "Expected: (, found: EOF"},
    {ALL, "SELECT region FROM depots FOR XML AUTO FOR UPDATE",
     "Expected: end of statement, found: FOR at Line: 1, Column: 40"},
    {ALL, "SELECT region FROM depots CONNECT BY", "Expected: an expression, found: EOF"},
    {ALL,
     "SELECT region FROM depots START WITH region = 'n' CONNECT BY PRIOR id = up_id WHERE id > 2",
     "Expected: end of statement, found: WHERE at Line: 1, Column: 79"},
    {ALL, "SELECT region FROM depots WHERE PRIOR id = 1",
     "Expected: end of statement, found: id at Line: 1, Column: 39"},
    {G, "SELECT region FROM depots GROUP BY region WITH",
     "Expected: one of ROLLUP or CUBE or TOTALS, found: EOF"},
    {D | B | S, "SELECT region FROM depots GROUP BY region WITH",
     "Expected: end of statement, found: WITH at Line: 1, Column: 43"},
    {G, "SELECT region FROM depots GROUP BY region WITH CUBE ROLLUP",
     "Expected: end of statement, found: ROLLUP at Line: 1, Column: 53"},
    {D | B | S, "SELECT region FROM depots GROUP BY region WITH CUBE ROLLUP",
     "Expected: end of statement, found: WITH at Line: 1, Column: 43"},
    {ALL, "SELECT region FROM depots GROUP BY region GROUPING SETS ((region)) WITH ROLLUP",
     "Expected: end of statement, found: WITH at Line: 1, Column: 68"},
    {G | B | S, "SELECT region FROM depots GROUP BY region,",
     "Expected: an expression, found: EOF"},
    {G | B | S, "SELECT DISTINCT ON (region,) region FROM depots",
     "Expected: an expression, found: ) at Line: 1, Column: 28"},
    {ALL, "SELECT * INTO TABLE", "Expected: identifier, found: EOF"},
    {ALL, "SELECT * INTO stash, spare FROM depots",
     "Expected: end of statement, found: , at Line: 1, Column: 20"},
    {ALL, "SELECT * FROM depots, LATERAL (crates JOIN bins ON crates.k = bins.k)",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: crates at Line: 1, Column: "
     "32"},
    {G | S, "SELECT * FROM (depots d) d2", "duplicate alias d"},
    {G | S, "SELECT * FROM ((depots AS d)) AS d2", "duplicate alias AS d"},
    {ALL, "SELECT (*) AS everything FROM depots",
     "Expected: end of statement, found: AS at Line: 1, Column: 12"},
    {G | B | S, "SELECT DISTINCT ON (region,) region, cap FROM depots",
     "Expected: an expression, found: ) at Line: 1, Column: 28"},
    {G | B | S, "SELECT region FROM depots GROUP BY region, ORDER BY region",
     "Expected: end of statement, found: BY at Line: 1, Column: 50"},
    {G | B | S, "SELECT region FROM depots GROUP BY region,",
     "Expected: an expression, found: EOF"},
    {D | B | S, "SELECT region, SUM(cap) FROM depots GROUP BY region WITH ROLLUP",
     "Expected: end of statement, found: WITH at Line: 1, Column: 53"},
    {D | B | S, "SELECT region FROM depots GROUP BY ALL WITH CUBE WITH TOTALS",
     "Expected: end of statement, found: WITH at Line: 1, Column: 40"},
    {D | B | S, "SELECT region FROM depots GROUP BY region WITH ROLLUP GROUPING SETS ((region))",
     "Expected: end of statement, found: WITH at Line: 1, Column: 43"},
    {D | S, "SELECT lt.* EXCEPT hull FROM lt",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: hull at Line: 1, Column: "
     "20"},
    {D | S, "SELECT * EXCEPT hull, bow FROM lt",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: hull at Line: 1, Column: "
     "17"},
    {D | S, "SELECT * EXCEPT \"hull\" FROM lt",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: \"hull\" at Line: 1, "
     "Column: 17"},
    {G | D | S, "SELECT tags FROM proj-1.ops.lots",
     "Expected: end of statement, found: - at Line: 1, Column: 22"},
    {G | B, "SELECT * EXCEPT hull.x FROM lt",
     "Expected: end of statement, found: . at Line: 1, Column: 21"},
    {D | S, "SELECT * EXCEPT hull.x FROM lt",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: hull at Line: 1, Column: "
     "17"},
    {G | B, "SELECT * EXCEPT", "Expected: identifier, found: EOF"},
    {D | S, "SELECT * EXCEPT",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: EOF"},
    {G | B, "SELECT * EXCEPT 1", "Expected: identifier, found: 1 at Line: 1, Column: 17"},
    {D | S, "SELECT * EXCEPT 1",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: 1 at Line: 1, Column: 17"},
    {G | D | B, "SELECT a1, b1 FROM r1, r2, WHERE a1 = b1",
     "Expected: end of statement, found: = at Line: 1, Column: 37"},
    {G | D | B, "SELECT a1 FROM r1, r2,", "Expected: identifier, found: EOF"},
    {G | D | B, "SELECT a1, FROM r1, ORDER BY a1",
     "Expected: end of statement, found: a1 at Line: 1, Column: 30"},
    {G | D | B, "SELECT a1 FROM r1, UNION SELECT 1",
     "Expected: end of statement, found: SELECT at Line: 1, Column: 26"},
    {G | D | B, "SELECT a1 FROM r1 LIMIT", "Expected: an expression, found: EOF"},
    {G | D | B, "SELECT 42 AS answer, 7 LIMIT", "Expected: an expression, found: EOF"},
    {S, "FROM r1",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: FROM at Line: 1, Column: "
     "1"},
    {S, "FROM r1 SELECT a1 WHERE a1 > 2",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: FROM at Line: 1, Column: "
     "1"},
    {D | S, "SELECT * FROM UNNEST([4, 5]) AS v WITH OFFSET AS pos",
     "Expected: end of statement, found: WITH at Line: 1, Column: 35"},
    {S, "SELECT a1 FROM r1 LIMIT ALL",
     "Expected: end of statement, found: ALL at Line: 1, Column: 25"},
    {S, "SELECT a1 FROM r1 LIMIT x", "Expected: end of statement, found: x at Line: 1, Column: 25"},
    {S, "SELECT a1 FROM r1 LIMIT (3)", "Expected: identifier, found: 3 at Line: 1, Column: 26"},
    {G | D | B, "SELECT a1 FROM r1 FETCH x",
     "Expected: a concrete value, found: x at Line: 1, Column: 25"},
    {S, "SELECT a1 FROM r1 FETCH x", "Expected: end of statement, found: x at Line: 1, Column: 25"},
    {G | D | B, "SELECT a1 FROM r1, )", "Expected: identifier, found: ) at Line: 1, Column: 20"},
    {S, "SELECT a1 FROM r1, )", "Expected: end of statement, found: ) at Line: 1, Column: 20"},
    {G | D, "FROM r1 WHERE a1 > 2",
     "Expected: end of statement, found: WHERE at Line: 1, Column: 9"},
    {S, "FROM r1 WHERE a1 > 2",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: FROM at Line: 1, Column: "
     "1"},
    {G | D, "FROM r1 GROUP BY a1",
     "Expected: end of statement, found: GROUP at Line: 1, Column: 9"},
    {S, "FROM r1 GROUP BY a1",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: FROM at Line: 1, Column: "
     "1"},
    {ALL, "SELECT * FROM LATERAL UNNEST([6, 7]) AS w WITH OFFSET",
     "Expected: end of statement, found: WITH at Line: 1, Column: 43"},
    {ALL, "SELECT 1 FROM depots WHERE 5 IN ((SELECT n FROM p1), 6)",
     "Expected: ), found: , at Line: 1, Column: 52"},
    {ALL, "SELECT 1 FROM depots WHERE 5 IN ((SELECT n FROM p1) + 1)",
     "Expected: ), found: + at Line: 1, Column: 53"},
    // FOR is a bare column alias: no FOR XML or FOR UPDATE after a SELECT item.
    {ALL, "SELECT crew FOR XML PATH",
     "Expected: end of statement, found: XML at Line: 1, Column: 17"},
    {ALL, "SELECT crew FOR UPDATE",
     "Expected: end of statement, found: UPDATE at Line: 1, Column: 17"},
};

// Each row is checked in every dialect of its mask through expect_error_in.
TEST(QueryClauses, RefusedFormsGiveTheReferenceText) {
    for (const auto& row : kRefused) expect_error_in(row.dialects, row.sql, row.text);
}

// Returns the Select of a text that parsed to exactly one statement whose query has a select. Any
// other shape gets a shared, default-constructed Select, so checks on it see empty fields.
const Select& only_select(const std::vector<Statement>& s) {
    // Function-local static, built once, so the reference returned for the fallback stays valid
    // after the call.
    static const Select none;
    if (s.size() != 1) return none;
    const Query* q = s[0].query();
    // Both query() and select() are checked, and a null from either gives the fallback.
    return q && q->select() ? *q->select() : none;
}

// Checks that the tree keeps the order, flags and grouping of the clauses as written, beyond what
// rendering shows.
TEST(QueryClauses, TreesKeepWhatWasWritten) {
    auto h = parse_ok(
        "SELECT id FROM depots CONNECT BY NOCYCLE PRIOR id = up_id, zone = 1 "
        "START WITH id = 7");
    const Select& hs = only_select(h);
    // CONNECT BY and START WITH become two hierarchy entries in the order written, here CONNECT BY
    // first even though START WITH often leads.
    ASSERT_EQ(hs.hierarchy.size(), 2u);
    EXPECT_EQ(hs.hierarchy[0].kind, HierarchyKind::ConnectBy);
    EXPECT_TRUE(hs.hierarchy[0].nocycle);
    // The comma splits CONNECT BY into two conditions, PRIOR id = up_id and zone = 1, both under
    // the one NOCYCLE entry.
    EXPECT_EQ(hs.hierarchy[0].conditions.size(), 2u);
    EXPECT_EQ(hs.hierarchy[1].kind, HierarchyKind::StartWith);
    // PRIOR takes its operand before `=` and `+`, but not outside CONNECT BY.
    const auto* eq = hs.hierarchy[0].conditions[0].as<BinaryOp>();
    ASSERT_NE(eq, nullptr);
    // PRIOR binds tighter than =, so the left side of the equality is a Prior UnaryOp wrapping the
    // Ident id, not a Prior over the whole comparison.
    const auto* prior = eq->left->as<UnaryOp>();
    ASSERT_NE(prior, nullptr);
    EXPECT_EQ(prior->op, UnaryOperator::Prior);
    EXPECT_NE(prior->expr->as<Ident>(), nullptr);
    // When prior is followed by =, it is read as a column name. The left side is then a plain
    // Ident rather than a UnaryOp, and at() would throw if the hierarchy or condition were
    // missing.
    auto named = parse_ok("SELECT id FROM depots CONNECT BY prior = 1");
    const auto* left = only_select(named).hierarchy.at(0).conditions.at(0).as<BinaryOp>();
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left->left->as<Ident>(), nullptr);

    // The parenthesised star becomes one wildcard item rather than an expression, and DISTINCT is
    // still recorded.
    auto star = parse_ok("SELECT DISTINCT (*) FROM depots");
    ASSERT_EQ(only_select(star).items.size(), 1u);
    EXPECT_TRUE(only_select(star).items[0].is_wildcard());
    EXPECT_EQ(only_select(star).distinct, DistinctKind::Distinct);

    // TEMP, UNLOGGED and TABLE each set their own flag, and keep.stash keeps its two parts. The
    // last check shows that INTO stops before FROM depots, which stays the single FROM item.
    auto into = parse_ok("SELECT * INTO TEMP UNLOGGED TABLE keep.stash FROM depots");
    ASSERT_TRUE(only_select(into).into.has_value());
    EXPECT_TRUE(only_select(into).into->temporary);
    EXPECT_TRUE(only_select(into).into->unlogged);
    EXPECT_TRUE(only_select(into).into->table);
    EXPECT_EQ(only_select(into).into->name.parts.size(), 2u);
    EXPECT_EQ(only_select(into).from.size(), 1u);

    // Both WITH modifiers are kept in written order in one vector. The trailing GROUPING SETS is
    // stored apart from the two GROUP BY expressions, as a GroupingSet expression.
    auto grouped =
        parse_ok("SELECT a FROM t GROUP BY a, b WITH ROLLUP WITH TOTALS GROUPING SETS ((a))");
    const GroupBy& g = *only_select(grouped).group_by;
    EXPECT_EQ(g.exprs.size(), 2u);
    EXPECT_EQ(g.modifiers,
              (std::vector<GroupByModifier>{GroupByModifier::Rollup, GroupByModifier::Totals}));
    ASSERT_TRUE(g.grouping_sets);
    EXPECT_NE(g.grouping_sets->as<GroupingSet>(), nullptr);

    // FETCH belongs to the Query, not the Select. PERCENT and WITH TIES are flags beside the
    // quantity, which is present here because 5 was given.
    auto fetch = parse_ok("SELECT a FROM t FETCH 5 PERCENT WITH TIES");
    const Query* fq = fetch.at(0).query();
    ASSERT_TRUE(fq && fq->fetch);
    EXPECT_TRUE(fq->fetch->percent);
    EXPECT_TRUE(fq->fetch->with_ties);
    EXPECT_TRUE(fq->fetch->quantity);
}

// Visitor that counts queries and collects the value of each Ident expression. Both hooks return
// Continue, so nested queries such as subqueries in conditions are reached.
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

// Each of c1 to c8 sits in a different clause: INTO target side, START WITH, PRIOR operand,
// CONNECT BY right side, subquery, GROUP BY, GROUPING SETS. So a missing name points to the clause
// the walk skips. Table names t and u, and the XML PATH argument, are not expected among the
// identifiers.
TEST(QueryClauses, VisitorReachesTheNewClauses) {
    Names n;
    for (const auto& s :
         parse_ok("SELECT c1 INTO stash FROM t START WITH c2 = 1 CONNECT BY PRIOR c3 "
                  "= c4, c5 = (SELECT c6 FROM u) GROUP BY c7 WITH CUBE GROUPING "
                  "SETS ((c8)) FETCH FIRST 2 ROWS ONLY FOR XML PATH('p')"))
        visit(s, n);
    EXPECT_EQ(n.idents, (std::set<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}));
    // Two queries: the outer SELECT and the subquery inside the second CONNECT BY condition.
    EXPECT_EQ(n.queries, 2);
}

}  // namespace
}  // namespace quarn::sql
