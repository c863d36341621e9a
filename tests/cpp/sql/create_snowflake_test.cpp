// Row-level policies, connectors, stages, and tables of other kinds:
// external, dynamic and iceberg tables, Snowflake's table properties,
// policies and tags, and the COMMENT other dialects write after a table's
// columns. Round trips per dialect, error texts with positions, and the
// expressions and tables the visitor reaches inside them.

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

// The rows of kRoundTrips and kErrors are checked by expect_rendering_in and expect_error_in, each
// row against the dialects in its mask, and the two tests that use them hold no other logic.
// Reached is a visitor that gathers the value of every Ident expression it is handed and the last
// name part of every relation it reports. reached_in parses a text in one dialect and walks each
// statement into a fresh Reached. The visitor test compares those gatherings for a policy, a
// connector, an external table and a dynamic table, showing which parts of each statement are
// walked.
struct RoundTrip {
    // The whole mask is handed to the helper, which tries each dialect selected by it.
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// The canonical texts show what rendering drops and rewrites. create or replace policy comes back
// as CREATE POLICY, and a trailing comma after auditor or inside TBLPROPERTIES vanishes. orc
// becomes ORC. In the stage row, type = CSV, null_if = (kind = NONE) becomes TYPE = CSV NULL_IF =
// (KIND = NONE), with its commas gone, while COPY_OPTIONS = () stays empty.
const RoundTrip kRoundTrips[] = {
    // Policies: OR REPLACE and TEMP are read and not kept.
    {ALL, "CREATE POLICY pol_region ON sales.ledger", nullptr},
    {ALL,
     "CREATE POLICY pol_region ON sales_ledger AS PERMISSIVE FOR SELECT TO analyst, PUBLIC USING "
     "(region_col = CURRENT_USER)",
     nullptr},
    {ALL,
     "CREATE POLICY pol_amt ON sales_ledger AS RESTRICTIVE FOR UPDATE TO 'auditor', CURRENT_ROLE "
     "USING (amt < 100) WITH CHECK (amt > 0)",
     nullptr},
    {ALL, "create or replace policy pol_amt on sales_ledger for all with check (amt <> 0)",
     "CREATE POLICY pol_amt ON sales_ledger FOR ALL WITH CHECK (amt <> 0)"},
    {D, "CREATE TEMP POLICY pol_amt ON sales_ledger TO clerk, auditor,",
     "CREATE POLICY pol_amt ON sales_ledger TO clerk, auditor"},
    {ALL, "CREATE POLICY 'pol amt' ON sales_ledger", nullptr},
    // Connectors: the type and URL as written, a word standing for its text.
    {ALL, "CREATE CONNECTOR feed_pg", nullptr},
    {ALL,
     "CREATE CONNECTOR IF NOT EXISTS feed_pg TYPE 'postgres' URL 'jdbc:pg://db1/x' COMMENT 'pg "
     "feed' WITH DCPROPERTIES ('host' = 'db1', port = 5432)",
     nullptr},
    {ALL, "CREATE CONNECTOR feed_pg TYPE postgres URL raw_url COMMENT = 'x'", nullptr},
    // Stages: each option group a list of NAME = value, names upper-cased.
    {S, "CREATE STAGE land_zone", nullptr},
    {S,
     "CREATE OR REPLACE TEMPORARY STAGE IF NOT EXISTS raw.land_zone URL = 's3://bkt-9/in/' "
     "STORAGE_INTEGRATION = integ_a ENDPOINT = 'ep.example' CREDENTIALS = (AWS_KEY_ID = 'kid' "
     "AWS_SECRET_KEY = 'sk') ENCRYPTION = (TYPE = 'AWS_SSE_S3') DIRECTORY = (ENABLE = TRUE) "
     "FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = '|' SKIP_HEADER = 1) COPY_OPTIONS = (ON_ERROR "
     "= CONTINUE) COMMENT = 'landing'",
     nullptr},
    {S,
     "CREATE STAGE land_zone FILE_FORMAT = (type = CSV, null_if = (kind = NONE)) COPY_OPTIONS = ()",
     "CREATE STAGE land_zone FILE_FORMAT = (TYPE = CSV NULL_IF = (KIND = NONE)) COPY_OPTIONS = ()"},
    // External tables.
    {ALL,
     "CREATE EXTERNAL TABLE ext_clicks (c INT, u TEXT) STORED AS PARQUET LOCATION "
     "'s3://bkt-9/clicks/'",
     nullptr},
    {ALL,
     "CREATE OR REPLACE EXTERNAL TABLE IF NOT EXISTS ext_clicks (c INT) PARTITIONED BY (day_col "
     "DATE, hr INT) STORED AS INPUTFORMAT 'in.Fmt' OUTPUTFORMAT 'out.Fmt' LOCATION 's3://a/' "
     "TBLPROPERTIES ('skip' = '1', depth = 2)",
     nullptr},
    {ALL, "CREATE EXTERNAL TABLE ext_clicks LOCATION 's3://a/' STORED AS orc STORED AS AVRO",
     "CREATE EXTERNAL TABLE ext_clicks LOCATION 's3://a/' STORED AS ORC STORED AS AVRO"},
    {ALL, "CREATE TEMP EXTERNAL TABLE ext_clicks (c INT) TBLPROPERTIES ()", nullptr},
    {D, "CREATE EXTERNAL TABLE ext_clicks (c INT) TBLPROPERTIES (depth = 2,)",
     "CREATE EXTERNAL TABLE ext_clicks (c INT) TBLPROPERTIES (depth = 2)"},
    // Dynamic and iceberg tables: their clauses in any order, kept in it.
    {S,
     "CREATE DYNAMIC TABLE dw.dyn_sum TARGET_LAG = '20 minutes' WAREHOUSE = wh_small AS SELECT "
     "region_col, SUM(amt) AS total FROM sales GROUP BY region_col",
     nullptr},
    {S,
     "CREATE OR REPLACE DYNAMIC TABLE dyn_sum (r TEXT) WAREHOUSE = 'wh_x' REFRESH_MODE = "
     "incremental INITIALIZE = ON_SCHEDULE TARGET_LAG = 'DOWNSTREAM' CLUSTER BY (r) AS SELECT r "
     "FROM src",
     "CREATE OR REPLACE DYNAMIC TABLE dyn_sum (r TEXT) CLUSTER BY (r) WAREHOUSE = 'wh_x' "
     "REFRESH_MODE = INCREMENTAL INITIALIZE = ON_SCHEDULE TARGET_LAG = 'DOWNSTREAM' AS SELECT r "
     "FROM src"},
    {S, "CREATE ICEBERG TABLE ice_evt (v TEXT) BASE_LOCATION = 'ice/evt/'", nullptr},
    {S,
     "CREATE OR REPLACE ICEBERG TABLE ice_evt (v TEXT, n INT) EXTERNAL_VOLUME = 'vol_a' CATALOG "
     "= 'SNOWFLAKE' BASE_LOCATION = ice_path CATALOG_SYNC = 'cat_b' STORAGE_SERIALIZATION_POLICY "
     "= optimized AS SELECT 'a', 1",
     "CREATE OR REPLACE ICEBERG TABLE ice_evt (v TEXT, n INT) EXTERNAL_VOLUME = 'vol_a' CATALOG "
     "= 'SNOWFLAKE' BASE_LOCATION = ice_path CATALOG_SYNC = 'cat_b' STORAGE_SERIALIZATION_POLICY "
     "= OPTIMIZED AS SELECT 'a', 1"},
    // A table's COMMENT, in every dialect, and Snowflake's other properties.
    {ALL, "CREATE TABLE audit_rows (k INT) COMMENT = 'audit rows'", nullptr},
    {ALL, "CREATE TABLE audit_rows (k INT) COMMENT 'first' COMMENT = 'second' ON COMMIT DROP",
     nullptr},
    {G | B, "CREATE TABLE audit_rows (k INT) CLUSTER BY k COMMENT 'x'", nullptr},
    // LIKE comes before the columns and options.
    {ALL, "CREATE TABLE audit_rows LIKE base_rows COMMENT = 'copy'", nullptr},
    {G | D | B, "CREATE TABLE audit_rows LIKE base_rows (k INT) WITH (fill = 1)", nullptr},
    {S,
     "CREATE TABLE audit_rows COMMENT = 'a' (k INT, u TEXT) DATA_RETENTION_TIME_IN_DAYS = 3 "
     "MAX_DATA_EXTENSION_TIME_IN_DAYS = 14 CHANGE_TRACKING = true ENABLE_SCHEMA_EVOLUTION = FALSE "
     "DEFAULT_DDL_COLLATION = 'en-ci'",
     "CREATE TABLE audit_rows (k INT, u TEXT) COMMENT = 'a' DATA_RETENTION_TIME_IN_DAYS = 3 "
     "MAX_DATA_EXTENSION_TIME_IN_DAYS = 14 CHANGE_TRACKING = TRUE ENABLE_SCHEMA_EVOLUTION = FALSE "
     "DEFAULT_DDL_COLLATION = 'en-ci'"},
    {S,
     "CREATE TRANSIENT TABLE audit_rows (k INT, u TEXT) WITH ROW ACCESS POLICY gov.rap_x ON (u, "
     "k) AGGREGATION POLICY agg_p WITH TAG (gov.cost_center = 'fin', owner = 'ops') COPY GRANTS",
     "CREATE TRANSIENT TABLE audit_rows (k INT, u TEXT) COPY GRANTS WITH ROW ACCESS POLICY "
     "gov.rap_x ON (u, k) AGGREGATION POLICY agg_p WITH TAG (gov.cost_center = 'fin', owner = "
     "'ops')"},
    {S, "CREATE TABLE audit_rows (k INT) REQUIRE USER ON COMMIT PRESERVE ROWS", nullptr},
    {S, "CREATE TABLE audit_rows (k INT) (u TEXT) CLUSTER BY (k, u)",
     "CREATE TABLE audit_rows (k INT, u TEXT) CLUSTER BY (k, u)"},
    {S, "CREATE TABLE audit_rows COMMENT = 'c' CLONE base_rows",
     "CREATE TABLE audit_rows CLONE base_rows COMMENT = 'c'"},
    {ALL, "CREATE TABLE audit_rows CLONE base_rows (k INT) COMMENT 'x'", nullptr},
};

// In the Snowflake rows the canonical order can differ from the written one. CLUSTER BY (r) moves
// ahead of WAREHOUSE, a COMMENT written before the columns moves after them, COPY GRANTS moves
// ahead of WITH ROW ACCESS POLICY, and CLONE moves ahead of COMMENT. Also, (k INT) (u TEXT) merges
// into one column list. A row that pins an order therefore needs its canonical column.
TEST(CreateSnowflake, RoundTrips) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// One statement that must fail, in every dialect of its mask, with exactly this text.
struct ErrorRow {
    unsigned dialects;
    const char* sql;
    const char* text;  // after "sql parser error: "
};

// Positions count columns from 1. In the LENIENT row, "CREATE POLICY pol_region ON sales_ledger AS
// " fills 44 characters, so LENIENT starts at column 45. Failures at the end of input name EOF and
// carry no position, and the BASE_LOCATION row has neither a found token nor a position. The two
// TO rows hold a second "sql parser error:" inside the expected text itself, after the sentence
// about OWNER TO.
const ErrorRow kErrors[] = {
    // Policies.
    {ALL, "CREATE POLICY pol_region ON sales_ledger AS LENIENT",
     "Expected: one of PERMISSIVE or RESTRICTIVE, found: LENIENT at Line: 1, Column: 45"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger FOR MERGE",
     "Expected: one of ALL or SELECT or INSERT or UPDATE or DELETE, found: MERGE at Line: 1, "
     "Column: 46"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger TO 42",
     "Expected: CURRENT_USER, CURRENT_ROLE, SESSION_USER or identifier after OWNER TO. sql "
     "parser error: Expected: identifier, found: 42 at Line: 1, Column: 45"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger TO",
     "Expected: CURRENT_USER, CURRENT_ROLE, SESSION_USER or identifier after OWNER TO. sql "
     "parser error: Expected: identifier, found: EOF"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger USING region_col = 'eu'",
     "Expected: (, found: region_col at Line: 1, Column: 48"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger WITH CHECK", "Expected: (, found: EOF"},
    {ALL, "CREATE POLICY pol_region ON sales_ledger WITH CHECK (amt > 0) USING (amt < 9)",
     "Expected: end of statement, found: USING at Line: 1, Column: 63"},
    {ALL, "CREATE POLICY pol_region.extra ON sales_ledger",
     "Expected: ON, found: . at Line: 1, Column: 25"},
    {ALL, "CREATE POLICY IF NOT EXISTS pol_region ON sales_ledger",
     "Expected: ON, found: NOT at Line: 1, Column: 18"},
    // Connectors.
    {ALL, "CREATE CONNECTOR IF NOT EXISTS", "Expected: identifier, found: EOF"},
    {ALL, "CREATE OR REPLACE CONNECTOR feed_pg",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: CONNECTOR at Line: 1, Column: 19"},
    {ALL, "CREATE CONNECTOR feed_pg URL 'jdbc:pg://db1/x' TYPE 'pg'",
     "Expected: end of statement, found: TYPE at Line: 1, Column: 48"},
    {ALL, "CREATE CONNECTOR feed_pg TYPE 7",
     "Expected: literal string, found: 7 at Line: 1, Column: 31"},
    {ALL, "CREATE CONNECTOR feed_pg COMMENT = note_word",
     "Expected: string literal, found: note_word at Line: 1, Column: 36"},
    {ALL, "CREATE CONNECTOR feed_pg WITH DCPROPERTIES ()",
     "Expected: identifier, found: ) at Line: 1, Column: 45"},
    {ALL, "CREATE CONNECTOR feed_pg WITH DCPROPERTIES (host)",
     "Expected: =, found: ) at Line: 1, Column: 49"},
    {ALL, "CREATE CONNECTOR feed_pg.sub",
     "Expected: end of statement, found: . at Line: 1, Column: 25"},
    // Stages: Snowflake's only.
    {G | D | B, "CREATE STAGE land_zone",
     "Expected: an object type after CREATE, found: STAGE at Line: 1, Column: 8"},
    {G | D | B, "CREATE OR REPLACE STAGE land_zone",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: STAGE at Line: 1, Column: 19"},
    {S, "CREATE STAGE land_zone URL 's3://bkt-9/in/'",
     "Expected: =, found: 's3://bkt-9/in/' at Line: 1, Column: 28"},
    // A URL or an endpoint that is no string is reported at the token after it.
    {S, "CREATE STAGE land_zone URL = s3_path COMMENT = 'x'",
     "Expected: a URL statement, found: COMMENT at Line: 1, Column: 38"},
    {S, "CREATE STAGE land_zone ENDPOINT = 12", "Expected: an endpoint statement, found: EOF"},
    {S, "CREATE STAGE land_zone FILE_FORMAT = CSV",
     "Expected: (, found: CSV at Line: 1, Column: 38"},
    {S, "CREATE STAGE land_zone FILE_FORMAT = (TYPE = -3)",
     "Expected: expected option value, found: - at Line: 1, Column: 46"},
    {S, "CREATE STAGE land_zone FILE_FORMAT = (TYPE = (NESTED 1))",
     "Expected: =, found: 1 at Line: 1, Column: 54"},
    {S, "CREATE STAGE land_zone FILE_FORMAT = (7 = 8)",
     "Expected: another option, EOF, SemiColon, Comma or ')', found: = at Line: 1, Column: 41"},
    {S, "CREATE STAGE land_zone COMMENT = 'c' URL = 's3://x/'",
     "Expected: end of statement, found: URL at Line: 1, Column: 38"},
    {S, "CREATE STAGE land_zone COMMENT = bare",
     "Expected: string literal, found: bare at Line: 1, Column: 34"},
    // External tables.
    {ALL, "CREATE EXTERNAL TABLE ext_clicks (c INT) STORED AS XLSX",
     "Expected: fileformat, found: XLSX at Line: 1, Column: 52"},
    {ALL, "CREATE EXTERNAL TABLE ext_clicks (c INT) STORED PARQUET",
     "Expected: AS, found: PARQUET at Line: 1, Column: 49"},
    {ALL, "CREATE EXTERNAL TABLE ext_clicks (c INT) PARTITIONED BY (day_col)",
     "Expected: a data type name, found: ) at Line: 1, Column: 65"},
    {ALL, "CREATE EXTERNAL TABLE ext_clicks (c INT) TBLPROPERTIES ('k' = 'v') LOCATION 's3://a/'",
     "Expected: end of statement, found: LOCATION at Line: 1, Column: 68"},
    {ALL, "CREATE EXTERNAL TABLE ext_clicks (c INT) AS SELECT 1",
     "Expected: end of statement, found: AS at Line: 1, Column: 42"},
    {ALL, "CREATE EXTERNAL VIEW ext_clicks", "Expected: TABLE, found: VIEW at Line: 1, Column: 17"},
    {ALL, "CREATE EXTERNAL", "Expected: TABLE, found: EOF"},
    // Dynamic and iceberg tables.
    {G | D | B, "CREATE DYNAMIC TABLE dyn_sum TARGET_LAG = '1 hour' AS SELECT 1",
     "Expected: an object type after CREATE, found: DYNAMIC at Line: 1, Column: 8"},
    {G | D | B, "CREATE OR REPLACE ICEBERG TABLE ice_evt (v TEXT) BASE_LOCATION = 'p/'",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: ICEBERG at Line: 1, Column: 19"},
    {S, "CREATE DYNAMIC TABLE dyn_sum TARGET_LAG = 5 AS SELECT 1",
     "Expected: literal string, found: 5 at Line: 1, Column: 43"},
    // A value of none of the words is reported at the property's name.
    {S, "CREATE DYNAMIC TABLE dyn_sum REFRESH_MODE = SOMETIMES AS SELECT 1",
     "Expected: AUTO, FULL or INCREMENTAL, found: REFRESH_MODE at Line: 1, Column: 30"},
    {S, "CREATE DYNAMIC TABLE dyn_sum INITIALIZE = LATER AS SELECT 1",
     "Expected: ON_CREATE or ON_SCHEDULE, found: INITIALIZE at Line: 1, Column: 30"},
    {S, "CREATE DYNAMIC VIEW dyn_sum",
     "Expected: an SQL statement, found: DYNAMIC at Line: 1, Column: 8"},
    {S, "CREATE OR REPLACE DYNAMIC VIEW dyn_sum",
     "Expected: an SQL statement, found: OR at Line: 1, Column: 8"},
    {ALL, "CREATE TEMP DYNAMIC TABLE dyn_sum AS SELECT 1",
     "Expected: an object type after CREATE, found: DYNAMIC at Line: 1, Column: 13"},
    {S, "CREATE DYNAMIC TABLE dyn_sum WAREHOUSE = 3 AS SELECT 1",
     "Expected: identifier, found: 3 at Line: 1, Column: 42"},
    {S, "CREATE ICEBERG TABLE ice_evt (v TEXT)", "BASE_LOCATION is required for ICEBERG tables"},
    {S, "CREATE ICEBERG TABLE ice_evt (v TEXT) BASE_LOCATION 'p/'",
     "Expected: =, found: 'p/' at Line: 1, Column: 53"},
    {S, "CREATE ICEBERG TABLE ice_evt BASE_LOCATION = 'p/' STORAGE_SERIALIZATION_POLICY = TIGHT",
     "Expected: storage_serialization_policy, found: TIGHT at Line: 1, Column: 82"},
    // Snowflake's table properties, policies and tags.
    {G | D | B, "CREATE TABLE audit_rows (k INT) DATA_RETENTION_TIME_IN_DAYS = 'long'",
     "Expected: end of statement, found: DATA_RETENTION_TIME_IN_DAYS at Line: 1, Column: 33"},
    {S, "CREATE TABLE audit_rows (k INT) DATA_RETENTION_TIME_IN_DAYS = 'long'",
     "Expected: literal int, found: 'long' at Line: 1, Column: 63"},
    {S, "CREATE TABLE audit_rows (k INT) DATA_RETENTION_TIME_IN_DAYS = 1.5",
     "Could not parse '1.5' as u64: invalid digit found in string at Line: 1, Column: 63"},
    {S, "CREATE TABLE audit_rows (k INT) CHANGE_TRACKING = 1",
     "Expected: TRUE or FALSE, found: 1 at Line: 1, Column: 51"},
    {S, "CREATE TABLE audit_rows (k INT) ROW ACCESS POLICY rap_x ON k",
     "Expected: (, found: k at Line: 1, Column: 60"},
    // Elsewhere WITH starts an option list and ROW a row format.
    {G | D | B, "CREATE TABLE audit_rows (k INT) WITH TAG (a = 'b')",
     "Expected: (, found: TAG at Line: 1, Column: 38"},
    {G | D | B, "CREATE TABLE audit_rows (k INT) ROW ACCESS POLICY rap_x ON (k)",
     "Expected: FORMAT, found: ACCESS at Line: 1, Column: 37"},
    {S, "CREATE TABLE audit_rows (k INT) WITH SOMETHING",
     "Expected: one of AGGREGATION or TAG or ROW, found: SOMETHING at Line: 1, Column: 38"},
    {S, "CREATE TABLE audit_rows (k INT) TAG (cost_center = 5)",
     "Expected: literal string, found: 5 at Line: 1, Column: 52"},
    {S, "CREATE TABLE audit_rows (k INT) CLUSTER BY k",
     "Expected: (, found: k at Line: 1, Column: 44"},
    {S, "CREATE TABLE audit_rows (k INT) COPY ROWS",
     "Expected: GRANTS, found: ROWS at Line: 1, Column: 38"},
    {S, "CREATE TABLE audit_rows (k INT) PARTITION BY k COMMENT = 'x'",
     "Expected: end of statement, found: PARTITION at Line: 1, Column: 33"},
    {G | D | B, "CREATE TABLE audit_rows (k INT) CLONE base_rows",
     "Expected: end of statement, found: CLONE at Line: 1, Column: 33"},
    {G | D | B, "CREATE TABLE audit_rows (k INT) LIKE base_rows",
     "Expected: end of statement, found: LIKE at Line: 1, Column: 33"},
    {ALL, "CREATE TABLE audit_rows (k INT) REQUIRE ROLE",
     "Expected: end of statement, found: REQUIRE at Line: 1, Column: 33"},
    // COMMENT in the other dialects: a single-quoted string, and not after a
    // WITH or OPTIONS list.
    {G | D | B, "CREATE TABLE audit_rows (k INT) COMMENT = unquoted",
     "Expected: Token::SingleQuotedString, found: unquoted"},
    {G | D | B, "CREATE TABLE audit_rows (k INT) COMMENT",
     "Expected: Token::SingleQuotedString, found: EOF"},
    {S, "CREATE TABLE audit_rows (k INT) COMMENT", "Expected: string literal, found: EOF"},
    {G | B, "CREATE TABLE audit_rows (k INT) OPTIONS (z = 1) COMMENT = 'x'",
     "Expected: end of statement, found: COMMENT at Line: 1, Column: 49"},
    {G | D | B, "CREATE TABLE audit_rows (k INT) WITH (fill = 1) COMMENT = 'x'",
     "Expected: end of statement, found: COMMENT at Line: 1, Column: 49"},
};

// Each row is checked by expect_error_in for every dialect in its mask.
TEST(CreateSnowflake, Errors) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.text);
}

// The names of the expressions the visitor reaches, and the tables it reports.
struct Reached : Visitor {
    // A set, so an identifier reached twice counts once and the order of the walk is not kept.
    std::set<std::string> idents;
    // A vector, so relations stay in the order the visitor reports them, repeats included.
    std::vector<std::string> relations;
    // Only Ident nodes are recorded. The expected sets below hold both sides of owner_col =
    // user_col, so the walk still enters a node's children after Continue.
    VisitControl pre_expr(const Expr& e) override {
        if (const Ident* i = e.as<Ident>()) idents.insert(i->value);
        return VisitControl::Continue;
    }
    // Only the last part of the name is kept, so shop.ledger is recorded as ledger.
    VisitControl pre_relation(const ObjectName& n) override {
        relations.push_back(n.parts.back().value);
        return VisitControl::Continue;
    }
};

// Every statement of the text is walked into the same Reached, so gatherings from several
// statements would merge.
Reached reached_in(std::string_view sql, Dialect d) {
    Reached r;
    for (const Statement& s : testing::parse_ok(sql, d)) visit(s, r);
    return r;
}

TEST(CreateSnowflake, VisitorReachesExpressionsAndQueries) {
    Reached policy = reached_in(
        "CREATE POLICY pol_amt ON shop.ledger USING (owner_col = user_col) WITH CHECK (amt_col > "
        "0)",
        Dialect::Generic);
    // The USING and WITH CHECK expressions are reached. The policy name and the table after ON add
    // no Ident.
    EXPECT_EQ(policy.idents, (std::set<std::string>{"owner_col", "user_col", "amt_col"}));
    // The table after ON arrives only through pre_relation, trimmed to its last part.
    EXPECT_EQ(policy.relations, std::vector<std::string>{"ledger"});
    // In a DCPROPERTIES entry only the value is walked as an expression: port_col is reached, the
    // key port is not.
    EXPECT_EQ(reached_in("CREATE CONNECTOR feed_pg WITH DCPROPERTIES (port = port_col + 1)",
                         Dialect::DuckDb)
                  .idents,
              (std::set<std::string>{"port_col"}));
    // Likewise the quoted key 'depth' of a TBLPROPERTIES entry yields no Ident, while its value
    // depth_col does.
    EXPECT_EQ(reached_in("CREATE EXTERNAL TABLE ext_x (c INT) TBLPROPERTIES ('depth' = depth_col)",
                         Dialect::BigQuery)
                  .idents,
              (std::set<std::string>{"depth_col"}));
    Reached dynamic = reached_in(
        "CREATE DYNAMIC TABLE dyn_sum TARGET_LAG = '1 hour' CLUSTER BY (key_col) AS SELECT "
        "total_col FROM sales",
        Dialect::Snowflake);
    // The CLUSTER BY key and the query's select item are reached. The string value of TARGET_LAG
    // adds no Ident.
    EXPECT_EQ(dynamic.idents, (std::set<std::string>{"key_col", "total_col"}));
    // The dynamic table's own name is reported before sales, the table its query reads.
    EXPECT_EQ(dynamic.relations, (std::vector<std::string>{"dyn_sum", "sales"}));
}

}  // namespace
}  // namespace quarn::sql
