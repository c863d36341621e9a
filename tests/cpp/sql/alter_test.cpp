// ALTER, DROP, TRUNCATE, RENAME TABLE, COMMENT ON and ANALYZE: round trips
// per dialect, the reference parser's error texts, and what the visitor
// reaches inside them. The verdicts and texts of these rows are the
// reference parser's.

#include <gtest/gtest.h>

#include <set>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::expect_rendering_in;
using testing::parse_err;
using testing::parse_ok;
using testing::round_trip;

using namespace testing::dialect_masks;

// One accepted statement: the masks it is checked under, the input, and the rendering it must come
// back as. The same SQL may appear in more rows with other masks and another rendering, as ADD IF
// NOT EXISTS does: it keeps IF NOT EXISTS under G | D | B but loses it under S. Masks under which
// a text must be rejected are listed in kErrors instead.
struct RoundTrip {
    // Bits from testing::dialect_masks joined with |, handed whole to expect_rendering_in together
    // with the text and its expected rendering.
    unsigned dialects;
    // Input given to the parser. When canonical is nullptr the rendering is compared against this
    // same text, so an accepted row fixes the exact spelling, spacing and case the renderer must
    // produce.
    const char* sql;
    // A non-null value records a normalization. TYPE VARCHAR(20) comes back as SET DATA TYPE
    // VARCHAR(20), the IN and OUT modes of DROP FUNCTION arguments are dropped, false is written
    // FALSE, and a CHECK body is spaced as ( heft > 0 ).
    const char* canonical;  // nullptr: the same text
};

// One rejected statement, with the masks it must fail under and the exact message. Positions count
// from 1 and point at the token the parser stopped on. In ALTER TABLE parcels ADD COLUMN heft INT
// FIRST, the first 40 characters run through INT and the following space, so FIRST is reported at
// Column: 41.
struct ErrorRow {
    // Bits from testing::dialect_masks. One text is split across rows when dialects stop at
    // different places. For DROP TEMPORARY parcels, G | D stop at parcels, Column: 16, while B | S
    // already stop at TEMPORARY, Column: 6.
    unsigned dialects;
    // Messages that end at the end of input read found: EOF and carry no Line/Column part. A
    // changed keyword list in a parser message has to be copied into every row quoting it, such as
    // the ALTER TABLE operation list shared by many rows.
    const char* sql;
    const char* text;  // after "sql parser error: "
};

// Rows run from ALTER TABLE through its ICEBERG, DYNAMIC and EXTERNAL forms, then VIEW, SCHEMA,
// INDEX, TYPE, POLICY, CONNECTOR and USER. Then come DROP, TRUNCATE, RENAME TABLE, COMMENT ON and
// ANALYZE, ending with index-column options, trailing commas and the ENABLE, REPLICA IDENTITY,
// ALGORITHM and AUTO_INCREMENT clauses. Trailing-comma rows are accepted only under D, where the
// comma is dropped (DROP TABLE parcels, renders as DROP TABLE parcels); the same texts under G | B
// | S sit in kErrors.
const RoundTrip kRoundTrips[] = {
    {ALL, "ALTER TABLE parcels ADD COLUMN heft DOUBLE", nullptr},
    // The options keep their words as written: a name inside CHECK or
    // DEFAULT must not change case on the way back.
    {ALL, "ALTER TABLE parcels ADD COLUMN heft INT NOT NULL CHECK (heft > 0)",
     "ALTER TABLE parcels ADD COLUMN heft INT NOT NULL CHECK ( heft > 0 )"},
    {G | D | B, "ALTER TABLE parcels ADD IF NOT EXISTS heft INT DEFAULT 0 NOT NULL", nullptr},
    {S, "ALTER TABLE parcels ADD IF NOT EXISTS heft INT DEFAULT 0 NOT NULL",
     "ALTER TABLE parcels ADD heft INT DEFAULT 0 NOT NULL"},
    {G, "ALTER TABLE parcels ADD COLUMN heft INT FIRST", nullptr},
    {G, "ALTER TABLE parcels ADD COLUMN heft INT AFTER route_id", nullptr},
    {ALL, "ALTER TABLE parcels ADD CONSTRAINT pk_parcel PRIMARY KEY (parcel_id)", nullptr},
    {ALL, "ALTER TABLE parcels ADD UNIQUE (barcode)", nullptr},
    {ALL,
     "ALTER TABLE parcels ADD FOREIGN KEY (route_id) REFERENCES routes (route_id) ON DELETE "
     "CASCADE",
     nullptr},
    {ALL, "ALTER TABLE parcels ADD CONSTRAINT ck_heft CHECK (heft > 0) NOT ENFORCED NOT VALID",
     nullptr},
    {ALL, "ALTER TABLE parcels DROP COLUMN IF EXISTS heft CASCADE", nullptr},
    {G | D | B, "ALTER TABLE parcels DROP barcode, DROP COLUMN heft", nullptr},
    {S, "ALTER TABLE parcels DROP COLUMN heft, barcode", nullptr},
    {ALL, "ALTER TABLE parcels DROP CONSTRAINT IF EXISTS ck_heft RESTRICT", nullptr},
    {ALL, "ALTER TABLE parcels DROP PRIMARY KEY", nullptr},
    {ALL, "ALTER TABLE parcels DROP FOREIGN KEY fk_route", nullptr},
    {ALL, "ALTER TABLE parcels DROP INDEX ix_barcode", nullptr},
    {ALL, "ALTER TABLE parcels DROP CLUSTERING KEY", nullptr},
    {ALL, "ALTER TABLE parcels RENAME TO parcels_v2", nullptr},
    {ALL, "ALTER TABLE parcels RENAME AS parcels_v2", nullptr},
    {ALL, "ALTER TABLE parcels RENAME COLUMN heft TO mass", nullptr},
    {ALL, "ALTER TABLE parcels RENAME heft TO mass", nullptr},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft SET DEFAULT heft_default + 1", nullptr},
    {ALL, "ALTER TABLE parcels ALTER heft DROP DEFAULT", nullptr},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft SET NOT NULL", nullptr},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft DROP NOT NULL", nullptr},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft SET DATA TYPE BIGINT", nullptr},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft TYPE VARCHAR(20)",
     "ALTER TABLE parcels ALTER COLUMN heft SET DATA TYPE VARCHAR(20)"},
    {ALL, "ALTER TABLE parcels CHANGE COLUMN heft mass DECIMAL(10, 2)", nullptr},
    {ALL, "ALTER TABLE parcels MODIFY heft BIGINT NOT NULL", nullptr},
    {ALL, "ALTER TABLE parcels CLUSTER BY (route_id, to_date(shipped_at))", nullptr},
    {ALL, "ALTER TABLE IF EXISTS ops.parcels SUSPEND RECLUSTER", nullptr},
    {ALL, "ALTER TABLE parcels RESUME RECLUSTER", nullptr},
    {ALL, "ALTER TABLE parcels SWAP WITH parcels_stage", nullptr},
    {ALL, "ALTER TABLE parcels SET (fillfactor = 70, autovacuum_enabled = false)",
     "ALTER TABLE parcels SET (fillfactor = 70, autovacuum_enabled = FALSE)"},
    {ALL, "ALTER TABLE parcels SET TBLPROPERTIES ('retention' = '30')", nullptr},
    {G, "ALTER TABLE parcels OWNER TO dispatcher", nullptr},
    {ALL, "ALTER TABLE parcels VALIDATE CONSTRAINT ck_heft", nullptr},
    {ALL, "ALTER TABLE ONLY parcels ADD COLUMN heft INT", nullptr},
    {ALL, "ALTER TABLE parcels ON CLUSTER east ADD COLUMN heft INT", nullptr},
    {ALL, "ALTER TABLE parcels ADD COLUMN heft INT, RENAME TO parcels_v2", nullptr},
    {D, "ALTER TABLE parcels ADD COLUMN heft INT,", "ALTER TABLE parcels ADD COLUMN heft INT"},
    {ALL, "ALTER ICEBERG TABLE lake.parcels ADD COLUMN heft INT", nullptr},
    {S, "ALTER DYNAMIC TABLE dw.parcel_rollup REFRESH", nullptr},
    {S, "ALTER DYNAMIC TABLE dw.parcel_rollup SUSPEND", nullptr},
    {S, "ALTER DYNAMIC TABLE dw.parcel_rollup RESUME", nullptr},
    {S, "ALTER EXTERNAL TABLE IF EXISTS raw.parcel_files REFRESH 'day=1/'", nullptr},
    {G, "ALTER TABLE parcels ADD UNIQUE KEY (barcode)", "ALTER TABLE parcels ADD UNIQUE (barcode)"},
    {ALL, "ALTER VIEW v_parcels AS SELECT parcel_id FROM parcels", nullptr},
    {ALL, "ALTER VIEW v_parcels (pid, rid) AS SELECT parcel_id, route_id FROM parcels", nullptr},
    {ALL, "ALTER VIEW v_parcels WITH (check_option = 'local') AS SELECT 1", nullptr},
    {ALL, "ALTER SCHEMA depot RENAME TO depot2", nullptr},
    {ALL, "ALTER SCHEMA IF EXISTS depot OWNER TO dispatcher", nullptr},
    {ALL, "ALTER SCHEMA depot ADD REPLICA 'eu-west' OPTIONS (lag = 5)", nullptr},
    {ALL, "ALTER SCHEMA depot DROP REPLICA 'eu-west'", nullptr},
    {ALL, "ALTER SCHEMA depot SET OPTIONS (description = 'depot data')", nullptr},
    {ALL, "ALTER SCHEMA depot SET DEFAULT COLLATE 'und:ci'", nullptr},
    {ALL, "ALTER INDEX ix_barcode RENAME TO ix_barcode2", nullptr},
    {ALL, "ALTER TYPE parcel_state RENAME TO parcel_status", nullptr},
    {ALL, "ALTER TYPE parcel_state ADD VALUE IF NOT EXISTS 'lost' BEFORE 'delivered'", nullptr},
    {ALL, "ALTER TYPE parcel_state ADD VALUE 'held' AFTER 'sorted'", nullptr},
    {ALL, "ALTER TYPE parcel_state RENAME VALUE 'held' TO 'on_hold'", nullptr},
    {ALL, "ALTER POLICY p_depot ON parcels RENAME TO p_depot2", nullptr},
    {ALL,
     "ALTER POLICY p_depot ON parcels TO dispatcher, CURRENT_USER USING (depot_id = 3) WITH CHECK "
     "(heft < 100)",
     nullptr},
    {ALL, "ALTER POLICY p_depot ON parcels", nullptr},
    {ALL, "ALTER CONNECTOR feed_a SET DCPROPERTIES ('host' = 'h1', 'port' = '5432')", nullptr},
    {ALL, "ALTER CONNECTOR feed_a SET URL 'jdbc:pg://h1/db'", nullptr},
    {ALL, "ALTER CONNECTOR feed_a SET OWNER USER dispatcher", nullptr},
    {ALL, "ALTER CONNECTOR feed_a SET OWNER ROLE 'ops'", nullptr},
    {ALL, "ALTER CONNECTOR feed_a SET", nullptr},
    {ALL, "ALTER USER courier SET DISPLAY_NAME = 'Courier' DEFAULT_ROLE = dispatch", nullptr},
    {ALL, "ALTER USER courier SET DISPLAY_NAME = 'Courier', DEFAULT_ROLE = dispatch", nullptr},
    {ALL, "ALTER USER IF EXISTS courier UNSET TAG region, tier", nullptr},
    {ALL, "ALTER USER courier SET TAG region = 'north'", nullptr},
    {ALL, "ALTER USER courier UNSET DISPLAY_NAME", nullptr},
    {ALL, "ALTER USER courier WITH PASSWORD 'pw9'", nullptr},
    {ALL, "ALTER USER courier ENCRYPTED PASSWORD 'pw9'", nullptr},
    {ALL, "ALTER USER courier PASSWORD NULL", nullptr},
    {ALL, "ALTER USER courier RENAME TO courier2", nullptr},
    {ALL, "ALTER USER courier RESET PASSWORD ENROLL MFA", nullptr},
    {ALL, "ALTER USER courier ABORT ALL QUERIES", nullptr},
    {ALL, "ALTER USER courier SET AUTHENTICATION POLICY ap1", nullptr},
    {ALL, "ALTER USER courier UNSET SESSION POLICY", nullptr},
    {ALL, "ALTER USER courier SET DEFAULT_SECONDARY_ROLES = ('ALL')", nullptr},
    {ALL, "ALTER USER courier ADD DELEGATED AUTHORIZATION OF ROLE r1 TO SECURITY INTEGRATION i1",
     nullptr},
    {ALL, "ALTER USER courier REMOVE DELEGATED AUTHORIZATIONS FROM SECURITY INTEGRATION i1",
     nullptr},
    {ALL, "ALTER USER courier MODIFY MFA METHOD totp SET COMMENT 'phone'", nullptr},
    {ALL, "ALTER USER courier ADD MFA METHOD OTP COUNT = 3", nullptr},
    {ALL, "ALTER USER courier", nullptr},
    {ALL, "ALTER USER courier SET", nullptr},
    {ALL, "DROP TABLE parcels, routes CASCADE", nullptr},
    {ALL, "DROP TABLE IF EXISTS parcels PURGE", nullptr},
    {ALL, "DROP TABLE parcels CASCADE PURGE", nullptr},
    {ALL, "DROP TABLE parcels RESTRICT", nullptr},
    {G | D, "DROP TEMPORARY TABLE parcels_tmp", nullptr},
    {G | D, "DROP TEMPORARY VIEW v_tmp", nullptr},
    {ALL, "DROP VIEW v_parcels, v_routes", nullptr},
    {ALL, "DROP MATERIALIZED VIEW mv_parcels", nullptr},
    {ALL, "DROP SCHEMA depot CASCADE", nullptr},
    {ALL, "DROP DATABASE IF EXISTS logistics", nullptr},
    {ALL, "DROP SEQUENCE seq_parcel", nullptr},
    {ALL, "DROP STAGE IF EXISTS landing PURGE", nullptr},
    {ALL, "DROP INDEX IF EXISTS ix_barcode CASCADE", nullptr},
    {ALL, "DROP INDEX ix_barcode ON parcels", nullptr},
    {ALL, "DROP ROLE IF EXISTS dispatcher, courier", nullptr},
    {ALL, "DROP USER courier", nullptr},
    {ALL, "DROP TYPE parcel_state CASCADE", nullptr},
    {ALL, "DROP STREAM st_parcels", nullptr},
    {ALL, "DROP POLICY p_depot ON parcels CASCADE", nullptr},
    {ALL, "DROP POLICY IF EXISTS p_depot ON parcels", nullptr},
    {ALL, "DROP SECRET s3_depot", nullptr},
    {D, "DROP PERSISTENT SECRET IF EXISTS s3_depot", nullptr},
    {G | D, "DROP TEMPORARY SECRET s3_depot FROM memory", nullptr},
    {ALL, "DROP EXTENSION IF EXISTS spatial, fts CASCADE", nullptr},
    {ALL, "DROP FUNCTION f_heft", nullptr},
    {ALL, "DROP FUNCTION IF EXISTS f_heft(INT, TEXT), f_route CASCADE", nullptr},
    {ALL, "DROP FUNCTION f_heft(IN w INT, OUT z DOUBLE PRECISION)",
     "DROP FUNCTION f_heft(w INT, z DOUBLE PRECISION)"},
    {ALL, "DROP FUNCTION f_heft(w INT DEFAULT 1)", nullptr},
    {ALL, "DROP PROCEDURE p_load(INT)", nullptr},
    {ALL, "DROP PROCEDURE IF EXISTS p_load", nullptr},
    {G, "DROP TRIGGER IF EXISTS tr_parcel ON parcels CASCADE", nullptr},
    {G, "DROP TRIGGER tr_parcel", nullptr},
    {ALL, "DROP CONNECTOR IF EXISTS feed_a", nullptr},
    {D, "DROP TABLE parcels,", "DROP TABLE parcels"},
    {ALL, "TRUNCATE parcels", nullptr},
    {ALL, "TRUNCATE TABLE IF EXISTS ONLY parcels, ONLY routes", nullptr},
    {G, "TRUNCATE parcels, routes RESTART IDENTITY CASCADE", nullptr},
    {G, "TRUNCATE parcels CONTINUE IDENTITY RESTRICT", nullptr},
    {ALL, "TRUNCATE TABLE parcels ON CLUSTER east", nullptr},
    {ALL, "TRUNCATE parcels PARTITION (shipped_on = '2024-01-01')", nullptr},
    {D, "TRUNCATE parcels,", "TRUNCATE parcels"},
    {ALL, "RENAME TABLE parcels TO parcels_old", nullptr},
    {ALL, "RENAME TABLE ops.a1 TO ops.b1, ops.a2 TO ops.b2", nullptr},
    {D, "RENAME TABLE parcels TO p2,", "RENAME TABLE parcels TO p2"},
    {G | S, "COMMENT ON TABLE parcels IS 'one row per parcel'", nullptr},
    {G | S, "COMMENT IF EXISTS ON COLUMN parcels.heft IS NULL", nullptr},
    {G | S, "COMMENT ON SCHEMA depot IS 'depot data'", nullptr},
    {G | S, "COMMENT ON DATABASE logistics IS 'all of it'", nullptr},
    {G | S, "COMMENT ON EXTENSION spatial IS 'geo'", nullptr},
    {G | S, "COMMENT ON ROLE dispatcher IS 'dispatch'", nullptr},
    {G | S, "COMMENT ON USER courier IS 'courier'", nullptr},
    {ALL, "ANALYZE", nullptr},
    {ALL, "ANALYZE parcels", nullptr},
    {ALL, "ANALYZE TABLE ops.parcels", nullptr},
    {ALL, "ANALYZE TABLE", nullptr},
    {ALL, "ANALYZE parcels (heft, route_id)", nullptr},
    {ALL, "ANALYZE parcels PARTITION (shipped_on = '2024-01-01', depot) COMPUTE STATISTICS NOSCAN",
     nullptr},
    {ALL, "ANALYZE parcels FOR COLUMNS heft, route_id CACHE METADATA", nullptr},
    {ALL, "ANALYZE parcels FOR COLUMNS", nullptr},
    {ALL,
     "ALTER TABLE parcels ADD PRIMARY KEY (parcel_id int4_ops DESC NULLS LAST, lower(barcode))",
     nullptr},
    {ALL, "ALTER TABLE parcels ADD CONSTRAINT uq UNIQUE (barcode ops.text_ops)", nullptr},
    // After a trailing comma only the words that start another clause end the list.
    {D, "ALTER TABLE parcels ADD COLUMN heft INT, SET (fillfactor = 70)", nullptr},
    {D, "DROP TABLE parcels, restrict", nullptr},
    {ALL, "ALTER TABLE parcels ENABLE ROW LEVEL SECURITY", nullptr},
    {ALL, "ALTER TABLE parcels DISABLE TRIGGER tr_parcel", nullptr},
    {ALL, "ALTER TABLE parcels ENABLE ALWAYS RULE r_parcel", nullptr},
    {ALL, "ALTER TABLE parcels NO FORCE ROW LEVEL SECURITY", nullptr},
    {ALL, "ALTER TABLE parcels REPLICA IDENTITY USING INDEX ix_barcode", nullptr},
    {ALL, "ALTER TABLE parcels REPLICA IDENTITY FULL", nullptr},
    {ALL, "ALTER TABLE parcels ALGORITHM = INPLACE, LOCK SHARED", nullptr},
    {ALL, "ALTER TABLE parcels AUTO_INCREMENT = 500", nullptr},
};

// Rows complement kRoundTrips: many texts appear here under the masks that table leaves out, such
// as ADD COLUMN ... FIRST, accepted under G and rejected under D | B | S. When a whole statement
// kind is unknown to a dialect, the error comes from the statement start, not the clause. ALTER
// DYNAMIC TABLE fails at Column: 7 under G | D | B, and every COMMENT row under D | B fails at
// Column: 1 expecting an SQL statement, whatever follows.
const ErrorRow kErrors[] = {
    {D | B | S, "ALTER TABLE parcels ADD COLUMN heft INT FIRST",
     "Expected: end of statement, found: FIRST at Line: 1, Column: 41"},
    {D | B | S, "ALTER TABLE parcels ADD COLUMN heft INT AFTER route_id",
     "Expected: end of statement, found: AFTER at Line: 1, Column: 41"},
    {S, "ALTER TABLE parcels DROP barcode, DROP COLUMN heft",
     "Expected: end of statement, found: COLUMN at Line: 1, Column: 40"},
    {G | D | B, "ALTER TABLE parcels DROP COLUMN heft, barcode",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: barcode at Line: 1, Column: 39"},
    {D | B | S, "ALTER TABLE parcels OWNER TO dispatcher",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: OWNER at Line: 1, Column: 21"},
    {G | B | S, "ALTER TABLE parcels ADD COLUMN heft INT,",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: EOF"},
    {G | D | B, "ALTER DYNAMIC TABLE dw.parcel_rollup REFRESH",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: DYNAMIC at Line: 1, Column: 7"},
    {G | D | B, "ALTER DYNAMIC TABLE dw.parcel_rollup SUSPEND",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: DYNAMIC at Line: 1, Column: 7"},
    {G | D | B, "ALTER DYNAMIC TABLE dw.parcel_rollup RESUME",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: DYNAMIC at Line: 1, Column: 7"},
    {G | D | B, "ALTER EXTERNAL TABLE IF EXISTS raw.parcel_files REFRESH 'day=1/'",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: EXTERNAL at Line: 1, Column: 7"},
    {ALL, "ALTER TABLE parcels",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: EOF"},
    {ALL, "ALTER TABLE parcels RENAME", "Expected: identifier, found: EOF"},
    {ALL, "ALTER TABLE parcels FROB heft",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: FROB at Line: 1, Column: 21"},
    {ALL, "ALTER TABLE parcels ADD CONSTRAINT c9",
     "Expected: PRIMARY, UNIQUE, FOREIGN, or CHECK, found: EOF"},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft SET",
     "Expected: SET/DROP NOT NULL, SET DEFAULT, or SET DATA TYPE after ALTER COLUMN, found: SET at "
     "Line: 1, Column: 39"},
    {ALL, "ALTER TABLE parcels ALTER COLUMN heft COMMENT 'x'",
     "Expected: SET/DROP NOT NULL, SET DEFAULT, or SET DATA TYPE after ALTER COLUMN, found: "
     "COMMENT at Line: 1, Column: 39"},
    {ALL, "ALTER TABLE parcels CLUSTER BY route_id",
     "Expected: (, found: route_id at Line: 1, Column: 32"},
    {ALL, "ALTER TABLE parcels ADD COLUMN heft INT BOGUS",
     "Expected: end of statement, found: BOGUS at Line: 1, Column: 41"},
    {G, "ALTER TABLE parcels OWNER TO", "Expected: identifier, found: EOF"},
    {D | B | S, "ALTER TABLE parcels OWNER TO",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: OWNER at Line: 1, Column: 21"},
    {D | B | S, "ALTER TABLE parcels ADD UNIQUE KEY (barcode)",
     "Expected: `index_name` or `(column_name [, ...])`, found: ( at Line: 1, Column: 36"},
    {ALL, "ALTER TABLE parcels ADD PRIMARY KEY",
     "Expected: a list of columns in parentheses, found: EOF"},
    {ALL, "ALTER TABLE parcels SET OPTIONS (description = 'd')",
     "Expected: (, found: OPTIONS at Line: 1, Column: 25"},
    {G | D | B, "ALTER DYNAMIC TABLE dw.parcel_rollup REBUILD",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: DYNAMIC at Line: 1, Column: 7"},
    {S, "ALTER DYNAMIC TABLE dw.parcel_rollup REBUILD",
     "Expected: REFRESH, SUSPEND, or RESUME after ALTER DYNAMIC TABLE, found: REBUILD at Line: 1, "
     "Column: 38"},
    {G | D | B, "ALTER EXTERNAL TABLE raw.parcel_files ADD COLUMN heft INT",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: EXTERNAL at Line: 1, Column: 7"},
    {S, "ALTER EXTERNAL TABLE raw.parcel_files ADD COLUMN heft INT",
     "Expected: REFRESH after ALTER EXTERNAL TABLE, found: ADD at Line: 1, Column: 39"},
    {ALL, "ALTER VIEW v_parcels RENAME TO v_parcels2",
     "Expected: AS, found: RENAME at Line: 1, Column: 22"},
    {ALL, "ALTER VIEW v_parcels () AS SELECT 1",
     "Expected: identifier, found: ) at Line: 1, Column: 23"},
    {ALL, "ALTER MATERIALIZED VIEW mv_parcels RENAME TO mv2",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: MATERIALIZED at Line: 1, Column: 7"},
    {ALL, "ALTER SCHEMA depot", "Expected: ALTER SCHEMA operation, found: EOF"},
    {ALL, "ALTER SCHEMA depot ADD",
     "Expected: ALTER SCHEMA operation, found: ADD at Line: 1, Column: 20"},
    {ALL, "ALTER INDEX ix_barcode SET TABLESPACE fast",
     "Expected: RENAME after ALTER INDEX, found: SET at Line: 1, Column: 24"},
    {ALL, "ALTER INDEX ix_barcode RENAME ix2",
     "Expected: TO after RENAME, found: ix2 at Line: 1, Column: 31"},
    {ALL, "ALTER TYPE parcel_state ADD",
     "Expected: {RENAME TO | { RENAME | ADD } VALUE}, found: ADD at Line: 1, Column: 25"},
    {ALL, "ALTER TYPE parcel_state RENAME VALUE 'held'", "Expected: TO, found: EOF"},
    {ALL, "ALTER POLICY p_depot ON parcels USING depot_id = 3",
     "Expected: (, found: depot_id at Line: 1, Column: 39"},
    {ALL, "ALTER POLICY p_depot ON parcels RENAME", "Expected: TO, found: EOF"},
    {ALL, "ALTER POLICY p_depot parcels", "Expected: ON, found: parcels at Line: 1, Column: 22"},
    {ALL, "ALTER CONNECTOR feed_a SET SHADE 'x'",
     "Expected: end of statement, found: SHADE at Line: 1, Column: 28"},
    {ALL, "ALTER CONNECTOR feed_a", "Expected: SET, found: EOF"},
    {ALL, "ALTER USER courier UNSET", "Expected: identifier, found: EOF"},
    {ALL, "ALTER USER courier SET DISPLAY_NAME", "Expected: =, found: EOF"},
    {ALL, "ALTER USER courier SET DISPLAY_NAME =", "Expected: expected option value, found: EOF"},
    {ALL, "ALTER USER courier RESET",
     "Expected: end of statement, found: RESET at Line: 1, Column: 20"},
    {ALL, "ALTER USER courier ENROLL MFA RESET PASSWORD",
     "Expected: end of statement, found: RESET at Line: 1, Column: 31"},
    {ALL, "ALTER USER courier WITH PASSWORD", "Expected: literal string, found: EOF"},
    {ALL, "ALTER ROLE dispatcher RENAME TO dispatcher2",
     "ALTER ROLE is only support for PostgreSqlDialect, MsSqlDialect"},
    {ALL, "ALTER SEQUENCE seq_parcel RESTART WITH 1",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: SEQUENCE at Line: 1, Column: 7"},
    {ALL, "ALTER WAREHOUSE wh_small SUSPEND",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: WAREHOUSE at Line: 1, Column: 7"},
    {ALL, "DROP TABLE parcels CASCADE RESTRICT",
     "Cannot specify both CASCADE and RESTRICT in DROP at Line: 1, Column: 20"},
    {ALL, "DROP TABLE parcels RESTRICT CASCADE",
     "Expected: end of statement, found: CASCADE at Line: 1, Column: 29"},
    {B | S, "DROP TEMPORARY TABLE parcels_tmp",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: TEMPORARY at Line: 1, Column: 6"},
    {B | S, "DROP TEMPORARY VIEW v_tmp",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: TEMPORARY at Line: 1, Column: 6"},
    {ALL, "DROP ROLE ops.dispatcher CASCADE",
     "Cannot specify CASCADE, RESTRICT, or PURGE in DROP ROLE at Line: 1, Column: 26"},
    {ALL, "DROP POLICY IF EXISTS p_depot", "Expected: ON, found: EOF"},
    {ALL, "DROP POLICY p_depot ON", "Expected: identifier, found: EOF"},
    {G | B | S, "DROP PERSISTENT SECRET IF EXISTS s3_depot",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: PERSISTENT at Line: 1, Column: 6"},
    {B | S, "DROP TEMPORARY SECRET s3_depot FROM memory",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: TEMPORARY at Line: 1, Column: 6"},
    {ALL, "DROP FUNCTION f_heft(", "Expected: a data type name, found: EOF"},
    {D | B | S, "DROP TRIGGER IF EXISTS tr_parcel ON parcels CASCADE",
     "Expected: an object type after DROP, found: TRIGGER at Line: 1, Column: 6"},
    {D | B | S, "DROP TRIGGER tr_parcel",
     "Expected: an object type after DROP, found: TRIGGER at Line: 1, Column: 6"},
    {ALL, "DROP CONNECTOR feed_a CASCADE",
     "Expected: end of statement, found: CASCADE at Line: 1, Column: 23"},
    {ALL, "DROP WAREHOUSE wh_small",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: WAREHOUSE at Line: 1, Column: 6"},
    {ALL, "DROP MACRO m_pct",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: MACRO at Line: 1, Column: 6"},
    {ALL, "DROP MATERIALIZED TABLE t",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: MATERIALIZED at Line: 1, Column: 6"},
    {G | D, "DROP TEMPORARY parcels",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: parcels at Line: 1, Column: 16"},
    {B | S, "DROP TEMPORARY parcels",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: TEMPORARY at Line: 1, Column: 6"},
    {ALL, "DROP TABLE", "Expected: identifier, found: EOF"},
    {G | B | S, "DROP TABLE parcels,", "Expected: identifier, found: EOF"},
    {ALL, "DROP",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: EOF"},
    {D | B | S, "TRUNCATE parcels, routes RESTART IDENTITY CASCADE",
     "Expected: end of statement, found: RESTART at Line: 1, Column: 26"},
    {D | B | S, "TRUNCATE parcels CONTINUE IDENTITY RESTRICT",
     "Expected: end of statement, found: CONTINUE at Line: 1, Column: 18"},
    {ALL, "TRUNCATE parcels ON CLUSTER east CASCADE",
     "Expected: end of statement, found: CASCADE at Line: 1, Column: 34"},
    {ALL, "TRUNCATE parcels RESTART",
     "Expected: end of statement, found: RESTART at Line: 1, Column: 18"},
    {ALL, "TRUNCATE parcels ON", "Expected: end of statement, found: ON at Line: 1, Column: 18"},
    {G | B | S, "TRUNCATE parcels,", "Expected: identifier, found: EOF"},
    {ALL, "RENAME TABLE parcels", "Expected: TO, found: EOF"},
    {ALL, "RENAME TABLE parcels TO", "Expected: identifier, found: EOF"},
    {ALL, "RENAME VIEW v1 TO v2",
     "Expected: KEYWORD `TABLE` after RENAME, found: VIEW at Line: 1, Column: 8"},
    {G | B | S, "RENAME TABLE parcels TO p2,", "Expected: identifier, found: EOF"},
    {D | B, "COMMENT ON TABLE parcels IS 'one row per parcel'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT IF EXISTS ON COLUMN parcels.heft IS NULL",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT ON SCHEMA depot IS 'depot data'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT ON DATABASE logistics IS 'all of it'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT ON EXTENSION spatial IS 'geo'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT ON ROLE dispatcher IS 'dispatch'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {D | B, "COMMENT ON USER courier IS 'courier'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {G | S, "COMMENT ON VIEW v_parcels IS 'x'",
     "Expected: comment object_type, found: VIEW at Line: 1, Column: 12"},
    {D | B, "COMMENT ON VIEW v_parcels IS 'x'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {G | S, "COMMENT ON TABLE parcels IS", "Expected: literal string, found: EOF"},
    {D | B, "COMMENT ON TABLE parcels IS",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {G | S, "COMMENT ON TABLE parcels", "Expected: IS, found: EOF"},
    {D | B, "COMMENT ON TABLE parcels",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {G | S, "COMMENT ON TABLE parcels IS $$x$$",
     "Expected: literal string, found: $$x$$ at Line: 1, Column: 29"},
    {D | B, "COMMENT ON TABLE parcels IS $$x$$",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {G | S, "COMMENT IF ON TABLE parcels IS 'x'", "Expected: ON, found: IF at Line: 1, Column: 9"},
    {D | B, "COMMENT IF ON TABLE parcels IS 'x'",
     "Expected: an SQL statement, found: COMMENT at Line: 1, Column: 1"},
    {ALL, "ANALYZE parcels COMPUTE", "Expected: STATISTICS, found: EOF"},
    {ALL, "ANALYZE parcels FOR", "Expected: COLUMNS, found: EOF"},
    {ALL, "ANALYZE parcels PARTITION", "Expected: (, found: EOF"},
    {ALL, "ANALYZE parcels, routes", "Expected: end of statement, found: , at Line: 1, Column: 16"},
    {ALL, "ANALYZE parcels BOGUS",
     "Expected: end of statement, found: BOGUS at Line: 1, Column: 17"},
    {ALL, "ALTER TABLE parcels ADD PRIMARY KEY (parcel_id ASC int4_ops)",
     "Expected: ), found: int4_ops at Line: 1, Column: 52"},
    {ALL, "ALTER TABLE parcels ADD UNIQUE (barcode NULLS)",
     "Expected: ), found: NULLS at Line: 1, Column: 41"},
    {D, "ALTER TABLE parcels ADD COLUMN heft INT, CLUSTER BY (heft)",
     "Expected: end of statement, found: CLUSTER at Line: 1, Column: 42"},
    {ALL, "ANALYZE parcels CACHE CACHE METADATA",
     "Expected: METADATA, found: CACHE at Line: 1, Column: 23"},
    {ALL, "ALTER TABLE parcels ENABLE",
     "Expected: ALWAYS, REPLICA, ROW LEVEL SECURITY, RULE, or TRIGGER after ENABLE, found: EOF"},
    {ALL, "ALTER TABLE parcels DISABLE ALWAYS TRIGGER tr_parcel",
     "Expected: ROW LEVEL SECURITY, RULE, or TRIGGER after DISABLE, found: ALWAYS at Line: 1, "
     "Column: 29"},
    {ALL, "ALTER TABLE parcels FORCE ROW",
     "Expected: ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES "
     "after ALTER TABLE, found: FORCE at Line: 1, Column: 21"},
    {ALL, "ALTER TABLE parcels REPLICA IDENTITY",
     "Expected: NOTHING, FULL, DEFAULT, or USING INDEX index_name after REPLICA IDENTITY, found: "
     "EOF"},
    {ALL, "ALTER TABLE parcels ALGORITHM = FAST",
     "Expected: DEFAULT, INSTANT, INPLACE, or COPY after ALGORITHM [=], found: FAST at Line: 1, "
     "Column: 33"},
    {ALL, "ALTER TABLE parcels LOCK = LOOSE",
     "Expected: DEFAULT, EXCLUSIVE, NONE or SHARED after LOCK [=], found: LOOSE at Line: 1, "
     "Column: 28"},
    {ALL, "ALTER TABLE parcels AUTO_INCREMENT = 'x'",
     "Expected: literal number, found: 'x' at Line: 1, Column: 38"},
};

// Each row is checked with only its own mask, text and expectation, and nothing carries between
// rows, so rows can be added or reordered anywhere in the table. canonical is passed as is,
// nullptr included, and the helper decides what an absent rendering means.
TEST(Alter, RoundTripTable) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// Word order matters in these rows. DROP TABLE parcels CASCADE RESTRICT is rejected at CASCADE,
// Column: 20, for naming both options. RESTRICT CASCADE instead accepts RESTRICT and reports
// CASCADE at Column: 29 as unexpected trailing text.
TEST(Alter, ErrorTable) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.text);
}

// Counts the queries and collects the names the visitor reaches.
struct Reached : Visitor {
    // Bumped once per query the walk enters, nested ones included.
    int queries = 0;
    // A set, so a name reached twice is stored once and the order of visits is not compared.
    std::set<std::string> names;
    // Returning Continue lets the walk go on into the query's clauses; that is how the inner
    // SELECT of a derived table is reached and counted.
    VisitControl pre_query(const Query&) override {
        ++queries;
        return VisitControl::Continue;
    }
    // Only bare Ident expressions are recorded. Other expressions, such as function calls, add
    // nothing themselves, but returning Continue still lets the walk reach their arguments. So
    // to_date(shipped_at) contributes shipped_at and not to_date.
    VisitControl pre_expr(const Expr& e) override {
        // The pointer is tested before use, so expressions that are not an Ident are skipped here.
        if (auto* i = e.as<Ident>()) names.insert(i->value);
        return VisitControl::Continue;
    }
};

// Parses with parse_ok in the given dialect, Generic unless one is named. Every statement is
// walked with the same Reached, so counts and names add up over all statements of the text.
Reached reach(std::string_view sql, Dialect d = Dialect::Generic) {
    Reached r;
    for (const auto& s : parse_ok(sql, d)) visit(s, r);
    // Returned by value; Reached holds only an int and copied strings, so it stays usable after
    // the parsed statements are gone.
    return r;
}

// Checks the number of queries inside ALTER VIEW, then, per statement kind, which identifiers the
// walk reaches in defaults, checks, options, policies, function arguments and partition specs.
TEST(Alter, VisitorReachesQueriesAndExpressions) {
    // The view's outer SELECT and the parenthesized SELECT * FROM parcels are two queries, hence
    // 2.
    EXPECT_EQ(
        reach("ALTER VIEW v_parcels AS SELECT parcel_id FROM (SELECT * FROM parcels) AS p").queries,
        2);
    // Each case parses in its own dialect and compares the exact set of names, so an extra name
    // fails as surely as a missing one. The rows show what is not an expression: the table, the
    // altered column heft in ALTER COLUMN heft, option keys like fillfactor and owner_team, and
    // the policy, user and function names. A PARTITION spec holds full comparisons, so both
    // shipped_on and day_x are expected.
    const struct {
        const char* sql;
        Dialect dialect;
        // For the first case, heft comes from the CHECK body, not from the name of the column
        // being added.
        std::set<std::string> names;
    } cases[] = {
        {"ALTER TABLE parcels ADD COLUMN heft INT DEFAULT base_heft CHECK (heft > floor_heft)",
         Dialect::Generic,
         {"base_heft", "heft", "floor_heft"}},
        {"ALTER TABLE parcels ALTER COLUMN heft SET DEFAULT base_heft",
         Dialect::Generic,
         {"base_heft"}},
        {"ALTER TABLE parcels ADD CONSTRAINT ck CHECK (heft < max_heft)",
         Dialect::Generic,
         {"heft", "max_heft"}},
        {"ALTER TABLE parcels CLUSTER BY (route_id, to_date(shipped_at))",
         Dialect::Snowflake,
         {"route_id", "shipped_at"}},
        {"ALTER TABLE parcels SET (fillfactor = fill_default)", Dialect::Generic, {"fill_default"}},
        {"ALTER POLICY p ON parcels USING (depot_id = home_depot) WITH CHECK (heft < cap)",
         Dialect::Generic,
         {"depot_id", "home_depot", "heft", "cap"}},
        {"ALTER SCHEMA depot SET OPTIONS (owner_team = team_x)", Dialect::BigQuery, {"team_x"}},
        {"ALTER USER courier ADD MFA METHOD OTP COUNT = otp_count",
         Dialect::Generic,
         {"otp_count"}},
        {"DROP FUNCTION f_heft(w INT DEFAULT base_w)", Dialect::Generic, {"base_w"}},
        {"TRUNCATE parcels PARTITION (shipped_on = day_x)",
         Dialect::Generic,
         {"shipped_on", "day_x"}},
        {"ANALYZE parcels PARTITION (depot = depot_x)", Dialect::Generic, {"depot", "depot_x"}},
    };
    // SCOPED_TRACE attaches the SQL to any failure in this iteration, since one loop covers every
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Compares whole sets of Ident values, so a case passes only if the walk reached exactly
        // these identifiers.
        EXPECT_EQ(reach(c.sql, c.dialect).names, c.names);
    }
}

// The table a statement names is the relation the visitor reports.
TEST(Alter, RelationOfAlteredTable) {
    // Local visitor recording only the last part of each relation name, so ops.parcels is reported
    // as parcels.
    struct Relations : Visitor {
        // A vector rather than a set, so a relation reported twice fails the single-element
        // comparison.
        std::vector<std::string> seen;
        VisitControl pre_relation(const ObjectName& n) override {
            // parts.back() is the unqualified name; a schema part such as ops is not recorded.
            seen.push_back(n.parts.back().value);
            return VisitControl::Continue;
        }
    };
    // The three texts cover a qualified name in ALTER TABLE, the ON table of ALTER POLICY, and
    // ANALYZE TABLE. In each, the new name (p2, q) or the policy name must not show up as a
    // relation.
    for (const char* sql : {"ALTER TABLE ops.parcels RENAME TO p2",
                            "ALTER POLICY p ON parcels RENAME TO q", "ANALYZE TABLE parcels"}) {
        // A fresh visitor for each statement keeps one text's relations out of the next
        // comparison.
        Relations r;
        // parse_ok is called without a dialect here, so its own default applies.
        for (const auto& s : parse_ok(sql)) visit(s, r);
        // The streamed sql names the failing statement, as this loop has no SCOPED_TRACE.
        EXPECT_EQ(r.seen, std::vector<std::string>{"parcels"}) << sql;
    }
}

}  // namespace
}  // namespace quarn::sql
