// CREATE statements: the words between CREATE and the object kind, the
// clauses of tables and views, schemas, databases, roles and users. Round
// trips per dialect, error texts with positions, and the expressions the
// visitor reaches inside them.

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

// One row of the round-trip table. The row goes whole to expect_rendering_in, which takes the mask
// first, then the input, then the expected rendering.
struct RoundTrip {
    // Masks from testing::dialect_masks are OR'ed together, as in G | D | B. Rows whose input
    // reads differently per dialect are split into separate rows with disjoint masks.
    unsigned dialects;
    const char* sql;
    // The "create or alter temp schema s_tmp" row shows the use of a second text: the keywords
    // come back uppercased while the identifier s_tmp keeps its case.
    const char* canonical;  // nullptr: the same text
};

// The expected texts show what rendering normalises. Lowercase keywords come back uppercase. The
// comma between DEFAULT_ROLE and RSA in the user row is dropped, and so is the comma inside RSA's
// parentheses. Keys inside RSA are uppercased (key1 to KEY1), but keys inside WITH TAG are not. A
// CHECK constraint written before the columns comes back after them. Rows whose canonical is
// nullptr must render to their input byte for byte.
const RoundTrip kRoundTrips[] = {
    {ALL, "CREATE SCHEMA IF NOT EXISTS lake.raw_zone", nullptr},
    {ALL, "CREATE SCHEMA AUTHORIZATION ops_admin", nullptr},
    {ALL,
     "CREATE SCHEMA stage_area AUTHORIZATION ops_admin DEFAULT COLLATE 'und:ci' WITH (owner_hint "
     "= 'ops') OPTIONS (region = 'eu', retain = 7) CLONE base_area",
     nullptr},
    {ALL, "create or alter temp schema s_tmp", "CREATE OR ALTER TEMP SCHEMA s_tmp"},
    {ALL, "CREATE SCHEMA s_empty OPTIONS ()", nullptr},
    {ALL, "CREATE DATABASE IF NOT EXISTS orders_db", nullptr},
    {G | D | B,
     "CREATE DATABASE orders_db LOCATION 's3://bucket-x/db' MANAGEDLOCATION 's3://bucket-x/m'",
     nullptr},
    {S, "CREATE OR REPLACE TRANSIENT DATABASE orders_tmp CLONE orders_db", nullptr},
    {ALL, "CREATE ROLE IF NOT EXISTS finance_read, finance_write", nullptr},
    {ALL, "CREATE OR ALTER ROLE billing.viewer WITH", nullptr},
    {ALL,
     "CREATE OR REPLACE USER IF NOT EXISTS mlopez LOGIN_NAME = 'ml' must_change = TRUE "
     "DEFAULT_ROLE = analyst, RSA = (key1 = 'abc', key2 = 3) NETS = ('10.0.0.1', '10.0.0.2') "
     "WITH TAG (team = 'core', tier = 2)",
     "CREATE OR REPLACE USER IF NOT EXISTS mlopez LOGIN_NAME = 'ml' MUST_CHANGE = TRUE "
     "DEFAULT_ROLE = analyst RSA = (KEY1 = 'abc' KEY2 = 3) NETS = ('10.0.0.1', '10.0.0.2') "
     "WITH TAG (team = 'core', tier = 2)"},
    {ALL, "CREATE USER rsingh EMPTY = () TAG ()", nullptr},
    // The words before the object kind, in the orders each dialect reads.
    {ALL, "CREATE OR REPLACE GLOBAL TEMPORARY TABLE t1 (k INT)", nullptr},
    {G | D | B, "CREATE OR REPLACE OR ALTER GLOBAL TRANSIENT TEMP VIEW v1 AS SELECT 1", nullptr},
    {S, "CREATE LOCAL VOLATILE TABLE t1 (k INT)", nullptr},
    // Clauses of tables and views.
    {G | D | B,
     "CREATE TEMPORARY TABLE tmp_rates ON CLUSTER east_c (r DOUBLE) WITH (fillfactor = 80) ON "
     "COMMIT PRESERVE ROWS",
     nullptr},
    {ALL, "CREATE TABLE tmp_rates (r DOUBLE) on commit delete rows",
     "CREATE TABLE tmp_rates (r DOUBLE) ON COMMIT DELETE ROWS"},
    {G | D | B,
     "CREATE TABLE tmp_rates WITH (fillfactor = 80) ON COMMIT DROP AS SELECT rate_col FROM rates",
     nullptr},
    {G | D | B, "CREATE TABLE tmp_rates ON CLUSTER 'east' AS SELECT 1", nullptr},
    {G | S,
     "CREATE OR REPLACE VIEW v_rates (r COMMENT 'rate', d) WITH (check_option = 'cascaded') "
     "COMMENT = 'rates view' AS SELECT r, d FROM rates",
     nullptr},
    {ALL, "CREATE OR ALTER VIEW v_rates WITH () AS SELECT 1", nullptr},
    // Table constraints as elements, with their characteristics.
    {ALL,
     "CREATE TABLE fx_rates (base_cur TEXT, quote_cur TEXT, rate DOUBLE, CONSTRAINT pk_fx PRIMARY "
     "KEY (base_cur, quote_cur) NOT DEFERRABLE, UNIQUE ux_fx (quote_cur) NOT ENFORCED, FOREIGN KEY "
     "(base_cur) REFERENCES currencies (code) ON DELETE CASCADE ON UPDATE SET NULL DEFERRABLE "
     "INITIALLY DEFERRED, CHECK (rate > 0) NOT ENFORCED)",
     nullptr},
    {ALL, "CREATE TABLE fx_rates (CHECK (rate_col > 0), rate_col DOUBLE)",
     "CREATE TABLE fx_rates (rate_col DOUBLE, CHECK (rate_col > 0))"},
    {ALL,
     "CREATE TABLE fx_rates (rate DOUBLE UNIQUE ENFORCED PRIMARY KEY NOT DEFERRABLE INITIALLY "
     "IMMEDIATE)",
     nullptr},
    // Indexes and types.
    {ALL,
     "CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS ix_pair ON shop.items USING btree "
     "(lower(sku), ts DESC NULLS LAST) INCLUDE (qty) NULLS NOT DISTINCT WHERE qty > 0",
     nullptr},
    {ALL, "CREATE INDEX ON items (sku) USING hash NULLS DISTINCT", nullptr},
    {ALL, "CREATE OR ALTER TYPE shop.money_pair AS (amt DECIMAL(10, 2), cur TEXT COLLATE de_ci)",
     nullptr},
    {ALL, "CREATE TYPE shop.mood AS ENUM ('ok', calm)", nullptr},
    {ALL, "CREATE TYPE shop.blank", nullptr},
    {ALL, "CREATE TYPE shop.blank AS ()", nullptr},
};

// A single test walks the whole table, so one test result covers every row and every dialect in
// each row's mask.
TEST(Create, RoundTrips) {
    // row.canonical may be nullptr here; expect_rendering_in receives it unchanged.
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// One row of the error table. The expected message is compared after the prefix noted on the text
// field.
struct ErrorRow {
    unsigned dialects;
    const char* sql;
    // Positions are 1-based columns of the offending token. In "CREATE SCHEMA s1 CLONE s2 OPTIONS
    // (y = 2)", OPTIONS starts after 26 characters, hence Column: 27. Rows whose found token is
    // EOF carry no "at Line" suffix.
    const char* text;  // after "sql parser error: "
};

// The same statement can fail differently per dialect. "CREATE GLOBAL LOCAL TABLE" stops at LOCAL,
// column 15, for G | D | B, but at GLOBAL, column 8, for S, where it is not read as a statement at
// all. Clause order is also checked. OPTIONS followed by DEFAULT COLLATE fails at DEFAULT, column
// 34, while the reverse order round-trips above. Each expected text is matched exactly, including
// its spacing and punctuation.
const ErrorRow kErrors[] = {
    {ALL, "CREATE SCHEMA", "Expected: identifier, found: EOF"},
    {ALL, "CREATE SCHEMA s1 OPTIONS (x = 1) DEFAULT COLLATE 'a'",
     "Expected: end of statement, found: DEFAULT at Line: 1, Column: 34"},
    {ALL, "CREATE SCHEMA s1 CLONE s2 OPTIONS (y = 2)",
     "Expected: end of statement, found: OPTIONS at Line: 1, Column: 27"},
    {ALL, "CREATE DATABASE orders_db CLONE orders_x LOCATION 'a'",
     "Expected: end of statement, found: LOCATION at Line: 1, Column: 42"},
    {S, "CREATE DATABASE orders_db LOCATION 'a'",
     "Expected: end of statement, found: LOCATION at Line: 1, Column: 27"},
    {ALL, "CREATE ROLE finance_read LOGIN",
     "Expected: end of statement, found: LOGIN at Line: 1, Column: 26"},
    {ALL, "CREATE USER rsingh, tpark", "Expected: =, found: EOF"},
    {ALL, "CREATE USER rsingh PASSWORD = -5",
     "Expected: expected option value, found: - at Line: 1, Column: 31"},
    // The token after the one that cannot continue the list is reported.
    {ALL, "CREATE USER rsingh PASSWORD = 'p' + 1",
     "Expected: another option, EOF, SemiColon, Comma or ')', found: 1 at Line: 1, Column: 37"},
    {ALL, "CREATE USER rsingh NETS = ('a' 'b')",
     "Expected: another option, EOF, SemiColon, Comma or ')', found: 'b' at Line: 1, Column: 32"},
    {ALL, "CREATE USER rsingh WITH TAG (team.sub = 'x')",
     "Expected: =, found: . at Line: 1, Column: 34"},
    // Kinds that cannot be replaced.
    {ALL, "CREATE OR REPLACE SCHEMA s1",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: SCHEMA at Line: 1, Column: 19"},
    {ALL, "CREATE OR REPLACE ROLE r1",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: ROLE at Line: 1, Column: 19"},
    {G | D | B, "CREATE OR REPLACE TRANSIENT DATABASE orders_tmp",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: DATABASE at Line: 1, Column: 29"},
    {ALL, "CREATE OR REPLACE TEMP WIDGET w1",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: WIDGET at Line: 1, Column: 24"},
    {ALL, "CREATE OR FOO TABLE t1 (k INT)",
     "Expected: an object type after CREATE, found: OR at Line: 1, Column: 8"},
    // Modifiers out of order, or not read in the dialect.
    {G | D | B, "CREATE GLOBAL LOCAL TABLE t1 (k INT)",
     "Expected: an object type after CREATE, found: LOCAL at Line: 1, Column: 15"},
    {S, "CREATE GLOBAL LOCAL TABLE t1 (k INT)",
     "Expected: an SQL statement, found: GLOBAL at Line: 1, Column: 8"},
    {S, "CREATE TRANSIENT TEMPORARY TABLE t1 (k INT)",
     "Expected: an SQL statement, found: TRANSIENT at Line: 1, Column: 8"},
    {S, "CREATE OR REPLACE GLOBAL TEMP VIEW v1 AS SELECT 1",
     "Expected: an SQL statement, found: OR at Line: 1, Column: 8"},
    {ALL, "CREATE TEMPORARY TRANSIENT TABLE t1 (k INT)",
     "Expected: an object type after CREATE, found: TRANSIENT at Line: 1, Column: 18"},
    {ALL, "CREATE TEMP VOLATILE TABLE t1 (k INT)",
     "Expected: an object type after CREATE, found: VOLATILE at Line: 1, Column: 13"},
    {G | D | B, "CREATE LOCAL VOLATILE TABLE t1 (k INT)",
     "Expected: an object type after CREATE, found: VOLATILE at Line: 1, Column: 14"},
    // Clauses of tables and views.
    {ALL, "CREATE TABLE tmp_rates (r DOUBLE) ON COMMIT",
     "Expecting DELETE ROWS, PRESERVE ROWS or DROPEOF"},
    {ALL, "CREATE TABLE tmp_rates (r DOUBLE) ON COMMIT PRESERVE",
     "Expecting DELETE ROWS, PRESERVE ROWS or DROPPRESERVE"},
    {G | D | B, "CREATE TABLE tmp_rates ON CLUSTER (r DOUBLE)",
     "Expected: identifier, found: ( at Line: 1, Column: 35"},
    {S, "CREATE TABLE tmp_rates ON CLUSTER east_c (r DOUBLE)",
     "Expected: end of statement, found: ON at Line: 1, Column: 24"},
    {G | D | B, "CREATE TABLE tmp_rates (r DOUBLE) WITH (fillfactor)",
     "Expected: =, found: ) at Line: 1, Column: 51"},
    {S, "CREATE TABLE tmp_rates (r DOUBLE) WITH (fillfactor = 80)",
     "Expected: one of AGGREGATION or TAG or ROW, found: ( at Line: 1, Column: 40"},
    {ALL, "CREATE VIEW v_rates (r COMMENT rate) AS SELECT 1",
     "Expected: string literal, found: rate at Line: 1, Column: 32"},
    {G | S, "CREATE VIEW v_rates COMMENT 'x' AS SELECT 1",
     "Expected: =, found: 'x' at Line: 1, Column: 29"},
    {D | B, "CREATE VIEW v_rates COMMENT 'x' AS SELECT 1",
     "Expected: AS, found: COMMENT at Line: 1, Column: 21"},
    {G | S, "CREATE VIEW v_rates COMMENT = rate AS SELECT 1",
     "Expected: string literal, found: rate at Line: 1, Column: 31"},
    // Table constraints and constraint characteristics.
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, CHECK rate > 0)",
     "Expected: (, found: rate at Line: 1, Column: 43"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, CONSTRAINT ck_r)",
     "Expected: PRIMARY, UNIQUE, FOREIGN, or CHECK, found: ) at Line: 1, Column: 52"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, FOREIGN KEY (rate))",
     "Expected: REFERENCES, found: ) at Line: 1, Column: 55"},
    {ALL,
     "CREATE TABLE fx_rates (rate DOUBLE, FOREIGN KEY (rate) REFERENCES cur (id) ON DELETE "
     "EXPLODE)",
     "Expected: one of RESTRICT, CASCADE, SET NULL, NO ACTION or SET DEFAULT, found: EXPLODE at "
     "Line: 1, Column: 86"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, PRIMARY KEY rate)",
     "Expected: a list of columns in parentheses, found: ) at Line: 1, Column: 53"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, CHECK (rate > 0) INITIALLY DEFERRED)",
     "Expected: ',' or ')' after column definition, found: INITIALLY at Line: 1, Column: 54"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, CHECK (rate > 0) NOT ENFORCED ENFORCED)",
     "Expected: ',' or ')' after column definition, found: ENFORCED at Line: 1, Column: 67"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE PRIMARY KEY DEFERRABLE INITIALLY EVENTUALLY)",
     "Expected: one of DEFERRED or IMMEDIATE, found: EVENTUALLY at Line: 1, Column: 69"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE UNIQUE DEFERRABLE NOT DEFERRABLE)",
     "Expected: ',' or ')' after column definition, found: NOT at Line: 1, Column: 54"},
    {ALL, "CREATE TABLE fx_rates (rate DOUBLE, UNIQUE (rate) extra)",
     "Expected: ',' or ')' after column definition, found: extra at Line: 1, Column: 51"},
    // Indexes and types.
    {ALL, "CREATE INDEX ix_pair items (sku)", "Expected: ON, found: items at Line: 1, Column: 22"},
    {ALL, "CREATE INDEX ix_pair ON items",
     "Expected: a list of columns in parentheses, found: EOF"},
    {ALL, "CREATE INDEX ix_pair ON items ()",
     "Expected: an expression, found: ) at Line: 1, Column: 32"},
    {ALL, "CREATE UNIQUE foo",
     "Expected: an object type after CREATE, found: UNIQUE at Line: 1, Column: 8"},
    {ALL, "CREATE OR REPLACE INDEX ix ON t (a)",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: INDEX at Line: 1, Column: 19"},
    {ALL, "CREATE TYPE t1 AS INT",
     "Expected: ENUM, RANGE, or '(' after AS, found: INT at Line: 1, Column: 19"},
    {ALL, "CREATE TYPE t1 AS (a INT,)", "Expected: identifier, found: ) at Line: 1, Column: 26"},
    {ALL, "CREATE TYPE t1 AS ENUM (1)", "Expected: identifier, found: 1 at Line: 1, Column: 25"},
};

// Like the round-trip test, this loops over every row. Each row is checked in all dialects its
// mask names.
TEST(Create, Errors) {
    // row.text is passed without the "sql parser error: " prefix, as the field comment describes.
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.text);
}

// Names is a visitor that collects the value of every Ident expression reached through pre_expr.
// It uses a std::set, so a name seen twice counts once and the order of visiting does not matter
// to the comparisons below.
struct Names : Visitor {
    std::set<std::string> idents;
    // The visit calls this hook before each expression node. Returning Continue lets the walk go
    // on, so identifiers nested inside operators, calls and subqueries are still reached.
    VisitControl pre_expr(const Expr& e) override {
        // as<Ident>() yields a pointer that is non-null only for identifier nodes. Other node
        // kinds, such as literals or binary operators, add nothing themselves; only their Ident
        // children are recorded.
        if (const Ident* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
};

// Parses sql with testing::parse_ok and visits every resulting statement with one shared
// collector, so names from all statements end up in a single set.
std::set<std::string> names_in(std::string_view sql) {
    Names names;
    for (const Statement& s : testing::parse_ok(sql)) visit(s, names);
    // The set is returned by value. The Names object is local and ends with this call.
    return names.idents;
}

// Each case puts identifiers where only an expression walk would find them: collations, option
// values, view and table queries, CHECK bodies and index keys. Names that are not expressions stay
// out of the expected sets. These include the schema s2, the option keys w and ttl_days, the table
// names tmp_rates, rates and items, and the column definitions r.
TEST(Create, VisitorReachesOptionsAndQueries) {
    // DEFAULT COLLATE coll_col counts as an expression here, since coll_col is expected.
    // retention_days is found inside the + of an option value.
    EXPECT_EQ(names_in("CREATE SCHEMA s2 DEFAULT COLLATE coll_col WITH (w = with_col) OPTIONS "
                       "(ttl_days = retention_days + 1)"),
              (std::set<std::string>{"coll_col", "with_col", "retention_days"}));
    // Both the WITH option value w_col and the select-list column rate_col of the AS query are
    // expected. The name in FROM rates is not, so relation names reach no Ident expression in this
    // walk.
    EXPECT_EQ(names_in("CREATE TEMPORARY TABLE tmp_rates WITH (fill = w_col * 2) ON COMMIT DROP AS "
                       "SELECT rate_col FROM rates"),
              (std::set<std::string>{"w_col", "rate_col"}));
    // The column-list COMMENT 'rate' and the view COMMENT = 'c' are string literals, so neither
    // adds a name. Only the WITH value w_col and the query column q_col do.
    EXPECT_EQ(names_in("CREATE VIEW v_rates (r COMMENT 'rate') WITH (a = w_col + 1) COMMENT = 'c' "
                       "AS SELECT q_col FROM rates"),
              (std::set<std::string>{"w_col", "q_col"}));
    // The column defined as r is not expected, but r_col and lim_col from the CHECK expression
    // are. Column definitions are therefore not walked as expressions, while table constraints
    // are.
    EXPECT_EQ(names_in("CREATE TABLE fx (r DOUBLE, CHECK (r_col > lim_col) NOT ENFORCED)"),
              (std::set<std::string>{"r_col", "lim_col"}));
    // lower is absent from the expected set although sku_col inside its call is present. The
    // function name is not an Ident expression, but its argument is. The WHERE predicate of the
    // partial index is walked too.
    EXPECT_EQ(names_in("CREATE INDEX ix ON items (lower(sku_col), ts_col DESC) WHERE qty_col > 0"),
              (std::set<std::string>{"sku_col", "ts_col", "qty_col"}));
}

// The table an index is built on is the relation the visitor reports.
TEST(Create, IndexNamesItsTable) {
    // Relations is a visitor that records, for each ObjectName passed to pre_relation, only its
    // last part. It uses a vector rather than a set, so duplicates and order both show in the
    // comparison.
    struct Relations : Visitor {
        std::vector<std::string> seen;
        VisitControl pre_relation(const ObjectName& n) override {
            // Taking parts.back() turns the qualified shop.items into "items". The schema part is
            // dropped, and the expectation leaves it out.
            seen.push_back(n.parts.back().value);
            return VisitControl::Continue;
        }
    } relations;
    // The input holds one statement, but the loop visits whatever parse_ok returns.
    for (const Statement& s : testing::parse_ok("CREATE INDEX ix ON shop.items (sku)"))
        visit(s, relations);
    // Exactly one entry is expected. The table is reported once, and the index name ix never
    // arrives at pre_relation.
    EXPECT_EQ(relations.seen, std::vector<std::string>{"items"});
}

}  // namespace
}  // namespace quarn::sql
