"""Column facts of the forms whose tree shape decides what counts as a column.

A chart query's `sql_columns` are the names its SQL holds as plain or dotted
column expressions (the last part of a dotted one), lower-cased; so where a
dialect reads a form as a field access, a path, a named argument or a prefix,
the facts follow. Each row gives, per dialect, the columns and star fact the
engine must report, or the error text when the dialect refuses the text. The
rows were taken from the reference parser; when sqloxide is installed, a second
test checks that it still reads every row that way.
"""

import pytest

from quarn import _core

SUFFIX = "\nVISUALISE *\nDRAW table\n"
LETTERS = {"G": "generic", "D": "duckdb", "B": "bigquery", "S": "snowflake"}


def cols(*names, star=False):
    return ("ok", sorted(names, key=lambda s: s.encode("utf-8")), star)


def err(text):
    return ("error", text)


# (sql, {dialect letters: outcome}); every dialect is given.
ROWS = [
    # Fields after a subscript, a call or parentheses count; outside Snowflake a
    # dotted name before a subscript counts every part, Snowflake reads a path.
    (
        "SELECT readings[3].celsius FROM sensors",
        {"GDB": cols("celsius", "readings"), "S": cols("readings")},
    ),
    ("SELECT lookup_row(sku).price FROM stock", {"GDBS": cols("price", "sku")}),
    ("SELECT (pair).left_part FROM cells", {"GDBS": cols("left_part", "pair")}),
    (
        "SELECT gauge.samples[1] FROM meters",
        {"GDB": cols("gauge", "samples"), "S": cols("samples")},
    ),
    (
        "SELECT site.levels[2].depth FROM wells",
        {"GDB": cols("depth", "levels", "site"), "S": cols("levels")},
    ),
    (
        "SELECT STRUCT(4 AS w, 5 AS h).w",
        {"GB": cols("w"), "DS": err("Expected: ), found: AS at Line: 1, Column: 17")},
    ),
    # Slices: in Snowflake `lo:hi` inside brackets is a path on lo.
    (
        "SELECT bins[lo:hi:step] FROM hist",
        {"GDB": cols("bins", "hi", "lo", "step"), "S": cols("bins", "lo")},
    ),
    ("SELECT doc:owner.name, doc:tags[0] FROM notes", {"GDBS": cols("doc")}),
    # The wildcard of a whole expression (BigQuery, Snowflake): `a - b.*` is (a - b).*.
    (
        "SELECT gross - tax.* FROM ledger",
        {
            "GD": err("Expected: end of statement, found: . at Line: 1, Column: 19"),
            "BS": cols("gross", "tax", star=True),
        },
    ),
    (
        "SELECT load_row(k).* FROM ledger",
        {
            "GD": err("Expected: end of statement, found: . at Line: 1, Column: 19"),
            "BS": cols("k", star=True),
        },
    ),
    (
        "SELECT shelf[0].* FROM racks",
        {
            "GD": err("Expected: end of statement, found: . at Line: 1, Column: 16"),
            "B": cols("shelf", star=True),
            "S": err("Expected: variant object key name, found: * at Line: 1, Column: 17"),
        },
    ),
    (
        "SELECT (x1 + x2).* FROM pts",
        {
            "GD": err("Expected: end of statement, found: . at Line: 1, Column: 17"),
            "BS": cols("x1", "x2", star=True),
        },
    ),
    # @name and @@name are names in generic and BigQuery; DuckDB and Snowflake
    # read @name as a placeholder and refuse @@name.
    (
        "SELECT @@version_tag",
        {
            "GB": cols("@@version_tag"),
            "DS": err("Expected: an expression, found: @@ at Line: 1, Column: 8"),
        },
    ),
    (
        "SELECT @@cfg.depth_limit, 2 AS n",
        {
            "GB": cols("depth_limit"),
            "DS": err("Expected: an expression, found: @@ at Line: 1, Column: 8"),
        },
    ),
    ("SELECT @p_month", {"GB": cols("@p_month"), "DS": cols()}),
    # CONNECT_BY_ROOT is a prefix in Snowflake, a column with an alias elsewhere.
    (
        "SELECT CONNECT_BY_ROOT manager_id FROM org",
        {"GDB": cols("connect_by_root"), "S": cols("manager_id")},
    ),
    (
        "SELECT CONNECT_BY_ROOT manager_id AS top_id, staff_id FROM org",
        {
            "GDB": err("Expected: end of statement, found: AS at Line: 1, Column: 35"),
            "S": cols("manager_id", "staff_id"),
        },
    ),
    # UNPIVOT's value column (each member of a value tuple) counts; its FOR name does not.
    (
        "SELECT * FROM sales UNPIVOT(amount FOR month_name IN (jan, feb))",
        {"GDBS": cols("amount", "feb", "jan", star=True)},
    ),
    (
        (
            "SELECT * FROM sales UNPIVOT EXCLUDE NULLS ((qty, cost) FOR half IN "
            "((q1, c1) AS first_half, (q2, c2) AS second_half))"
        ),
        {"GDBS": cols("c1", "c2", "cost", "q1", "q2", "qty", star=True)},
    ),
    # Named arguments: `=` names one in DuckDB only; `:=` names one in generic
    # and DuckDB and is an assignment to a column in BigQuery and Snowflake.
    (
        "SELECT * FROM read_csv('trips.csv', header = true, delim = '|')",
        {"GBS": cols("delim", "header", star=True), "D": cols(star=True)},
    ),
    ("SELECT scale_by(v, factor = 2) FROM t", {"GBS": cols("factor", "v"), "D": cols("v")}),
    ("SELECT scale_by(v, factor := 2) FROM t", {"GD": cols("v"), "BS": cols("factor", "v")}),
    ("SELECT scale_by(v, factor => 2) FROM t", {"GDBS": cols("v")}),
    ("SELECT scale_by(t.v = 2) FROM t", {"GDBS": cols("v")}),
    # CONVERT takes the value first; the type after the comma is no column. A
    # failed CONVERT form is read as a plain call.
    ("SELECT CONVERT(amount, DECIMAL(9, 2)) FROM t", {"GDBS": cols("amount")}),
    ("SELECT CONVERT(label USING latin1) FROM t", {"GDBS": cols("label")}),
    ("SELECT CONVERT(stamp, TEXT, 120) FROM t", {"GDBS": cols("stamp", "text")}),
    (
        "SELECT TRY_CONVERT(stamp, fmt_kind) FROM t",
        {"G": cols("stamp"), "DBS": cols("fmt_kind", "stamp")},
    ),
    (
        "SELECT CONVERT(stamp USING) FROM t",
        {"GDBS": err("Expected: identifier, found: ) at Line: 1, Column: 27")},
    ),
    (
        "SELECT CONVERT(stamp TEXT) FROM t",
        {"GDBS": err("Expected: ,, found: TEXT at Line: 1, Column: 22")},
    ),
    # The keys of a brace literal are names, not columns.
    (
        "SELECT {tag: label, 'n': qty} FROM t",
        {
            "GDS": cols("label", "qty"),
            "B": err("Expected: an expression, found: { at Line: 1, Column: 8"),
        },
    ),
    (
        "SELECT {tag + 1: label} FROM t",
        {
            "GDS": err("Expected: :, found: + at Line: 1, Column: 13"),
            "B": err("Expected: an expression, found: { at Line: 1, Column: 8"),
        },
    ),
]

# Readings that differ from the reference parser's on purpose, each for a reason
# given in docs/sql.md; these rows are checked against the engine only.
DELIBERATE = [
    # MAX in VARCHAR(MAX) is a length (SQL Server's type-first CONVERT).
    ("SELECT TRY_CONVERT(NVARCHAR(MAX), note) FROM t", {"G": cols(), "DBS": cols("note")}),
    ("SELECT CONVERT(VARBINARY(max), blob_col) FROM t", {"GDBS": cols()}),
    # BigQuery's typed array literal, which the reference reads as comparisons
    # (as the other dialects do).
    ("SELECT ARRAY<INT64>[qty] FROM t", {"B": cols("qty"), "GDS": cols("array", "int64", "qty")}),
]


def cases(rows=ROWS):
    for sql, by_letters in rows:
        expected = {LETTERS[c]: outcome for letters, outcome in by_letters.items() for c in letters}
        assert sorted(expected) == sorted(LETTERS.values()), sql
        for dialect, outcome in expected.items():
            yield pytest.param(dialect, sql, outcome, id=f"{dialect}:{sql[:60]}")


def engine_outcome(sql, dialect):
    r = _core.parse_vistrel(sql + SUFFIX, "q", dialect=dialect)
    warning = r["sql_warning"]
    if warning is not None:
        reason = warning.split(": ", 1)[1].rsplit(". The warehouse", 1)[0]
        return err(reason)
    return ("ok", r["sql_columns"], bool(r["sql_selects_star"]))


@pytest.mark.parametrize(("dialect", "sql", "expected"), list(cases()))
def test_engine_reads_the_form_as_the_dialect_does(dialect, sql, expected):
    assert engine_outcome(sql, dialect) == expected


@pytest.mark.parametrize(("dialect", "sql", "expected"), list(cases(DELIBERATE)))
def test_engine_keeps_its_deliberate_readings(dialect, sql, expected):
    assert engine_outcome(sql, dialect) == expected


@pytest.mark.parametrize(("dialect", "sql", "expected"), list(cases()))
def test_rows_are_the_reference_readings(dialect, sql, expected):
    sqloxide = pytest.importorskip("sqloxide")
    try:
        ast = sqloxide.parse_sql(sql, dialect=dialect)
    except ValueError as e:
        assert expected == err(str(e).rsplit("sql parser error: ", 1)[1])
        return
    names = set()
    for e in sqloxide.extract_expressions(parsed_query=ast):
        if isinstance(e, dict) and "Identifier" in e:
            names.add(e["Identifier"]["value"].lower())
        elif isinstance(e, dict) and "CompoundIdentifier" in e:
            names.add(e["CompoundIdentifier"][-1]["value"].lower())
    assert expected == ("ok", sorted(names, key=lambda s: s.encode("utf-8")), selects_star(ast))


def selects_star(ast):
    """Whether any SELECT of the tree lists `*` or `x.*`."""
    stack = [ast]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            projection = x.get("Select", {}).get("projection") if "Select" in x else None
            if projection and any(
                isinstance(i, dict) and ("Wildcard" in i or "QualifiedWildcard" in i)
                for i in projection
            ):
                return True
            stack.extend(x.values())
        elif isinstance(x, list):
            stack.extend(x)
    return False
