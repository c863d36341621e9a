"""FROM clause sources (kind "table"): tables, joins, table functions, UNNEST, LATERAL,
PIVOT / UNPIVOT, sampling, time travel and stages."""

from __future__ import annotations

from .lexicon import alias, column, integer, schema, string, table_name
from .registry import Gen, construct
from .tree import glued, opening, tight


def table_alias(g: Gen, p: float = 0.5):
    if not g.chance(p):
        return []
    return [g.choice(("AS", "AS", "")), alias(g)]


@construct("table.name", "table", weight=8, core=True, leaf=True, minimal=True)
def table(g: Gen):
    return [table_name(g), *table_alias(g)]


@construct("table.qualified", "table", weight=2, leaf=True)
def qualified(g: Gen):
    prefix = (
        [schema(g), tight(".")] if g.chance(0.7) else ["fleet", tight("."), schema(g), tight(".")]
    )
    return [*prefix, table_name(g), *table_alias(g)]


@construct("table.quoted", "table", weight=0.7, leaf=True)
def quoted(g: Gen):
    if g.dialect == "bigquery":
        return [g.choice(("`proj-1.ops.lots`", "`ops`.`lots`", "proj-1.ops.lots")), *table_alias(g)]
    return [g.choice(('"Lots"', '"ops"."lots"', '"odd name"')), *table_alias(g)]


@construct("table.alias_columns", "table", weight=1, leaf=True)
def alias_columns(g: Gen):
    cols = g.many(lambda: g.choice(("c1", "c2", "c3")), 1, 3)
    return [table_name(g), "AS", alias(g), opening("("), cols, glued(")")]


@construct("table.alias_typed_columns", "table", weight=0.3, leaf=True)
def alias_typed_columns(g: Gen):
    return [
        table_name(g),
        "AS",
        alias(g),
        opening("("),
        "c1",
        "INT",
        glued(","),
        "c2",
        "TEXT",
        glued(")"),
    ]


@construct("table.derived", "table", weight=2)
def derived(g: Gen):
    return [opening("("), g.query(), glued(")"), *table_alias(g, 0.85)]


@construct("table.values", "table", weight=0.5)
def values(g: Gen):
    rows = g.many(lambda: g.group(opening("("), g.many(g.expr, 2, 2), glued(")")), 1, 2)
    return [
        opening("("),
        "VALUES",
        rows,
        glued(")"),
        "AS",
        "vv",
        opening("("),
        "a",
        glued(","),
        "b",
        glued(")"),
    ]


# -- joins --------------------------------------------------------------------------


def join_condition(g: Gen):
    if g.chance(0.75):
        return ["ON", g.expr()]
    return ["USING", opening("("), g.many(lambda: column(g), 1, 2), glued(")")]


@construct("table.join", "table", weight=3)
def join(g: Gen):
    kind = g.choice(
        (
            "JOIN",
            "INNER JOIN",
            "LEFT JOIN",
            "LEFT OUTER JOIN",
            "RIGHT JOIN",
            "FULL JOIN",
            "FULL OUTER JOIN",
        )
    )
    return [g.pick("table"), kind, g.pick("table"), *join_condition(g)]


@construct("table.join_cross", "table", weight=1)
def join_cross(g: Gen):
    return [g.pick("table"), "CROSS", "JOIN", g.pick("table")]


@construct("table.join_natural", "table", weight=0.5)
def join_natural(g: Gen):
    return [
        g.pick("table"),
        "NATURAL",
        g.choice(("JOIN", "LEFT JOIN", "INNER JOIN", "FULL JOIN")),
        g.pick("table"),
    ]


@construct("table.join_semi_anti", "table", weight=0.5, dialects="D")
def join_semi_anti(g: Gen):
    kind = g.choice(("SEMI JOIN", "ANTI JOIN", "LEFT SEMI JOIN", "LEFT ANTI JOIN"))
    return [g.pick("table"), kind, g.pick("table"), *join_condition(g)]


@construct("table.join_asof", "table", weight=0.4, dialects="DS")
def join_asof(g: Gen):
    if g.dialect == "snowflake":
        return [
            g.pick("table"),
            "ASOF",
            "JOIN",
            g.pick("table"),
            "MATCH_CONDITION",
            opening("("),
            column(g),
            ">=",
            column(g),
            glued(")"),
            *join_condition(g),
        ]
    return [
        g.pick("table"),
        g.choice(("ASOF JOIN", "ASOF LEFT JOIN")),
        g.pick("table"),
        *join_condition(g),
    ]


@construct("table.join_positional", "table", weight=0.3, dialects="D")
def join_positional(g: Gen):
    return [g.pick("table"), "POSITIONAL", "JOIN", g.pick("table")]


@construct("table.join_parenthesised", "table", weight=0.5)
def join_parenthesised(g: Gen):
    inner = [g.pick("table"), "JOIN", g.pick("table"), "ON", g.expr()]
    return [opening("("), *inner, glued(")"), *table_alias(g, 0.2)]


@construct("table.join_deferred_on", "table", weight=0.3, dialects="S")
def join_deferred_on(g: Gen):
    return [
        table_name(g),
        "JOIN",
        table_name(g),
        "JOIN",
        table_name(g),
        "ON",
        g.expr(),
        "ON",
        g.expr(),
    ]


# -- table functions, UNNEST, LATERAL --------------------------------------------------


@construct("table.function", "table", weight=1.5)
def function(g: Gen):
    fn = g.one_of(
        lambda: ["generate_series", tight("("), "1", glued(","), integer(g), glued(")")],
        lambda: ["range", tight("("), integer(g), glued(")")],
        lambda: ["read_parquet", tight("("), string(g, "lots.parquet"), glued(")")],
        lambda: ["my_tvf", tight("("), g.many(g.expr, 0, 2), glued(")")],
    )
    return [*fn, *table_alias(g)]


@construct("table.function_named_args", "table", weight=1, dialects="D")
def function_named_args(g: Gen):
    opts = g.many(
        lambda: g.group(
            g.choice(("header", "delim", "auto_detect", "sep")),
            g.choice(("=", "=", ":=")),
            g.choice(("true", "';'", "false")),
        ),
        1,
        3,
    )
    return [
        "read_csv",
        tight("("),
        string(g, "in.csv"),
        glued(","),
        opts,
        glued(")"),
        *table_alias(g),
    ]


@construct("table.table_function_wrapper", "table", weight=0.6, dialects="S")
def table_function_wrapper(g: Gen):
    inner = g.one_of(
        lambda: ["FLATTEN", tight("("), "INPUT", "=>", column(g), glued(")")],
        lambda: ["my_udtf", tight("("), g.expr(), glued(")")],
        lambda: ["GENERATOR", tight("("), "ROWCOUNT", "=>", "10", glued(")")],
    )
    return ["TABLE", tight("("), *inner, glued(")"), *table_alias(g)]


@construct("table.flatten", "table", weight=0.7, dialects="S")
def flatten(g: Gen):
    lateral = ["LATERAL"] if g.chance(0.6) else []
    more = [glued(","), "OUTER", "=>", "TRUE"] if g.chance(0.3) else []
    return [
        table_name(g),
        "AS",
        "t0",
        glued(","),
        *lateral,
        "FLATTEN",
        tight("("),
        "INPUT",
        "=>",
        "t0",
        tight("."),
        column(g),
        *more,
        glued(")"),
        *table_alias(g),
    ]


@construct("table.unnest", "table", weight=1.2)
def unnest(g: Gen):
    parts = ["UNNEST", tight("("), g.many(g.expr, 1, 2), glued(")")]
    if g.chance(0.6):
        parts += ["AS", "u"]
        if g.chance(0.3):
            parts += [opening("("), "elem", glued(")")]
    parts += g.choice(
        ([], [], ["WITH", "OFFSET"], ["WITH", "OFFSET", "AS", "pos"], ["WITH", "ORDINALITY"])
    )
    return parts


@construct("table.lateral_subquery", "table", weight=0.8)
def lateral_subquery(g: Gen):
    return [
        table_name(g),
        glued(","),
        "LATERAL",
        opening("("),
        g.query(),
        glued(")"),
        *table_alias(g, 0.7),
    ]


@construct("table.lateral_function", "table", weight=0.5)
def lateral_function(g: Gen):
    return [
        table_name(g),
        "CROSS",
        "JOIN",
        "LATERAL",
        "generate_series",
        tight("("),
        "1",
        glued(","),
        column(g),
        glued(")"),
        *table_alias(g),
    ]


@construct("table.lateral_view", "table", weight=0.3, dialects="G")
def lateral_view(g: Gen):
    return [
        table_name(g),
        "LATERAL",
        "VIEW",
        g.choice(("", "OUTER")),
        "EXPLODE",
        tight("("),
        column(g),
        glued(")"),
        "ex",
        "AS",
        "item",
    ]


# -- PIVOT / UNPIVOT ---------------------------------------------------------------------


@construct("table.pivot", "table", weight=1)
def pivot(g: Gen):
    agg = g.many(
        lambda: g.group(
            g.choice(("SUM", "MAX", "avg")),
            tight("("),
            column(g),
            glued(")"),
            *(["AS", "m1"] if g.chance(0.3) else []),
        ),
        1,
        2,
    )
    values = g.one_of(
        lambda: g.many(
            lambda: g.group(
                string(g, g.choice(("q1", "q2", "q3"))), *(["AS", "c_q"] if g.chance(0.3) else [])
            ),
            1,
            3,
        ),
        lambda: "ANY",
        lambda: g.group(g.query()),
    )
    return [
        table_name(g),
        "PIVOT",
        opening("("),
        agg,
        "FOR",
        column(g),
        "IN",
        opening("("),
        values,
        glued(")"),
        glued(")"),
        *table_alias(g),
    ]


@construct("table.unpivot", "table", weight=1)
def unpivot(g: Gen):
    nulls = g.choice(([], [], ["INCLUDE", "NULLS"], ["EXCLUDE", "NULLS"]))
    if g.chance(0.25):
        value = [opening("("), "lo", glued(","), "hi", glued(")")]
        cols = [
            opening("("),
            "m1",
            glued(","),
            "m2",
            glued(")"),
            "AS",
            "h1",
            glued(","),
            opening("("),
            "m3",
            glued(","),
            "m4",
            glued(")"),
            "AS",
            "h2",
        ]
    else:
        value = [g.choice(("points", "val"))]
        cols = [g.many(lambda: column(g), 1, 3)]
    return [
        table_name(g),
        "UNPIVOT",
        *nulls,
        opening("("),
        *value,
        "FOR",
        g.choice(("subject", "kind")),
        "IN",
        opening("("),
        *cols,
        glued(")"),
        glued(")"),
        *table_alias(g),
    ]


# -- sampling, time travel, stages, special sources ------------------------------------


@construct("table.sample", "table", weight=1)
def sample(g: Gen):
    form = g.one_of(
        lambda: [
            "TABLESAMPLE",
            g.choice(("BERNOULLI", "SYSTEM", "")),
            opening("("),
            g.choice(("10", "5 PERCENT", "20 ROWS")),
            glued(")"),
        ],
        lambda: ["SAMPLE", opening("("), g.choice(("10", "3 ROWS")), glued(")")],
        lambda: [
            "TABLESAMPLE",
            "SYSTEM",
            opening("("),
            "5",
            glued(")"),
            "REPEATABLE",
            opening("("),
            "7",
            glued(")"),
        ],
        lambda: ["USING", "SAMPLE", g.choice(("10%", "10 PERCENT", "50 ROWS", "reservoir(20)"))],
        lambda: ["TABLESAMPLE", g.choice(("10%", "reservoir(5 ROWS)"))],
    )
    return [table_name(g), *table_alias(g, 0.3), *form]


@construct("table.time_travel_at", "table", weight=0.6, dialects="S")
def time_travel_at(g: Gen):
    form = g.one_of(
        lambda: [
            "AT",
            opening("("),
            g.choice(("TIMESTAMP", "OFFSET")),
            "=>",
            g.choice(("'2031-05-04'::TIMESTAMP", "-60")),
            glued(")"),
        ],
        lambda: [
            g.choice(("AT", "BEFORE")),
            opening("("),
            "STATEMENT",
            "=>",
            "'8e5d0ca9'",
            glued(")"),
        ],
    )
    return [table_name(g), *form, *table_alias(g, 0.3)]


@construct("table.time_travel_system_time", "table", weight=0.6, dialects="GB")
def time_travel_system_time(g: Gen):
    point = g.choice(("TIMESTAMP '2031-05-04'", "CURRENT_TIMESTAMP()", "'2031-05-04'"))
    return [table_name(g), "FOR", "SYSTEM_TIME", "AS", "OF", point, *table_alias(g, 0.3)]


@construct("table.time_travel_duckdb", "table", weight=0.4, dialects="D")
def time_travel_duckdb(g: Gen):
    return [
        table_name(g),
        "AT",
        opening("("),
        g.choice(("VERSION", "TIMESTAMP")),
        "=>",
        g.choice(("3", "'2031-05-04'")),
        glued(")"),
        *table_alias(g, 0.3),
    ]


@construct("table.stage", "table", weight=0.5, dialects="S")
def stage(g: Gen):
    return [g.choice(("@land/2031/", "@ops.land/x.csv", "@~/tmp/", "@%lots")), *table_alias(g, 0.3)]


@construct("table.semantic_view", "table", weight=0.3, dialects="S")
def semantic_view(g: Gen):
    def item():
        if g.chance(0.15):
            return g.group(alias(g), tight("."), glued("*"))
        return g.group(alias(g), tight("."), column(g))

    words = ["DIMENSIONS", "METRICS", "FACTS"]
    g.rng.shuffle(words)
    clauses = [[w, g.many(item, 1, 2)] for w in words[: 1 + int(g.chance(0.4))]]
    if g.chance(0.3):
        clauses.insert(int(g.chance(0.5)), ["WHERE", g.expr()])
    parts = [x for c in clauses for x in c]
    return ["SEMANTIC_VIEW", tight("("), "kpi_model", *parts, glued(")"), *table_alias(g)]


@construct("table.match_recognize", "table", weight=0.2)
def match_recognize(g: Gen):
    return [
        table_name(g),
        "MATCH_RECOGNIZE",
        opening("("),
        "PARTITION BY",
        column(g),
        "ORDER BY",
        column(g),
        "MEASURES",
        "FIRST(x1.fee)",
        "AS",
        "f0",
        "ONE ROW PER MATCH",
        "PATTERN",
        opening("("),
        "x1 y1+",
        glued(")"),
        "DEFINE",
        "y1",
        "AS",
        "y1.fee > PREV(y1.fee)",
        glued(")"),
    ]


@construct("table.parenthesised_alias", "table", weight=0.3, leaf=True)
def parenthesised_alias(g: Gen):
    return [
        opening("("),
        table_name(g),
        g.choice(("AS", "")),
        "o",
        glued(")"),
        g.choice(("AS", "")),
        "o2",
    ]


@construct("table.parenthesised_set_operation", "table", weight=0.3)
def parenthesised_set_operation(g: Gen):
    left = [opening("("), "SELECT", "1", "AS", "k", glued(")"), "AS", "a"]
    return [
        opening("("),
        *left,
        "UNION",
        "ALL",
        opening("("),
        "SELECT",
        "2",
        glued(")"),
        glued(")"),
        *table_alias(g, 0.5),
    ]


@construct("table.lateral_parenthesised_join", "table", weight=0.2)
def lateral_parenthesised_join(g: Gen):
    return [
        table_name(g),
        glued(","),
        "LATERAL",
        opening("("),
        table_name(g),
        "CROSS",
        "JOIN",
        table_name(g),
        glued(")"),
    ]


@construct("table.xmltable", "table", weight=0.2)
def xmltable(g: Gen):
    cols = g.choice(
        (
            ["sku", "TEXT", "PATH", "'@sku'"],
            ["pos", "FOR", "ORDINALITY", glued(","), "v", "INT", "PATH", "'v'", "DEFAULT", "0"],
        )
    )
    return [
        "XMLTABLE",
        tight("("),
        "'/r/i'",
        "PASSING",
        column(g),
        "COLUMNS",
        *cols,
        glued(")"),
        *table_alias(g),
    ]


@construct("table.openjson", "table", weight=0.2, dialects="G")
def openjson(g: Gen):
    with_ = (
        ["WITH", opening("("), "k1", "INT", "'$.k'", glued(","), "v1", "NVARCHAR(50)", glued(")")]
        if g.chance(0.6)
        else []
    )
    return ["OPENJSON", tight("("), column(g), glued(")"), *with_, *table_alias(g)]
