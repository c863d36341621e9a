// The parser: round trips per dialect, the tree shapes other modules read,
// error texts with positions, expression positions and equality.

#include <gtest/gtest.h>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

using testing::expect_error_in;
using testing::expect_rendering_in;
using testing::parse_err;
using testing::parse_ok;
using testing::round_trip;

using namespace testing::dialect_masks;

// One round-trip row: a dialect mask, the input SQL and the expected rendering.
struct RoundTrip {
    // Bit mask of dialects; the row is checked in each dialect whose bit is set.
    unsigned dialects;
    const char* sql;
    const char* canonical;  // nullptr: the same text
};

// Inputs that must parse in each dialect of their mask and render as canonical. The differing
// renderings show the printer's rules: keywords upper-cased, implicit aliases given AS, INNER JOIN
// printed as JOIN and LEFT OUTER JOIN as LEFT JOIN, FETCH FIRST 5 ROW as ROWS, decimal(18,2) as
// DECIMAL(18, 2), a trailing select-list comma and comments dropped, and under G | B | S two
// adjacent strings read as a value and its alias. Several rows limited to some masks have an error
// row for the other dialects, as ALTER SESSION does.
const RoundTrip kRoundTrips[] = {
    {ALL, "SELECT order_id, amount FROM orders", nullptr},
    {ALL, "SELECT 1 + 1 AS two", nullptr},
    {ALL, "select a from t", "SELECT a FROM t"},
    {ALL, "SELECT amount total, amount * 0.2 tax FROM orders",
     "SELECT amount AS total, amount * 0.2 AS tax FROM orders"},
    {ALL,
     "WITH paid AS (SELECT * FROM payments WHERE status = 'paid') SELECT customer_id, sum(amount) "
     "AS total FROM paid GROUP BY customer_id",
     nullptr},
    {ALL,
     "WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 10) SELECT i FROM "
     "n",
     nullptr},
    {D, "WITH t AS MATERIALIZED (SELECT 1 AS x) SELECT x FROM t", nullptr},
    {ALL, "SELECT o.*, c.name FROM orders AS o JOIN customers AS c ON o.customer_id = c.id",
     nullptr},
    {ALL,
     "SELECT * FROM orders o INNER JOIN customers c ON o.customer_id = c.id LEFT OUTER JOIN p "
     "USING (order_id)",
     "SELECT * FROM orders AS o JOIN customers AS c ON o.customer_id = c.id LEFT JOIN p USING "
     "(order_id)"},
    {ALL, "SELECT * FROM a RIGHT JOIN b ON a.id = b.id FULL JOIN c ON b.id = c.id CROSS JOIN d",
     nullptr},
    {ALL, "SELECT * FROM (a JOIN b ON a.id = b.id) JOIN c ON c.id = a.id", nullptr},
    {ALL, "SELECT * FROM orders NATURAL JOIN customers", nullptr},
    {ALL,
     "SELECT c.id FROM customers AS c, LATERAL (SELECT order_id FROM orders WHERE "
     "orders.customer_id = c.id LIMIT 3) AS r",
     nullptr},
    {ALL, "SELECT * FROM (VALUES (1, 'gold'), (2, 'silver')) AS tiers (id, label)", nullptr},
    {G | S, "SELECT column1 FROM VALUES (1, 'gold'), (2, 'silver')", nullptr},
    {ALL, "SELECT * FROM generate_series(1, 10) AS g (n)", nullptr},
    {ALL, "SELECT * FROM read_parquet('s3://lake/*.parquet', hive_partitioning = true)",
     "SELECT * FROM read_parquet('s3://lake/*.parquet', hive_partitioning = TRUE)"},
    {ALL, "SELECT seq4() AS n FROM TABLE(GENERATOR(ROWCOUNT => 100))", nullptr},
    {ALL, "SELECT n FROM UNNEST([1, 2, 3]) AS n", nullptr},
    {B, "SELECT o.id, item, pos FROM orders AS o, UNNEST(o.items) AS item WITH OFFSET AS pos",
     nullptr},
    {S,
     "SELECT e.id, f.value:sku::STRING AS sku FROM events AS e, LATERAL FLATTEN(input => "
     "e.payload:items) AS f",
     nullptr},
    {ALL, "SELECT * FROM monthly_sales PIVOT(sum(amount) FOR month IN ('JAN', 'FEB')) AS p",
     nullptr},
    {ALL, "SELECT * FROM quarterly UNPIVOT INCLUDE NULLS(sales FOR quarter IN (q1, q2))", nullptr},
    {ALL, "SELECT * FROM events TABLESAMPLE BERNOULLI (5) REPEATABLE (42)", nullptr},
    {S, "SELECT * FROM orders AT (TIMESTAMP => '2024-06-01'::TIMESTAMP_LTZ)", nullptr},
    {B,
     "SELECT * FROM orders FOR SYSTEM_TIME AS OF TIMESTAMP_SUB(CURRENT_TIMESTAMP(), INTERVAL 1 "
     "HOUR)",
     nullptr},
    {ALL, "SELECT status, count(*) FROM orders GROUP BY ALL ORDER BY ALL", nullptr},
    {ALL, "SELECT region, sum(amount) FROM sales GROUP BY ROLLUP (region, country)", nullptr},
    {ALL, "SELECT region FROM sales GROUP BY GROUPING SETS ((region), (channel), ())", nullptr},
    {ALL,
     "SELECT * FROM orders QUALIFY row_number() OVER (PARTITION BY customer_id ORDER BY order_date "
     "DESC) = 1",
     nullptr},
    {G | D | B,
     "SELECT sum(amount) OVER w AS running FROM orders WINDOW w AS (PARTITION BY customer_id ORDER "
     "BY order_date)",
     nullptr},
    {ALL,
     "SELECT sum(amount) OVER (ORDER BY d ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM "
     "orders",
     nullptr},
    {ALL, "SELECT * FROM orders ORDER BY shipped_at ASC NULLS LAST, amount DESC NULLS FIRST",
     nullptr},
    {ALL, "SELECT * FROM orders ORDER BY order_id LIMIT 10 OFFSET 20", nullptr},
    {G, "SELECT * FROM orders LIMIT 20, 10", nullptr},
    {ALL, "SELECT * FROM orders ORDER BY order_id OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY", nullptr},
    {ALL, "SELECT * FROM orders FETCH FIRST 5 ROW ONLY",
     "SELECT * FROM orders FETCH FIRST 5 ROWS ONLY"},
    {ALL, "SELECT TOP 10 * FROM orders ORDER BY amount DESC", nullptr},
    {ALL, "SELECT id FROM a UNION ALL SELECT id FROM b ORDER BY id LIMIT 10", nullptr},
    {ALL, "(SELECT id FROM a ORDER BY id LIMIT 5) UNION ALL (SELECT id FROM b)", nullptr},
    {ALL, "SELECT id, name FROM customers UNION ALL BY NAME SELECT name, id FROM prospects",
     nullptr},
    {ALL, "SELECT 1 UNION ALL SELECT 2 INTERSECT SELECT 2", nullptr},
    {ALL, "VALUES (1, 'a'), (2, 'b')", nullptr},
    {D, "TABLE orders", nullptr},
    {D, "PIVOT monthly_sales ON month USING sum(amount) GROUP BY region", nullptr},
    {D, "UNPIVOT quarterly ON q1, q2, q3, q4 INTO NAME quarter VALUE sales", nullptr},
    {G | B,
     "SELECT * FROM orders |> WHERE amount > 10 |> AGGREGATE sum(amount) AS total GROUP BY "
     "customer_id",
     nullptr},
    {B, "FROM orders |> SELECT a, b |> ORDER BY a DESC |> LIMIT 10", nullptr},
    {G | D, "FROM orders SELECT order_id WHERE amount > 10", nullptr},
    {ALL, "SELECT -amount, +amount, (amount - cost) / nullif(amount, 0) FROM orders", nullptr},
    {ALL, "SELECT first_name || ' ' || last_name AS full_name FROM customers", nullptr},
    {ALL, "SELECT * FROM t WHERE NOT is_test AND (country = 'DE' OR country = 'AT')", nullptr},
    {ALL, "SELECT * FROM orders WHERE shipped_at IS NULL OR is_returned IS NOT TRUE", nullptr},
    {ALL, "SELECT * FROM orders WHERE coupon IS NOT DISTINCT FROM NULL", nullptr},
    {D, "SELECT * FROM orders WHERE shipped_at NOTNULL",
     "SELECT * FROM orders WHERE shipped_at IS NOT NULL"},
    {ALL, "SELECT * FROM orders WHERE amount NOT BETWEEN 10 AND 20", nullptr},
    {ALL, "SELECT * FROM customers WHERE id NOT IN (SELECT customer_id FROM churned)", nullptr},
    {ALL, "SELECT * FROM orders WHERE 'gift' IN UNNEST(tags)", nullptr},
    {ALL, "SELECT * FROM products WHERE code LIKE 'A!_%' ESCAPE '!'", nullptr},
    {ALL, "SELECT * FROM customers WHERE name LIKE ANY ('a%', 'b%')", nullptr},
    {ALL, "SELECT * FROM orders WHERE amount > ALL (SELECT amount FROM refunds)", nullptr},
    {ALL, "SELECT * FROM c WHERE NOT EXISTS (SELECT 1 FROM o WHERE o.cid = c.id)", nullptr},
    {G | D, "SELECT payload ->> '$.user.id' AS user_id, payload -> 'items' FROM events", nullptr},
    {ALL, "SELECT CASE WHEN amount >= 1000 THEN 'large' ELSE 'small' END AS size FROM orders",
     nullptr},
    {ALL, "SELECT CASE status WHEN 'paid' THEN 1 WHEN 'refunded' THEN -1 END FROM orders", nullptr},
    {ALL, "SELECT CAST(amount AS decimal(18,2)) FROM orders",
     "SELECT CAST(amount AS DECIMAL(18, 2)) FROM orders"},
    {ALL, "SELECT '42'::INTEGER::VARCHAR", nullptr},
    {ALL, "SELECT TRY_CAST(x AS DOUBLE), SAFE_CAST(y AS FLOAT64)", nullptr},
    {B,
     "SELECT CAST(tags AS ARRAY<STRING>), CAST(NULL AS STRUCT<a INT64, b STRUCT<c STRING>>) FROM t",
     nullptr},
    {D, "SELECT CAST(ids AS INTEGER[]), CAST(m AS MAP(VARCHAR, INTEGER)) FROM t", nullptr},
    {ALL, "SELECT CAST(ts AS TIMESTAMP WITH TIME ZONE) FROM t", nullptr},
    {ALL, "SELECT EXTRACT(year FROM order_date) FROM orders",
     "SELECT EXTRACT(YEAR FROM order_date) FROM orders"},
    {B, "SELECT EXTRACT(WEEK(MONDAY) FROM order_date) FROM orders", nullptr},
    {ALL,
     "SELECT SUBSTRING(name FROM 2 FOR 3), POSITION('@' IN email), TRIM(BOTH ' ' FROM name) FROM c",
     nullptr},
    {ALL, "SELECT CURRENT_DATE, CURRENT_TIMESTAMP(), current_date()", nullptr},
    {ALL, "SELECT order_date + INTERVAL 7 DAY FROM orders", nullptr},
    {G | D | S, "SELECT order_date + INTERVAL '7 days' FROM orders", nullptr},
    {ALL, "SELECT INTERVAL '1-6' YEAR TO MONTH", nullptr},
    {ALL, "SELECT DATE '2024-01-31', TIMESTAMP '2024-01-31 23:59:59', JSON '{\"a\": 1}'", nullptr},
    {ALL, "SELECT 'it''s' AS s, N'text', X'CAFE'", nullptr},
    {B, "SELECT r'\\d+', b'abc', '''multi\nline''', \"text\"", nullptr},
    {S, "SELECT $$it's a \"quote\"$$", nullptr},
    {ALL, "SELECT 42, -7, 3.14, .5, 6., 1e3, 2.5E-2", nullptr},
    {D, "SELECT 'con'\n'cat' AS x, E'tab\\there', 1_000_000", nullptr},
    {G | B | S, "SELECT 'con'\n'cat'", "SELECT 'con' AS 'cat'"},
    {ALL, "SELECT NULL, TRUE, FALSE", nullptr},
    {ALL, "SELECT [1, 2, 3] AS xs, [] AS empty, ARRAY[1, 2] AS ys", nullptr},
    {B, "SELECT ARRAY<INT64>[1, 2] AS xs, ARRAY(SELECT id FROM c LIMIT 3) AS ids", nullptr},
    {G | D | S, "SELECT {'name': 'Ada', 'age': 36} AS person", nullptr},
    {B, "SELECT STRUCT(1 AS id, 'Ada' AS name), STRUCT<id INT64, name STRING>(1, 'Ada')", nullptr},
    {G | D, "SELECT MAP {'a': 1} AS m, (1, 'Ada') AS person", nullptr},
    {ALL, "SELECT tags[1], matrix[1][2], attrs['color'], split(path, '/')[2] FROM t", nullptr},
    {G | D, "SELECT tags[2:3], tags[:2], tags[-1:], tags[1:5:2] FROM t", nullptr},
    {G | D, "SELECT tags[1:\r:3], tags[ : :2] FROM t", "SELECT tags[1: :3], tags[: :2] FROM t"},
    {ALL, "SELECT a / NOT:  e, NOT:e", "SELECT a / NOT: e, NOT :e"},
    {ALL, "SELECT a NOT, NOT EXISTS, NOT NOT EXISTS",
     "SELECT a AS NOT, NOT EXISTS, NOT NOT EXISTS"},
    {ALL, "SELECT address.city, o.address.zip, (address).city FROM orders AS o", nullptr},
    {S,
     "SELECT payload:user.id, payload:items[0].sku::STRING, e.payload:\"Customer Name\"::VARCHAR "
     "FROM events AS e",
     nullptr},
    {ALL,
     "SELECT list_transform(prices, p -> p * 1.2), list_reduce(prices, (acc, p) -> acc + p) FROM "
     "products",
     nullptr},
    {D, "SELECT list_filter(prices, lambda p: p > 10) FROM products", nullptr},
    {S, "SELECT TRANSFORM(prices, p NUMBER -> p * 2) FROM products", nullptr},
    {D, "SELECT [p * 2 FOR p IN prices IF p > 10] FROM products", nullptr},
    {ALL,
     "SELECT count(*), count(DISTINCT customer_id), string_agg(name, ', ' ORDER BY name) FROM c",
     nullptr},
    {G | D, "SELECT count(*) FILTER (WHERE status = 'paid') AS paid FROM orders", nullptr},
    {ALL, "SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY amount) FROM orders", nullptr},
    {ALL,
     "SELECT array_agg(coupon IGNORE NULLS), last_value(p) IGNORE NULLS OVER (ORDER BY ts) FROM o",
     nullptr},
    {B, "SELECT array_agg(x ORDER BY t DESC LIMIT 5) FROM o", nullptr},
    {ALL, "SELECT ST_GEOGFROMTEXT(wkt, make_valid => TRUE), struct_pack(id := 1) FROM shapes",
     nullptr},
    {ALL, "SELECT SAFE.PARSE_DATE('%Y%m%d', d), APPROX_QUANTILES(amount, 100)[OFFSET(50)] FROM e",
     nullptr},
    {ALL, "SELECT left(name, 3), right(name, 2), replace(name, '-', ''), date(created_at) FROM c",
     nullptr},
    {G | D | S, "SELECT * EXCLUDE (ssn, email) REPLACE (upper(name) AS name) FROM customers",
     nullptr},
    {G | D | S, "SELECT c.* EXCLUDE ssn FROM customers AS c", nullptr},
    {ALL, "SELECT * REPLACE (round(amount, 2) AS amount) FROM orders", nullptr},
    {G | B, "SELECT * EXCEPT (ssn, email) FROM customers", nullptr},
    {G | D | S, "SELECT * ILIKE '%_id' FROM orders", nullptr},
    {G | D | S, "SELECT * RENAME (amount AS amount_usd) FROM orders", nullptr},
    {ALL, "SELECT order_id, amount, FROM orders", "SELECT order_id, amount FROM orders"},
    {ALL, "SELECT DISTINCT ON (customer_id) customer_id FROM orders", nullptr},
    {B, "SELECT AS STRUCT 1 AS a, 'x' AS b", nullptr},
    {ALL, "SELECT amount AS \"Total Amount\", amount AS 'x' FROM orders", nullptr},
    {B, "SELECT `order date` FROM `my-project.analytics.orders`", nullptr},
    {B, "SELECT * FROM my-project.analytics.orders", nullptr},
    {ALL, "SELECT * FROM IDENTIFIER('analytics.orders')", nullptr},
    {S, "SELECT t.$1, t.$2 FROM @raw_stage/orders/ AS t", nullptr},
    {D, "SELECT * FROM 'data/orders.parquet'", nullptr},
    {G | B, "SELECT ?, $1, :name, @var, @@project_id", nullptr},
    {D | S, "SELECT ?, $1, :name, @var", nullptr},
    {ALL, "SELECT name COLLATE 'en-ci', ts AT TIME ZONE 'UTC' FROM c", nullptr},
    {ALL, "SELECT 1; SELECT 2", nullptr},
    // Found by fuzzing: renderings that must not glue tokens together.
    {ALL, "SELECT - -9, x - -1, a < ~ ~i", nullptr},
    {ALL, "SELECT t / 52 .ac, (acc,) ->> x", nullptr},
    {ALL, "SELECT a /* c1 */ , b -- c2\nFROM t", "SELECT a, b FROM t"},
    // Statements.
    {ALL, "INSERT INTO daily (day, revenue) SELECT d, sum(amount) FROM orders GROUP BY d", nullptr},
    {ALL, "INSERT INTO targets VALUES ('2024-01', 1000), ('2024-02', 1200)", nullptr},
    {ALL, "INSERT INTO f (order_id) (SELECT order_id FROM t)", nullptr},
    {ALL, "INSERT OR REPLACE INTO dim SELECT * FROM stg", nullptr},
    {ALL, "INSERT OVERWRITE INTO daily SELECT * FROM staging", nullptr},
    {ALL, "CREATE OR REPLACE TEMPORARY TABLE recent AS SELECT * FROM orders", nullptr},
    {ALL, "CREATE TABLE \"analytics\".\"main\".\"fct\" AS (SELECT * FROM stg)", nullptr},
    {S, "CREATE OR REPLACE TRANSIENT TABLE a.fct COPY GRANTS AS (SELECT * FROM stg)", nullptr},
    {B,
     "CREATE OR REPLACE TABLE m.o PARTITION BY DATE(created_at) CLUSTER BY customer_id OPTIONS "
     "(description = 'o') AS SELECT * FROM s",
     "CREATE OR REPLACE TABLE m.o OPTIONS (description = 'o') PARTITION BY DATE(created_at) "
     "CLUSTER BY customer_id AS SELECT * FROM s"},
    {ALL, "CREATE TABLE t (id INT NOT NULL, name VARCHAR(20))",
     "CREATE TABLE t (id INT NOT NULL, name VARCHAR(20))"},
    {ALL, "CREATE OR REPLACE VIEW monthly (month, revenue) AS SELECT 1, 2", nullptr},
    {S, "CREATE OR REPLACE SECURE VIEW v AS SELECT order_id FROM orders", nullptr},
    {ALL, "CREATE MATERIALIZED VIEW IF NOT EXISTS mv AS SELECT 1", nullptr},
    {ALL,
     "UPDATE orders SET status = 'shipped', updated_at = current_timestamp WHERE shipped_at IS NOT "
     "NULL",
     "UPDATE orders SET status = 'shipped', updated_at = current_timestamp WHERE shipped_at IS NOT "
     "NULL"},
    {ALL, "UPDATE orders SET amount = r.amount FROM refunds AS r WHERE orders.id = r.order_id",
     nullptr},
    {ALL, "DELETE FROM events WHERE event_date < '2020-01-01'", nullptr},
    {B, "DELETE events WHERE event_date < '2020-01-01'", nullptr},
    {ALL, "DELETE FROM orders USING cancellations AS c WHERE orders.id = c.order_id", nullptr},
    {ALL,
     "MERGE INTO dim AS t USING stg AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET name = s.name "
     "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (s.id, s.name)",
     nullptr},
    {ALL,
     "MERGE INTO dim AS t USING (SELECT * FROM stg) AS s ON t.id = s.id WHEN MATCHED AND "
     "s.is_deleted THEN DELETE",
     nullptr},
    {B, "MERGE dim AS t USING stg AS s ON t.id = s.id WHEN NOT MATCHED BY SOURCE THEN DELETE",
     nullptr},
    {B, "MERGE INTO fct AS t USING stg AS s ON FALSE WHEN NOT MATCHED THEN INSERT ROW", nullptr},
    {ALL, "EXPLAIN SELECT * FROM orders", nullptr},
    {ALL, "EXPLAIN ANALYZE SELECT count(*) FROM orders", nullptr},
    {S, "EXPLAIN USING TEXT SELECT * FROM orders", nullptr},
    {ALL, "SET threads = 4", nullptr},
    {G | B | S, "SET (start_day, end_day) = ('2024-01-01', '2024-01-31')", nullptr},
    {B | S, "DECLARE start_day DATE DEFAULT '2024-01-01'", nullptr},
    {S, "ALTER SESSION SET TIMEZONE = 'UTC'", nullptr},
    {ALL, "USE analytics", nullptr},
    {S, "USE WAREHOUSE reporting_wh", nullptr},
    {G | D | B,
     "BEGIN; DELETE FROM fct WHERE day = '2024-01-01'; INSERT INTO fct SELECT * FROM tmp; COMMIT",
     nullptr},
    {B | S, "BEGIN SELECT 1; END", "BEGIN SELECT 1; END"},
    {ALL, "DROP TABLE IF EXISTS a.b CASCADE", nullptr},
    {ALL, "TRUNCATE TABLE a.b", nullptr},
    // SHOW: listings with their clauses, SHOW CREATE, settings.
    {ALL, "SHOW TABLES", nullptr},
    {ALL, "show terse tables like 'fct%' in schema analytics starts with 'f' limit 10 from 'fct_a'",
     "SHOW TERSE TABLES LIKE 'fct%' IN SCHEMA analytics STARTS WITH 'f' LIMIT 10 FROM 'fct_a'"},
    {ALL, "SHOW FULL COLUMNS FROM orders FROM shop WHERE Field = 'id'", nullptr},
    {ALL, "SHOW MATERIALIZED VIEWS IN DATABASE", nullptr},
    {ALL, "SHOW ALL TABLES", nullptr},
    {ALL, "SHOW CREATE TABLE analytics.public.orders", nullptr},
    {ALL, "SHOW search_path; SHOW ALL; SHOW TIME ZONE", nullptr},
    // COPY: DuckDB / PostgreSQL options in parentheses, bare options, queries.
    {ALL, "COPY orders TO 'orders.csv' (format csv, header, delimiter ',')",
     "COPY orders TO 'orders.csv' (FORMAT csv, HEADER, DELIMITER ',')"},
    {ALL,
     "COPY (SELECT region, sum(amount) FROM orders GROUP BY region) TO 'out.parquet' WITH (FORMAT "
     "parquet, PARTITION_BY (region), COMPRESSION zstd)",
     nullptr},
    {ALL, "COPY orders (id, amount) FROM 'orders.csv' WITH CSV HEADER DELIMITER ';'", nullptr},
    {ALL, "COPY orders TO STDOUT", nullptr},
    {S,
     "copy into raw.orders from @raw_stage/orders/2024-01-01/ file_format = (type = csv, "
     "skip_header = 1, null_if = ('', 'NULL')), on_error = continue",
     "COPY INTO raw.orders FROM @raw_stage/orders/2024-01-01/ FILE_FORMAT = (TYPE = csv "
     "SKIP_HEADER = 1 NULL_IF = ('', 'NULL')) ON_ERROR = continue"},
    {S, "COPY INTO orders (id, amount) FROM (SELECT t.$1, t.$2 FROM @raw/o/ AS t) PURGE = TRUE",
     nullptr},
    {S, "COPY INTO orders FROM @%orders; COPY INTO orders FROM @~/x.csv", nullptr},
    {S,
     "COPY INTO @exports/daily/ FROM (SELECT * FROM orders) PARTITION BY ('d=' || day) "
     "FILE_FORMAT = (TYPE = PARQUET) HEADER = TRUE",
     nullptr},
    {S, "COPY INTO 's3://bucket/in/' FROM orders CREDENTIALS = (AWS_KEY_ID = 'k') FILE_FORMAT = ()",
     nullptr},
    // CREATE FUNCTION (typed parameters) and DuckDB macros. BigQuery reads the
    // clauses in one order only (ddl_create_routine_test.cpp).
    {G | B | S, "CREATE TEMP FUNCTION add_one(x INT64) RETURNS INT64 AS (x + 1)", nullptr},
    {G | B,
     "CREATE OR REPLACE FUNCTION ds.f(a ANY TYPE, b ARRAY<STRUCT<x INT64>> DEFAULT NULL) "
     "RETURNS STRING NOT DETERMINISTIC OPTIONS (description = 'f') AS ((SELECT max(y) FROM t))",
     nullptr},
    {G | S, "CREATE TEMP FUNCTION js(x FLOAT64) RETURNS FLOAT64 AS 'return x * 2;' language js",
     "CREATE TEMP FUNCTION js(x FLOAT64) RETURNS FLOAT64 LANGUAGE js AS 'return x * 2;'"},
    {G | S,
     "CREATE SECURE FUNCTION py(a NUMBER) RETURNS TABLE (n NUMBER) LANGUAGE PYTHON "
     "runtime_version = '3.11' IMMUTABLE AS $$def f(a): return a$$",
     "CREATE SECURE FUNCTION py(a NUMBER) RETURNS TABLE(n NUMBER) LANGUAGE PYTHON IMMUTABLE "
     "RUNTIME_VERSION = '3.11' AS $$def f(a): return a$$"},
    {G | S, "CREATE FUNCTION inc(x INT) RETURNS INT RETURNS NULL ON NULL INPUT RETURN x + 1",
     nullptr},
    {G | D, "CREATE OR REPLACE TEMP MACRO add_b(a, b := 5) AS a + b", nullptr},
    {G | D, "CREATE MACRO recent(n) AS TABLE SELECT * FROM orders ORDER BY day DESC LIMIT n",
     nullptr},
    {D, "CREATE FUNCTION twice(a) AS 2 * a", nullptr},
    // A failed ARRAY<...> attempt must not leave its '>>' split for the retry.
    {G | D | B, "SELECT ARRAY<INT6>>[1, 2] AS xs", "SELECT ARRAY < INT6 >> [1, 2] AS xs"},
    // A typed array literal in BigQuery; elsewhere ARRAY is a name compared twice.
    {B, "SELECT ARRAY<ARRAY<INT64>>[[1]]", nullptr},
    {G | D, "SELECT ARRAY<ARRAY<INT64>>[[1]]", "SELECT ARRAY < ARRAY < INT64 >> [[1]]"},
    // A path index keeps its tokens together where the source did.
    {G | S, "SELECT a:b[:F2], a:c[ 1 +2 ]", "SELECT a:b[:F2], a:c[1 + 2]"},
};

// One call per row checks it in every dialect of its mask, so a row lists its input once however
// many dialects share it.
TEST(Parser, RoundTripTable) {
    for (const auto& row : kRoundTrips) expect_rendering_in(row.dialects, row.sql, row.canonical);
}

// One error row: dialect mask, SQL that must fail, and the expected message.
struct ErrorRow {
    unsigned dialects;
    const char* sql;
    const char* text;  // after "sql parser error: "
};

const ErrorRow kErrors[] = {
    {ALL, "SELEC 1", "Expected: an SQL statement, found: SELEC at Line: 1, Column: 1"},
    {ALL, "SELECT * FORM orders", "Expected: end of statement, found: FORM at Line: 1, Column: 10"},
    {ALL, "SELECT 1 SELECT 2", "Expected: end of statement, found: SELECT at Line: 1, Column: 10"},
    {ALL, "SELECT (amount + tax FROM orders", "Expected: ), found: FROM at Line: 1, Column: 22"},
    {ALL, "SELECT CAST(amount AS) FROM t",
     "Expected: a data type name, found: ) at Line: 1, Column: 22"},
    {ALL, "SELECT count(*) FROM orders GROUP customer_id",
     "Expected: end of statement, found: GROUP at Line: 1, Column: 29"},
    {ALL, "SELECT * FROM t t2 t3", "Expected: end of statement, found: t3 at Line: 1, Column: 20"},
    {ALL, "UPDATE t SET WHERE x = 1", "Expected: =, found: x at Line: 1, Column: 20"},
    {ALL, "SELECT id\nFROM orders\nWHERE amount > > 5",
     "Expected: an expression, found: > at Line: 3, Column: 16"},
    {ALL, "SELECT id\r\nFROM orders\r\nWHERE amount > > 5",
     "Expected: an expression, found: > at Line: 3, Column: 16"},
    {ALL, "SELECT\tid\tFRM\torders",
     "Expected: end of statement, found: orders at Line: 1, Column: 15"},
    {ALL, "SELECT 'äöü' AS x FRM orders",
     "Expected: end of statement, found: FRM at Line: 1, Column: 19"},
    {ALL, "SELECT * FROM orders WHERE", "Expected: an expression, found: EOF"},
    {ALL, "SELECT * FROM", "Expected: identifier, found: EOF"},
    {D | B | S, "SELECT FROM orders", "Expected an expression, found: FROM at Line: 1, Column: 13"},
    {ALL, "SELECT CASE WHEN a THEN 1 FROM t",
     "Expected: end of statement, found: a at Line: 1, Column: 18"},
    {G | D | S, "SELECT {{ dbt_utils.star(ref('orders')) }} FROM t",
     "Expected: identifier, found: { at Line: 1, Column: 9"},
    {B, "SELECT {{ dbt_utils.star(ref('orders')) }} FROM t",
     "Expected: an expression, found: { at Line: 1, Column: 8"},
    {ALL, "{% set start = '2024-01-01' %}\nSELECT 1",
     "Expected: an SQL statement, found: { at Line: 1, Column: 1"},
    {S, "SELECT flags << 2 FROM s", "No infix parser for token ShiftLeft at Line: 1, Column: 14"},
    {G | D | S, "SELECT 'unterminated", "Unterminated string literal at Line: 1, Column: 8"},
    {B, "SELECT 'unterminated", "Unterminated string literal at Line: 1, Column: 9"},
    {G | D | S, "SELECT \"unterminated",
     "Expected close delimiter '\"' before EOF. at Line: 1, Column: 8"},
    {ALL, "SELECT 1 /* open comment",
     "Unexpected EOF while in a multi-line comment at Line: 1, Column: 25"},
    {ALL, "SELECT $$open", "Unterminated dollar-quoted string at Line: 1, Column: 14"},
    {B, "SELECT order_date + INTERVAL '7 days' FROM orders",
     "INTERVAL requires a unit after the literal value at Line: 1, Column: 39"},
    {ALL, "SELECT a FROM t WHERE a IN (1, 2", "Expected: ), found: EOF"},
    {ALL, "WITH x SELECT 1", "Expected: AS, found: SELECT at Line: 1, Column: 8"},
    {ALL, "SHOW", "Expected: identifier, found: EOF"},
    {ALL, "SHOW TABLES IN", "Expected: identifier, found: EOF"},
    {ALL, "SHOW TABLES LIKE 'a' WHERE x = 1",
     "Expected: end of statement, found: WHERE at Line: 1, Column: 22"},
    {ALL, "SHOW COLUMNS FROM t LIKE", "Expected: literal string, found: EOF"},
    {ALL, "SHOW CREATE SCHEMA s",
     "Expected: one of TABLE or TRIGGER or FUNCTION or PROCEDURE or EVENT or VIEW, found: SCHEMA "
     "at Line: 1, Column: 13"},
    {ALL, "COPY", "Expected: identifier, found: EOF"},
    {ALL, "COPY orders 'x.csv'", "Expected: FROM or TO, found: 'x.csv' at Line: 1, Column: 13"},
    {ALL, "COPY orders TO (FORMAT csv)",
     "Expected: literal string, found: ( at Line: 1, Column: 16"},
    {ALL, "COPY (SELECT 1) FROM 'x.csv'", "Expected: TO, found: FROM at Line: 1, Column: 17"},
    {ALL, "COPY t TO 'x' (FORMAT csv HEADER)", "Expected: ), found: HEADER at Line: 1, Column: 27"},
    {ALL, "COPY t TO 'x' WITH", "Expected: a copy option, found: EOF"},
    {G | D | B, "COPY INTO orders FROM @stage",
     "Expected: FROM or TO, found: orders at Line: 1, Column: 11"},
    {S, "COPY INTO orders", "Expected: FROM, found: EOF"},
    {S, "COPY INTO orders FROM @s ON_ERROR CONTINUE",
     "Expected: =, found: CONTINUE at Line: 1, Column: 35"},
    {S, "COPY INTO orders FROM @s FILE_FORMAT = (TYPE = CSV", "Expected: ), found: EOF"},
    {S, "COPY INTO orders FROM @s PURGE = TRUE,", "Expected: a copy option, found: EOF"},
    {B | S, "CREATE MACRO m(a) AS a",
     "Expected: an object type after CREATE, found: MACRO at Line: 1, Column: 8"},
    {G | D, "CREATE MACRO m(a INTEGER) AS a", "Expected: ), found: INTEGER at Line: 1, Column: 18"},
    {G | D, "CREATE MACRO m(a)", "Expected: AS, found: EOF"},
    {G | D, "CREATE MACRO m(a) AS TABLE",
     "Expected: SELECT, VALUES, or a subquery in the query body, found: EOF"},
    {D, "CREATE FUNCTION f(x INT64) RETURNS INT64 AS (x + 1)",
     "Expected: ), found: INT64 at Line: 1, Column: 21"},
    {G | B | S, "CREATE FUNCTION f(x) AS (x)",
     "Expected: a data type name, found: ) at Line: 1, Column: 20"},
    {G | B | S, "CREATE FUNCTION f(x INT64) RETURNS INT64", "Expected: AS, found: EOF"},
    {G | B | S, "CREATE FUNCTION f(x INT64) AS (x) AS (x)",
     "Expected: end of statement, found: AS at Line: 1, Column: 35"},
    // The statement dispatch: unknown statements and object kinds, and rows
    // that apply only in some dialects or contexts.
    {ALL, "\"SELECT\" 1", "Expected: an SQL statement, found: \"SELECT\" at Line: 1, Column: 1"},
    {ALL, "TABLE 1", "Expected: an SQL statement, found: TABLE at Line: 1, Column: 1"},
    {G | B | S, "PIVOT sales ON m USING sum(a)",
     "Expected: an SQL statement, found: PIVOT at Line: 1, Column: 1"},
    // SECURE belongs to views (and functions not replaced), MATERIALIZED to
    // views: before another word SECURE is itself the unknown object kind.
    {ALL, "CREATE OR REPLACE TEMP SECURE INDEX i ON t (a)",
     "Expected: [EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE, "
     "found: SECURE at Line: 1, Column: 24"},
    {ALL, "CREATE MATERIALIZED FUNCTION f(x INT) AS x",
     "Expected: VIEW, found: FUNCTION at Line: 1, Column: 21"},
    {ALL, "CREATE MATERIALIZED TABLE t (a INT)",
     "Expected: VIEW, found: TABLE at Line: 1, Column: 21"},
    {ALL, "CREATE SECURE TABLE VIEW v AS SELECT 1",
     "Expected: an object type after CREATE, found: SECURE at Line: 1, Column: 8"},
    {ALL, "DROP MATERIALIZED TABLE t",
     "Expected: CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, "
     "ROLE, SCHEMA, SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER "
     "after DROP, found: MATERIALIZED at Line: 1, Column: 6"},
    {G | D | B, "ALTER SESSION SET TIMEZONE = 'UTC'",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: SESSION at Line: 1, Column: 7"},
    {ALL, "ALTER SEQUENCE s RESTART",
     "Expected: one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or "
     "SCHEMA or USER or OPERATOR, found: SEQUENCE at Line: 1, Column: 7"},
    // A failure inside a slice or a path index, in a parenthesis
    // first read as a derived table and then as a nested join: the second
    // reading starts from the state the first one started from (a ':' ends
    // no expression there), so the error is where the text is wrong.
    {G | D | B, "SELECT * FROM ((SELECT v:k, a[1:+] FROM t) JOIN u ON TRUE)",
     "Expected: an expression, found: ] at Line: 1, Column: 34"},
    // Snowflake reads the `:` inside brackets as a path, whose key is missing.
    {S, "SELECT * FROM ((SELECT v:k, a[1:+] FROM t) JOIN u ON TRUE)",
     "Expected: variant object key name, found: + at Line: 1, Column: 33"},
    {S, "SELECT ARRAY<ARRAY<INT64>>[[1]]",
     "No infix parser for token ShiftRight at Line: 1, Column: 25"},
    {ALL, "SELECT * FROM ((SELECT v:k, m:x[+] FROM t) JOIN u ON TRUE)",
     "Expected: an expression, found: ] at Line: 1, Column: 34"},
};

TEST(Parser, ErrorTable) {
    for (const auto& row : kErrors) expect_error_in(row.dialects, row.sql, row.text);
}

// parse_expression reads a single expression rather than a statement list. The top of the tree is
// Plus because 1 * f(b) binds tighter and becomes its right operand.
TEST(Parser, SingleExpression) {
    auto e = parse_expression("a + 1 * f(b)", Dialect::Generic);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(to_sql(e.value()), "a + 1 * f(b)");
    EXPECT_TRUE(e.value().is<BinaryOp>());
    EXPECT_EQ(e.value().as<BinaryOp>()->op, BinaryOperator::Plus);
    // On failure, error().text() carries the "sql parser error: " prefix, while error().message,
    // checked below, is the bare message with its position.
    auto bad = parse_expression("a +", Dialect::Generic);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text(), "sql parser error: Expected: an expression, found: EOF");
    // A token left after a complete expression fails with end of expression, not end of statement;
    // b sits at column 3 of "a b".
    auto extra = parse_expression("a b", Dialect::Generic);
    ASSERT_FALSE(extra.ok());
    EXPECT_EQ(extra.error().message, "Expected: end of expression, found: b at Line: 1, Column: 3");
}

// Text holding no statement, whether blank, only semicolons or only comments, parses to an empty
// list and not to an error.
TEST(Parser, EmptyTexts) {
    for (const char* sql : {"", "   ", ";;", "-- nothing but a comment", "/* x */ ;\n;"}) {
        auto r = parse_sql(sql, Dialect::Generic);
        ASSERT_TRUE(r.ok()) << sql;
        EXPECT_TRUE(r.value().empty()) << sql;
    }
}

// The depth limit shows in where the boundary falls for each construct: 47 nested parentheses,
// calls, unary minuses or brackets pass and 48 fail, while parenthesised subqueries pass at 23 and
// fail at 24.
TEST(Parser, RecursionLimit) {
    // Builds "SELECT " followed by n copies of open, the inner text and n copies of close; nest(2,
    // "f(", "1", ")") gives SELECT f(f(1)). An empty close, as with "- ", leaves a chain of
    // prefixes.
    auto nest = [](int n, std::string open, std::string inner, std::string close) {
        std::string s = "SELECT ";
        for (int i = 0; i < n; ++i) s += open;
        s += inner;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    // The full text of the error, prefix included, that each failing parse_err is compared with.
    const std::string limit = "sql parser error: recursion limit exceeded";
    // Every dialect is held to the same boundaries.
    for (Dialect d : {Dialect::Generic, Dialect::DuckDb, Dialect::BigQuery, Dialect::Snowflake}) {
        EXPECT_TRUE(parse_sql(nest(47, "(", "1", ")"), d).ok());
        EXPECT_EQ(parse_err(nest(48, "(", "1", ")"), d), limit);
        // Well past the limit the error is still the limit error, not something found deeper in
        // the text.
        EXPECT_EQ(parse_err(nest(60, "(", "1", ")"), d), limit);
        EXPECT_TRUE(parse_sql(nest(47, "f(", "1", ")"), d).ok());
        EXPECT_EQ(parse_err(nest(48, "f(", "1", ")"), d), limit);
        // The space in "- " keeps two minuses from forming --, which would start a line comment
        // instead of a chain of unary minuses.
        EXPECT_TRUE(parse_sql(nest(47, "- ", "1", ""), d).ok());
        EXPECT_EQ(parse_err(nest(48, "- ", "1", ""), d), limit);
        EXPECT_TRUE(parse_sql(nest(47, "[", "1", "]"), d).ok());
        EXPECT_EQ(parse_err(nest(48, "[", "1", "]"), d), limit);
        // Each (SELECT level takes more depth than a bare parenthesis, so the boundary here is
        // 23/24 instead of 47/48.
        EXPECT_TRUE(parse_sql(nest(23, "(SELECT ", "1", ")"), d).ok());
        EXPECT_EQ(parse_err(nest(24, "(SELECT ", "1", ")"), d), limit);
        // Keyword-led expressions answer at once, without retries (oracle gap G18).
        EXPECT_EQ(parse_err(nest(60, "CASE WHEN a THEN ", "1", " END"), d), limit);
        // For these forms only a failing depth is checked: 49 NOT, 45 NOT ( and 48 CAST( each
        // exceed the limit.
        EXPECT_EQ(parse_err(nest(49, "NOT ", "x", ""), d), limit);
        EXPECT_EQ(parse_err(nest(45, "NOT (", "x", ")"), d), limit);
        EXPECT_EQ(parse_err(nest(48, "CAST(", "1", " AS INT)"), d), limit);
    }
    // A whole query wrapped in 47 parentheses still parses; the 48th wrap below exceeds the limit,
    // the same boundary as for parenthesised expressions.
    std::string q;
    for (int i = 0; i < 47; ++i) q += "(";
    q += "SELECT 1";
    for (int i = 0; i < 47; ++i) q += ")";
    EXPECT_TRUE(parse_sql(q, Dialect::Generic).ok());
    EXPECT_EQ(parse_err("(" + q + ")"), limit);
}

TEST(Parser, NoExponentialRetries) {
    // Nested keyword-led expressions that fail below the depth limit must not
    // be re-parsed once per way of reading each keyword.
    std::string s = "SELECT ";
    // Forty levels stay under the 45 NOT ( that RecursionLimit shows failing, so the error comes
    // from the dangling "x +" at the centre and not from depth.
    for (int i = 0; i < 40; ++i) s += "NOT (";
    s += "x +";
    for (int i = 0; i < 40; ++i) s += ")";
    // Only the failure is asserted; what the test depends on is that this call returns.
    auto r = parse_sql(s, Dialect::Generic);
    EXPECT_FALSE(r.ok());
}

// Reads the tree shapes other modules depend on. The five select items are, in order, a plain
// expression, an aliased one, a qualified wildcard, a bare wildcard with an empty qualifier, and
// f(y) AS (p, q) in the multi-alias form.
TEST(Parser, TreeShapes) {
    auto st = parse_ok(
        "SELECT a, b AS x, t.*, *, f(y) AS (p, q) FROM t ORDER BY a DESC NULLS LAST, 2 LIMIT 5");
    ASSERT_EQ(st.size(), 1u);
    // query() gives the Query of a query statement and null for other statements, as the INSERT
    // case below shows.
    const Query* q = st[0].query();
    ASSERT_TRUE(q);
    // select() gives the Select only when the body is a plain SELECT; the UNION case below gets
    // null.
    const Select* s = q->select();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->items.size(), 5u);
    EXPECT_TRUE(s->items[0].is<UnnamedItem>());
    ASSERT_TRUE(s->items[1].is<AliasedItem>());
    EXPECT_EQ(s->items[1].as<AliasedItem>()->alias.value, "x");
    ASSERT_TRUE(s->items[2].is<WildcardItem>());
    EXPECT_EQ(to_sql(s->items[2].as<WildcardItem>()->qualifier), "t");
    ASSERT_TRUE(s->items[3].is<WildcardItem>());
    EXPECT_TRUE(s->items[3].as<WildcardItem>()->qualifier.parts.empty());
    EXPECT_TRUE(s->items[4].is<MultiAliasedItem>());
    EXPECT_TRUE(s->has_wildcard_item());
    ASSERT_TRUE(q->order_by);
    EXPECT_FALSE(q->order_by->all);
    ASSERT_EQ(q->order_by->items.size(), 2u);
    EXPECT_EQ(q->order_by->items[0].direction, OrderDirection::Desc);
    EXPECT_EQ(q->order_by->items[0].nulls, NullsOrder::Last);
    // ORDER BY 2 stays a numeric literal with text "2"; the parser does not turn it into a
    // reference to the second select item.
    EXPECT_TRUE(q->order_by->items[1].expr.is_numeric_literal());
    EXPECT_EQ(q->order_by->items[1].expr.as<Literal>()->text, "2");
    // LIMIT alone makes is_limited true with no fetch; the OFFSET and FETCH cases below show that
    // each of those counts too.
    EXPECT_TRUE(q->is_limited());
    EXPECT_FALSE(q->fetch);

    // ORDER BY ALL sets the all flag instead of listing items.
    auto all = parse_ok("SELECT a FROM t ORDER BY ALL", Dialect::DuckDb);
    EXPECT_TRUE(all[0].query()->order_by->all);

    // With a set operation the body is a SetOperation, select() gives null, and the trailing ORDER
    // BY belongs to the outer query.
    auto u = parse_ok("SELECT a FROM t UNION SELECT b FROM u ORDER BY 1");
    EXPECT_TRUE(u[0].query()->body->is<SetOperation>());
    EXPECT_FALSE(u[0].query()->select());

    // A fully parenthesised query keeps its ORDER BY inside: the outer query has none, and its
    // body is the inner Query.
    auto paren = parse_ok("(SELECT a FROM t ORDER BY a)");
    EXPECT_FALSE(paren[0].query()->order_by);
    EXPECT_TRUE(paren[0].query()->body->is<Query>());
    EXPECT_TRUE(paren[0].query()->body->as<Query>()->order_by);

    auto off = parse_ok("SELECT a FROM t ORDER BY a OFFSET 3");
    EXPECT_TRUE(off[0].query()->is_limited());
    auto fetch = parse_ok("SELECT a FROM t ORDER BY a FETCH FIRST 3 ROWS ONLY");
    EXPECT_TRUE(fetch[0].query()->is_limited());
    EXPECT_TRUE(fetch[0].query()->fetch);

    // A quoted identifier stores its text without quotes in value and the quote character apart,
    // and to_sql puts the quotes back.
    auto ids = parse_ok("SELECT \"Order Date\", t.AMOUNT FROM t", Dialect::Generic);
    const Select* s2 = ids[0].query()->select();
    const Ident* id = s2->items[0].expr()->as<Ident>();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->value, "Order Date");
    EXPECT_EQ(id->quote, '"');
    EXPECT_EQ(to_sql(*id), "\"Order Date\"");
    // A dotted name is a CompoundIdentifier, and its last part keeps the case as written, AMOUNT.
    const CompoundIdentifier* c = s2->items[1].expr()->as<CompoundIdentifier>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parts.back().value, "AMOUNT");

    // Backticks in BigQuery give the same unquoted value that double quotes give above.
    auto bq = parse_ok("SELECT `Order Date` FROM t", Dialect::BigQuery);
    EXPECT_EQ(bq[0].query()->select()->items[0].expr()->as<Ident>()->value, "Order Date");

    // An INSERT is not a query statement, so query() is null; the inner SELECT, with its ORDER BY,
    // is reached through source.
    auto ins = parse_ok("INSERT INTO t SELECT * FROM s ORDER BY x");
    EXPECT_FALSE(ins[0].query());
    EXPECT_TRUE(ins[0].as<Insert>()->source->order_by);
}

TEST(Parser, ExpressionPositions) {
    auto st =
        parse_ok("SELECT a,\r\n\t'äö' || b AS c,\n  f(x)\nFROM t\nORDER BY\n\t\"größe\" DESC, 1");
    const Query* q = st[0].query();
    const Select* s = q->select();
    // a follows SELECT and one space, so it starts at column 8.
    EXPECT_EQ(s->items[0].expr()->start(), (Location{1, 8}));
    EXPECT_EQ(s->items[1].expr()->start(), (Location{2, 2}));
    const BinaryOp* b = s->items[1].expr()->as<BinaryOp>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->right->start(), (Location{2, 10}));
    EXPECT_EQ(s->items[2].expr()->start(), (Location{3, 3}));
    EXPECT_EQ(q->order_by->items[0].expr.start(), (Location{6, 2}));
    EXPECT_EQ(q->order_by->items[1].expr.start(), (Location{6, 16}));
}

// Tree equality ignores layout but not content: a and b differ only in spaces and line breaks and
// compare equal, while a changed literal, a quoted name or an added DESC makes the trees unequal.
TEST(Parser, EqualityIgnoresPositions) {
    auto a = parse_ok("SELECT a, b FROM t WHERE x = 1 ORDER BY a");
    auto b = parse_ok("SELECT   a,\n b\nFROM t   WHERE x=1\r\nORDER BY a");
    auto c = parse_ok("SELECT a, b FROM t WHERE x = 2 ORDER BY a");
    auto d = parse_ok("SELECT a, \"b\" FROM t WHERE x = 1 ORDER BY a");
    auto e = parse_ok("SELECT a, b FROM t WHERE x = 1 ORDER BY a DESC");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);  // quotes are part of an identifier
    EXPECT_FALSE(a == e);
    // A copy compares equal; removing ORDER BY from both compares the rest.
    Query qa = *a[0].query();
    Query qe = *e[0].query();
    EXPECT_FALSE(qa == qe);
    // Once order_by is reset on both copies, the only difference between them, DESC, is gone and
    // the rest compares equal.
    qa.order_by.reset();
    qe.order_by.reset();
    EXPECT_TRUE(qa == qe);
}

}  // namespace
}  // namespace quarn::sql
