// Expression forms: special calls (CEIL / FLOOR ... TO, OVERLAY, POSITION),
// the clauses inside a call's parentheses (null treatment, HAVING MIN|MAX,
// ON OVERFLOW), IS NORMALIZED and postfix NOT NULL, OVERLAPS, LIKE ANY,
// positional `:n` parameters, ODBC escapes, INTERVAL precisions, date/time
// fields, `x:key` paths and the empty tuple. Accepted forms round-trip and
// their names are visited; refusals carry the oracle's (sqloxide 0.61.1)
// error text.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

// The fallback list for rows that name no dialect. Its order is the order in which the per-dialect
// loop runs such a row.
constexpr Dialect kAll[] = {Dialect::Generic, Dialect::DuckDb, Dialect::BigQuery,
                            Dialect::Snowflake};

// Collects the final part of every plain or compound identifier it is handed, and always
// continues, so the set tells which column names the walk reached anywhere in the tree. Unlike the
// DML collector, it counts no queries.
struct Names : Visitor {
    std::set<std::string> seen;
    VisitControl pre_expr(const Expr& e) override {
        if (auto* i = e.as<Ident>()) seen.insert(i->value);
        // Only the tail is stored, so doc:k1.k2 may contribute doc but a compound a.b.c records c.
        // A not_visited word equal to such a tail would make its row fail.
        if (auto* c = e.as<CompoundIdentifier>()) seen.insert(c->parts.back().value);
        return VisitControl::Continue;
    }
};

// One accepted text. Neither name list need be complete: visited is checked for inclusion and
// not_visited for absence, so a name in neither list may or may not be reached. A row with both
// lists empty, like the INTERVAL precision row, only checks the round trip.
struct AcceptedRow {
    std::vector<Dialect> dialects;  // empty: all four
    const char* sql;
    std::vector<const char*> visited;      // names the visitor must reach
    std::vector<const char*> not_visited;  // words that are no column names
};

// Rows limited to some dialects pair with kRefused. FLOOR(ts TO fortnight) is kept to Generic and
// Snowflake because Dialect::DuckDb and Dialect::BigQuery refuse CEIL(ts TO FORTNIGHT) with
// 'Expected: date/time field'. ANY_VALUE with HAVING MAX is kept to Generic and BigQuery because
// the other two stop at HAVING. In the CEIL row, HOUR after TO must stay out of the names, while
// scale in FLOOR(wt, scale) counts as a column.
const AcceptedRow kAccepted[] = {
    {{}, "SELECT :3 AS third, price FROM items WHERE id = :2", {"price", "id"}, {}},
    {{}, "SELECT score NOT NULL, grade NOT NULL IS NULL FROM exams", {"score", "grade"}, {}},
    {{},
     "SELECT nm IS NORMALIZED, alias_nm IS NOT NFKD NORMALIZED FROM people",
     {"nm", "alias_nm"},
     {}},
    {{},
     "SELECT CEIL(ts TO HOUR), FLOOR(amount, 2), CEIL(qty), FLOOR(wt, scale) FROM events",
     {"ts", "amount", "qty", "wt", "scale"},
     {"HOUR"}},
    {{Dialect::Generic, Dialect::Snowflake},
     "SELECT FLOOR(ts TO fortnight), EXTRACT(jiffy FROM ts) FROM events",
     {"ts"},
     {"fortnight", "jiffy"}},
    {{Dialect::Generic, Dialect::BigQuery},
     "SELECT EXTRACT(WEEK(monday) FROM ts), CEIL(ts TO WEEK(friday)) FROM events",
     {"ts"},
     {"monday", "friday"}},
    {{},
     "SELECT OVERLAY(code PLACING repl FROM start_at FOR len) FROM parts",
     {"code", "repl", "start_at", "len"},
     {}},
    {{}, "SELECT OVERLAY(code, repl) FROM parts", {"code", "repl"}, {}},
    {{}, "SELECT POSITION('@' IN email), POSITION(x, y) FROM users", {"email", "x", "y"}, {}},
    {{},
     "SELECT SUBSTR(crew FROM 100), SUBSTR(crew FOR 2), SUBSTR(rank, 1, 2), TRIM(BOTH 'x' FROM "
     "tag) FROM lots",
     {"crew", "rank", "tag"},
     {}},
    {{},
     "SELECT LISTAGG(DISTINCT tag, '|' ON OVERFLOW TRUNCATE '~' WITH COUNT) WITHIN GROUP "
     "(ORDER BY tag) FROM labels",
     {"tag"},
     {}},
    {{},
     "SELECT LISTAGG(tag, ';' ORDER BY pos LIMIT 3 ON OVERFLOW ERROR), LISTAGG(tag ON OVERFLOW "
     "TRUNCATE WITHOUT COUNT) FROM labels",
     {"tag", "pos"},
     {}},
    {{Dialect::Generic, Dialect::BigQuery},
     "SELECT ANY_VALUE(city HAVING MAX population), ANY_VALUE(sku ORDER BY sku LIMIT 2 HAVING "
     "MIN price) FROM towns",
     {"city", "population", "sku", "price"},
     {}},
    {{Dialect::Generic, Dialect::BigQuery, Dialect::Snowflake},
     "SELECT FIRST_VALUE(v IGNORE NULLS ORDER BY k) OVER (ORDER BY ts) FROM m",
     {"v", "k", "ts"},
     {}},
    {{},
     "SELECT {d '2030-01-02'}, {t '03:04:05'}, {ts '2030-01-02 03:04:05'} AS t0, "
     "{fn UCASE(nm)} FROM people",
     {"nm"},
     {"UCASE"}},
    {{},
     "SELECT (s1, e1) OVERLAPS (s2, e2) = flag FROM spans",
     {"s1", "e1", "s2", "e2", "flag"},
     {}},
    {{},
     "SELECT * FROM files WHERE fname NOT ILIKE ANY '%.tmp' AND ext LIKE ANY ('a', b)",
     {"fname", "ext", "b"},
     {}},
    {{},
     "SELECT INTERVAL '7' DAY (3) AS w, INTERVAL '2.5' SECOND (3, 2), INTERVAL '1' SECOND (4), "
     "INTERVAL '1 2' DAY (2) TO SECOND (4), INTERVAL '1-2' YEAR (3) TO MONTH",
     {},
     {}},
    {{Dialect::BigQuery},
     "SELECT INTERVAL n * 3 HOUR, INTERVAL ROW_NUMBER() OVER (ORDER BY k) - 1 DAY FROM t",
     {"n", "k"},
     {}},
    {{}, "SELECT x FROM t GROUP BY GROUPING SETS ((a), ()), ROLLUP (b, ()), ()", {"a", "b"}, {}},
    {{},
     "SELECT CAST(lvl AS Enum8('lo' = 1, 'hi' = -2)), CAST(lvl AS ENUM('a', 'b')) FROM t",
     {"lvl"},
     {}},
    {{}, "SELECT JSON_OBJECT('k': v, 'm': w2) FROM t", {}, {"v", "w2"}},
    {{}, "SELECT doc:k1.k2, doc:\"Quoted Key\" FROM raw_json", {"doc"}, {"k1", "k2"}},
    {{},
     "SELECT CONVERT(amount, DECIMAL(9, 2)), CONVERT(label USING latin1), CONVERT(v, TEXT, 1) "
     "FROM t",
     {"amount", "label", "v"},
     {"DECIMAL", "latin1"}},
    {{Dialect::Generic}, "SELECT TRY_CONVERT(stamp, fmt_kind) FROM t", {"stamp"}, {"fmt_kind"}},
    {{Dialect::Generic, Dialect::DuckDb, Dialect::Snowflake},
     "SELECT {tag: label, 'n': qty, \"K\": 1} FROM t",
     {"label", "qty"},
     {"tag", "n", "K"}},
    {{Dialect::Generic, Dialect::DuckDb}, "SELECT MAP {tag: label} FROM t", {"tag", "label"}, {}},
};

// Each row runs once per dialect. Within a dialect, round_trip checks the rendering, and parse_ok
// supplies the statements for the visit, so one text is exercised twice per dialect.
TEST(ExpressionForms, AcceptedFormsRoundTripAndAreVisited) {
    for (const auto& row : kAccepted) {
        std::vector<Dialect> dialects = row.dialects;
        // An empty list means all four dialects. The local copy is filled instead of the row,
        // which keeps kAccepted untouched across iterations.
        if (dialects.empty()) dialects.assign(std::begin(kAll), std::end(kAll));
        for (Dialect d : dialects) {
            // One row fans out into as many as four runs, so the trace names both the dialect and
            // the text.
            SCOPED_TRACE(std::string(dialect_name(d)) + ": " + row.sql);
            testing::round_trip(row.sql, d);
            Names names;
            for (const auto& s : testing::parse_ok(row.sql, d)) visit(s, names);
            // On a std::set, count returns only 0 or 1, so it serves as the boolean. Streaming n
            // names the missing or unwanted word in the failure message.
            for (const char* n : row.visited) EXPECT_TRUE(names.seen.count(n)) << n;
            for (const char* n : row.not_visited) EXPECT_FALSE(names.seen.count(n)) << n;
        }
    }
}

// One refused text for exactly one dialect. A text refused in several dialects is repeated once
// per dialect, sometimes with a different message, because each dialect may stop at a different
// token.
struct RefusedRow {
    Dialect dialect;
    const char* sql;
    const char* error;
};

// Columns are 1-based positions of the offending token: in "SELECT 'x' AS a, () AS b" the closing
// parenthesis is at column 19. ANY_VALUE(city HAVING population) reaches column 30 asking for MIN
// or MAX under Generic and BigQuery, but stops at HAVING, column 23, under DuckDb and Snowflake.
// The LISTAGG rows narrow step by step: TRUNCATE with nothing after it asks for filler, WITH or
// WITHOUT, while TRUNCATE '~' asks only for WITH or WITHOUT. Messages printed without a position
// must match without one.
const RefusedRow kRefused[] = {
    {Dialect::DuckDb, "SELECT JSON_OBJECT('k' : v, 'm': 2) FROM t",
     "Expected: ), found: : at Line: 1, Column: 32"},
    {Dialect::Snowflake, "SELECT JSON_OBJECT('k' : v, 'm': 2) FROM t",
     "Expected: variant object key name, found: 2 at Line: 1, Column: 34"},
    {Dialect::Generic, "SELECT JSON_OBJECT('k': ) FROM t",
     "Expected: variant object key name, found: ) at Line: 1, Column: 25"},
    {Dialect::Generic, "CREATE TABLE e1 (lvl Enum16('lo' = 1, 5))",
     "Expected: literal string, found: 5 at Line: 1, Column: 39"},
    {Dialect::BigQuery, "SELECT CAST(lvl AS Enum8('lo' = x)) FROM t",
     "Expected: a concrete value, found: x at Line: 1, Column: 33"},
    {Dialect::Generic, "SELECT CONVERT(stamp TEXT) FROM t",
     "Expected: ,, found: TEXT at Line: 1, Column: 22"},
    {Dialect::Snowflake, "SELECT CONVERT(stamp USING) FROM t",
     "Expected: identifier, found: ) at Line: 1, Column: 27"},
    {Dialect::DuckDb, "SELECT {tag + 1: label} FROM t",
     "Expected: :, found: + at Line: 1, Column: 13"},
    {Dialect::Generic, "SELECT TRIM(FROM tag) FROM lots",
     "Expected: ), found: tag at Line: 1, Column: 18"},
    {Dialect::Snowflake, "SELECT TRIM(BOTH FROM tag) FROM lots",
     "Expected: ), found: tag at Line: 1, Column: 23"},
    {Dialect::Generic, "SELECT 'x' AS a, () AS b",
     "Expected: an expression, found: ) at Line: 1, Column: 19"},
    {Dialect::DuckDb, "SELECT 'x' AS a, () AS b",
     "Expected: an expression, found: ) at Line: 1, Column: 19"},
    {Dialect::BigQuery, "SELECT 'x' AS a, () AS b",
     "Expected: an expression, found: ) at Line: 1, Column: 19"},
    {Dialect::Snowflake, "SELECT 'x' AS a, () AS b",
     "Expected: an expression, found: ) at Line: 1, Column: 19"},
    {Dialect::Generic, "SELECT k FROM t9 WHERE () IS NULL",
     "Expected: an expression, found: ) at Line: 1, Column: 25"},
    {Dialect::DuckDb, "SELECT k FROM t9 WHERE () IS NULL",
     "Expected: an expression, found: ) at Line: 1, Column: 25"},
    {Dialect::BigQuery, "SELECT k FROM t9 WHERE () IS NULL",
     "Expected: an expression, found: ) at Line: 1, Column: 25"},
    {Dialect::Snowflake, "SELECT k FROM t9 WHERE () IS NULL",
     "Expected: an expression, found: ) at Line: 1, Column: 25"},
    {Dialect::Generic, "SELECT nm IS NFC FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: "
     "FROM at Line: 1, Column: 18"},
    {Dialect::DuckDb, "SELECT nm IS NFC FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: "
     "FROM at Line: 1, Column: 18"},
    {Dialect::BigQuery, "SELECT nm IS NFC FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: "
     "FROM at Line: 1, Column: 18"},
    {Dialect::Snowflake, "SELECT nm IS NFC FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: "
     "FROM at Line: 1, Column: 18"},
    {Dialect::Generic, "SELECT nm IS NFX NORMALIZED FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: NFX "
     "at Line: 1, Column: 14"},
    {Dialect::DuckDb, "SELECT nm IS NFX NORMALIZED FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: NFX "
     "at Line: 1, Column: 14"},
    {Dialect::BigQuery, "SELECT nm IS NFX NORMALIZED FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: NFX "
     "at Line: 1, Column: 14"},
    {Dialect::Snowflake, "SELECT nm IS NFX NORMALIZED FROM people",
     "Expected: [NOT] NULL | TRUE | FALSE | DISTINCT | [form] NORMALIZED FROM after IS, found: NFX "
     "at Line: 1, Column: 14"},
    {Dialect::DuckDb, "SELECT CEIL(ts TO FORTNIGHT) FROM events",
     "Expected: date/time field, found: FORTNIGHT at Line: 1, Column: 19"},
    {Dialect::BigQuery, "SELECT CEIL(ts TO FORTNIGHT) FROM events",
     "Expected: date/time field, found: FORTNIGHT at Line: 1, Column: 19"},
    {Dialect::Generic, "SELECT FLOOR(ts TO) FROM events",
     "Expected: date/time field, found: ) at Line: 1, Column: 19"},
    {Dialect::DuckDb, "SELECT FLOOR(ts TO) FROM events",
     "Expected: date/time field, found: ) at Line: 1, Column: 19"},
    {Dialect::BigQuery, "SELECT FLOOR(ts TO) FROM events",
     "Expected: date/time field, found: ) at Line: 1, Column: 19"},
    {Dialect::Snowflake, "SELECT FLOOR(ts TO) FROM events",
     "Expected: date/time field, found: ) at Line: 1, Column: 19"},
    {Dialect::BigQuery, "SELECT EXTRACT('minutes' FROM ts) FROM events",
     "Expected: date/time field, found: 'minutes' at Line: 1, Column: 16"},
    {Dialect::DuckDb, "SELECT EXTRACT(WEEK(MONDAY) FROM ts) FROM events", "Expected 'FROM' or ','"},
    {Dialect::Snowflake, "SELECT EXTRACT(WEEK(MONDAY) FROM ts) FROM events",
     "Expected 'FROM' or ','"},
    {Dialect::DuckDb, "SELECT EXTRACT(\"x\" FROM ts) FROM events",
     "Expected: date/time field, found: \"x\" at Line: 1, Column: 16"},
    {Dialect::Generic, "SELECT OVERLAY(code FROM 2) FROM parts",
     "Expected: PLACING, found: FROM at Line: 1, Column: 21"},
    {Dialect::DuckDb, "SELECT OVERLAY(code FROM 2) FROM parts",
     "Expected: PLACING, found: FROM at Line: 1, Column: 21"},
    {Dialect::BigQuery, "SELECT OVERLAY(code FROM 2) FROM parts",
     "Expected: PLACING, found: FROM at Line: 1, Column: 21"},
    {Dialect::Snowflake, "SELECT OVERLAY(code FROM 2) FROM parts",
     "Expected: PLACING, found: FROM at Line: 1, Column: 21"},
    {Dialect::Generic, "SELECT OVERLAY(code PLACING 'Q') FROM parts",
     "Expected: FROM, found: ) at Line: 1, Column: 32"},
    {Dialect::DuckDb, "SELECT OVERLAY(code PLACING 'Q') FROM parts",
     "Expected: FROM, found: ) at Line: 1, Column: 32"},
    {Dialect::BigQuery, "SELECT OVERLAY(code PLACING 'Q') FROM parts",
     "Expected: FROM, found: ) at Line: 1, Column: 32"},
    {Dialect::Snowflake, "SELECT OVERLAY(code PLACING 'Q') FROM parts",
     "Expected: FROM, found: ) at Line: 1, Column: 32"},
    {Dialect::Generic, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE) FROM labels",
     "Expected: either filler, WITH, or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 45"},
    {Dialect::DuckDb, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE) FROM labels",
     "Expected: either filler, WITH, or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 45"},
    {Dialect::BigQuery, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE) FROM labels",
     "Expected: either filler, WITH, or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 45"},
    {Dialect::Snowflake, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE) FROM labels",
     "Expected: either filler, WITH, or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 45"},
    {Dialect::Generic, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE '~') FROM labels",
     "Expected: either WITH or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 49"},
    {Dialect::DuckDb, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE '~') FROM labels",
     "Expected: either WITH or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 49"},
    {Dialect::BigQuery, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE '~') FROM labels",
     "Expected: either WITH or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 49"},
    {Dialect::Snowflake, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE '~') FROM labels",
     "Expected: either WITH or WITHOUT in LISTAGG, found: ) at Line: 1, Column: 49"},
    {Dialect::Generic, "SELECT LISTAGG(tag, ',' ON OVERFLOW SPILL) FROM labels",
     "Expected: TRUNCATE, found: SPILL at Line: 1, Column: 37"},
    {Dialect::DuckDb, "SELECT LISTAGG(tag, ',' ON OVERFLOW SPILL) FROM labels",
     "Expected: TRUNCATE, found: SPILL at Line: 1, Column: 37"},
    {Dialect::BigQuery, "SELECT LISTAGG(tag, ',' ON OVERFLOW SPILL) FROM labels",
     "Expected: TRUNCATE, found: SPILL at Line: 1, Column: 37"},
    {Dialect::Snowflake, "SELECT LISTAGG(tag, ',' ON OVERFLOW SPILL) FROM labels",
     "Expected: TRUNCATE, found: SPILL at Line: 1, Column: 37"},
    {Dialect::Generic, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE WITH TOTAL) FROM labels",
     "Expected: COUNT, found: TOTAL at Line: 1, Column: 51"},
    {Dialect::DuckDb, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE WITH TOTAL) FROM labels",
     "Expected: COUNT, found: TOTAL at Line: 1, Column: 51"},
    {Dialect::BigQuery, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE WITH TOTAL) FROM labels",
     "Expected: COUNT, found: TOTAL at Line: 1, Column: 51"},
    {Dialect::Snowflake, "SELECT LISTAGG(tag, ',' ON OVERFLOW TRUNCATE WITH TOTAL) FROM labels",
     "Expected: COUNT, found: TOTAL at Line: 1, Column: 51"},
    {Dialect::Generic, "SELECT LISTAGG(tag, ',' ON OVERFLOW ERROR ORDER BY tag) FROM labels",
     "Expected: ), found: ORDER at Line: 1, Column: 43"},
    {Dialect::DuckDb, "SELECT LISTAGG(tag, ',' ON OVERFLOW ERROR ORDER BY tag) FROM labels",
     "Expected: ), found: ORDER at Line: 1, Column: 43"},
    {Dialect::BigQuery, "SELECT LISTAGG(tag, ',' ON OVERFLOW ERROR ORDER BY tag) FROM labels",
     "Expected: ), found: ORDER at Line: 1, Column: 43"},
    {Dialect::Snowflake, "SELECT LISTAGG(tag, ',' ON OVERFLOW ERROR ORDER BY tag) FROM labels",
     "Expected: ), found: ORDER at Line: 1, Column: 43"},
    {Dialect::Generic, "SELECT ANY_VALUE(city HAVING population) FROM towns",
     "Expected: one of MIN or MAX, found: population at Line: 1, Column: 30"},
    {Dialect::DuckDb, "SELECT ANY_VALUE(city HAVING population) FROM towns",
     "Expected: ), found: HAVING at Line: 1, Column: 23"},
    {Dialect::BigQuery, "SELECT ANY_VALUE(city HAVING population) FROM towns",
     "Expected: one of MIN or MAX, found: population at Line: 1, Column: 30"},
    {Dialect::Snowflake, "SELECT ANY_VALUE(city HAVING population) FROM towns",
     "Expected: ), found: HAVING at Line: 1, Column: 23"},
    {Dialect::Generic, "SELECT ANY_VALUE(city HAVING MAX pop LIMIT 1) FROM towns",
     "Expected: ), found: LIMIT at Line: 1, Column: 38"},
    {Dialect::DuckDb, "SELECT ANY_VALUE(city HAVING MAX pop LIMIT 1) FROM towns",
     "Expected: ), found: HAVING at Line: 1, Column: 23"},
    {Dialect::BigQuery, "SELECT ANY_VALUE(city HAVING MAX pop LIMIT 1) FROM towns",
     "Expected: ), found: LIMIT at Line: 1, Column: 38"},
    {Dialect::Snowflake, "SELECT ANY_VALUE(city HAVING MAX pop LIMIT 1) FROM towns",
     "Expected: ), found: HAVING at Line: 1, Column: 23"},
    {Dialect::Generic,
     "SELECT FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS OVER (ORDER BY ts) FROM m",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 45"},
    {Dialect::BigQuery,
     "SELECT FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS OVER (ORDER BY ts) FROM m",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 45"},
    {Dialect::Snowflake,
     "SELECT FIRST_VALUE(v RESPECT NULLS) RESPECT NULLS OVER (ORDER BY ts) FROM m",
     "Expected: end of statement, found: NULLS at Line: 1, Column: 45"},
    {Dialect::Generic, "SELECT LEAD(v, 2 IGNORE NULLS, 0) OVER (ORDER BY ts) FROM m",
     "Expected: ), found: , at Line: 1, Column: 30"},
    {Dialect::BigQuery, "SELECT LEAD(v, 2 IGNORE NULLS, 0) OVER (ORDER BY ts) FROM m",
     "Expected: ), found: , at Line: 1, Column: 30"},
    {Dialect::Snowflake, "SELECT LEAD(v, 2 IGNORE NULLS, 0) OVER (ORDER BY ts) FROM m",
     "Expected: ), found: , at Line: 1, Column: 30"},
    {Dialect::Generic, "SELECT INTERVAL '3' DAY (2) TO DAY (4)",
     "Expected: end of statement, found: ( at Line: 1, Column: 36"},
    {Dialect::DuckDb, "SELECT INTERVAL '3' DAY (2) TO DAY (4)",
     "Expected: end of statement, found: ( at Line: 1, Column: 36"},
    {Dialect::BigQuery, "SELECT INTERVAL '3' DAY (2) TO DAY (4)",
     "Expected: end of statement, found: ( at Line: 1, Column: 36"},
    {Dialect::Snowflake, "SELECT INTERVAL '3' DAY (2) TO DAY (4)",
     "Expected: end of statement, found: ( at Line: 1, Column: 36"},
    {Dialect::Generic, "SELECT amount, INTERVAL '9' SECOND TO SECOND AS iv FROM ledger",
     "Expected: end of statement, found: SECOND at Line: 1, Column: 39"},
    {Dialect::DuckDb, "SELECT amount, INTERVAL '9' SECOND TO SECOND AS iv FROM ledger",
     "Expected: end of statement, found: SECOND at Line: 1, Column: 39"},
    {Dialect::BigQuery, "SELECT amount, INTERVAL '9' SECOND TO SECOND AS iv FROM ledger",
     "Expected: end of statement, found: SECOND at Line: 1, Column: 39"},
    {Dialect::Snowflake, "SELECT amount, INTERVAL '9' SECOND TO SECOND AS iv FROM ledger",
     "Expected: end of statement, found: SECOND at Line: 1, Column: 39"},
    {Dialect::Generic, "SELECT INTERVAL '1' DAY (x)",
     "Expected: literal int, found: x at Line: 1, Column: 26"},
    {Dialect::DuckDb, "SELECT INTERVAL '1' DAY (x)",
     "Expected: literal int, found: x at Line: 1, Column: 26"},
    {Dialect::BigQuery, "SELECT INTERVAL '1' DAY (x)",
     "Expected: literal int, found: x at Line: 1, Column: 26"},
    {Dialect::Generic, "SELECT INTERVAL '1' DAY TO SECOND (3, 2)",
     "Expected: ), found: , at Line: 1, Column: 37"},
    {Dialect::DuckDb, "SELECT INTERVAL '1' DAY TO SECOND (3, 2)",
     "Expected: ), found: , at Line: 1, Column: 37"},
    {Dialect::BigQuery, "SELECT INTERVAL '1' DAY TO SECOND (3, 2)",
     "Expected: ), found: , at Line: 1, Column: 37"},
    {Dialect::Generic, "SELECT POSITION(nm IN ) AS p FROM people",
     "Expected: (, found: ) at Line: 1, Column: 23"},
    {Dialect::DuckDb, "SELECT POSITION(nm IN ) AS p FROM people",
     "Expected: (, found: ) at Line: 1, Column: 23"},
    {Dialect::BigQuery, "SELECT POSITION(nm IN ) AS p FROM people",
     "Expected: (, found: ) at Line: 1, Column: 23"},
    {Dialect::Snowflake, "SELECT POSITION(nm IN ) AS p FROM people",
     "Expected: (, found: ) at Line: 1, Column: 23"},
    {Dialect::Snowflake, "SELECT payload:7 FROM raw_json",
     "Expected: variant object key name, found: 7 at Line: 1, Column: 16"},
    {Dialect::Snowflake, "SELECT payload:'k' FROM raw_json",
     "Expected: variant object key name, found: 'k' at Line: 1, Column: 16"},
    {Dialect::Generic, "SELECT doc:12 FROM raw_json",
     "Expected: end of statement, found: : at Line: 1, Column: 11"},
    {Dialect::DuckDb, "SELECT doc:12 FROM raw_json",
     "Expected: end of statement, found: : at Line: 1, Column: 11"},
    {Dialect::BigQuery, "SELECT doc:12 FROM raw_json",
     "Expected: end of statement, found: : at Line: 1, Column: 11"},
    {Dialect::Generic, "SELECT * ILIKE 42 FROM evt",
     "Expected: ilike pattern, found: 42 at Line: 1, Column: 16"},
    {Dialect::Snowflake, "SELECT * ILIKE 42 FROM evt",
     "Expected: ilike pattern, found: 42 at Line: 1, Column: 16"},
    {Dialect::Generic, "SELECT {fn ucase} FROM people",
     "Expected: :, found: ucase at Line: 1, Column: 12"},
    {Dialect::Generic, "SELECT {ts '2030-01-02 03:04:05' AS t0",
     "Expected: }, found: AS at Line: 1, Column: 34"},
    {Dialect::DuckDb, "SELECT {ts '2030-01-02 03:04:05' AS t0",
     "Expected: }, found: AS at Line: 1, Column: 34"},
    {Dialect::BigQuery, "SELECT {ts '2030-01-02 03:04:05' AS t0",
     "Expected: }, found: AS at Line: 1, Column: 34"},
    {Dialect::Snowflake, "SELECT {ts '2030-01-02 03:04:05' AS t0",
     "Expected: }, found: AS at Line: 1, Column: 34"},
    {Dialect::Generic, "SELECT CAST(tags AS ARRAY<INT64>>) FROM posts",
     "unmatched > after parsing data type ARRAY<INT64>)"},
    {Dialect::DuckDb, "SELECT CAST(tags AS ARRAY<INT64>>) FROM posts",
     "unmatched > after parsing data type ARRAY<INT64>)"},
    {Dialect::BigQuery, "SELECT CAST(tags AS ARRAY<INT64>>) FROM posts",
     "unmatched > after parsing data type ARRAY<INT64>)"},
    {Dialect::Generic, "SELECT CAST(tags AS ARRAY<STRUCT<n INT64>>>) FROM posts",
     "Expected: ), found: > at Line: 1, Column: 43"},
    {Dialect::BigQuery, "SELECT CAST(tags AS ARRAY<STRUCT<n INT64>>>) FROM posts",
     "Expected: ), found: > at Line: 1, Column: 43"},
    {Dialect::Generic, "SELECT 🚀 FROM launches",
     "Expected: an expression, found: 🚀 at Line: 1, Column: 8"},
    {Dialect::DuckDb, "SELECT 🚀 FROM launches",
     "Expected: an expression, found: 🚀 at Line: 1, Column: 8"},
    {Dialect::BigQuery, "SELECT 🚀 FROM launches",
     "Expected: an expression, found: 🚀 at Line: 1, Column: 8"},
    {Dialect::Snowflake, "SELECT 🚀 FROM launches",
     "Expected: an expression, found: 🚀 at Line: 1, Column: 8"},
    {Dialect::Generic, "SELECT ⭐ AS star_col",
     "Expected: an expression, found: ⭐ at Line: 1, Column: 8"},
    {Dialect::DuckDb, "SELECT ⭐ AS star_col",
     "Expected: an expression, found: ⭐ at Line: 1, Column: 8"},
    {Dialect::BigQuery, "SELECT ⭐ AS star_col",
     "Expected: an expression, found: ⭐ at Line: 1, Column: 8"},
    {Dialect::Snowflake, "SELECT ⭐ AS star_col",
     "Expected: an expression, found: ⭐ at Line: 1, Column: 8"},
};

// Each dialect's message is compared on its own. Because the check below is plain string equality,
// a change in wording, token spelling or column anywhere in a message fails that row.
TEST(ExpressionForms, RefusalsCarryTheOracleText) {
    for (const auto& row : kRefused) {
        SCOPED_TRACE(std::string(dialect_name(row.dialect)) + ": " + row.sql);
        // The full expected text is 'sql parser error: ' followed by the row's error. Any extra
        // suffix, such as a position on an end-of-input failure, makes the strings unequal.
        EXPECT_EQ(testing::parse_err(row.sql, row.dialect),
                  std::string("sql parser error: ") + row.error);
    }
}

}  // namespace
}  // namespace quarn::sql
