// The procedural statements: round trips per dialect, the reference's error
// texts, and the visitor reaching the queries and expressions inside blocks,
// branches, handlers, declarations and calls.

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

// Checks the parser's procedural statements through three row tables and two tree tests.
// kRoundTrips rows must parse under the dialects in their mask and render back, either as written
// or as the given canonical text. kErrors rows must fail with one exact message. TreeShapes looks
// at the nodes built for a block with handlers, FETCH, both readings of EXECUTE IMMEDIATE and a
// Snowflake DECLARE list. VisitorReachesInside parses statements, walks them with a counting
// Visitor and compares how many statements, queries and identifiers it met.
struct RoundTrip {
    // Mask of the dialects the row is checked under, made by or-ing the masks brought in from
    // dialect_masks.
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// Rows are grouped by statement kind, and a row may hold several statements separated by
// semicolons. The one lower-case row shows the normalisation: keywords come back upper-cased while
// names such as div_zero, no_data and other keep their case. Empty forms are accepted too: BEGIN
// END, an EXCEPTION clause with no handler, an IF branch with no statement, and a bare EXECUTE
// IMMEDIATE in the B | S dialects. In G | D, EXECUTE IMMEDIATE ... USING still round-trips, but
// TreeShapes shows it is read there as a call of a procedure named IMMEDIATE.
const RoundTrip kRoundTrips[] = {
    // Blocks and their exception handlers.
    {B | S, "BEGIN RETURN; END", nullptr},
    {B | S, "BEGIN UPDATE stock SET qty = 0; EXCEPTION WHEN ERROR THEN SELECT 6; END", nullptr},
    {B | S,
     "begin insert into audit values (1); exception when div_zero or no_data then raise; when "
     "other then select 2; end",
     "BEGIN INSERT INTO audit VALUES (1); EXCEPTION WHEN div_zero OR no_data THEN RAISE; WHEN "
     "other THEN SELECT 2; END"},
    {B | S, "BEGIN SELECT 1; EXCEPTION END", nullptr},
    {B | S, "BEGIN BEGIN SELECT 1; END; IF x THEN RETURN 1; END IF; END", nullptr},
    {B | S, "BEGIN END", nullptr},
    // IF and CASE statements; a branch may be a BEGIN ... END block.
    {ALL, "IF 2 > 1 THEN SELECT 'y'; END IF", nullptr},
    {ALL, "IF flag THEN SELECT 1; ELSEIF other THEN SELECT 2; ELSE SELECT 3; END IF", nullptr},
    {ALL, "IF x THEN END IF", nullptr},
    {ALL, "IF x THEN BEGIN SELECT 1; END ELSE BEGIN SELECT 2; END END IF", nullptr},
    {ALL, "IF a THEN IF b THEN SELECT 1; END IF; END IF; SELECT 2", nullptr},
    {ALL, "CASE mode WHEN 'x' THEN SELECT 10; ELSE SELECT 20; END CASE", nullptr},
    {ALL, "CASE WHEN 1 = 1 THEN SELECT 3; WHEN n > 2 THEN DELETE FROM t; END", nullptr},
    // RAISE, RETURN, ASSERT.
    {ALL, "RAISE", nullptr},
    {ALL, "RAISE bad_input_exc", nullptr},
    {ALL, "RAISE USING MESSAGE = 'bad ' || code", nullptr},
    {ALL, "RETURN", nullptr},
    {ALL, "RETURN 40 + 2", nullptr},
    {ALL, "RETURN (SELECT max(k) FROM items)", nullptr},
    {ALL, "ASSERT (SELECT count(*) FROM items) > 5", nullptr},
    {ALL, "ASSERT 1 = 1 AS 'sanity'", nullptr},
    // Cursors.
    {ALL, "OPEN cur_orders; CLOSE cur_orders; CLOSE ALL", nullptr},
    {ALL, "FETCH NEXT FROM c1", nullptr},
    {ALL, "fetch all in c1 into v_row", "FETCH ALL IN c1 INTO v_row"},
    {ALL, "FETCH 5 FROM c1; FETCH ABSOLUTE 3 IN c1; FETCH RELATIVE ? FROM c1", nullptr},
    {ALL, "FETCH FORWARD 2 FROM c1 INTO s.v; FETCH BACKWARD ALL FROM c1", nullptr},
    {ALL, "FETCH PRIOR FROM c1; FETCH FIRST FROM c1; FETCH LAST IN c1; FETCH FORWARD ALL IN c1",
     nullptr},
    // DECLARE, in the dialect's grammar.
    {G | D, "DECLARE cur1 CURSOR FOR SELECT sku FROM items", nullptr},
    {G | D, "DECLARE c BINARY INSENSITIVE NO SCROLL CURSOR WITHOUT HOLD FOR SELECT 1", nullptr},
    {G | D, "DECLARE c ASENSITIVE SCROLL CURSOR WITH HOLD FOR (SELECT 1)", nullptr},
    {B, "DECLARE a, b INT64 DEFAULT 1", nullptr},
    {B | S, "DECLARE start_day DATE DEFAULT '2024-01-01'", nullptr},
    {B | S, "DECLARE n DEFAULT 5", nullptr},
    {S, "DECLARE cur1 CURSOR FOR SELECT sku FROM items", nullptr},
    {S, "DECLARE cur2 CURSOR FOR rs_items", nullptr},
    {S, "DECLARE v_total", nullptr},
    {S, "DECLARE n1 INT := 5", nullptr},
    {S, "DECLARE rs1 RESULTSET := (SELECT 1); rs2 RESULTSET DEFAULT (SELECT 2)", nullptr},
    {S, "DECLARE e1 EXCEPTION (-20001, 'bad'); e2 EXCEPTION; n INT", nullptr},
    {S, "DECLARE c INT; BEGIN SELECT c; END", nullptr},
    // CALL, EXECUTE / EXEC.
    {ALL, "CALL p_load(1, 'a'); CALL ops.refresh", nullptr},
    {B | S, "EXECUTE IMMEDIATE 'SELECT 2'", nullptr},
    {B | S, "EXECUTE IMMEDIATE 'SELECT ?' INTO a, b USING 7 AS p1, 8", nullptr},
    {B | S, "EXECUTE IMMEDIATE", nullptr},
    {G | D, "EXECUTE IMMEDIATE 'SELECT ?' USING 7", nullptr},
    {ALL, "EXECUTE ops.rebuild_index 'full', 3", nullptr},
    {ALL, "EXEC ops.rebuild_index DEFAULT", nullptr},
    {ALL, "EXECUTE q1(1, 'a') USING 2", nullptr},
    {ALL, "EXECUTE q1() INTO a", nullptr},
    {ALL, "EXECUTE p 1 OUTPUT DEFAULT", nullptr},
    {ALL, "EXECUTE 'rebuild' 2 USING 3; EXEC 'tidy'", nullptr},
    {ALL, "EXECUTE 'SELECT 1' IMMEDIATE", nullptr},
};

// The loop has no early exit, so every row is checked even after an earlier one fails.
TEST(Procedural, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// One expected failure: the SQL, the mask of dialects where it must fail, and the exact message.
struct ErrorRow {
    unsigned dialects;
    const char* sql;
    const char* error;  // the text after "sql parser error: "
};

// A position is the 1-based line and column of the reported token, and it is left off when the
// parser reaches the end of input. For example, in IF x THEN SELECT 1 END IF the E of END is the
// 20th character, hence Column: 20. FETCH NEXT c shows a second message shape, with no found part.
// One SQL text can appear in rows with disjoint masks when dialects disagree: a BEGIN block fails
// at SELECT, column 7, where BEGIN is a transaction, but at THEN, column 27, where blocks exist.
const ErrorRow kErrors[] = {
    // Statement lists: every statement ends with a semicolon.
    {G | D | B, "IF x THEN SELECT 1 END IF", "Expected: ;, found: END at Line: 1, Column: 20"},
    {ALL, "IF x THEN RETURN END IF", "Expected: ;, found: IF at Line: 1, Column: 22"},
    {ALL, "IF x THEN SELECT 1; END", "Expected: IF, found: EOF"},
    {ALL, "IF x SELECT 1; END IF", "Expected: THEN, found: SELECT at Line: 1, Column: 6"},
    {ALL, "IF x THEN SELECT 1; ELSE SELECT 2; ELSEIF y THEN SELECT 3; END IF",
     "Expected: an SQL statement, found: ELSEIF at Line: 1, Column: 36"},
    {ALL, "IF x THEN BEGIN SELECT 1; END; END IF",
     "Expected: END, found: ; at Line: 1, Column: 30"},
    {ALL, "IF x THEN SELECT 1;; END IF",
     "Expected: an SQL statement, found: ; at Line: 1, Column: 20"},
    {ALL, "CASE mode WHEN 'x' END", "Expected: THEN, found: END at Line: 1, Column: 20"},
    {ALL, "CASE flag ELSE SELECT 'n'; END CASE",
     "Expected: WHEN, found: ELSE at Line: 1, Column: 11"},
    {ALL, "CASE WHEN x THEN SELECT 1; END CASE x",
     "Expected: end of statement, found: x at Line: 1, Column: 37"},
    // Blocks: BigQuery and Snowflake; elsewhere BEGIN starts a transaction.
    {G | D, "BEGIN SELECT 8; EXCEPTION THEN SELECT 9; END",
     "Expected: end of statement, found: SELECT at Line: 1, Column: 7"},
    {B | S, "BEGIN SELECT 8; EXCEPTION THEN SELECT 9; END",
     "Expected: WHEN, found: THEN at Line: 1, Column: 27"},
    {B | S, "BEGIN SELECT 1; EXCEPTION WHEN a.b THEN SELECT 2; END",
     "Expected: identifier, found: . at Line: 1, Column: 33"},
    {B | S, "BEGIN SELECT 1; EXCEPTION WHEN a THEN SELECT 2; EXCEPTION WHEN b THEN SELECT 3; END",
     "Expected: an SQL statement, found: EXCEPTION at Line: 1, Column: 49"},
    {B, "BEGIN INSERT INTO log1 VALUES (2); EXCEPTION WHEN ERROR THEN SELECT 7 END",
     "Expected: ;, found: END at Line: 1, Column: 71"},
    {G | D, "BEGIN RETURN; END", "Expected: end of statement, found: RETURN at Line: 1, Column: 7"},
    // RAISE, RETURN.
    {ALL, "RAISE USING MESSAGE", "Expected: =, found: EOF"},
    {ALL, "RAISE e USING MESSAGE = 'm'",
     "Expected: end of statement, found: USING at Line: 1, Column: 9"},
    {ALL, "RETURN 1, 2", "Expected: end of statement, found: , at Line: 1, Column: 9"},
    // Cursors.
    {ALL, "OPEN c.d", "Expected: end of statement, found: . at Line: 1, Column: 7"},
    {ALL, "CLOSE", "Expected: identifier, found: EOF"},
    {ALL, "FETCH c", "Expected: a concrete value, found: c at Line: 1, Column: 7"},
    {ALL, "FETCH 'x' FROM c", "Expected: literal number, found: 'x' at Line: 1, Column: 7"},
    {ALL, "FETCH RELATIVE -1 FROM c", "Expected: a value, found: - at Line: 1, Column: 16"},
    {ALL, "FETCH NEXT c", "Expected FROM or IN at Line: 1, Column: 12"},
    {ALL, "FETCH NEXT", "Expected FROM or IN"},
    {ALL, "FETCH FORWARD FROM c", "Expected: a concrete value, found: FROM at Line: 1, Column: 15"},
    {ALL, "FETCH PRIOR FROM c INTO v, w",
     "Expected: end of statement, found: , at Line: 1, Column: 26"},
    // DECLARE in each dialect's grammar.
    {G | D, "DECLARE c, d CURSOR FOR SELECT 1",
     "Expected: CURSOR, found: , at Line: 1, Column: 10"},
    {S, "DECLARE c, d CURSOR FOR SELECT 1",
     "Expected: end of statement, found: , at Line: 1, Column: 10"},
    {G | D, "DECLARE c CURSOR FOR rs",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: rs at Line: 1, Column: "
     "22"},
    {S, "DECLARE c CURSOR WITH HOLD FOR SELECT 1",
     "Expected: FOR, found: WITH at Line: 1, Column: 18"},
    {G | D, "DECLARE c", "Expected: CURSOR, found: EOF"},
    {B, "DECLARE c", "Expected: a data type name, found: EOF"},
    {G | D, "DECLARE c := 5", "Expected: CURSOR, found: := at Line: 1, Column: 11"},
    {S, "DECLARE c, d INT", "Expected: end of statement, found: , at Line: 1, Column: 10"},
    {B, "DECLARE rs3 RESULTSET := ;",
     "Expected: end of statement, found: := at Line: 1, Column: 23"},
    {S, "DECLARE rs3 RESULTSET := ;", "Expected: an expression, found: ; at Line: 1, Column: 26"},
    {B | S, "DECLARE c INT DEFAULT", "Expected: an expression, found: EOF"},
    // EXECUTE / EXEC, ASSERT.
    {ALL, "EXECUTE IMMEDIATE 'SELECT ?' USING 3 AS", "Expected: identifier, found: EOF"},
    {ALL, "EXECUTE IMMEDIATE 'SELECT 1' INTO", "Expected: identifier, found: EOF"},
    {ALL, "EXECUTE IMMEDIATE 'SELECT ?' USING 1 INTO a",
     "Expected: end of statement, found: INTO at Line: 1, Column: 38"},
    {ALL, "EXEC p DEFAULT, 1", "Expected: end of statement, found: , at Line: 1, Column: 15"},
    {ALL, "EXEC", "Expected: identifier, found: EOF"},
    {ALL, "EXECUTE 'a' || b", "Expected: an expression, found: || at Line: 1, Column: 13"},
    {ALL, "EXECUTE p 1 DEFAULT OUTPUT",
     "Expected: end of statement, found: OUTPUT at Line: 1, Column: 21"},
    {ALL, "ASSERT", "Expected: an expression, found: EOF"},
    {ALL, "ASSERT 1 = 1 AS", "Expected: an expression, found: EOF"},
};

// Together with the disjoint-mask rows, this pins down each dialect's refusal separately, not only
// the fact that parsing fails.
TEST(Procedural, ErrorTexts) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.error);
}

// Checks structure that a round trip cannot show: how handler conditions are grouped, which flags
// FETCH sets, and how the dialect decides what IMMEDIATE means.
TEST(Procedural, TreeShapes) {
    auto block =
        parse_ok("BEGIN SELECT 1; EXCEPTION WHEN a OR b THEN SELECT 2; WHEN c THEN RAISE; END",
                 Dialect::BigQuery);
    // The handlers stay inside the single Block and do not become statements of their own in the
    // result.
    ASSERT_EQ(block.size(), 1u);
    // as<Block>() returns null for another kind of node, which is why ASSERT_NE stops the test
    // before b is dereferenced.
    const Block* b = block[0].as<Block>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->statements.size(), 1u);
    // WHEN a OR b gives the first handler two conditions, and WHEN c opens a second handler
    // instead of adding a third condition.
    ASSERT_EQ(b->handlers.size(), 2u);
    EXPECT_EQ(b->handlers[0].conditions.size(), 2u);
    // A bare RAISE inside a handler is parsed as a Raise statement in that handler's own statement
    // list.
    EXPECT_TRUE(b->handlers[1].statements[0].is<Raise>());

    // Where there are no blocks, BEGIN is a transaction and the text after it is not read.
    EXPECT_TRUE(parse_ok("BEGIN", Dialect::DuckDb)[0].is<Transaction>());

    // With no dialect argument, parse_ok uses its default dialect. BACKWARD 3 gives the Backward
    // direction, and IN c and INTO v are recorded on the node.
    auto fetch = parse_ok("FETCH BACKWARD 3 IN c INTO v");
    const FetchCursor* f = fetch[0].as<FetchCursor>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->direction, FetchDirection::Backward);
    // True because the text says IN c. This flag is what lets the round-trip rows keep IN and FROM
    // as written.
    EXPECT_TRUE(f->in);
    EXPECT_EQ(f->name.value, "c");

    // IMMEDIATE is a procedure's name where the dialect has no EXECUTE IMMEDIATE.
    auto generic_stmts = parse_ok("EXECUTE IMMEDIATE 'x'");
    // In the default dialect, IMMEDIATE is not a keyword, so immediate stays false. The word
    // becomes the first name part, and 'x' becomes an argument of that call.
    const Execute* generic = generic_stmts[0].as<Execute>();
    ASSERT_NE(generic, nullptr);
    EXPECT_FALSE(generic->immediate);
    EXPECT_EQ(generic->name.parts[0].value, "IMMEDIATE");
    // Under BigQuery, the same text sets immediate and keeps 'x' as the one argument.
    auto bq_stmts = parse_ok("EXECUTE IMMEDIATE 'x'", Dialect::BigQuery);
    const Execute* bq = bq_stmts[0].as<Execute>();
    ASSERT_NE(bq, nullptr);
    EXPECT_TRUE(bq->immediate);
    EXPECT_EQ(bq->arguments.size(), 1u);

    // Snowflake's DECLARE goes on after a semicolon while a plain name follows.
    auto decl = parse_ok("DECLARE a INT; b CURSOR FOR SELECT 1; SELECT a", Dialect::Snowflake);
    // The text holds three statements, but parsing gives two. After the semicolon the plain name b
    // continues the first DECLARE, so it holds a and b. SELECT is a keyword, which ends the list,
    // so SELECT a stands alone.
    ASSERT_EQ(decl.size(), 2u);
    EXPECT_EQ(decl[0].as<Declare>()->declarations.size(), 2u);
}

// A Visitor that counts the statements and queries it is called on and collects the value of each
// Ident expression. Every hook returns Continue, so the walk goes on into nested nodes; the rows'
// nested counts depend on this.
struct Collector : Visitor {
    // A set, so a name met twice is stored once, and comparisons ignore order.
    std::set<std::string> idents;
    // Nested statements count as well as the top-level one. For example, a block with one body
    // SELECT and one handler SELECT gives 3.
    int statements = 0, queries = 0;
    VisitControl pre_statement(const Statement&) override {
        ++statements;
        return VisitControl::Continue;
    }
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
};

// Visits each top-level statement with one shared Collector, so counts add up across a statement
// list. The Collector is returned by value once the walk ends.
Collector walk(std::string_view sql, Dialect d) {
    Collector c;
    for (const auto& s : parse_ok(sql, d)) visit(s, c);
    return c;
}

TEST(Procedural, VisitorReachesInside) {
    struct Row {
        Dialect dialect;
        const char* sql;
        int statements, queries;
        std::set<std::string> idents;
    };
    // The counts show what the walk reaches. In the IF row, 4 is the IF plus its three SELECTs, so
    // the BEGIN ... END branch adds no statement of its own. Some names never show up as Ident
    // values: handler conditions such as e, table names, cursor and variable names being declared,
    // procedure names such as p, and the ? placeholder. Names used as values, such as x after
    // CURSOR FOR, q after IMMEDIATE, and msg after AS in ASSERT, are collected.
    const Row rows[] = {
        {Dialect::BigQuery,
         "BEGIN SELECT a FROM t; EXCEPTION WHEN e THEN SELECT b FROM u; END",
         3,
         2,
         {"a", "b"}},
        {Dialect::Generic,
         "IF c1 THEN SELECT a FROM t; ELSEIF c2 THEN SELECT b; ELSE BEGIN SELECT d; END END IF",
         4,
         3,
         {"c1", "c2", "a", "b", "d"}},
        {Dialect::Generic,
         "CASE k WHEN v THEN SELECT a; ELSE SELECT b; END",
         3,
         2,
         {"k", "v", "a", "b"}},
        {Dialect::Generic, "DECLARE c CURSOR FOR SELECT a FROM t", 1, 1, {"a"}},
        {Dialect::Snowflake,
         "DECLARE r RESULTSET := (SELECT a FROM t); c CURSOR FOR x",
         1,
         1,
         {"a", "x"}},
        {Dialect::BigQuery, "DECLARE n INT64 DEFAULT (SELECT max(a) FROM t)", 1, 1, {"a"}},
        {Dialect::BigQuery, "EXECUTE IMMEDIATE q USING a AS p1", 1, 0, {"q", "a"}},
        {Dialect::Generic, "EXEC p x, (SELECT a)", 1, 1, {"x", "a"}},
        {Dialect::Generic, "RAISE USING MESSAGE = m", 1, 0, {"m"}},
        {Dialect::Generic, "RETURN (SELECT a FROM t)", 1, 1, {"a"}},
        {Dialect::Generic, "ASSERT a > 0 AS msg", 1, 0, {"a", "msg"}},
        {Dialect::Generic, "FETCH RELATIVE ? FROM c", 1, 0, {}},
    };
    for (const auto& row : rows) {
        // Adds the row's SQL to any failure message, so a failing row can be told apart inside the
        // loop.
        SCOPED_TRACE(row.sql);
        Collector c = walk(row.sql, row.dialect);
        EXPECT_EQ(c.statements, row.statements);
        EXPECT_EQ(c.queries, row.queries);
        // Both sides are sets, so only which names were met matters, not their order or how often.
        EXPECT_EQ(c.idents, row.idents);
    }
}

}  // namespace
}  // namespace quarn::sql
