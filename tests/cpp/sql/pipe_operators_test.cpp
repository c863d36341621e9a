// Pipe operators on whole tables (`|> UNION|INTERSECT|EXCEPT ... (query), ...`,
// `|> CALL fn(...)`, `|> PIVOT(...)`, `|> UNPIVOT(...)`, `|> TABLESAMPLE`,
// `|> AGGREGATE ... GROUP BY ... AS alias`, `|> SET col = value`) and Snowflake's
// SEMANTIC_VIEW(...) in FROM. Every accepted text round-trips; the error texts are those of the
// reference parser; the trees keep names where names were written, and the
// visitor reaches every expression and query inside.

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

// One case for the round-trip table: a SQL text paired with the dialect mask under which it must
// parse and print back unchanged.
struct Accepted {
    // Bitwise OR of masks from testing::dialect_masks; ALL marks a text that every dialect must
    // take, and the mask is passed whole, so one row covers several dialects at once.
    unsigned dialects;
    const char* sql;
};

// Cases are grouped by operator. Rows that end in a lowercase keyword such as where or limit check
// that such a word right after an operator is still accepted; TreesKeepNamesAsNames shows a
// trailing limit becoming an alias. Only SEMANTIC_VIEW(yard_model) is accepted under every mask.
// SEMANTIC_VIEW() and SEMANTIC_VIEW(...) followed by PIVOT are accepted under G | D | B, and the
// same two texts appear in kRefused under S with their own errors, so a change to one table needs
// a matching check in the other.
const Accepted kAccepted[] = {
    {G | B, "SELECT * FROM crates |> UNION ALL (SELECT * FROM bins)"},
    {G | B,
     "SELECT lot FROM crates |> UNION BY NAME (SELECT lot FROM bins), (SELECT lot FROM racks)"},
    {G | B, "SELECT lot FROM crates |> INTERSECT DISTINCT BY NAME (SELECT lot FROM bins)"},
    {G | B, "SELECT lot FROM crates |> EXCEPT DISTINCT (SELECT lot FROM bins |> WHERE lot > 2)"},
    {G | B,
     "SELECT * FROM crates |> UNION ALL BY NAME (WITH b AS (SELECT 1 AS lot) SELECT * FROM b)"},
    {G | B,
     "SELECT * FROM crates |> UNION DISTINCT (SELECT 1 UNION SELECT 2) |> UNION ((SELECT 3))"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots(lot, 3) AS u"},
    {G | B, "SELECT * FROM crates |> CALL ops.tidy() |> WHERE lot > 0 |> CALL ops.tag('z') tagged"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots(lot) OVER (PARTITION BY bay)"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots(DISTINCT lot ORDER BY bay) 'named'"},
    {G | B,
     "SELECT * FROM crates |> PIVOT(SUM(weight) AS w, COUNT(*) FOR bay IN ('east' AS e, 'west')) "
     "AS pv"},
    {G | B, "SELECT * FROM crates |> PIVOT(MAX(weight) FOR yard.bay IN (ANY ORDER BY bay DESC))"},
    {G | B, "SELECT * FROM crates |> PIVOT(MIN(weight) FOR bay IN (SELECT bay FROM bays)) where"},
    {G | B, "SELECT * FROM crates |> PIVOT(`sum`(weight) FOR \"bay\" IN (ANY))"},
    {G | B,
     "SELECT * FROM crates |> UNPIVOT(weight FOR bay IN (east_w, west_w)) AS up |> SELECT bay"},
    {G | B, "SELECT * FROM crates |> UNPIVOT(weight FOR 'bay' IN ('e', 'w')) limit"},
    {G | B,
     "SELECT * FROM crates |> AGGREGATE SUM(weight) AS w DESC, COUNT(*) n GROUP BY "
     "DATE_TRUNC('month', shipped) AS mon, bay ASC"},
    {G | B, "SELECT * FROM crates |> AGGREGATE GROUP BY bay AS b"},
    {G | B, "SELECT * FROM crates |> AGGREGATE COUNT(*) GROUP BY bay limit"},
    {G | B, "SELECT * FROM crates |> AGGREGATE SUM(weight) 'w', MAX(lot) AS \"m\" ASC"},
    {G | B, "SELECT * FROM crates |> SET weight = weight * 2, yard.bay = 'e'"},
    {G | B, "SELECT * FROM crates |> TABLESAMPLE SYSTEM (10 PERCENT) |> LIMIT 5"},
    {G | B, "SELECT * FROM crates |> LEFT JOIN bins ON crates.lot = bins.lot"},
    {G | B, "SELECT * FROM crates |> CROSS JOIN bins |> ORDER BY lot"},
    {S,
     "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS bay.city, lot METRICS bay.total_weight "
     "FACTS crate.weight WHERE bay.city <> 'x') AS sv"},
    {S, "SELECT sv.* FROM SEMANTIC_VIEW(db.sch.yard_model METRICS bay.*, *) AS sv (c1, c2)"},
    {ALL, "SELECT * FROM SEMANTIC_VIEW(yard_model)"},
    {S,
     "SELECT * FROM SEMANTIC_VIEW(yard_model WHERE lot > 1 DIMENSIONS f(lot)) JOIN bins ON 1 = 1"},
    {S, "SELECT * FROM crates, SEMANTIC_VIEW('yard_model' FACTS a.b.*) sv"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW()"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model) PIVOT (SUM(a) FOR b IN (1))"},
};

// Loops the table rather than writing one test per text, so a failure message names the failing
// SQL instead of a test name.
TEST(PipeOperators, AcceptedFormsRoundTrip) {
    // round_trip_in receives the row's full mask, so each row is checked for every dialect that
    // the mask includes.
    for (const auto& row : kAccepted) round_trip_in(row.dialects, row.sql);
}

// One case that must fail: the dialect mask, the SQL, and the exact error text the parser must
// produce for it.
struct Refused {
    unsigned dialects;
    const char* sql;
    // Positions in these texts are the 1-based line and column of the offending token; an error at
    // end of input reads "found: EOF" and carries no position.
    const char* text;
};

// Several texts appear twice with disjoint masks and different messages, pinning how each dialect
// group fails. Worked example for the first row: "SELECT * FROM crates " is 21 characters, so the
// first pipe character sits at column 22, where D | S treat the statement as finished. A bare
// INTERSECT reports the DISTINCT-modifier error rather than a missing "(", so that check comes
// before the query list is read. Three rows share the long "one of ..." list of pipe keywords;
// adding an operator changes all three.
const Refused kRefused[] = {
    {D | S, "SELECT * FROM crates |> UNION ALL (SELECT * FROM bins)",
     "Expected: end of statement, found: | at Line: 1, Column: 22"},
    {G | B, "SELECT lot FROM crates |> INTERSECT ALL (SELECT lot FROM bins)",
     "INTERSECT pipe operator requires DISTINCT modifier"},
    {G | B, "SELECT lot FROM crates |> EXCEPT BY NAME (SELECT lot FROM bins)",
     "EXCEPT pipe operator requires DISTINCT modifier"},
    {G | B, "SELECT lot FROM crates |> INTERSECT",
     "INTERSECT pipe operator requires DISTINCT modifier"},
    {G | B, "SELECT lot FROM crates |> UNION ALL SELECT 1",
     "Expected: (, found: SELECT at Line: 1, Column: 37"},
    {G | B, "SELECT lot FROM crates |> UNION ALL BY (SELECT 1)",
     "Expected: (, found: BY at Line: 1, Column: 37"},
    {G | B, "SELECT lot FROM crates |> UNION (SELECT 1),", "Expected: (, found: EOF"},
    {G | B, "SELECT lot FROM crates |> UNION (SELECT 1) AS q",
     "Expected: end of statement, found: AS at Line: 1, Column: 44"},
    {G | B, "SELECT * FROM crates |> CALL 9lives()",
     "Expected: identifier, found: 9 at Line: 1, Column: 30"},
    {G | B, "SELECT * FROM crates |> CALL", "Expected: identifier, found: EOF"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots", "Expected: (, found: EOF"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots(1) AS x, g(2)",
     "Expected: end of statement, found: , at Line: 1, Column: 49"},
    {G | B, "SELECT * FROM crates |> CALL unfold_lots(1) AS", "Expected: identifier, found: EOF"},
    {G | B, "SELECT * FROM crates |> PIVOT(weight FOR bay IN (1))",
     "Expected: (, found: FOR at Line: 1, Column: 38"},
    {G | B, "SELECT * FROM crates |> PIVOT()", "Expected: a function identifier, found: EOF"},
    {G | B, "SELECT * FROM crates |> PIVOT(1 FOR bay IN (1))",
     "Expected: a function identifier, found: FOR at Line: 1, Column: 33"},
    {G | B, "SELECT * FROM crates |> PIVOT(ops.f(weight) FOR bay IN (1))",
     "Expected: (, found: . at Line: 1, Column: 34"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR bay IN ())",
     "Expected: an expression, found: ) at Line: 1, Column: 55"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) bay IN ('n'))",
     "Expected: FOR, found: bay at Line: 1, Column: 43"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR (bay, yard) IN ((1, 2)))",
     "Expected: identifier, found: ( at Line: 1, Column: 47"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR bay IN (1 one))",
     "Expected: ), found: one at Line: 1, Column: 57"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR bay IN (ANY, 1))",
     "Expected: ), found: , at Line: 1, Column: 58"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR bay IN (1) DEFAULT ON NULL (0))",
     "Expected: ), found: DEFAULT at Line: 1, Column: 58"},
    {G | B, "SELECT * FROM crates |> PIVOT(SUM(weight) FOR bay IN (1)) AS p1 p2",
     "Expected: end of statement, found: p2 at Line: 1, Column: 65"},
    {G | B, "SELECT * FROM crates |> UNPIVOT(weight FOR bay IN ())",
     "Expected: identifier, found: ) at Line: 1, Column: 52"},
    {G | B, "SELECT * FROM crates |> UNPIVOT(weight FOR bay (e, w))",
     "Expected: IN, found: ( at Line: 1, Column: 48"},
    {G | B, "SELECT * FROM crates |> UNPIVOT((w1, w2) FOR bay IN ((e, w)))",
     "Expected: identifier, found: ( at Line: 1, Column: 33"},
    {G | B, "SELECT * FROM crates |> UNPIVOT(weight FOR bay IN (e AS x))",
     "Expected: ), found: AS at Line: 1, Column: 54"},
    {G | B, "SELECT * FROM crates |> UNPIVOT INCLUDE NULLS (weight FOR bay IN (e))",
     "Expected: (, found: INCLUDE at Line: 1, Column: 33"},
    {G | B, "SELECT * FROM crates |> AGGREGATE SUM(weight) GROUP BY bay AS",
     "Expected: an identifier after AS, found: EOF"},
    {G | B, "SELECT * FROM crates |> AGGREGATE SUM(weight) AS 1",
     "Expected: an identifier after AS, found: 1 at Line: 1, Column: 50"},
    {G | B, "SELECT * FROM crates |> AGGREGATE SUM(weight) ASC NULLS FIRST",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 51"},
    {G | B, "SELECT * FROM crates |> AGGREGATE *",
     "Expected: an expression, found: * at Line: 1, Column: 35"},
    {G | B, "SELECT * FROM crates |> AGGREGATE", "Expected: an expression, found: EOF"},
    {G | B, "SELECT * FROM crates |> AGGREGATE GROUP lot",
     "Expected: end of statement, found: GROUP at Line: 1, Column: 35"},
    {G | B, "SELECT * FROM crates |> AGGREGATE SUM(weight) x y",
     "Expected: end of statement, found: y at Line: 1, Column: 49"},
    {G | B, "SELECT * FROM crates |> SET weight", "Expected: =, found: EOF"},
    {G | B, "SELECT * FROM crates |> SET weight = 1 AS w",
     "Expected: end of statement, found: AS at Line: 1, Column: 40"},
    {G | B, "SELECT * FROM crates |> SET 3 = weight",
     "Expected: identifier, found: 3 at Line: 1, Column: 29"},
    {G | B, "SELECT * FROM crates |> NATURAL JOIN bins",
     "Expected: one of SELECT or EXTEND or SET or DROP or AS or WHERE or LIMIT or AGGREGATE or "
     "ORDER or TABLESAMPLE or RENAME or UNION or INTERSECT or EXCEPT or CALL or PIVOT or UNPIVOT "
     "or JOIN or INNER or LEFT or RIGHT or FULL or CROSS, found: NATURAL at Line: 1, Column: 25"},
    {G | B, "SELECT * FROM crates |> ORDER lot",
     "Expected: one of BY, found: lot at Line: 1, Column: 31"},
    {G | B, "SELECT * FROM crates |> JOIN bins ON a = b JOIN racks ON c = d",
     "Join pipe operator must have a single join"},
    {G | B, "SELECT * FROM crates |>",
     "Expected: one of SELECT or EXTEND or SET or DROP or AS or WHERE or LIMIT or AGGREGATE or "
     "ORDER or TABLESAMPLE or RENAME or UNION or INTERSECT or EXCEPT or CALL or PIVOT or UNPIVOT "
     "or JOIN or INNER or LEFT or RIGHT or FULL or CROSS, found: EOF"},
    {G | B, "SELECT * FROM crates |> MINUS (SELECT 1)",
     "Expected: one of SELECT or EXTEND or SET or DROP or AS or WHERE or LIMIT or AGGREGATE or "
     "ORDER or TABLESAMPLE or RENAME or UNION or INTERSECT or EXCEPT or CALL or PIVOT or UNPIVOT "
     "or JOIN or INNER or LEFT or RIGHT or FULL or CROSS, found: MINUS at Line: 1, Column: 25"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS b DIMENSIONS c)",
     "Expected: ), found: DIMENSIONS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS b DIMENSIONS c)",
     "DIMENSIONS clause can only be specified once"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model METRICS a WHERE b WHERE c)",
     "Expected: ), found: METRICS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model METRICS a WHERE b WHERE c)",
     "WHERE clause can only be specified once"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model FACTS a METRICS b FACTS c)",
     "Expected: ), found: FACTS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model FACTS a METRICS b FACTS c)",
     "FACTS clause can only be specified once"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model FOO a)",
     "Expected: ), found: FOO at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model FOO a)",
     "Expected one of DIMENSIONS, METRICS, FACTS or WHERE, got FOO at Line: 1, Column: 40"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model", "Expected: ), found: EOF"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model",
     "Expected one of DIMENSIONS, METRICS, FACTS or WHERE, got EOF"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS a AS z)",
     "Expected: ), found: DIMENSIONS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS a AS z)",
     "Expected one of DIMENSIONS, METRICS, FACTS or WHERE, got AS at Line: 1, Column: 53"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS)",
     "Expected: ), found: DIMENSIONS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS)",
     "Expected: an expression, found: ) at Line: 1, Column: 50"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS a,)",
     "Expected: ), found: DIMENSIONS at Line: 1, Column: 40"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model DIMENSIONS a,)",
     "Expected: an expression, found: ) at Line: 1, Column: 53"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(yard_model, METRICS a)",
     "Expected: ), found: a at Line: 1, Column: 49"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model, METRICS a)",
     "Expected one of DIMENSIONS, METRICS, FACTS or WHERE, got , at Line: 1, Column: 39"},
    {G | D | B, "SELECT * FROM SEMANTIC_VIEW(1 METRICS a)",
     "Expected: ), found: METRICS at Line: 1, Column: 31"},
    {S, "SELECT * FROM SEMANTIC_VIEW()", "Expected: identifier, found: ) at Line: 1, Column: 29"},
    {S, "SELECT * FROM SEMANTIC_VIEW(yard_model) PIVOT (SUM(a) FOR b IN (1))",
     "Expected: end of statement, found: PIVOT at Line: 1, Column: 41"},
    {S, "SELECT * FROM SEMANTIC_VIEW(1 METRICS a)",
     "Expected: identifier, found: 1 at Line: 1, Column: 29"},
};

// Checks each refused text against its error message, dialect group by dialect group.
TEST(PipeOperators, RefusedFormsGiveTheReferenceText) {
    // expect_error_in gets the row's whole mask and the exact message, so the text must be
    // identical for every dialect in that mask.
    for (const auto& row : kRefused) expect_error_in(row.dialects, row.sql, row.text);
}

// Returns the single query of a parse result. When there is not exactly one statement, or that
// statement is not a query, it returns a static default-constructed Query instead, so callers can
// chain without null checks and let the size assertions that follow fail.
const Query& only_query(const std::vector<Statement>& s) {
    // Static, so the returned reference stays valid after the call returns.
    static const Query none;
    if (s.size() != 1 || !s[0].query()) return none;
    return *s[0].query();
}

// Checks that written aliases and column names land in name fields (alias, value_column, value,
// name) rather than being parsed as expressions, and that the operator's modifiers are kept as
// enums.
TEST(PipeOperators, TreesKeepNamesAsNames) {
    auto sets = parse_ok(
        "SELECT lot FROM crates |> INTERSECT DISTINCT BY NAME (SELECT lot FROM bins), "
        "(SELECT lot FROM racks)");
    // ASSERT rather than EXPECT, so the [0] index on the next line runs only when exactly one pipe
    // exists.
    ASSERT_EQ(only_query(sets).pipes.size(), 1u);
    // as<> yields null when the pipe is a different operator kind; the ASSERT_NE that follows
    // stops the test before any dereference.
    const auto* set = only_query(sets).pipes[0].as<PipeSetOperation>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->op, SetOperator::Intersect);
    EXPECT_EQ(set->quantifier, SetQuantifier::DistinctByName);
    // Two queries, one on each side of the comma after BY NAME.
    EXPECT_EQ(set->queries.size(), 2u);

    auto pivot = parse_ok(
        "SELECT * FROM crates |> PIVOT(SUM(weight) AS w, COUNT(*) FOR yard.bay IN ('e' AS e, "
        "'w')) pv");
    ASSERT_EQ(only_query(pivot).pipes.size(), 1u);
    const auto* pv = only_query(pivot).pipes[0].as<PipePivot>();
    ASSERT_NE(pv, nullptr);
    ASSERT_EQ(pv->aggregates.size(), 2u);
    // "AS w" gives the first aggregate an alias; COUNT(*) has none, but its expression must still
    // be a Function node.
    EXPECT_TRUE(pv->aggregates[0].alias.has_value());
    EXPECT_NE(pv->aggregates[1].expr.as<Function>(), nullptr);
    // yard.bay is stored as two name parts, and the second part holds "bay".
    ASSERT_EQ(pv->value_column.size(), 2u);
    EXPECT_EQ(pv->value_column[1].value, "bay");
    // Both IN items count, the one with an alias and the one without.
    EXPECT_EQ(pv->in_values.size(), 2u);
    ASSERT_TRUE(pv->alias.has_value());
    EXPECT_EQ(pv->alias->value, "pv");

    auto unpivot = parse_ok("SELECT * FROM crates |> UNPIVOT(weight FOR bay IN (e_w, w_w)) AS up");
    // .at(0) throws on an empty pipe list, which gtest reports as a failure, instead of reading
    // past the end.
    const auto* up = only_query(unpivot).pipes.at(0).as<PipeUnpivot>();
    ASSERT_NE(up, nullptr);
    // The value column before FOR and the name column after it are both kept as plain identifiers.
    EXPECT_EQ(up->value.value, "weight");
    EXPECT_EQ(up->name.value, "bay");
    EXPECT_EQ(up->columns.size(), 2u);

    // The alias w is written without AS and followed by DESC. The second group-by item, yard,
    // takes the lowercase keyword limit as its alias.
    auto agg = parse_ok(
        "SELECT * FROM crates |> AGGREGATE SUM(weight) w DESC GROUP BY bay AS b, yard limit");
    const auto* a = only_query(agg).pipes.at(0).as<PipeAggregate>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 1u);
    // items[0].alias is dereferenced directly, on the expectation that the bare w was parsed as an
    // alias.
    EXPECT_EQ(a->items[0].alias->value, "w");
    EXPECT_EQ(a->items[0].direction, OrderDirection::Desc);
    ASSERT_EQ(a->group_by.size(), 2u);
    EXPECT_EQ(a->group_by[0].alias->value, "b");
    // A limit after the last group-by item is read as that item's alias, not as the start of a
    // LIMIT clause.
    EXPECT_EQ(a->group_by[1].alias->value, "limit");

    // The clauses come in the order WHERE, METRICS, DIMENSIONS, so this also shows that their
    // order is free; the Snowflake dialect is needed for this clause syntax.
    auto sv = parse_ok(
        "SELECT * FROM SEMANTIC_VIEW(m1 WHERE x > 1 METRICS k.*, * DIMENSIONS d.city) AS s",
        Dialect::Snowflake);
    // select() may be null when the query body is not a plain SELECT, hence the combined assertion
    // on the next line.
    const Select* sel = only_query(sv).select();
    ASSERT_TRUE(sel && sel->from.size() == 1u);
    const auto* view = sel->from[0].relation.as<SemanticView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->dimensions.size(), 1u);
    ASSERT_EQ(view->metrics.size(), 2u);
    // k.* becomes a Wildcard whose qualifier has one part; the bare * that follows has an empty
    // qualifier.
    ASSERT_NE(view->metrics[0].as<Wildcard>(), nullptr);
    EXPECT_EQ(view->metrics[0].as<Wildcard>()->qualifier.parts.size(), 1u);
    EXPECT_TRUE(view->metrics[1].as<Wildcard>()->qualifier.parts.empty());
    // With no FACTS clause, facts stays empty, while the WHERE condition is stored.
    EXPECT_TRUE(view->facts.empty());
    EXPECT_TRUE(view->where);
    ASSERT_TRUE(view->alias.has_value());
}

// A visitor that records the text of every Ident expression it meets, in a set so repeats
// collapse, and counts each query it enters.
struct Names : Visitor {
    std::set<std::string> idents;
    int queries = 0;
    // Returning Continue lets the traversal descend into the query's children, which is how nested
    // queries get counted.
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    // Only Ident nodes are recorded. Other expressions, such as function calls, return Continue,
    // and their arguments are reached as the traversal descends.
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
};

// Identifiers starting with c sit where an expression is written, and those starting with n sit
// where a name is written, so the expected set tells the two kinds apart.
TEST(PipeOperators, VisitorReachesExpressionsAndQueriesButNotNames) {
    Names n;
    // The vector returned by parse_ok is a temporary; the range-for keeps it alive for the whole
    // loop.
    for (const auto& s :
         parse_ok("SELECT c1 FROM t |> UNION ALL (SELECT c2 FROM u) |> CALL f(c3) AS n1 "
                  "|> PIVOT(SUM(c4) AS n2 FOR n3 IN (c5 AS n4)) AS n5 "
                  "|> PIVOT(MAX(c6) FOR n6 IN (ANY ORDER BY c7)) "
                  "|> PIVOT(MIN(c8) FOR n7 IN (SELECT c9 FROM v)) "
                  "|> UNPIVOT(n8 FOR n9 IN (n10, n11)) AS n12 "
                  "|> AGGREGATE SUM(c10) AS n13 GROUP BY c11 n14 "
                  "|> TABLESAMPLE (c12 ROWS)"))
        visit(s, n);
    // Exactly c1 to c12. Every n name is an alias, a pivot FOR column, or an unpivot value, name
    // or column, and none of them may be reached as an expression.
    EXPECT_EQ(n.idents, (std::set<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9",
                                               "c10", "c11", "c12"}));
    // Three queries: the outer SELECT, the UNION operand, and the subquery inside the third
    // PIVOT's IN list.
    EXPECT_EQ(n.queries, 3);

    Names v;
    for (const auto& s : parse_ok("SELECT * FROM SEMANTIC_VIEW(n1 DIMENSIONS c1, n2.c2 METRICS "
                                  "f(c3), n3.* FACTS c4 WHERE c5 > (SELECT c6 FROM w)) AS n4",
                                  Dialect::Snowflake))
        visit(s, v);
    // c2 is absent because the qualified n2.c2 adds no Ident to the set. The view name n1, the
    // wildcard n3.* and the alias n4 are also left out.
    EXPECT_EQ(v.idents, (std::set<std::string>{"c1", "c3", "c4", "c5", "c6"}));
    // Two queries: the outer SELECT and the subquery inside the semantic view's WHERE condition.
    EXPECT_EQ(v.queries, 2);
}

}  // namespace
}  // namespace quarn::sql
