"""order_tiebreak: appending the unused output columns to a query's ORDER BY.

Every case is (SQL, dialect) -> the whole result dict, so a wrong key, a wrong
key order or a stray value fails the case.
"""

import pytest

from quarn import order_tiebreak

WILDCARD = "it selects *, so quarn cannot name the columns to add before it runs"
SET_OPERATION = "its ORDER BY orders a set operation, which quarn leaves as written"
NOT_FOUND = "quarn could not find where its ORDER BY ends"


def rewritten(sql, added, keys, limited=False):
    return {"sql": sql, "added": added, "keys": keys, "reason": None, "limited": limited}


def unchanged(keys, limited=False, reason=None):
    return {"sql": None, "added": [], "keys": keys, "reason": reason, "limited": limited}


EMPTY = unchanged([])


def case(sql, expected, dialect="generic", id=None):
    return pytest.param(sql, dialect, expected, id=id)


APPENDING = [
    case(
        "SELECT a, b, c FROM t ORDER BY a",
        rewritten("SELECT a, b, c FROM t ORDER BY a, b, c", ["b", "c"], ["a"]),
        id="select-order",
    ),
    case(
        "SELECT a, b, c FROM t ORDER BY c, a",
        rewritten("SELECT a, b, c FROM t ORDER BY c, a, b", ["b"], ["c", "a"]),
        id="keys-in-order-by-order",
    ),
    case(
        "SELECT a, b FROM t ORDER BY b, a LIMIT 1",
        unchanged(["b", "a"], limited=True),
        id="nothing-to-append",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a, A",
        rewritten("SELECT a, b FROM t ORDER BY a, A, b", ["b"], ["a", "a"]),
        id="keys-keep-repeats",
    ),
    case(
        "SELECT a, a FROM t ORDER BY a",
        rewritten("SELECT a, a FROM t ORDER BY a, a", ["a"], ["a"]),
        id="first-equal-item-is-the-one-used",
    ),
    case(
        "SELECT t.a, t.b FROM t ORDER BY t.a",
        rewritten("SELECT t.a, t.b FROM t ORDER BY t.a, t.b", ["b"], ["a"]),
        id="compound-items-appended-as-written",
    ),
    case(
        'SELECT t."Mixed Case", b FROM t ORDER BY b',
        rewritten(
            'SELECT t."Mixed Case", b FROM t ORDER BY b, t."Mixed Case"', ["Mixed Case"], ["b"]
        ),
        id="compound-quoted-last-part-is-the-name",
    ),
    case(
        "WITH c AS (SELECT x, y FROM t ORDER BY x LIMIT 3) SELECT x, y FROM c ORDER BY x",
        rewritten(
            "WITH c AS (SELECT x, y FROM t ORDER BY x LIMIT 3) SELECT x, y FROM c ORDER BY x, y",
            ["y"],
            ["x"],
        ),
        id="outer-order-by-not-the-cte-one",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a DESC NULLS LAST",
        rewritten("SELECT a, b FROM t ORDER BY a DESC NULLS LAST, b", ["b"], ["a"]),
        id="direction-and-nulls-stay-with-their-item",
    ),
]

POSITIONS = [
    case(
        "SELECT a, b FROM t ORDER BY 2",
        rewritten("SELECT a, b FROM t ORDER BY 2, a", ["a"], ["b"]),
        id="position-2",
    ),
    case(
        "SELECT a, b FROM t ORDER BY 02",
        rewritten("SELECT a, b FROM t ORDER BY 02, a", ["a"], ["b"]),
        id="position-leading-zero",
    ),
    case("SELECT a, b FROM t ORDER BY 1, 2", unchanged(["a", "b"]), id="positions-cover-all"),
    case(
        "SELECT a, b, c FROM t ORDER BY 0",
        rewritten("SELECT a, b, c FROM t ORDER BY 0, a, b, c", ["a", "b", "c"], []),
        id="position-0-is-none",
    ),
    case(
        "SELECT a, b FROM t ORDER BY 1.5",
        rewritten("SELECT a, b FROM t ORDER BY 1.5, a, b", ["a", "b"], []),
        id="decimal-is-none",
    ),
    case(
        "SELECT a, b FROM t ORDER BY 1e0",
        rewritten("SELECT a, b FROM t ORDER BY 1e0, a, b", ["a", "b"], []),
        id="exponent-is-none",
    ),
    case(
        "SELECT a, b FROM t ORDER BY -1",
        rewritten("SELECT a, b FROM t ORDER BY -1, a, b", ["a", "b"], []),
        id="negative-is-none",
    ),
    case(
        "SELECT a, b, c FROM t ORDER BY 5",
        rewritten("SELECT a, b, c FROM t ORDER BY 5, a, b, c", ["a", "b", "c"], []),
        id="position-beyond-select",
    ),
    case(
        "SELECT a, b FROM t ORDER BY 2, 7",
        rewritten("SELECT a, b FROM t ORDER BY 2, 7, a", ["a"], []),
        id="one-position-beyond-empties-keys",
    ),
    case(
        "SELECT a, b FROM t ORDER BY 18446744073709551615",
        rewritten("SELECT a, b FROM t ORDER BY 18446744073709551615, a, b", ["a", "b"], []),
        id="largest-u64",
    ),
    case(
        # 2**64 + 1: a reader that wraps around would take it for position 1
        "SELECT a, b FROM t ORDER BY 18446744073709551617",
        rewritten("SELECT a, b FROM t ORDER BY 18446744073709551617, a, b", ["a", "b"], []),
        id="too-large-for-u64",
    ),
    case(
        # a sign makes an expression, not a position reference
        "SELECT a, b FROM t ORDER BY +2",
        rewritten("SELECT a, b FROM t ORDER BY +2, a, b", ["a", "b"], []),
        id="signed-number-is-an-expression",
    ),
    case(
        "SELECT a, 1 FROM t ORDER BY a",
        rewritten("SELECT a, 1 FROM t ORDER BY a, 2", ["column 2"], ["a"]),
        id="literal-item-appended-by-position",
    ),
    case(
        "SELECT 2, a FROM t ORDER BY 2",
        rewritten("SELECT 2, a FROM t ORDER BY 2, 1", ["column 1"], ["a"]),
        id="number-is-never-matched-by-text",
    ),
]

NAMES = [
    case("SELECT a FROM t ORDER BY A", unchanged(["a"]), id="ascii-case-ignored"),
    case('SELECT a FROM t ORDER BY "A"', unchanged(["a"]), id="quoted-identifier-matches-name"),
    case(
        'SELECT "É", b FROM t ORDER BY "é"',
        rewritten('SELECT "É", b FROM t ORDER BY "é", "É", b', ["É", "b"], []),
        id="non-ascii-case-not-folded",
    ),
    case(
        "SELECT a FROM t ORDER BY t.a",
        rewritten("SELECT a FROM t ORDER BY t.a, a", ["a"], []),
        id="compound-matches-nothing",
    ),
    case("SELECT t.a FROM t ORDER BY t.a", unchanged(["a"]), id="compound-same-text"),
    case("SELECT t.a FROM t ORDER BY a", unchanged(["a"]), id="identifier-matches-compound-name"),
    case(
        "SELECT x + y AS s, z FROM t ORDER BY x + y",
        rewritten("SELECT x + y AS s, z FROM t ORDER BY x + y, z", ["z"], ["s"]),
        id="aliased-expression-text",
    ),
    case(
        "SELECT x + y, z FROM t ORDER BY x + y",
        rewritten("SELECT x + y, z FROM t ORDER BY x + y, z", ["z"], []),
        id="unaliased-expression-has-no-name",
    ),
    case(
        "SELECT x+y AS s, z FROM t ORDER BY x  +  y",
        rewritten("SELECT x+y AS s, z FROM t ORDER BY x  +  y, z", ["z"], ["s"]),
        id="expression-compared-as-rendered",
    ),
    case(
        "SELECT b AS a, a FROM t ORDER BY a",
        rewritten("SELECT b AS a, a FROM t ORDER BY a, a", ["a"], ["a"]),
        id="first-output-name-wins",
    ),
    case(
        "SELECT x + 1 AS Total, b FROM t ORDER BY TOTAL",
        rewritten("SELECT x + 1 AS Total, b FROM t ORDER BY TOTAL, b", ["b"], ["Total"]),
        id="alias-ascii-case",
    ),
    case(
        "SELECT x + y, z FROM t ORDER BY z",
        rewritten("SELECT x + y, z FROM t ORDER BY z, 1", ["column 1"], ["z"]),
        id="unnamed-item-by-position",
    ),
    case(
        "SELECT a, b FROM t ORDER BY lower(a)",
        rewritten("SELECT a, b FROM t ORDER BY lower(a), a, b", ["a", "b"], []),
        id="other-expression-refers-to-nothing",
    ),
    case(
        'SELECT a AS "Total Amount", b FROM t ORDER BY b',
        rewritten(
            'SELECT a AS "Total Amount", b FROM t ORDER BY b, "Total Amount"',
            ["Total Amount"],
            ["b"],
        ),
        id="quoted-alias-keeps-quotes",
    ),
    case(
        "SELECT a AS `my col`, b FROM t ORDER BY b",
        rewritten("SELECT a AS `my col`, b FROM t ORDER BY b, `my col`", ["my col"], ["b"]),
        dialect="bigquery",
        id="backquoted-alias-bigquery",
    ),
    case(
        'SELECT "名前", a FROM t ORDER BY a',
        rewritten('SELECT "名前", a FROM t ORDER BY a, "名前"', ["名前"], ["a"]),
        id="non-ascii-name",
    ),
]

REASONS = [
    case("SELECT * FROM t ORDER BY id LIMIT 10", unchanged(["id"], True, WILDCARD), id="star"),
    case("SELECT t.*, a FROM t ORDER BY a", unchanged(["a"], False, WILDCARD), id="qualified-star"),
    case(
        "SELECT *, a FROM t ORDER BY t.id, a",
        unchanged(["id", "a"], False, WILDCARD),
        id="star-keys-from-identifiers",
    ),
    case(
        "SELECT * FROM t ORDER BY t.id, x + 1",
        unchanged([], False, WILDCARD),
        id="star-other-expression-empties-keys",
    ),
    case(
        "SELECT * FROM t ORDER BY 2",
        unchanged([], False, WILDCARD),
        id="star-position-beyond",
    ),
    case(
        "SELECT a FROM t UNION SELECT a FROM u ORDER BY a",
        unchanged([], False, SET_OPERATION),
        id="union",
    ),
    case(
        "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY a LIMIT 5",
        unchanged([], True, SET_OPERATION),
        id="union-limited",
    ),
    case(
        "(SELECT a, b FROM t) ORDER BY a", unchanged([], False, SET_OPERATION), id="parenthesised"
    ),
    case("VALUES (1, 2), (3, 4) ORDER BY 1", unchanged([], False, SET_OPERATION), id="values"),
]

EMPTY_RESULTS = [
    case("SELECT a, b FROM t ORDER BY ALL LIMIT 5", EMPTY, dialect="duckdb", id="order-by-all"),
    case("SELECT a, b FROM t ORDER BY a; SELECT 1", EMPTY, id="two-statements"),
    case("SELECT a, b FROM t LIMIT 5", EMPTY, id="no-order-by"),
    case("SELECT a, b FROM t ORDER BY", EMPTY, id="does-not-parse"),
    case("", EMPTY, id="empty-text"),
    case("-- only a comment", EMPTY, id="no-statement"),
    case(";;", EMPTY, id="only-semicolons"),
    case(
        "SELECT a, b FROM t ORDER BY " + "(" * 60 + "a" + ")" * 60,
        EMPTY,
        id="nested-past-the-parser-limit",
    ),
    case("INSERT INTO t SELECT a, b FROM s ORDER BY a", EMPTY, id="not-a-query"),
    case("(SELECT a, b FROM t ORDER BY a)", EMPTY, id="order-by-inside-parentheses"),
    case("SELECT x FROM (SELECT x, y FROM t ORDER BY x) AS s", EMPTY, id="order-by-in-subquery"),
]

LIST_END = [
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 10",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 10", ["b"], ["a"], True),
        id="limit",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a limit 10",
        rewritten("SELECT a, b FROM t ORDER BY a, b limit 10", ["b"], ["a"], True),
        id="limit-lower-case",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LiMiT 10 oFfSeT 5",
        rewritten("SELECT a, b FROM t ORDER BY a, b LiMiT 10 oFfSeT 5", ["b"], ["a"], True),
        id="limit-offset-mixed-case",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a OFFSET 5",
        rewritten("SELECT a, b FROM t ORDER BY a, b OFFSET 5", ["b"], ["a"], True),
        id="offset-only",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a fetch first 5 rows only",
        rewritten("SELECT a, b FROM t ORDER BY a, b fetch first 5 rows only", ["b"], ["a"], True),
        id="fetch-only",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY",
        rewritten(
            "SELECT a, b FROM t ORDER BY a, b OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY",
            ["b"],
            ["a"],
            True,
        ),
        id="offset-fetch",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a For Update",
        rewritten("SELECT a, b FROM t ORDER BY a, b For Update", ["b"], ["a"]),
        id="for-update-not-limited",
    ),
    case(
        "SELECT a, b FROM t ORDER BY coalesce(a, 0) LIMIT 3",
        rewritten("SELECT a, b FROM t ORDER BY coalesce(a, 0), a, b LIMIT 3", ["a", "b"], [], True),
        id="comma-inside-parentheses",
    ),
    case(
        "SELECT a, b FROM t ORDER BY (SELECT max(x) FROM u LIMIT 1) LIMIT 3",
        rewritten(
            "SELECT a, b FROM t ORDER BY (SELECT max(x) FROM u LIMIT 1), a, b LIMIT 3",
            ["a", "b"],
            [],
            True,
        ),
        id="limit-inside-parentheses",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a[1] LIMIT 2",
        rewritten("SELECT a, b FROM t ORDER BY a[1], a, b LIMIT 2", ["a", "b"], [], True),
        dialect="duckdb",
        id="brackets",
    ),
    case(
        "SELECT a, b FROM t ORDER BY CASE WHEN a > 0 THEN 1 ELSE 2 END DESC LIMIT 3",
        rewritten(
            "SELECT a, b FROM t ORDER BY CASE WHEN a > 0 THEN 1 ELSE 2 END DESC, a, b LIMIT 3",
            ["a", "b"],
            [],
            True,
        ),
        id="words-of-the-list",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a;",
        rewritten("SELECT a, b FROM t ORDER BY a, b;", ["b"], ["a"]),
        id="semicolon",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a ;  -- done\n",
        rewritten("SELECT a, b FROM t ORDER BY a, b ;  -- done\n", ["b"], ["a"]),
        id="semicolon-then-comment",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a -- first\n",
        rewritten("SELECT a, b FROM t ORDER BY a, b -- first\n", ["b"], ["a"]),
        id="line-comment-after",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a /* why */\nLIMIT 1",
        rewritten("SELECT a, b FROM t ORDER BY a, b /* why */\nLIMIT 1", ["b"], ["a"], True),
        id="block-comment-and-line-break-after",
    ),
    case(
        "SELECT a, b, c\nFROM t\nORDER BY\n    a,\n    b\n",
        rewritten("SELECT a, b, c\nFROM t\nORDER BY\n    a,\n    b, c\n", ["c"], ["a", "b"]),
        id="list-over-several-lines",
    ),
    case(
        'SELECT a, "limit", b FROM t ORDER BY a, "limit" LIMIT 3',
        rewritten(
            'SELECT a, "limit", b FROM t ORDER BY a, "limit", b LIMIT 3',
            ["b"],
            ["a", "limit"],
            True,
        ),
        id="quoted-limit-is-a-word",
    ),
    case(
        "SELECT `for`, a FROM t ORDER BY `for`",
        rewritten("SELECT `for`, a FROM t ORDER BY `for`, a", ["a"], ["for"]),
        dialect="bigquery",
        id="backquoted-for-is-a-word",
    ),
    case(
        "SELECT 'héllo' AS g, a\r\nFROM t\r\nORDER BY a\r\n",
        rewritten("SELECT 'héllo' AS g, a\r\nFROM t\r\nORDER BY a, g\r\n", ["g"], ["a"]),
        id="crlf-and-non-ascii-before",
    ),
    case(
        "SELECT '日本語' AS j, \"ü\" FROM t ORDER BY j LIMIT 1",
        rewritten('SELECT \'日本語\' AS j, "ü" FROM t ORDER BY j, "ü" LIMIT 1', ["ü"], ["j"], True),
        id="non-ascii-same-line",
    ),
    case(
        "SELECT a, b\rFROM t ORDER BY a\rLIMIT 1",
        rewritten("SELECT a, b\rFROM t ORDER BY a, b\rLIMIT 1", ["b"], ["a"], True),
        id="carriage-return-alone",
    ),
]

DIALECTS = [
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 20, 10",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 20, 10", ["b"], ["a"], True),
        id="generic-limit-offset-comma",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 5 OFFSET 2",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 5 OFFSET 2", ["b"], ["a"], True),
        dialect="duckdb",
        id="duckdb-limit-offset",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 10 OFFSET 5",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 10 OFFSET 5", ["b"], ["a"], True),
        dialect="bigquery",
        id="bigquery-limit-offset",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a # note\nLIMIT 10",
        rewritten("SELECT a, b FROM t ORDER BY a, b # note\nLIMIT 10", ["b"], ["a"], True),
        dialect="bigquery",
        id="bigquery-hash-comment",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 10 OFFSET 5",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 10 OFFSET 5", ["b"], ["a"], True),
        dialect="snowflake",
        id="snowflake-limit-offset",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a FETCH FIRST 3 ROWS ONLY",
        rewritten("SELECT a, b FROM t ORDER BY a, b FETCH FIRST 3 ROWS ONLY", ["b"], ["a"], True),
        dialect="snowflake",
        id="snowflake-fetch",
    ),
    case(
        'SELECT "x", b FROM t ORDER BY b',
        rewritten('SELECT "x", b FROM t ORDER BY b, 1', ["column 1"], ["b"]),
        dialect="BigQuery",
        id="bigquery-double-quotes-are-a-string",
    ),
    case(
        'SELECT "x", b FROM t ORDER BY b',
        rewritten('SELECT "x", b FROM t ORDER BY b, "x"', ["x"], ["b"]),
        dialect=" bigquery",
        id="padded-name-is-generic",
    ),
    case(
        'SELECT "x", b FROM t ORDER BY b',
        rewritten('SELECT "x", b FROM t ORDER BY b, "x"', ["x"], ["b"]),
        dialect="",
        id="empty-name-is-generic",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 10%",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 10%", ["b"], ["a"], True),
        dialect="duckdb",
        id="duckdb-limit-percent",
    ),
    case(
        "SELECT TOP 5 a, b FROM t ORDER BY a",
        rewritten("SELECT TOP 5 a, b FROM t ORDER BY a, b", ["b"], ["a"]),
        dialect="snowflake",
        id="snowflake-top-is-not-a-limit",
    ),
    case(
        "SELECT * EXCLUDE (x) FROM t ORDER BY a",
        unchanged(["a"], False, WILDCARD),
        dialect="DUCKDB",
        id="duckdb-star-exclude",
    ),
    case(
        "SELECT a, b FROM t ORDER BY a LIMIT 5 |> WHERE b > 0",
        rewritten("SELECT a, b FROM t ORDER BY a, b LIMIT 5 |> WHERE b > 0", ["b"], ["a"], True),
        dialect="bigquery",
        id="bigquery-pipe-after-limit-kept",
    ),
]

REFUSED = [
    case(
        # SETTINGS is a word the walk takes into the list; the terms land after
        # its value and the new text no longer parses as the same query
        "SELECT a, b FROM t ORDER BY a SETTINGS max_threads = 1",
        unchanged(["a"], False, NOT_FOUND),
        id="word-after-list",
    ),
    case(
        # the alias as a term starts an INTERVAL expression when read back
        "SELECT a AS interval, b FROM t ORDER BY b",
        unchanged(["b"], False, NOT_FOUND),
        id="term-does-not-read-back",
    ),
    case(
        # the walk takes the pipe operators into the list; the terms would
        # land in the last one, so the query read back is another
        "SELECT a, b FROM t ORDER BY a |> SELECT a, b",
        unchanged(["a"], False, NOT_FOUND),
        dialect="bigquery",
        id="pipe-after-list",
    ),
]


@pytest.mark.parametrize(
    ("sql", "dialect", "expected"),
    APPENDING + POSITIONS + NAMES + REASONS + EMPTY_RESULTS + LIST_END + DIALECTS + REFUSED,
)
def test_order_tiebreak(sql, dialect, expected):
    result = order_tiebreak(sql, dialect)
    assert result == expected
    assert list(result) == ["sql", "added", "keys", "reason", "limited"]


def test_result_is_fresh_each_call():
    first = order_tiebreak("SELECT a, b FROM t ORDER BY a", "generic")
    first["added"].append("mutated")
    assert order_tiebreak("SELECT a, b FROM t ORDER BY a", "generic")["added"] == ["b"]
