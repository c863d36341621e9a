"""parse_vistrel: chart query files (SQL followed by directives) to a result dict."""

import re

import pytest

from quarn import _core

SQL = "SELECT month, revenue, region FROM sales"
CHART_TYPES = "area, bar, boxplot, heatmap, histogram, kpi, line, pie, scatter, table"


def chart(*directives, sql=SQL):
    return "\n".join([sql, *directives]) + "\n"


def parse(text, name="sales.vistrel", **kwargs):
    return _core.parse_vistrel(text, name, **kwargs)


def message_of(text, **kwargs):
    with pytest.raises(ValueError) as info:
        parse(text, **kwargs)
    return str(info.value)


BAR = "VISUALISE month AS x, revenue AS y"


def test_full_result_in_key_order():
    sql = (
        "-- monthly revenue\nSELECT month, revenue, region\nFROM {{ ref('sales') }}\nORDER BY month"
    )
    text = chart(
        "VISUALISE month AS x, revenue AS y, region AS color",
        "DRAW bar",
        "LABEL Title => 'Sales by month'",
        "CONFIG height => 400",
        "CONFIG Width => 0600",
        "INTERACT Zoom, Legend-Filter, zoom",
        sql=sql,
    )
    result = parse(text, path="charts/sales.vistrel")
    assert list(result.items()) == [
        ("path", "charts/sales.vistrel"),
        ("name", "sales.vistrel"),
        ("sql", sql),
        (
            "visualise",
            [
                {"field": "month", "role": "x"},
                {"field": "revenue", "role": "y"},
                {"field": "region", "role": "color"},
            ],
        ),
        ("draw_type", "bar"),
        ("labels", {"title": "Sales by month"}),
        ("config", {"height": 400, "width": 600}),
        ("interactions", ["zoom", "legend_filter"]),
        ("has_order_by", True),
        ("sql_warning", None),
        ("sql_columns", ["month", "region", "revenue"]),
        ("sql_selects_star", False),
    ]
    assert list(result["visualise"][0]) == ["field", "role"]


@pytest.mark.parametrize(
    ("kwargs", "path"),
    [
        ({}, "sales.vistrel"),
        ({"path": None}, "sales.vistrel"),
        ({"path": ""}, ""),
        ({"path": "a/b.vistrel"}, "a/b.vistrel"),
    ],
)
def test_path_defaults_to_name(kwargs, path):
    result = parse(chart(BAR, "DRAW bar"), **kwargs)
    assert result["path"] == path
    assert result["name"] == "sales.vistrel"


# --- sections -------------------------------------------------------------


@pytest.mark.parametrize(
    ("text", "sql"),
    [
        # Indentation and blank lines inside the SQL stay; the ends are trimmed.
        (
            "\n\n  SELECT a,\n\n      b\n  FROM t  \n\n" + BAR + "\nDRAW bar\n",
            "SELECT a,\n\n      b\n  FROM t",
        ),
        # CRLF line ends become line feeds; the same file with LF gives the same SQL.
        ("SELECT a,\r\n  b\r\nFROM t\r\n" + BAR + "\r\nDRAW bar\r\n", "SELECT a,\n  b\nFROM t"),
        # The VISUALISE line is found in any letter case, with the z spelling, indented.
        ("SELECT a FROM t\n   visualize month AS x, revenue AS y\nDRAW bar", "SELECT a FROM t"),
        # A SQL line that only starts like the keyword stays SQL.
        (
            "SELECT visualisation_id,\n b FROM t\n" + BAR + "\nDRAW bar",
            "SELECT visualisation_id,\n b FROM t",
        ),
        # Unicode white space (no-break space, ideographic space) is trimmed.
        ("\u00a0\u3000SELECT a FROM t\u2003\n" + BAR + "\nDRAW bar", "SELECT a FROM t"),
        # The keyword may follow any Unicode white space, and any letter may follow it.
        ("SELECT a FROM t\n\u3000\u00a0" + BAR + "\nDRAW bar", "SELECT a FROM t"),
        (
            "SELECT a,\nété FROM t\n\x0b\x0cvisualiseR AS x, b AS y\nDRAW bar",
            "SELECT a,\nété FROM t",
        ),
    ],
)
def test_sql_section(text, sql):
    assert parse(text)["sql"] == sql


def test_crlf_file_equals_lf_file():
    lines = ["SELECT a, b FROM t", BAR, "DRAW bar", "LABEL title => x", "INTERACT zoom"]
    assert parse("\r\n".join(lines) + "\r\n") == parse("\n".join(lines) + "\n")


def test_directive_section_ignores_blank_lines_and_trims():
    result = parse(chart("   " + BAR + "   ", "", "  \t ", "\tDRAW   line  ", "   "))
    assert result["draw_type"] == "line"
    assert result["visualise"] == [
        {"field": "month", "role": "x"},
        {"field": "revenue", "role": "y"},
    ]


# --- directives that are accepted ------------------------------------------


@pytest.mark.parametrize(
    ("directives", "expected"),
    [
        # VISUALISE items
        (["VISUALISE *", "DRAW table"], {"visualise": [{"field": "*", "role": "column"}]}),
        (
            ["VISUALISE orders.amount AS y, _m.a_1 AS x", "DRAW bar"],
            {
                "visualise": [
                    {"field": "orders.amount", "role": "y"},
                    {"field": "_m.a_1", "role": "x"},
                ]
            },
        ),
        (
            ["VISUALISE\tmonth\u3000AS\u00a0x ,revenue   AS   y", "DRAW bar"],
            {"visualise": [{"field": "month", "role": "x"}, {"field": "revenue", "role": "y"}]},
        ),
        # \w keeps its Unicode meaning (letters, marks, any decimal digit) after
        # the first ASCII letter.
        (
            ["VISUALISE région AS x, ventes_٣ AS y, cafe\u0301.n AS color", "DRAW bar"],
            {
                "visualise": [
                    {"field": "région", "role": "x"},
                    {"field": "ventes_٣", "role": "y"},
                    {"field": "cafe\u0301.n", "role": "color"},
                ]
            },
        ),
        (
            ["VISUALISE a AS column, b", "DRAW table"],
            {"visualise": [{"field": "a", "role": "column"}, {"field": "b", "role": "column"}]},
        ),
        # DRAW: the first word, lower-cased; aliases give the canonical name; the last line wins.
        ([BAR, "DRAW Bar chart please"], {"draw_type": "bar"}),
        ([BAR, "DRAW POINT"], {"draw_type": "scatter"}),
        (["VISUALISE a AS x, b AS y, c AS color", "DRAW tile"], {"draw_type": "heatmap"}),
        ([BAR, "DRAW pie", "draw line"], {"draw_type": "line"}),
        # LABEL
        (
            [BAR, "DRAW bar", "LABEL Title => 'Sales by month'"],
            {"labels": {"title": "Sales by month"}},
        ),
        ([BAR, "DRAW bar", 'LABEL x => "  Month  "'], {"labels": {"x": "Month"}}),
        ([BAR, "DRAW bar", "LABEL x => 'half"], {"labels": {"x": "'half"}}),
        ([BAR, "DRAW bar", "LABEL x => 'mixed\""], {"labels": {"x": "'mixed\""}}),
        ([BAR, "DRAW bar", "LABEL x => ''"], {"labels": {"x": ""}}),
        ([BAR, "DRAW bar", "LABEL x => '"], {"labels": {"x": "'"}}),
        ([BAR, "DRAW bar", "LABEL a => b => c"], {"labels": {"a": "b => c"}}),
        ([BAR, "DRAW bar", "LABEL => x"], {"labels": {"": "x"}}),
        ([BAR, "DRAW bar", "LABEL y =>"], {"labels": {"y": ""}}),
        ([BAR, "DRAW bar", "LABELS x => 1"], {"labels": {"s x": "1"}}),
        # Keys are lower-cased with Unicode's full mappings and kept in bytewise order.
        (
            [
                BAR,
                "DRAW bar",
                "LABEL ΣΊΣ => a",
                "LABEL Z => b",
                "LABEL z => c",
                "LABEL İ => d",
                "LABEL B => e",
            ],
            {"labels": {"b": "e", "i\u0307": "d", "z": "c", "σίς": "a"}},
        ),
        # CONFIG
        ([BAR, "DRAW bar", "CONFIG WIDTH => 0600"], {"config": {"width": 600}}),
        (
            [BAR, "DRAW bar", "CONFIG width => +600", "CONFIG height => 1"],
            {"config": {"height": 1, "width": 600}},
        ),
        (
            [BAR, "DRAW bar", "CONFIG width => 9223372036854775807"],
            {"config": {"width": 9223372036854775807}},
        ),
        ([BAR, "DRAW bar", "CONFIG width => 5", "CONFIG width => 7"], {"config": {"width": 7}}),
        # INTERACT
        (
            [BAR, "DRAW bar", "INTERACT Zoom, Legend-Filter, zoom"],
            {"interactions": ["zoom", "legend_filter"]},
        ),
        (
            [BAR, "DRAW bar", "INTERACT zoom", "INTERACT", "INTERACT ,", "INTERACT tooltip, ZOOM"],
            {"interactions": ["zoom", "tooltip"]},
        ),
        ([BAR, "DRAW bar", "INTERACT , tooltip ,"], {"interactions": ["tooltip"]}),
        ([BAR, "DRAW bar"], {"labels": {}, "config": {}, "interactions": []}),
        # Roles may repeat; kpi and table have their own roles.
        (["VISUALISE a AS x, b AS x, c AS y", "DRAW scatter"], {"draw_type": "scatter"}),
        (["VISUALISE total AS value, prior AS compare", "DRAW kpi"], {"draw_type": "kpi"}),
        (["VISUALISE a, A", "DRAW table"], {"draw_type": "table"}),
        (
            ["VISUALISE amount AS x, segment AS color", "DRAW histogram", "INTERACT legend-filter"],
            {"draw_type": "histogram"},
        ),
        (
            ["VISUALISE a AS x, b AS y, c AS color", "DRAW heatmap", "INTERACT tooltip, zoom"],
            {"interactions": ["tooltip", "zoom"]},
        ),
    ],
)
def test_accepted_directives(directives, expected):
    result = parse(chart(*directives))
    for key, value in expected.items():
        assert result[key] == value
        assert list(result[key]) == list(value)  # dict order too


# --- directives that are refused -------------------------------------------


def unsupported(word):
    return f"unsupported chart type '{word}'; supported chart types: {CHART_TYPES}"


def bad_interaction(name):
    return f"unsupported interaction '{name}'; supported interactions: legend_filter, tooltip, zoom"


@pytest.mark.parametrize(
    ("text", "message"),
    [
        # sections
        ("", "missing VISUALISE section"),
        ("SELECT 1\nDRAW bar\n", "missing VISUALISE section"),
        ("VISUALISE a AS x\nDRAW bar\n", "missing SQL query section"),
        ("\n  \n\t\n" + BAR + "\nDRAW bar\n", "missing SQL query section"),
        # A carriage return alone does not end a line: all one SQL line.
        ("SELECT 1\r" + BAR + "\rDRAW bar\r", "missing VISUALISE section"),
        # VISUALISE items
        (chart("VISUALISE a as x", "DRAW bar"), "invalid VISUALISE mapping: a as x"),
        (chart("VISUALISE t.*", "DRAW table"), "invalid VISUALISE mapping: t.*"),
        (chart("VISUALISE 1st AS x", "DRAW bar"), "invalid VISUALISE mapping: 1st AS x"),
        (chart("VISUALISE a AS b.c", "DRAW bar"), "invalid VISUALISE mapping: a AS b.c"),
        (chart("VISUALISE a, , b", "DRAW table"), "invalid VISUALISE mapping: "),
        (chart("VISUALISE", "DRAW table"), "invalid VISUALISE mapping: "),
        (chart("VISUALISE a,", "DRAW table"), "invalid VISUALISE mapping: "),
        (chart("VISUALISE a AS x,  é AS y  ", "DRAW bar"), "invalid VISUALISE mapping: é AS y"),
        (chart("VISUALISE aAS x", "DRAW bar"), "invalid VISUALISE mapping: aAS x"),
        (chart("VISUALISE a AS x y", "DRAW bar"), "invalid VISUALISE mapping: a AS x y"),
        # A SQL line that starts with the keyword's letters begins the directives.
        ("SELECT id,\nvisualised_at,\nFROM t\n", "invalid VISUALISE mapping: "),
        # The VISUALISE line is checked before any later directive.
        (chart("VISUALISE a as x", "DRAW pies"), "invalid VISUALISE mapping: a as x"),
        # DRAW
        (chart(BAR, "DRAW pies"), unsupported("pies")),
        (chart(BAR, "DRAW Points"), unsupported("points")),
        (chart(BAR, "DRAWING"), unsupported("ing")),
        (chart(BAR, "DRAW"), "unrecognised vistrel directive: DRAW"),
        (chart(BAR, "DRAW ÉTÉ"), unsupported("été")),
        (chart("VISUALISE ventes_€ AS y", "DRAW bar"), "invalid VISUALISE mapping: ventes_€ AS y"),
        (chart("VISUALISE été AS y", "DRAW bar"), "invalid VISUALISE mapping: été AS y"),
        # LABEL and CONFIG need "=>"
        (chart(BAR, "DRAW bar", "LABEL title"), "unrecognised vistrel directive: LABEL title"),
        (
            chart(BAR, "DRAW bar", "CONFIG width 600"),
            "unrecognised vistrel directive: CONFIG width 600",
        ),
        # CONFIG keys and values
        (
            chart(BAR, "DRAW bar", "CONFIG depth => abc"),
            "unsupported CONFIG key 'depth'; supported keys: width, height",
        ),
        (
            chart(BAR, "DRAW bar", "CONFIG 'Width' => 5"),
            "unsupported CONFIG key ''width''; supported keys: width, height",
        ),
        *[
            (
                chart(BAR, "DRAW bar", f"CONFIG Width => {value}"),
                "invalid CONFIG width: expected a positive integer",
            )
            for value in [
                "0",
                "-5",
                "'600'",
                "6 00",
                "1.5",
                "9223372036854775808",
                "-9223372036854775809",
                "+",
                "-",
                "",
                "+-5",
                "1_000",
                "0x10",
                "١٢",
                "600px",
                "99999999999999999999999",
            ]
        ],
        (
            chart(BAR, "DRAW bar", "CONFIG HEIGHT => 0"),
            "invalid CONFIG height: expected a positive integer",
        ),
        # INTERACT
        (chart(BAR, "DRAW bar", "INTERACT tool-tip"), bad_interaction("tool_tip")),
        (chart(BAR, "DRAW bar", "INTERACT zoom, Pan"), bad_interaction("pan")),
        (chart(BAR, "DRAW bar", "INTERACT"), "INTERACT requires at least one interaction"),
        (chart(BAR, "DRAW bar", "INTERACT ,"), "INTERACT requires at least one interaction"),
        (chart(BAR, "DRAW bar", "INTERACT zoom", "INTERACT pan"), bad_interaction("pan")),
        # anything else
        (
            chart(BAR, "DRAW bar", "VISUALISE a AS x"),
            "unrecognised vistrel directive: VISUALISE a AS x",
        ),
        (
            chart(BAR, "DRAW bar", "  -- a comment  "),
            "unrecognised vistrel directive: -- a comment",
        ),
        (chart(BAR, "SHOW bar"), "unrecognised vistrel directive: SHOW bar"),
        # Lines are read in order: the earlier error wins, and every directive
        # error wins over the final checks.
        (chart(BAR, "DRAW pies", "CONFIG depth => 1"), unsupported("pies")),
        (
            chart("VISUALISE a", "CONFIG depth => 1", "DRAW pies"),
            "unsupported CONFIG key 'depth'; supported keys: width, height",
        ),
        (chart("VISUALISE a AS size", "INTERACT pan"), bad_interaction("pan")),
    ],
)
def test_refused_directives(text, message):
    assert message_of(text) == message


# --- chart type checks ------------------------------------------------------


@pytest.mark.parametrize(
    ("directives", "message"),
    [
        ([BAR, "INTERACT zoom", "LABEL a => b"], "missing DRAW directive"),
        (["VISUALISE a AS size", "INTERACT legend_filter"], "missing DRAW directive"),
        (
            ["VISUALISE month AS x, revenue", "DRAW bar"],
            "bar maps each column to a role (x, y, color); write 'revenue AS x', or DRAW table to list columns",
        ),
        # The role-less item is reported first although the bad role comes earlier.
        (
            ["VISUALISE a AS size, b", "DRAW bar"],
            "bar maps each column to a role (x, y, color); write 'b AS x', or DRAW table to list columns",
        ),
        (
            ["VISUALISE *", "DRAW line"],
            "line maps each column to a role (x, y, color); write '* AS x', or DRAW table to list columns",
        ),
        (
            ["VISUALISE month AS x, revenue AS size", "DRAW bar"],
            "bar does not take a 'size' mapping; it takes x, y, color",
        ),
        (
            ["VISUALISE a AS X, b AS y", "DRAW bar"],
            "bar does not take a 'X' mapping; it takes x, y, color",
        ),
        (["VISUALISE month AS x", "DRAW bar"], "VISUALISE requires x and y mappings"),
        (["VISUALISE month AS y, a AS color", "DRAW area"], "VISUALISE requires x and y mappings"),
        (
            ["VISUALISE share AS value", "DRAW pie"],
            "pie does not take a 'value' mapping; it takes x, y, color",
        ),
        (
            ["VISUALISE total", "DRAW kpi"],
            "kpi maps each column to a role (value, compare); write 'total AS value', or DRAW table to list columns",
        ),
        (
            ["VISUALISE a AS x", "DRAW kpi"],
            "kpi does not take a 'x' mapping; it takes value, compare",
        ),
        (["VISUALISE prior AS compare", "DRAW kpi"], "kpi requires a value mapping"),
        (
            ["VISUALISE total AS value, prior AS compare", "DRAW kpi", "INTERACT tooltip"],
            "kpi takes no INTERACT clause: it is one number",
        ),
        (
            ["VISUALISE amount AS x, n AS y", "DRAW histogram"],
            "histogram counts the rows in each bin of x and takes no y mapping",
        ),
        # The histogram y rule comes before the allowed-roles rule.
        (
            ["VISUALISE a AS size, n AS y", "DRAW histogram"],
            "histogram counts the rows in each bin of x and takes no y mapping",
        ),
        (["VISUALISE segment AS color", "DRAW histogram"], "histogram requires an x mapping"),
        (["VISUALISE a AS x, b AS y", "DRAW heatmap"], "heatmap requires x, y and color mappings"),
        (["VISUALISE a AS x, b AS y", "DRAW tile"], "heatmap requires x, y and color mappings"),
        (
            ["VISUALISE a AS x, b AS y, c AS size", "DRAW tile"],
            "heatmap does not take a 'size' mapping; it takes x, y, color",
        ),
        (
            [
                "VISUALISE a AS x, b AS y, c AS color",
                "DRAW heatmap",
                "INTERACT tooltip, legend_filter",
            ],
            "legend_filter interaction is not supported for heatmap charts",
        ),
        (
            ["VISUALISE a AS x, b AS y", "DRAW boxplot", "INTERACT legend-filter"],
            "legend_filter interaction is not supported for boxplot charts",
        ),
        (["VISUALISE a AS x", "DRAW point"], "VISUALISE requires x and y mappings"),
        (
            ["VISUALISE a AS size, b AS y", "DRAW point"],
            "scatter does not take a 'size' mapping; it takes x, y, color",
        ),
        (
            ["VISUALISE *, region", "DRAW table"],
            "VISUALISE * already lists every column; write it alone",
        ),
        (
            ["VISUALISE *, *", "DRAW table"],
            "VISUALISE * already lists every column; write it alone",
        ),
        (["VISUALISE a, b, a", "DRAW table"], "table lists column 'a' twice"),
        (["VISUALISE a, b, c, b, a", "DRAW table"], "table lists column 'b' twice"),
        (
            ["VISUALISE a AS x", "DRAW table"],
            "table lists its columns without roles; write 'VISUALISE a, ...' or 'VISUALISE *', not 'a AS x'",
        ),
        (
            ["VISUALISE b, a AS x, a", "DRAW table"],
            "table lists its columns without roles; write 'VISUALISE a, ...' or 'VISUALISE *', not 'a AS x'",
        ),
        (
            ["VISUALISE a", "DRAW table", "INTERACT zoom"],
            "table takes no INTERACT clause: its rows are the picture, and every column is already readable",
        ),
        # A role error wins over an interaction error.
        (
            ["VISUALISE a AS x", "DRAW heatmap", "INTERACT legend_filter"],
            "heatmap requires x, y and color mappings",
        ),
    ],
)
def test_chart_type_checks(directives, message):
    assert message_of(chart(*directives)) == message


def test_bad_sql_does_not_hide_a_directive_error():
    text = chart(BAR, "DRAW bar", "FROB", sql="SELECT FROM WHERE (")
    assert message_of(text) == "unrecognised vistrel directive: FROB"


def test_many_items_and_lines_stay_fast():
    # A long VISUALISE line and many directive lines: linear work, one message.
    items = ", ".join(f"c{i}" for i in range(20000))
    text = chart(f"VISUALISE {items}, c0", "DRAW table", *["LABEL k => v"] * 20000)
    assert message_of(text) == "table lists column 'c0' twice"


# --- SQL facts ---------------------------------------------------------------


def sql_facts(sql, dialect="generic"):
    result = parse(chart("VISUALISE *", "DRAW table", sql=sql), dialect=dialect)
    assert result["sql_warning"] is None, result["sql_warning"]
    return result["has_order_by"], result["sql_columns"], result["sql_selects_star"]


ALL_DIALECTS = ["generic", "duckdb", "bigquery", "snowflake"]

# SQL that reads the same in every dialect: (sql, has_order_by, sql_columns, sql_selects_star).
COMMON_SQL = [
    ("SELECT Amount, amount, t.AMOUNT FROM t", False, ["amount"], False),
    ("SELECT t.a AS total FROM raw.sales AS t ORDER BY total", True, ["a", "total"], False),
    ("SELECT count(*) FROM t", False, [], False),
    ("SELECT t.* FROM t", False, [], True),
    ("SELECT s.t.*, 1 FROM s.t", False, [], True),
    ("SELECT * FROM a UNION ALL SELECT * FROM b", False, [], False),
    ("(SELECT * FROM a) UNION ALL (SELECT * FROM b)", False, [], True),
    ("SELECT x FROM a UNION ALL (SELECT * FROM b) ORDER BY x", True, ["x"], True),
    ("WITH c AS (SELECT * FROM t) SELECT x FROM c", False, ["x"], True),
    ("WITH c AS (SELECT x FROM t ORDER BY x) SELECT x FROM c", False, ["x"], False),
    ("SELECT x FROM (SELECT x FROM t ORDER BY x) AS s", False, ["x"], False),
    ("SELECT a FROM (SELECT * FROM t) AS s", False, ["a"], True),
    ("(SELECT x FROM t ORDER BY x)", False, ["x"], False),
    ("SELECT 1; SELECT x FROM t ORDER BY x", True, ["x"], False),
    ("SELECT x FROM t ORDER BY x; SELECT 1;", True, ["x"], False),
    ("-- nothing but a comment", False, [], False),
    ("INSERT INTO t (a, b) SELECT * FROM s ORDER BY x", False, ["x"], True),
    ("CREATE TABLE n AS SELECT a FROM t ORDER BY a", False, ["a"], False),
    ("CREATE VIEW v AS SELECT * FROM t", False, [], True),
    ("EXPLAIN SELECT x FROM t ORDER BY x", False, ["x"], False),
    ("UPDATE t SET a = b + 1 WHERE c = 2", False, ["b", "c"], False),
    ("DELETE FROM t WHERE k IN (SELECT k2 FROM u)", False, ["k", "k2"], False),
    # Subqueries in expressions, correlated references, scalar subqueries.
    (
        (
            "SELECT o.id FROM orders AS o WHERE EXISTS "
            "(SELECT 1 FROM items AS i WHERE i.order_id = o.id AND i.Qty > 0)"
        ),
        False,
        ["id", "order_id", "qty"],
        False,
    ),
    ("SELECT (SELECT max(v) FROM u WHERE u.k = t.k) AS m FROM t", False, ["k", "v"], False),
    ("SELECT a FROM t WHERE b IN (SELECT * FROM u)", False, ["a", "b"], True),
    # Names that are not expressions are never collected.
    (
        "SELECT f(a) AS g FROM s.t AS x (c1, c2) JOIN u USING (k) GROUP BY 1 HAVING sum(b) > 0",
        False,
        ["a", "b"],
        False,
    ),
    (
        "SELECT CASE WHEN a > 0 THEN CAST(b AS INT) ELSE c END FROM t",
        False,
        ["a", "b", "c"],
        False,
    ),
    (
        "SELECT row_number() OVER (PARTITION BY p ORDER BY q DESC) FROM t",
        False,
        ["p", "q"],
        False,
    ),
    # dbt calls parse as the names they point at; a source call that takes
    # shape once a ref call inside it is replaced is replaced too.
    (
        "SELECT id FROM {{ ref('orders') }} JOIN {{ source('raw', 'items') }} USING (id)",
        False,
        ["id"],
        False,
    ),
    ("SELECT a FROM {{ source('{{ ref(\"r\") }}', 't') }}", False, ["a"], False),
    ("WITH c AS (SELECT a FROM t) SELECT a FROM c ORDER BY a", True, ["a"], False),
    ("CREATE TABLE n (id INT, name TEXT)", False, [], False),
    ("(SELECT * FROM t) ORDER BY 1", True, [], True),
    ("VALUES (1, a)", False, ["a"], False),
    (
        "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b) ORDER BY a DESC LIMIT 5",
        True,
        ["a", "b"],
        False,
    ),
    (
        (
            "MERGE INTO t USING s ON t.k = s.k WHEN MATCHED THEN UPDATE SET v = s.v "
            "WHEN NOT MATCHED THEN INSERT (k, v) VALUES (s.k, s.v)"
        ),
        False,
        ["k", "v"],
        False,
    ),
]


# Names with letters beyond ASCII: names in generic SQL and DuckDB only.
NON_ASCII_NAMES = "SELECT Zeta, alpha, Émile, _x, éa FROM t"


@pytest.mark.parametrize("dialect", ["generic", "duckdb"])
def test_columns_in_bytewise_order_with_non_ascii_names(dialect):
    # Bytewise order: lower-cased first; non-ASCII initials after every ASCII one.
    assert sql_facts(NON_ASCII_NAMES, dialect) == (
        False,
        ["_x", "alpha", "zeta", "éa", "émile"],
        False,
    )


@pytest.mark.parametrize("dialect", ["bigquery", "snowflake"])
def test_non_ascii_names_are_refused_where_the_dialect_has_none(dialect):
    result = parse(chart("VISUALISE *", "DRAW table", sql=NON_ASCII_NAMES), dialect=dialect)
    assert "found: É at Line: 1, Column: 21" in result["sql_warning"]


@pytest.mark.parametrize("dialect", ALL_DIALECTS)
@pytest.mark.parametrize(("sql", "order", "columns", "star"), COMMON_SQL)
def test_sql_facts_in_every_dialect(dialect, sql, order, columns, star):
    assert sql_facts(sql, dialect) == (order, columns, star)


@pytest.mark.parametrize(
    ("dialect", "sql", "expected"),
    [
        # Identifiers in the dialect's quotes lose their quotes and are lower-cased.
        ("generic", 'SELECT "Order Date", "ΣΑΣ" FROM t', (False, ["order date", "σας"], False)),
        ("duckdb", 'SELECT "Order Date" FROM t', (False, ["order date"], False)),
        ("snowflake", 'SELECT "Order Date" FROM t', (False, ["order date"], False)),
        ("bigquery", "SELECT `Order Date` FROM `proj.ds.t`", (False, ["order date"], False)),
        # In BigQuery double quotes make a string, not a name.
        ("bigquery", 'SELECT "Order Date", a FROM t', (False, ["a"], False)),
        # Wildcard options; the names they list are not columns.
        ("duckdb", "SELECT * EXCLUDE (secret) FROM t", (False, [], True)),
        ("snowflake", "SELECT t.* EXCLUDE (secret) RENAME (a AS b) FROM t", (False, [], True)),
        ("bigquery", "SELECT * EXCEPT (secret) REPLACE (x + 1 AS x) FROM t", (False, ["x"], True)),
        # ORDER BY ALL is an ORDER BY of its own.
        ("duckdb", "SELECT a, b FROM t ORDER BY ALL", (True, ["a", "b"], False)),
        ("duckdb", "SELECT list_transform(xs, x -> x + 1) FROM t", (False, ["x", "xs"], False)),
        # A statement nested in a block is walked, but is not a top-level query.
        ("snowflake", "BEGIN SELECT * FROM t ORDER BY a; END", (False, ["a"], True)),
        (
            "snowflake",
            "SELECT v:a.b::string, T.Payload:user FROM t",
            (False, ["payload", "v"], False),
        ),
        ("bigquery", "SELECT s.f.g FROM t", (False, ["g"], False)),
        (
            "snowflake",
            "SELECT a FROM t QUALIFY row_number() OVER (ORDER BY b) = 1",
            (False, ["a", "b"], False),
        ),
    ],
)
def test_sql_facts_per_dialect(dialect, sql, expected):
    assert sql_facts(sql, dialect) == expected


def test_sql_keeps_dbt_calls_as_written():
    result = parse(chart("VISUALISE *", "DRAW table", sql="SELECT id FROM {{ ref('orders') }}"))
    assert result["sql"] == "SELECT id FROM {{ ref('orders') }}"
    assert result["sql_warning"] is None


@pytest.mark.parametrize(
    ("dialect", "shown"),
    [("DuckDB", "DuckDB"), ("", ""), ("postgres", "postgres"), (" bigquery ", " bigquery ")],
)
def test_warning_shows_the_dialect_as_given(dialect, shown):
    result = parse(chart(BAR, "DRAW bar", sql="SELECT a FROM t WHERE"), dialect=dialect)
    warning = result["sql_warning"]
    assert warning.startswith(f"SQL did not parse as {shown}: ")
    assert warning.endswith(
        ". The warehouse will report the error if it is one; the rows are treated as unordered."
    )
    assert "sql parser error" not in warning
    assert (result["has_order_by"], result["sql_columns"], result["sql_selects_star"]) == (
        False,
        [],
        False,
    )
    # The directives are read as usual.
    assert result["draw_type"] == "bar"


def warning_reason(sql, dialect="generic"):
    warning = parse(chart("VISUALISE *", "DRAW table", sql=sql), dialect=dialect)["sql_warning"]
    prefix = f"SQL did not parse as {dialect}: "
    suffix = (
        ". The warehouse will report the error if it is one; the rows are treated as unordered."
    )
    assert warning.startswith(prefix) and warning.endswith(suffix)
    return warning[len(prefix) : -len(suffix)]


def test_warning_for_nesting_past_the_limit():
    sql = "SELECT " + "(" * 60 + "1" + ")" * 60 + " FROM t ORDER BY 1"
    assert warning_reason(sql) == "recursion limit exceeded"


@pytest.mark.parametrize(
    "sql",
    [
        # Only ref and source calls are replaced; other Jinja stays and is SQL text.
        "{{ config(materialized='table') }} SELECT a FROM t",
        "SELECT a FROM {{ ref('pkg', 'orders') }}",
        "SELECT a FROM {{ REF('orders') }}",
    ],
)
def test_other_jinja_is_parsed_as_written(sql):
    result = parse(chart("VISUALISE *", "DRAW table", sql=sql))
    assert result["sql_warning"] is not None
    assert result["sql"] == sql


@pytest.mark.parametrize(
    ("sql", "line", "column"),
    [
        # Line 1 is the first line of the trimmed SQL; columns count characters
        # of the private copy, after the dbt calls were replaced.
        ("\n\n   SELECT a\nFROM {{ ref('orders') }} WHERE )", 2, len("FROM orders WHERE )")),
        (
            "SELECT 'été', a FROM {{ source('raw', 'o') }} WHERE )",
            1,
            len("SELECT 'été', a FROM raw.o WHERE )"),
        ),
    ],
)
def test_warning_positions_are_in_the_private_copy(sql, line, column):
    reason = warning_reason(sql)
    assert reason.endswith(f" at Line: {line}, Column: {column}"), reason


def test_warning_reason_shapes():
    assert warning_reason("SELECT a FROM t WHERE").startswith("Expected: ")
    assert "found: EOF" in warning_reason("SELECT a FROM t WHERE")
    assert re.fullmatch(r".+ at Line: 2, Column: \d+", warning_reason("SELECT a,\n 'open FROM t"))


def test_deep_expression_chain_is_walked():
    # Ten thousand ORs make a tree ten thousand deep; the walk must not overflow.
    sql = "SELECT a FROM t WHERE " + " OR ".join(f"c{i} = 1" for i in range(10000))
    order, columns, star = sql_facts(sql)
    assert (order, star) == (False, False)
    assert len(columns) == 10001
    assert columns[:3] == ["a", "c0", "c1"]
