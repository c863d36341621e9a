"""Differential test of the SQL engine (src/sql) against sqloxide, the Python
bindings of a widely used Rust SQL parser, used only as a test oracle.

The engine is reached through its command-line front end quarn_sql_cli
(tests/cpp/sql/sql_cli.cpp, built with -DQUARN_BUILD_TESTS=ON); set
QUARN_SQL_CLI to its path, or it is looked up in build*/ directories. The test
is skipped when the front end or sqloxide is missing.

For every (dialect, SQL) of the corpus (corpus() below plus the coverage
examples in tests/cpp/sql/data/sql_coverage.tsv) the engine must accept what
the oracle accepts and refuse what it refuses, with the same error text after
"sql parser error: ", except for the known differences listed in
tests/cpp/sql/data/deviations.tsv and explained in docs/sql.md. The agreement
per dialect is printed.
"""

import glob
import importlib.metadata
import os
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent

sqloxide = pytest.importorskip("sqloxide")

DIALECTS = ["generic", "duckdb", "bigquery", "snowflake"]
# The oracle version the known differences (deviations.tsv) were recorded with.
ORACLE_VERSION = "0.61"

# A corpus of real-looking analytics SQL: templates crossed with tables,
# columns, filters and letter case / layout variations.

TABLES = [
    "orders",
    "analytics.orders",
    "raw.events",
    "marts.fct_revenue",
    "stg_customers",
    "dim_product",
]
COLUMNS = [
    ("customer_id", "amount"),
    ("region", "revenue"),
    ("product_id", "quantity"),
    ("channel", "sessions"),
    ("country", "total_spend"),
]
FILTERS = [
    "status = 'paid'",
    "amount > 100",
    "created_at >= '2024-01-01'",
    "NOT is_test",
    "region IN ('EU', 'US')",
    "email LIKE '%@example.com'",
    "deleted_at IS NULL",
    "amount BETWEEN 10 AND 500",
    "coalesce(discount, 0) = 0",
    "lower(channel) <> 'internal'",
]

TEMPLATES = [
    "SELECT {k}, sum({v}) AS total FROM {t} WHERE {f} GROUP BY {k} ORDER BY total DESC LIMIT 10",
    "SELECT {k}, count(*) AS n, avg({v}) AS avg_{v} FROM {t} GROUP BY 1 HAVING count(*) > 5 ORDER BY 2 DESC",
    "WITH base AS (SELECT * FROM {t} WHERE {f}) SELECT {k}, max({v}) FROM base GROUP BY {k}",
    (
        "WITH a AS (SELECT {k}, {v} FROM {t}), b AS (SELECT {k}, sum({v}) AS s FROM a GROUP BY {k}) "
        "SELECT * FROM b ORDER BY s DESC"
    ),
    "SELECT {k}, {v}, row_number() OVER (PARTITION BY {k} ORDER BY {v} DESC) AS rn FROM {t}",
    "SELECT {k}, sum({v}) OVER (ORDER BY {k} ROWS BETWEEN 6 PRECEDING AND CURRENT ROW) AS rolling FROM {t}",
    "SELECT t.{k}, u.{v} FROM {t} AS t JOIN other AS u ON t.{k} = u.{k} WHERE {f}",
    "SELECT t.{k}, coalesce(u.{v}, 0) FROM {t} t LEFT JOIN other u ON u.{k} = t.{k} AND u.active",
    "SELECT {k} FROM {t} WHERE {k} IN (SELECT {k} FROM other WHERE {f})",
    "SELECT {k} FROM {t} AS x WHERE EXISTS (SELECT 1 FROM other AS y WHERE y.{k} = x.{k})",
    (
        "SELECT CASE WHEN {v} > 100 THEN 'high' WHEN {v} > 10 THEN 'mid' ELSE 'low' END AS bucket, "
        "count(*) FROM {t} GROUP BY 1"
    ),
    "SELECT CAST({v} AS DECIMAL(18, 2)) AS {v}_dec, {k} FROM {t} WHERE {f}",
    "SELECT {k}, {v} FROM {t} UNION ALL SELECT {k}, {v} FROM other ORDER BY 1",
    "SELECT DISTINCT {k} FROM {t} WHERE {f} ORDER BY {k}",
    "SELECT {k}, count(DISTINCT user_id) AS users FROM {t} GROUP BY {k} ORDER BY users DESC LIMIT 5 OFFSET 5",
    "SELECT date_trunc('month', created_at) AS month, sum({v}) FROM {t} GROUP BY 1 ORDER BY 1",
    "SELECT {k}, {v} FROM {t} WHERE {f} AND ({k} IS NOT NULL OR {v} > 0)",
    "SELECT {k}, lag({v}) OVER (PARTITION BY {k} ORDER BY created_at) AS prev_{v} FROM {t}",
    "SELECT {k}, sum({v}) FROM {t} GROUP BY ROLLUP ({k}, created_at)",
    "SELECT * FROM (SELECT {k}, sum({v}) AS s FROM {t} GROUP BY {k}) AS sub WHERE s > 10",
    "SELECT {k}, {v} FROM {t} ORDER BY {v} DESC NULLS LAST, {k} ASC",
    "SELECT {k}, {v} FROM {t} QUALIFY row_number() OVER (PARTITION BY {k} ORDER BY {v} DESC) = 1",
    "SELECT {k}, sum({v}) FROM {t} GROUP BY ALL",
    "SELECT {k}, string_agg(name, ', ') AS names FROM {t} GROUP BY {k}",
    "SELECT {k}, {v} / nullif(total, 0) * 100 AS pct FROM {t}",
    "SELECT {k} || '-' || cast({v} AS VARCHAR) AS label FROM {t}",
    "SELECT EXTRACT(YEAR FROM created_at) AS y, sum({v}) FROM {t} GROUP BY 1",
    "SELECT {k}, {v} FROM {t} WHERE created_at > CURRENT_DATE - INTERVAL '30' DAY",
    "INSERT INTO summary ({k}, {v}) SELECT {k}, sum({v}) FROM {t} GROUP BY {k}",
    "CREATE TABLE tmp_{v} AS SELECT {k}, {v} FROM {t} WHERE {f}",
    "CREATE OR REPLACE VIEW v_{v} AS SELECT {k}, sum({v}) AS s FROM {t} GROUP BY {k}",
    "DELETE FROM {t} WHERE {f}",
    "UPDATE {t} SET {v} = {v} * 2 WHERE {f}",
    "SELECT {k}, {v} FROM {t} WHERE {f} ORDER BY {k} FETCH FIRST 10 ROWS ONLY",
    "SELECT {k}, percentile_cont(0.5) WITHIN GROUP (ORDER BY {v}) AS median FROM {t} GROUP BY {k}",
    "SELECT {k}, {v} FROM {t} CROSS JOIN other",
    "SELECT {k}, sum({v}) FILTER (WHERE {f}) AS filtered FROM {t} GROUP BY {k}",
    "SELECT * EXCLUDE ({v}) FROM {t}",
    "SELECT * EXCEPT ({v}) FROM {t}",
    "SELECT {k}, {v} FROM {t} WHERE {v} > ALL (SELECT {v} FROM other)",
    "SELECT {k}::VARCHAR, {v}::DOUBLE FROM {t}",
    "SELECT {k}, {v} FROM {t} t1 NATURAL JOIN other t2",
    "SELECT {k}, {v} FROM {t} WHERE {k} ILIKE 'a%'",
    "SELECT {k}, array_agg({v} ORDER BY {v}) FROM {t} GROUP BY {k}",
    "SELECT {k}, {v} FROM {t} LIMIT 10",
    "EXPLAIN SELECT {k}, {v} FROM {t}",
    "SHOW COLUMNS FROM {t}",
    "SHOW TABLES LIKE '{k}%'",
    "COPY (SELECT {k}, sum({v}) AS total FROM {t} WHERE {f} GROUP BY {k}) TO 'exports/{v}.csv' (FORMAT csv, HEADER)",
    "COPY {t} FROM 'data/{v}.csv' (FORMAT csv, DELIMITER ',')",
    (
        "COPY INTO {t} FROM @raw_stage/{v}/ FILE_FORMAT = (TYPE = CSV SKIP_HEADER = 1) "
        "PATTERN = '.*[.]csv' ON_ERROR = CONTINUE"
    ),
    "CREATE MACRO pct_{v}(a, b) AS 100.0 * a / nullif(b, 0)",
    "CREATE FUNCTION share_{v}(part DOUBLE, total DOUBLE) RETURNS DOUBLE AS 'part / total'",
    (
        "SELECT {k}, {v} FROM {t} |> WHERE {f} |> AGGREGATE sum({v}) AS total GROUP BY {k} AS grp "
        "|> UNION ALL (SELECT {k}, {v} FROM other)"
    ),
    "SELECT * FROM {t} |> CALL expand_{v}({k}, 2) AS ex |> PIVOT(sum({v}) FOR {k} IN ('a', 'b')) AS pv",
    "SELECT * FROM {t} |> UNPIVOT({v} FOR {k} IN (q1, q2)) AS up |> EXCEPT DISTINCT (SELECT * FROM other)",
    "SELECT * FROM {t} |> INTERSECT ALL (SELECT * FROM other)",
    "SELECT * FROM SEMANTIC_VIEW({t} DIMENSIONS {t}.{k} METRICS {t}.{v} WHERE {f}) AS sv",
    "SELECT * FROM SEMANTIC_VIEW({t} METRICS {v} METRICS {k})",
    "CREATE PROCEDURE load_{v} (lim INT) AS BEGIN DELETE FROM {t} WHERE {f}; END",
    "CREATE SECRET s_{v} (TYPE s3, KEY_ID 'k', SECRET 'v')",
    "CREATE SEQUENCE seq_{v} INCREMENT BY 2 START WITH 10 CACHE 20",
    "CREATE EXTENSION IF NOT EXISTS ext_{v} WITH SCHEMA {k}",
    "SELECT CAST({v} AS XML).value('(/r)[1]', 'INT'), UPPER({k}).query('x').exist(1) FROM {t}",
    (
        "SELECT * FROM {t} MATCH_RECOGNIZE(PARTITION BY {k} ORDER BY {v} MEASURES LAST({v}) AS lv "
        "ONE ROW PER MATCH PATTERN (lo+ hi{{2,}}) DEFINE lo AS {v} < 0, hi AS {f})"
    ),
    "SELECT x.* FROM XMLTABLE('/r/i' PASSING {v} COLUMNS pos FOR ORDINALITY, {k} TEXT PATH '@k') AS x",
    "SELECT r.{k} FROM read_rows({v}) AS r ({k} TEXT, n INT) WHERE {f}",
    (
        "SELECT a.{k} FROM {t} AS a JOIN other AS b JOIN third ON third.{k} = b.{k} ON b.{v} = a.{v} "
        "WHERE a.{v}(+) = b.{v}"
    ),
    "SELECT CAST({v} AS STRUCT({k} INTEGER, n VARCHAR)), CAST({v} AS STRUCT<{k} INT64>) FROM {t}",
    "SELECT {k} FROM {t} GROUP {v}",
    "SELECT {k}, FROM {t} WHERE",
    "SELECT {k} {v} FROM {t} x y",
    "SELECT ({k} + {v} FROM {t}",
    "CREATE POLICY p_{v} ON {t} AS RESTRICTIVE FOR SELECT TO analyst USING ({f})",
    "CREATE CONNECTOR IF NOT EXISTS feed_{v} TYPE 'jdbc' URL 'jdbc:pg://h/{k}' COMMENT = 'feed'",
    "CREATE EXTERNAL TABLE ext_{v} ({k} TEXT, {v} DOUBLE) STORED AS PARQUET LOCATION 's3://lake/{v}/'",
    (
        "CREATE OR REPLACE DYNAMIC TABLE dyn_{v} TARGET_LAG = '1 hour' WAREHOUSE = wh_1 AS "
        "SELECT {k}, sum({v}) AS total FROM {t} WHERE {f} GROUP BY {k}"
    ),
    "CREATE TABLE keep_{v} ({k} TEXT, {v} DOUBLE) COMMENT = 'kept' DATA_RETENTION_TIME_IN_DAYS = 7",
    "CREATE STAGE land_{v} URL = 's3://lake/{v}/' FILE_FORMAT = (TYPE = CSV SKIP_HEADER = 1)",
    # Data movement and utility statements.
    (
        "UNLOAD (SELECT {k}, {v} FROM {t} WHERE {f}) TO 's3://exports/{v}/' IAM_ROLE DEFAULT "
        "FORMAT AS PARQUET PARTITION BY ({k}) MAXFILESIZE 256 MB"
    ),
    "EXPORT DATA OPTIONS (uri = 'gs://exports/{v}-*.csv', format = 'CSV') AS SELECT {k}, sum({v}) FROM {t} GROUP BY {k}",
    "LIST @stage_{v}/{k}/ PATTERN = '.*[.]parquet'",
    "ATTACH 'warehouse_{v}.db' AS wh_{v}",
    "PRAGMA table_info('{v}')",
    "PREPARE top_{v} AS SELECT {k}, {v} FROM {t} WHERE {k} = $1",
    "CACHE TABLE hot_{v} AS SELECT {k}, {v} FROM {t} WHERE {f}",
    "VACUUM {t}",
]


def corpus():
    out = []
    n = 0
    for ti, tpl in enumerate(TEMPLATES):
        for j in range(6):
            t = TABLES[(ti + j) % len(TABLES)]
            k, v = COLUMNS[(ti * 3 + j) % len(COLUMNS)]
            f = FILTERS[(ti * 7 + j) % len(FILTERS)]
            sql = tpl.format(t=t, k=k, v=v, f=f)
            if j % 3 == 1:
                sql = sql.lower()
            if j % 3 == 2:
                sql = sql.replace(" FROM ", "\nFROM ").replace(" WHERE ", "\n  WHERE ")
            out.append(sql)
            n += 1
    return out


def find_cli():
    env = os.environ.get("QUARN_SQL_CLI")
    if env and os.path.exists(env):
        return env
    probe = os.environ.get("QUARN_PROBE_DIR")  # <test build>/tests/probe in scripts/test.sh
    patterns = [str(ROOT / "build*" / "**" / "tests" / "cpp" / "sql" / "quarn_sql_cli")]
    if probe:
        patterns.insert(0, str(Path(probe).parent / "cpp" / "sql" / "quarn_sql_cli"))
    hits = sorted(
        {h for p in patterns for h in glob.glob(p, recursive=True)},
        key=os.path.getmtime,
    )
    return hits[-1] if hits else None


def esc(s):
    return s.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r")


def unesc(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            out.append({"n": "\n", "t": "\t", "r": "\r"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def oracle(sql, dialect):
    try:
        sqloxide.parse_sql(sql, dialect=dialect)
        return True, None
    except ValueError as e:  # the bindings raise ValueError with the parser error
        text = str(e)
        marker = "sql parser error: "
        return False, text[text.find(marker) :] if marker in text else text


def engine(cases, cli):
    inp = "".join(f"{d}\t{esc(s)}\n" for d, s in cases)
    out = subprocess.run(
        [cli], input=inp, capture_output=True, text=True, timeout=600, check=True
    ).stdout
    lines = out.splitlines()
    assert len(lines) == len(cases)
    res = []
    for line in lines:
        tag, _, rest = line.partition("\t")
        res.append((tag == "OK", None if tag == "OK" else unesc(rest)))
    return res


def load_coverage():
    rows = []
    for line in (ROOT / "tests/cpp/sql/data/sql_coverage.tsv").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        d, _, sql, *_ = line.split("\t")
        rows.append((d, unesc(sql)))
    return rows


def load_deviations():
    dev = set()
    for line in (ROOT / "tests/cpp/sql/data/deviations.tsv").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        d, sql, *_ = line.split("\t")
        dev.add((d, unesc(sql)))
    return dev


def test_engine_agrees_with_sqloxide():
    cli = find_cli()
    if not cli:
        if os.environ.get("QUARN_REQUIRE_PROBE"):
            pytest.fail("quarn_sql_cli is missing from the test build")
        pytest.skip("quarn_sql_cli not built")
    generated = [(d, s) for s in corpus() for d in DIALECTS]
    generated_set = set(generated)
    cases = list(dict.fromkeys(generated + load_coverage()))
    mine = engine(cases, cli)
    deviations = load_deviations()
    agree = {d: [0, 0] for d in DIALECTS}
    agree_generated = {d: [0, 0] for d in DIALECTS}
    unexpected = []
    for (d, sql), (ok, err) in zip(cases, mine):
        o_ok, o_err = oracle(sql, d)
        same = ok == o_ok and (ok or err == o_err)
        agree[d][1] += 1
        agree[d][0] += same
        if (d, sql) in generated_set:
            agree_generated[d][1] += 1
            agree_generated[d][0] += same
        if not same and (d, sql) not in deviations:
            unexpected.append((d, sql, ok, err, o_ok, o_err))
    for d in DIALECTS:
        a, g = agree[d], agree_generated[d]
        print(
            f"agreement {d}: {a[0]}/{a[1]} ({100.0 * a[0] / a[1]:.1f}%); generated corpus alone {g[0]}/{g[1]}"
        )
    for d, sql, ok, err, o_ok, o_err in unexpected[: int(os.environ.get("SHOW", "30"))]:
        print(
            f"{d}: {sql!r}\n  engine: {'accepts' if ok else err}\n  oracle: {'accepts' if o_ok else o_err}"
        )
    version = importlib.metadata.version("sqloxide")
    if not version.startswith(ORACLE_VERSION):
        pytest.skip(
            f"sqloxide {version} installed; the known differences were recorded against {ORACLE_VERSION}"
        )
    assert not unexpected
