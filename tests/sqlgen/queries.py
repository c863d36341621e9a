"""Queries (kind "query"): SELECT and its clauses, WITH, set operations, VALUES, TABLE,
FROM-first queries and pipe operators."""

from __future__ import annotations

from .lexicon import alias, column, integer, string, table_name
from .registry import Gen, construct
from .tree import glued, opening, tight


def items(g: Gen, lo: int = 1, hi: int = 3):
    return g.many(lambda: g.pick("item"), lo, hi)


def exprs(g: Gen, lo: int = 1, hi: int = 3):
    return g.many(g.expr, lo, hi)


# -- the SELECT block -------------------------------------------------------------------


@construct("query.minimal", "query", weight=1, core=True, leaf=True, minimal=True)
def minimal(g: Gen):
    return ["SELECT", column(g), "FROM", table_name(g)]


@construct("query.select", "query", weight=10, core=True)
def select(g: Gen):
    quantifier = (
        g.opt(0.08, "select.distinct")
        or g.opt(0.04, "select.distinct_on")
        or g.opt(0.03, "select.all")
        or g.opt(0.03, "select.top")
        or g.opt(0.02, "select.distinct_all")
        or g.opt(0.01, "select.distinct_star")
    )
    as_struct = g.opt(0.01, "select.as_struct")
    return [
        "SELECT",
        as_struct,
        quantifier,
        items(g),
        g.opt(0.02, "select.trailing_comma"),
        g.opt(0.01, "select.into"),
        g.opt(0.9, "select.from") or g.opt(0.3, "select.from_trailing_comma"),
        g.opt(0.3, "select.where"),
        g.opt(0.03, "select.connect_by"),
        *group_by(g),
        g.opt(0.05, "select.qualify"),
        g.opt(0.04, "select.window"),
        *query_tail(g),
    ]


def query_tail(g: Gen):
    """ORDER BY, LIMIT and the like; an operand of a set operation mostly goes without."""
    if g.flags.get("operand") and g.chance(0.95):
        return []
    return [
        g.opt(0.2, "query.order_by") or g.opt(0.03, "query.order_by_all"),
        *limits(g),
        g.opt(0.01, "query.for_xml"),
    ]


def group_by(g: Gen):
    grouping = (
        g.opt(0.2, "select.group_by")
        or g.opt(0.03, "select.group_by_rollup")
        or g.opt(0.02, "select.group_by_grouping_sets")
        or g.opt(0.03, "select.group_by_all")
        or g.opt(0.02, "select.group_by_trailing_comma")
        or g.opt(0.015, "select.group_by_with_modifier")
        or g.opt(0.01, "select.group_by_grouping_sets_modifier")
    )
    if grouping is None:
        return []
    return [grouping, g.opt(0.35, "select.having")]


def limits(g: Gen):
    return [
        g.opt(0.15, "query.limit")
        or g.opt(0.04, "query.limit_offset_comma")
        or g.opt(0.04, "query.limit_percent")
        or g.opt(0.05, "query.offset_fetch")
        or g.opt(0.03, "query.fetch_short")
        or g.opt(0.01, "query.bare_limit")
    ]


@construct("select.distinct", "select-quantifier")
def distinct(g: Gen):
    return ["DISTINCT"]


@construct("select.distinct_on", "select-quantifier")
def distinct_on(g: Gen):
    return ["DISTINCT", "ON", opening("("), exprs(g, 1, 2) if g.chance(0.9) else None, glued(")")]


@construct("select.all", "select-quantifier")
def select_all(g: Gen):
    return ["ALL"]


@construct("select.distinct_all", "select-quantifier")
def distinct_all(g: Gen):
    return [g.choice(("DISTINCT ALL", "ALL DISTINCT"))]


@construct("select.distinct_star", "select-quantifier")
def distinct_star(g: Gen):
    return ["DISTINCT", g.choice(("(*)", "(*),"))]


@construct("select.trailing_comma", "select-clause", dialects="DBS")
def trailing_comma(g: Gen):
    return [glued(",")]


@construct("select.top", "select-quantifier")
def top(g: Gen):
    return ["TOP", g.choice(("5", "(5)", "10 PERCENT", "3 WITH TIES"))]


@construct("select.as_struct", "select-quantifier", dialects="B")
def as_struct(g: Gen):
    return ["AS", g.choice(("STRUCT", "VALUE"))]


@construct("select.into", "select-clause")
def select_into(g: Gen):
    return ["INTO", g.choice(("", "TEMP", "TEMPORARY")), "lots_copy"]


@construct("select.from", "select-clause", core=True)
def from_clause(g: Gen):
    return ["FROM", g.many(lambda: g.pick("table"), 1, 2)]


@construct("select.from_trailing_comma", "select-clause", dialects="S")
def from_trailing_comma(g: Gen):
    return ["FROM", g.many(lambda: g.pick("table"), 1, 2), glued(",")]


@construct("select.where", "select-clause", core=True)
def where(g: Gen):
    return ["WHERE", g.expr()]


@construct("select.connect_by", "select-clause")
def connect_by(g: Gen):
    start = ["START", "WITH", column(g), "IS", "NULL"]
    connect = [
        "CONNECT",
        "BY",
        *(["NOCYCLE"] if g.chance(0.2) else []),
        "PRIOR",
        column(g),
        "=",
        column(g),
    ]
    return [*start, *connect] if g.chance(0.6) else [*connect, *start]


@construct("select.group_by", "select-clause")
def group_by_items(g: Gen):
    return ["GROUP", "BY", exprs(g, 1, 3)]


@construct("select.group_by_rollup", "select-clause")
def group_by_rollup(g: Gen):
    return [
        "GROUP",
        "BY",
        *([column(g), glued(",")] if g.chance(0.3) else []),
        g.choice(("ROLLUP", "CUBE")),
        opening("("),
        exprs(g, 1, 2),
        glued(")"),
    ]


@construct("select.group_by_grouping_sets", "select-clause")
def group_by_grouping_sets(g: Gen):
    sets = g.many(
        lambda: g.one_of(lambda: g.group(opening("("), exprs(g, 1, 2), glued(")")), "()"), 1, 3
    )
    return ["GROUP", "BY", "GROUPING", "SETS", opening("("), sets, glued(")")]


@construct("select.group_by_all", "select-clause")
def group_by_all(g: Gen):
    return ["GROUP", "BY", "ALL"]


@construct("select.group_by_trailing_comma", "select-clause", dialects="D")
def group_by_trailing_comma(g: Gen):
    return ["GROUP", "BY", exprs(g, 1, 2), glued(",")]


@construct("select.group_by_with_modifier", "select-clause", dialects="G")
def group_by_with_modifier(g: Gen):
    return ["GROUP", "BY", exprs(g, 1, 2), "WITH", g.choice(("ROLLUP", "CUBE", "TOTALS"))]


@construct("select.group_by_grouping_sets_modifier", "select-clause")
def group_by_grouping_sets_modifier(g: Gen):
    return [
        "GROUP",
        "BY",
        exprs(g, 1, 2),
        "GROUPING",
        "SETS",
        opening("("),
        opening("("),
        column(g),
        glued(")"),
        glued(","),
        "()",
        glued(")"),
    ]


@construct("select.having", "select-clause")
def having(g: Gen):
    return ["HAVING", g.expr()]


@construct("select.qualify", "select-clause")
def qualify(g: Gen):
    return ["QUALIFY", g.expr()]


@construct("select.window", "select-clause")
def window_clause(g: Gen):
    spec = lambda: g.group(
        g.choice(("w1", "w_base")),
        "AS",
        opening("("),
        "PARTITION",
        "BY",
        column(g),
        *(["ORDER", "BY", column(g)] if g.chance(0.5) else []),
        glued(")"),
    )
    return ["WINDOW", g.many(spec, 1, 2)]


# -- ORDER BY, LIMIT, OFFSET, FETCH ---------------------------------------------------------


@construct("query.order_by", "query-clause")
def order_by(g: Gen):
    item = lambda: g.group(
        g.expr(), g.choice((None, "ASC", "DESC", "DESC NULLS FIRST", "NULLS LAST"))
    )
    return ["ORDER", "BY", g.many(item, 1, 2)]


@construct("query.order_by_all", "query-clause", dialects="D")
def order_by_all(g: Gen):
    return ["ORDER", "BY", "ALL", g.choice(("", "DESC"))]


@construct("query.limit", "query-clause")
def limit(g: Gen):
    offset = ["OFFSET", integer(g)] if g.chance(0.3) else []
    return ["LIMIT", g.choice((integer(g), integer(g), "ALL", "NULL", "(1 + 2)")), *offset]


@construct("query.limit_offset_comma", "query-clause", dialects="G")
def limit_offset_comma(g: Gen):
    return ["LIMIT", integer(g), glued(","), integer(g)]


@construct("query.limit_percent", "query-clause", dialects="D")
def limit_percent(g: Gen):
    return ["LIMIT", g.choice(("10%", "10 PERCENT"))]


@construct("query.offset_fetch", "query-clause")
def offset_fetch(g: Gen):
    offset = ["OFFSET", integer(g), g.choice(("ROWS", "ROW", ""))] if g.chance(0.6) else []
    fetch = [
        "FETCH",
        g.choice(("FIRST", "NEXT")),
        integer(g),
        g.choice(("ROWS", "ROW")),
        g.choice(("ONLY", "WITH TIES")),
    ]
    return [*offset, *fetch]


@construct("query.fetch_short", "query-clause")
def fetch_short(g: Gen):
    return ["FETCH", g.choice(("", "FIRST", "NEXT")), integer(g), g.choice(("", "PERCENT", "ROWS"))]


@construct("query.bare_limit", "query-clause", dialects="S")
def bare_limit(g: Gen):
    return ["LIMIT"]


@construct("query.for_xml", "query-clause")
def for_xml(g: Gen):
    return ["FOR", g.choice(("XML PATH('')", "XML RAW", "JSON AUTO", "XML PATH('r'), TYPE"))]


# -- other query forms ----------------------------------------------------------------


def cte(g: Gen):
    cols = (
        [opening("("), g.many(lambda: g.choice(("c1", "c2")), 1, 2), glued(")")]
        if g.chance(0.2)
        else []
    )
    materialized = [g.choice(("MATERIALIZED", "NOT MATERIALIZED"))] if g.chance(0.05) else []
    return g.group(
        g.choice(("base", "agg1", "cte_x")),
        *cols,
        "AS",
        *materialized,
        opening("("),
        g.query(),
        glued(")"),
    )


@construct("query.with", "query", weight=2)
def with_query(g: Gen):
    recursive = ["RECURSIVE"] if g.chance(0.1) else []
    return ["WITH", *recursive, g.many(lambda: cte(g), 1, 2), g.build("query.select")]


@construct("query.set_operation", "query", weight=2)
def set_operation(g: Gen):
    op = g.choice(
        (
            "UNION",
            "UNION ALL",
            "UNION DISTINCT",
            "INTERSECT",
            "EXCEPT",
            "INTERSECT ALL",
            "EXCEPT ALL",
        )
        + ("MINUS", "UNION BY NAME", "UNION ALL BY NAME", "INTERSECT DISTINCT", "EXCEPT DISTINCT")
    )
    with g.flag("operand"):
        left, right = g.build("query.select"), g.build("query.select")
    if g.chance(0.25):
        left = g.group(opening("("), left, glued(")"))
    if g.chance(0.25):
        right = g.group(opening("("), right, glued(")"))
    return [left, op, right, g.opt(0.1, "query.order_by"), *limits(g)]


@construct("query.parenthesised", "query", weight=1)
def parenthesised(g: Gen):
    return [opening("("), g.query(), glued(")"), g.opt(0.2, "query.order_by"), *limits(g)]


@construct("query.values", "query", weight=1)
def values(g: Gen):
    rows = g.many(lambda: g.group(opening("("), exprs(g, 2, 2), glued(")")), 1, 3)
    return ["VALUES", rows, g.opt(0.1, "query.order_by"), *limits(g)]


@construct("query.table", "query", weight=0.2, leaf=True)
def table_query(g: Gen):
    return ["TABLE", table_name(g)]


@construct("query.from_first", "query", weight=1, dialects="D")
def from_first(g: Gen):
    select_part = ["SELECT", items(g)] if g.chance(0.6) else []
    return [
        "FROM",
        g.pick("table"),
        *select_part,
        g.opt(0.3, "select.where"),
        g.opt(0.1, "query.order_by"),
        *limits(g),
    ]


@construct("query.pipe", "query", weight=1.2, dialects="GB")
def pipe(g: Gen):
    base = g.one_of(lambda: g.group("FROM", g.pick("table")), lambda: g.pick("query"))
    return [base, g.many(lambda: g.pick("pipe-op"), 1, 3, sep="")]


# -- pipe operators (kind "pipe-op") --------------------------------------------------------


def pipe_op(*parts):
    return ["|>", *parts]


@construct("pipe.where", "pipe-op", weight=3, core=True, minimal=True)
def pipe_where(g: Gen):
    return pipe_op("WHERE", g.expr())


@construct("pipe.select", "pipe-op", weight=2)
def pipe_select(g: Gen):
    return pipe_op("SELECT", items(g))


@construct("pipe.extend", "pipe-op", weight=1)
def pipe_extend(g: Gen):
    return pipe_op("EXTEND", g.many(lambda: g.group(g.expr(), "AS", g.choice(("e1", "e2"))), 1, 2))


@construct("pipe.set", "pipe-op", weight=0.6)
def pipe_set(g: Gen):
    return pipe_op("SET", column(g), "=", g.expr())


@construct("pipe.drop", "pipe-op", weight=0.6)
def pipe_drop(g: Gen):
    return pipe_op("DROP", g.many(lambda: column(g), 1, 2))


@construct("pipe.rename", "pipe-op", weight=0.5)
def pipe_rename(g: Gen):
    return pipe_op("RENAME", column(g), "AS", "rn1")


@construct("pipe.as", "pipe-op", weight=0.5)
def pipe_as(g: Gen):
    return pipe_op("AS", alias(g))


@construct("pipe.aggregate", "pipe-op", weight=1)
def pipe_aggregate(g: Gen):
    aggs = g.many(
        lambda: g.group(
            g.choice(("SUM", "COUNT", "MAX")),
            tight("("),
            column(g),
            glued(")"),
            *(["AS", "m1"] if g.chance(0.4) else []),
        ),
        1,
        2,
    )
    group = (
        [
            "GROUP",
            "BY",
            g.many(
                lambda: g.group(
                    g.expr(),
                    *g.choice(([], [], ["AS", "gk"], ["gk"])),
                    *g.choice(([], [], ["DESC"])),
                ),
                1,
                2,
            ),
        ]
        if g.chance(0.7)
        else []
    )
    return pipe_op("AGGREGATE", aggs, *group)


@construct("pipe.order_by", "pipe-op", weight=1)
def pipe_order_by(g: Gen):
    return pipe_op("ORDER", "BY", exprs(g, 1, 2), g.choice(("", "DESC")))


@construct("pipe.limit", "pipe-op", weight=1)
def pipe_limit(g: Gen):
    return pipe_op("LIMIT", integer(g), *(["OFFSET", integer(g)] if g.chance(0.3) else []))


@construct("pipe.join", "pipe-op", weight=0.8)
def pipe_join(g: Gen):
    return pipe_op(
        g.choice(("JOIN", "LEFT JOIN", "CROSS JOIN")),
        table_name(g),
        *(["ON", g.expr()] if g.chance(0.7) else []),
    )


@construct("pipe.set_operation", "pipe-op", weight=0.6)
def pipe_set_operation(g: Gen):
    op = g.choice(
        (
            "UNION ALL",
            "UNION DISTINCT",
            "INTERSECT DISTINCT",
            "EXCEPT DISTINCT",
            "INTERSECT ALL",
            "UNION ALL BY NAME",
        )
    )
    return pipe_op(op, g.many(lambda: g.group(opening("("), g.query(), glued(")")), 1, 2))


@construct("pipe.call", "pipe-op", weight=0.4)
def pipe_call(g: Gen):
    return pipe_op(
        "CALL",
        g.choice(("expand_rows", "ops.clean")),
        tight("("),
        g.many(g.expr, 0, 2),
        glued(")"),
        *g.choice(([], [], ["AS", "cx"], ["cx"])),
    )


@construct("pipe.pivot", "pipe-op", weight=0.4)
def pipe_pivot(g: Gen):
    values = g.one_of(
        lambda: g.group(
            string(g, "q1"), glued(","), string(g, "q2"), *(["AS", "q2a"] if g.chance(0.3) else [])
        ),
        lambda: g.group("ANY", *(["ORDER", "BY", column(g)] if g.chance(0.5) else [])),
        lambda: g.query(),
    )
    return pipe_op(
        "PIVOT",
        opening("("),
        g.choice(("SUM", "MAX", "COUNT")),
        tight("("),
        column(g),
        glued(")"),
        *(["AS", "pa"] if g.chance(0.3) else []),
        "FOR",
        column(g),
        "IN",
        opening("("),
        values,
        glued(")"),
        glued(")"),
        *g.choice(([], ["AS", "pv"], ["pv"])),
    )


@construct("pipe.unpivot", "pipe-op", weight=0.4)
def pipe_unpivot(g: Gen):
    return pipe_op(
        "UNPIVOT",
        opening("("),
        "val",
        "FOR",
        "kind",
        "IN",
        opening("("),
        g.many(lambda: column(g), 1, 2),
        glued(")"),
        glued(")"),
        *g.choice(([], ["AS", "up"], ["up"])),
    )


@construct("pipe.tablesample", "pipe-op", weight=0.3)
def pipe_tablesample(g: Gen):
    return pipe_op("TABLESAMPLE", "SYSTEM", opening("("), "10", "PERCENT", glued(")"))
