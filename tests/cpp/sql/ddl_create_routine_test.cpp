// CREATE PROCEDURE, SECRET, SEQUENCE and EXTENSION, BigQuery's ordered CREATE
// FUNCTION clauses (REMOTE WITH CONNECTION) and struct field OPTIONS: round
// trips per dialect, error texts with positions, and what the visitor reaches
// inside them.

#include <gtest/gtest.h>

#include <set>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::expect_rendering_in;
using testing::parse_err;
using testing::round_trip;

using namespace testing::dialect_masks;

// Rows of kRoundTrips and kErrors are checked by expect_rendering_in and expect_error_in against
// each dialect in their masks. Names is a visitor that keeps each Ident value in a set and each
// Literal text in a vector, in walk order. names_in parses a text, in Generic unless told
// otherwise, and walks every statement into one Names. The visitor tests show that procedure
// bodies, parameter defaults, sequence option values and remote function options are walked.
// TreeShapes reads the parsed nodes directly for a procedure, a secret, a sequence and a remote
// function.
struct RoundTrip {
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// The canonical texts show these rewrites. Lower-case keywords come back upper-cased, and the
// trailing comma in (x INT,) is dropped. A number in the secret's name place disappears. -? gains
// a space, while 1e3 keeps its form. In BigQuery, OPTIONS moves ahead of AS, and description
// inside a STRUCT field becomes DESCRIPTION.
const RoundTrip kRoundTrips[] = {
    // Procedures: parameters with modes and defaults, a BEGIN ... END body or
    // statements each ended by a semicolon.
    {ALL,
     "CREATE PROCEDURE ops.p_load (IN a_in INT, OUT b_out TEXT = 'x', INOUT c_io INT) LANGUAGE "
     "SQL AS BEGIN SELECT a_in; UPDATE lots SET qty = 1; END",
     nullptr},
    {ALL, "create or alter procedure p_nightly as begin end",
     "CREATE OR ALTER PROCEDURE p_nightly AS BEGIN END"},
    {ALL, "CREATE PROCEDURE p_seq AS SELECT 1; SELECT 2;", nullptr},
    {ALL, "CREATE PROCEDURE p_empty () AS", nullptr},
    {ALL, "CREATE TEMP PROCEDURE p_t (x INT,) AS BEGIN SELECT x; END",
     "CREATE TEMP PROCEDURE p_t (x INT) AS BEGIN SELECT x; END"},
    {ALL, "CREATE PROCEDURE p_lang LANGUAGE 'plpgsql' AS BEGIN SELECT 1; END", nullptr},
    {B | S, "CREATE PROCEDURE p_blk AS BEGIN BEGIN SELECT 1; END; IF x THEN SELECT 2; END IF; END",
     nullptr},
    // Secrets: the name and the storage are optional, values are names or strings.
    {ALL, "CREATE SECRET s3_main (TYPE s3, KEY_ID 'k1', SECRET 'v1')", nullptr},
    {ALL, "CREATE OR REPLACE TEMPORARY SECRET IF NOT EXISTS gcs1 IN local_file (TYPE gcs)",
     nullptr},
    {ALL, "CREATE SECRET (TYPE 'gcs', region eu_west)", nullptr},
    {G | D | B, "CREATE GLOBAL TRANSIENT SECRET g1 (TYPE gcs)", nullptr},
    {D, "CREATE OR REPLACE PERSISTENT SECRET IN local_file (TYPE s3, REGION eu)", nullptr},
    // A token that is no name in the name's place names nothing.
    {ALL, "CREATE SECRET 1 (TYPE x)", "CREATE SECRET (TYPE x)"},
    // PERSISTENT before any object kind (DuckDB).
    {D, "CREATE OR REPLACE PERSISTENT TABLE t_p (k INT)", nullptr},
    // Sequences: every option in its one place of the order.
    {ALL,
     "CREATE SEQUENCE arc.seq_ship AS BIGINT INCREMENT BY 2 MINVALUE 1 NO MAXVALUE START WITH -5 "
     "CACHE 20 NO CYCLE OWNED BY lots.k1",
     nullptr},
    {ALL,
     "CREATE TEMPORARY SEQUENCE IF NOT EXISTS seq1 INCREMENT 3 NO MINVALUE MAXVALUE 1000.5 START "
     "+1 CYCLE OWNED BY NONE",
     nullptr},
    {ALL, "create sequence seq2 start 1e3", "CREATE SEQUENCE seq2 START 1e3"},
    {ALL, "CREATE SEQUENCE seq3 INCREMENT BY -? START WITH ?",
     "CREATE SEQUENCE seq3 INCREMENT BY - ? START WITH ?"},
    // Extensions.
    {ALL, "CREATE EXTENSION IF NOT EXISTS postgis WITH SCHEMA geo VERSION '3.1' CASCADE", nullptr},
    {ALL, "CREATE TEMP EXTENSION 'pg_trgm' WITH", nullptr},
    // BigQuery's functions: clauses in one order, a remote function has no body.
    {B,
     "CREATE OR REPLACE FUNCTION ds.rfn(x INT64) RETURNS INT64 NOT DETERMINISTIC LANGUAGE python "
     "REMOTE WITH CONNECTION eu.conn1 OPTIONS (endpoint = 'https://f')",
     nullptr},
    {B, "CREATE TEMP FUNCTION f_add(x INT64) RETURNS INT64 AS (x + 1) OPTIONS (note = 'adds')",
     "CREATE TEMP FUNCTION f_add(x INT64) RETURNS INT64 OPTIONS (note = 'adds') AS (x + 1)"},
    {B, "CREATE FUNCTION f_js(x FLOAT64) RETURNS FLOAT64 DETERMINISTIC LANGUAGE js AS 'r'",
     nullptr},
    // Options of struct fields, kept in the type's text.
    {G | B,
     "CREATE TABLE ds.t3 (pt STRUCT<x FLOAT64 OPTIONS(description = 'lon'), y STRUCT<z INT64 "
     "OPTIONS()>>)",
     "CREATE TABLE ds.t3 (pt STRUCT<x FLOAT64 OPTIONS(DESCRIPTION = 'lon'), y STRUCT<z INT64 "
     "OPTIONS()>>)"},
    // An END after a procedure ends the text.
    {ALL, "CREATE PROCEDURE p_end AS SELECT 1; END SELECT 5",
     "CREATE PROCEDURE p_end AS SELECT 1;"},
    {ALL, "CREATE PROCEDURE p_end AS BEGIN END END (", "CREATE PROCEDURE p_end AS BEGIN END"},
};

// A row with nullptr as canonical must come back unchanged, so p_empty () keeps its empty
// parentheses.
TEST(CreateRoutine, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

struct ErrorRow {
    unsigned dialects;
    const char* sql;
    const char* text;  // after "sql parser error: "
};

// First row traced: "CREATE PROCEDURE p_load (" fills 25 columns and "a_in INT" fills 26 to 33, so
// DEFAULT starts at 35. The round trips write defaults with = instead. Sequence options pass only
// in one order, so START 1 INCREMENT BY 2 fails at INCREMENT. A value must be a number, optionally
// signed, or a placeholder; 1 + 2, step_col, - - 1 and (1) each fail at the token that breaks that
// form.
const ErrorRow kErrors[] = {
    // Procedures.
    {ALL, "CREATE PROCEDURE p_load (a_in INT DEFAULT 3) AS BEGIN SELECT 1; END",
     "Expected: ',' or ')' after parameter definition, found: DEFAULT at Line: 1, Column: 35"},
    {ALL, "CREATE PROCEDURE p_load (IN OUT a_in INT) AS BEGIN SELECT 1; END",
     "Expected: ',' or ')' after parameter definition, found: INT at Line: 1, Column: 38"},
    {ALL, "CREATE PROCEDURE p_load (OUT) AS BEGIN SELECT 1; END",
     "Expected: identifier, found: ) at Line: 1, Column: 29"},
    {ALL, "CREATE PROCEDURE p_load (a_in INT, b_in) AS BEGIN SELECT 1; END",
     "Expected: a data type name, found: ) at Line: 1, Column: 40"},
    {ALL, "CREATE PROCEDURE p_load (a_in INT = ) AS BEGIN SELECT 1; END",
     "Expected: an expression, found: ) at Line: 1, Column: 37"},
    {ALL, "CREATE PROCEDURE p_load (",
     "Expected: ',' or ')' after parameter definition, found: EOF"},
    {ALL, "CREATE PROCEDURE p_load LANGUAGE sql LANGUAGE js AS BEGIN SELECT 1; END",
     "Expected: AS, found: LANGUAGE at Line: 1, Column: 38"},
    {ALL, "CREATE PROCEDURE p_load LANGUAGE sql (a_in INT) AS BEGIN SELECT 1; END",
     "Expected: AS, found: ( at Line: 1, Column: 38"},
    {ALL, "CREATE PROCEDURE p_load BEGIN SELECT 1; END",
     "Expected: AS, found: BEGIN at Line: 1, Column: 25"},
    {ALL, "CREATE PROCEDURE IF NOT EXISTS p_load AS BEGIN SELECT 1; END",
     "Expected: AS, found: NOT at Line: 1, Column: 21"},
    {ALL, "CREATE OR REPLACE PROCEDURE p_load AS BEGIN SELECT 1; END",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: PROCEDURE at Line: 1, Column: 19"},
    {ALL, "CREATE PROCEDURE p_load AS SELECT 1", "Expected: ;, found: EOF"},
    {G | D | B, "CREATE PROCEDURE p_load AS BEGIN SELECT 1 END",
     "Expected: ;, found: END at Line: 1, Column: 43"},
    {ALL, "CREATE PROCEDURE p_load AS BEGIN SELECT 1;", "Expected: END, found: EOF"},
    {ALL, "CREATE PROCEDURE p_load AS BEGIN SELECT 1;; END",
     "Expected: an SQL statement, found: ; at Line: 1, Column: 43"},
    {ALL, "CREATE PROCEDURE p_load AS BEGIN SELECT 1; END extra",
     "Expected: end of statement, found: extra at Line: 1, Column: 48"},
    {G | D, "CREATE PROCEDURE p_load AS BEGIN DECLARE x INT; SELECT 1; END",
     "Expected: CURSOR, found: INT at Line: 1, Column: 44"},
    {ALL, "CREATE PROCEDURE 7", "Expected: identifier, found: 7 at Line: 1, Column: 18"},
    // Secrets.
    {ALL, "CREATE SECRET g_s IN (TYPE gcs)", "Expected: (, found: TYPE at Line: 1, Column: 23"},
    {ALL, "CREATE SECRET g_s ()", "Expected: TYPE, found: ) at Line: 1, Column: 20"},
    {ALL, "CREATE SECRET g_s (TYPE)", "Expected: identifier, found: ) at Line: 1, Column: 24"},
    {ALL, "CREATE SECRET g_s (KEY_ID 'a', TYPE gcs)",
     "Expected: TYPE, found: KEY_ID at Line: 1, Column: 20"},
    {ALL, "CREATE SECRET g_s (TYPE gcs, KEY_ID)",
     "Expected: identifier, found: ) at Line: 1, Column: 36"},
    {ALL, "CREATE SECRET g_s (TYPE gcs, KEY_ID 'a' 'b')",
     "Expected: ), found: 'b' at Line: 1, Column: 41"},
    {ALL, "CREATE SECRET g_s (TYPE gcs, KEY_ID 1)",
     "Expected: identifier, found: 1 at Line: 1, Column: 37"},
    {ALL, "CREATE SECRET g_s (TYPE gcs,)", "Expected: identifier, found: ) at Line: 1, Column: 29"},
    {ALL, "CREATE SECRET g_s TYPE gcs", "Expected: (, found: TYPE at Line: 1, Column: 19"},
    {ALL, "CREATE SECRET a_db.g_s (TYPE gcs)", "Expected: (, found: . at Line: 1, Column: 19"},
    {ALL, "CREATE SECRET g_s IN st1 IN st2 (TYPE gcs)",
     "Expected: (, found: IN at Line: 1, Column: 26"},
    {G | B | S, "CREATE PERSISTENT SECRET g_s (TYPE gcs)",
     "Expected: an object type after CREATE, found: PERSISTENT at Line: 1, Column: 8"},
    {G | B | S, "CREATE OR REPLACE PERSISTENT SECRET g_s (TYPE gcs)",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: PERSISTENT at Line: 1, Column: 19"},
    {D, "CREATE TEMPORARY PERSISTENT SECRET g_s (TYPE gcs)",
     "Expected: TEMPORARY or PERSISTENT, found: EOF"},
    {D, "CREATE PERSISTENT TEMPORARY SECRET g_s (TYPE gcs)",
     "Expected: an object type after CREATE, found: TEMPORARY at Line: 1, Column: 19"},
    {D, "CREATE PERSISTENT PERSISTENT SECRET g_s (TYPE gcs)",
     "Expected: an object type after CREATE, found: PERSISTENT at Line: 1, Column: 19"},
    // Sequences.
    {ALL, "CREATE OR REPLACE SEQUENCE seq1",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: SEQUENCE at Line: 1, Column: 19"},
    {ALL, "CREATE SEQUENCE seq1 INCREMENT 2 AS BIGINT",
     "Expected: end of statement, found: AS at Line: 1, Column: 34"},
    {ALL, "CREATE SEQUENCE seq1 START 1 INCREMENT BY 2",
     "Expected: end of statement, found: INCREMENT at Line: 1, Column: 30"},
    {ALL, "CREATE SEQUENCE seq1 NO CYCLE CYCLE",
     "Expected: end of statement, found: CYCLE at Line: 1, Column: 31"},
    {ALL, "CREATE SEQUENCE seq1 INCREMENT BY 1 + 2",
     "Expected: end of statement, found: + at Line: 1, Column: 37"},
    {ALL, "CREATE SEQUENCE seq1 INCREMENT BY step_col",
     "Expected: a concrete value, found: step_col at Line: 1, Column: 35"},
    {ALL, "CREATE SEQUENCE seq1 INCREMENT BY - - 1",
     "Expected: a value, found: - at Line: 1, Column: 37"},
    {ALL, "CREATE SEQUENCE seq1 START WITH -NULL",
     "Expected: literal number, found: NULL at Line: 1, Column: 34"},
    {ALL, "CREATE SEQUENCE seq1 INCREMENT BY (1)",
     "Expected: a value, found: ( at Line: 1, Column: 35"},
    {ALL, "CREATE SEQUENCE seq1 START WITH 'a'",
     "Expected: literal number, found: 'a' at Line: 1, Column: 33"},
    {ALL, "CREATE SEQUENCE seq1 START WITH NULL",
     "Expected: literal number, found: NULL at Line: 1, Column: 33"},
    {ALL, "CREATE SEQUENCE seq1 CACHE", "Expected: a value, found: EOF"},
    {ALL, "CREATE SEQUENCE seq1 NO START",
     "Expected: end of statement, found: NO at Line: 1, Column: 22"},
    {ALL, "CREATE SEQUENCE seq1 OWNED BY", "Expected: identifier, found: EOF"},
    {ALL, "CREATE SEQUENCE seq1 OWNED BY lots.k1 CACHE 3",
     "Expected: end of statement, found: CACHE at Line: 1, Column: 39"},
    {ALL, "CREATE SEQUENCE", "Expected: identifier, found: EOF"},
    // Extensions.
    {ALL, "CREATE EXTENSION postgis SCHEMA geo",
     "Expected: end of statement, found: SCHEMA at Line: 1, Column: 26"},
    {ALL, "CREATE EXTENSION postgis WITH VERSION '1' SCHEMA geo",
     "Expected: end of statement, found: SCHEMA at Line: 1, Column: 43"},
    {ALL, "CREATE EXTENSION lake.postgis",
     "Expected: end of statement, found: . at Line: 1, Column: 22"},
    {ALL, "CREATE EXTENSION", "Expected: identifier, found: EOF"},
    {ALL, "CREATE OR REPLACE EXTENSION postgis",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: EXTENSION at Line: 1, Column: 19"},
    {ALL, "CREATE EXTENSION postgis WITH SCHEMA a.b",
     "Expected: end of statement, found: . at Line: 1, Column: 39"},
    // BigQuery's CREATE FUNCTION: the clauses in one order.
    {B, "CREATE FUNCTION ds.f3() RETURNS STRING AS 'return 1;' LANGUAGE js",
     "Expected: end of statement, found: LANGUAGE at Line: 1, Column: 55"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 REMOTE WITH CONNECTION c1 AS 'x'",
     "Expected: end of statement, found: AS at Line: 1, Column: 72"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 OPTIONS(a = 1) REMOTE WITH CONNECTION c1",
     "Expected: AS, found: REMOTE at Line: 1, Column: 61"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 REMOTE WITH c1",
     "Expected: AS, found: REMOTE at Line: 1, Column: 46"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 REMOTE WITH CONNECTION c1 DETERMINISTIC",
     "Expected: end of statement, found: DETERMINISTIC at Line: 1, Column: 72"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 OPTIONS(a = 1) AS (x) OPTIONS(b = 2)",
     "Expected: end of statement, found: OPTIONS at Line: 1, Column: 68"},
    {B, "CREATE FUNCTION ds.f3(x INT64) LANGUAGE js DETERMINISTIC AS 'r'",
     "Expected: AS, found: DETERMINISTIC at Line: 1, Column: 44"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 IMMUTABLE AS (x)",
     "Expected: AS, found: IMMUTABLE at Line: 1, Column: 46"},
    {B, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 RETURN x",
     "Expected: AS, found: RETURN at Line: 1, Column: 46"},
    {B, "CREATE FUNCTION inc(x INT) RETURNS INT RETURNS NULL ON NULL INPUT RETURN x + 1",
     "Expected: AS, found: RETURNS at Line: 1, Column: 40"},
    {B, "CREATE FUNCTION ds.f3(x INT64) AS (x) RETURNS INT64",
     "Expected: end of statement, found: RETURNS at Line: 1, Column: 39"},
    {D, "CREATE FUNCTION ds.f3(x INT64) RETURNS INT64 REMOTE WITH CONNECTION c1",
     "Expected: ), found: INT64 at Line: 1, Column: 25"},
    // Struct field options.
    {G | B, "CREATE TABLE ds.t2 (s STRUCT<a INT64 OPTIONS(x)>)",
     "Expected: =, found: ) at Line: 1, Column: 47"},
    {G | B, "CREATE TABLE ds.t2 (s STRUCT<a INT64 OPTIONS>)",
     "Expected: (, found: > at Line: 1, Column: 45"},
    {G | B, "CREATE TABLE ds.t2 (s STRUCT<a INT64 OPTIONS(a = 1) OPTIONS(b = 2)>)",
     "Expected: >, found: OPTIONS at Line: 1, Column: 53"},
    {G | B, "CREATE TABLE ds.t2 (s STRUCT<a INT64 OPTIONS(a = 1,)>)",
     "Expected: identifier, found: ) at Line: 1, Column: 52"},
};

// Each row is checked by expect_error_in for every dialect in its mask.
TEST(CreateRoutine, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.text);
}

struct Names : Visitor {
    // A set, so repeats collapse and the walk order is lost.
    std::set<std::string> idents;
    // Although named numbers, this holds the text of any Literal, in the order the walk reaches
    // them.
    std::vector<std::string> numbers;
    VisitControl pre_expr(const Expr& e) override {
        if (const Ident* i = e.as<Ident>()) idents.insert(i->value);
        // A negative value such as MINVALUE -7 is recorded as 7. The expected list below shows
        // that the literal's text holds no sign.
        if (const Literal* l = e.as<Literal>()) numbers.push_back(l->text);
        return VisitControl::Continue;
    }
};

// Every statement of the text is walked into the same Names, so results from several statements
// merge.
Names names_in(std::string_view sql, Dialect d = Dialect::Generic) {
    Names names;
    for (const Statement& s : testing::parse_ok(sql, d)) visit(s, names);
    return names;
}

// The statements of a procedure's body and its parameters' defaults are walked.
TEST(CreateRoutine, VisitorReachesProcedureBodies) {
    // The default def_col + 1 and the statements inside BEGIN ... END are all reached. The table t
    // is not an Ident expression, so it is absent.
    EXPECT_EQ(names_in("CREATE PROCEDURE p (a INT = def_col + 1) AS BEGIN SELECT sel_col FROM t; "
                       "UPDATE t SET x = upd_col; END")
                  .idents,
              (std::set<std::string>{"def_col", "sel_col", "upd_col"}));
    // A body without BEGIN, made of statements each ended by a semicolon, is walked the same way,
    // and WHERE del_col yields del_col.
    EXPECT_EQ(names_in("CREATE PROCEDURE p AS SELECT seq_col; DELETE FROM t WHERE del_col;").idents,
              (std::set<std::string>{"seq_col", "del_col"}));
}

// A sequence's option values are expressions the visitor reaches, in order.
TEST(CreateRoutine, VisitorReachesSequenceOptions) {
    // The order follows the written options: INCREMENT BY 2, MINVALUE -7, START WITH 11 and CACHE
    // 20 give 2, 7, 11, 20.
    EXPECT_EQ(
        names_in("CREATE SEQUENCE s INCREMENT BY 2 MINVALUE -7 START WITH 11 CACHE 20").numbers,
        (std::vector<std::string>{"2", "7", "11", "20"}));
}

// BigQuery's function options are walked, remote or not.
TEST(CreateRoutine, VisitorReachesFunctionOptions) {
    // The remote function has no body, yet its OPTIONS value ep_col is reached. The connection
    // name c yields no Ident.
    EXPECT_EQ(names_in("CREATE FUNCTION f(x INT64) RETURNS INT64 REMOTE WITH CONNECTION c "
                       "OPTIONS (endpoint = ep_col)",
                       Dialect::BigQuery)
                  .idents,
              (std::set<std::string>{"ep_col"}));
}

// The parts a statement is made of are kept, not only its text.
TEST(CreateRoutine, TreeShapes) {
    auto procs =
        testing::parse_ok("CREATE PROCEDURE p (OUT r INT) AS BEGIN SELECT 1; SELECT 2; END");
    ASSERT_EQ(procs.size(), 1u);
    const auto* proc = procs[0].as<CreateProcedure>();
    ASSERT_NE(proc, nullptr);
    // params is optional, so "p_empty ()" and no list at all can render differently. Here it holds
    // the one OUT parameter.
    ASSERT_TRUE(proc->params.has_value());
    ASSERT_EQ(proc->params->size(), 1u);
    EXPECT_EQ((*proc->params)[0].mode, ParamMode::Out);
    // begin_end marks the BEGIN ... END form, and the two SELECTs stay as two separate statements.
    EXPECT_TRUE(proc->body.begin_end);
    EXPECT_EQ(proc->body.statements.size(), 2u);

    auto secrets = testing::parse_ok("CREATE SECRET IN vault (TYPE s3, KEY_ID 'k')");
    ASSERT_EQ(secrets.size(), 1u);
    const auto* secret = secrets[0].as<CreateSecret>();
    ASSERT_NE(secret, nullptr);
    // IN follows SECRET directly, so there is no name and vault is the storage.
    EXPECT_FALSE(secret->name.has_value());
    ASSERT_TRUE(secret->storage.has_value());
    EXPECT_EQ(secret->storage->value, "vault");
    ASSERT_EQ(secret->options.size(), 1u);
    // TYPE s3 is not among the options. The only option is KEY_ID, whose value holds k without its
    // quotes.
    EXPECT_EQ(secret->options[0].value.value, "k");

    auto seqs = testing::parse_ok("CREATE SEQUENCE s NO MINVALUE CYCLE");
    ASSERT_EQ(seqs.size(), 1u);
    const auto* seq = seqs[0].as<CreateSequence>();
    ASSERT_NE(seq, nullptr);
    // The options keep their written order and kinds, and NO MINVALUE counts as one option, not
    // two.
    ASSERT_EQ(seq->options.size(), 2u);
    EXPECT_EQ(seq->options[0].kind, SequenceOptionKind::NoMinValue);
    EXPECT_EQ(seq->options[1].kind, SequenceOptionKind::Cycle);

    auto funcs = testing::parse_ok(
        "CREATE FUNCTION f(x INT64) RETURNS INT64 REMOTE WITH CONNECTION eu.c1", Dialect::BigQuery);
    ASSERT_EQ(funcs.size(), 1u);
    const auto* func = funcs[0].as<CreateFunction>();
    ASSERT_NE(func, nullptr);
    // The dotted connection eu.c1 is kept as a two-part name.
    ASSERT_TRUE(func->remote_connection.has_value());
    EXPECT_EQ(func->remote_connection->parts.size(), 2u);
    // A remote function has no body, so body stays empty.
    EXPECT_FALSE(func->body);
}

}  // namespace
}  // namespace quarn::sql
