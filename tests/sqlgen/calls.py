"""Expressions (kind "expr") that call: functions with positional and named arguments,
aggregates, windows, functions with keyword arguments (SUBSTRING ... FROM, TRIM, ...),
lambdas, and struct / array / map values."""

from __future__ import annotations

from .expressions import args, call
from .lexicon import (
    AGGREGATES,
    UNITS,
    WINDOW_ONLY,
    column,
    function_name,
    integer,
    schema,
    string,
)
from .registry import Gen, construct
from .tree import glued, opening, tight

# -- calls --------------------------------------------------------------------------


@construct("expr.call", "expr", weight=5)
def plain_call(g: Gen):
    return [function_name(g), tight("("), args(g, 0, 3) if g.chance(0.9) else None, glued(")")]


@construct("expr.call_qualified", "expr", weight=1)
def call_qualified(g: Gen):
    return [schema(g), tight("."), function_name(g), tight("("), args(g, 0, 2), glued(")")]


def named_arg(g: Gen, op: str):
    return g.group(g.choice(("header", "delim", "mode", "scale", "a")), op, g.expr())


@construct("expr.call_named_arrow", "expr", weight=1)
def call_named_arrow(g: Gen):
    items = g.many(lambda: named_arg(g, "=>"), 1, 2)
    return [function_name(g), tight("("), column(g), glued(","), items, glued(")")]


@construct("expr.call_named_walrus", "expr", weight=0.8)
def call_named_walrus(g: Gen):
    return [function_name(g), tight("("), g.many(lambda: named_arg(g, ":="), 1, 2), glued(")")]


@construct("expr.call_named_eq", "expr", weight=0.8)
def call_named_eq(g: Gen):
    return [
        "read_csv",
        tight("("),
        string(g, "in.csv"),
        glued(","),
        g.many(lambda: named_arg(g, "="), 1, 2),
        glued(")"),
    ]


@construct("expr.aggregate", "expr", weight=3)
def aggregate(g: Gen):
    return call(g.choice(AGGREGATES), g.expr())


@construct("expr.count_star", "expr", weight=1, leaf=True)
def count_star(g: Gen):
    return call(g.choice(("count", "COUNT")), "*")


@construct("expr.agg_distinct", "expr", weight=1)
def agg_distinct(g: Gen):
    return call(g.choice(AGGREGATES), g.choice(("DISTINCT", "ALL")), g.expr())


@construct("expr.agg_order_by", "expr", weight=1)
def agg_order_by(g: Gen):
    limit = [g.choice(("LIMIT 2", "LIMIT 1"))] if g.chance(0.2) else []
    return call(
        g.choice(("array_agg", "string_agg", "list")),
        g.expr(),
        "ORDER",
        "BY",
        g.expr(),
        g.choice(("", "DESC", "ASC NULLS FIRST")),
        *limit,
    )


@construct("expr.agg_filter", "expr", weight=1, dialects="GD")
def agg_filter(g: Gen):
    return [
        *call(g.choice(AGGREGATES), g.expr()),
        "FILTER",
        opening("("),
        "WHERE",
        g.expr(),
        glued(")"),
    ]


@construct("expr.within_group", "expr", weight=1)
def within_group(g: Gen):
    fn = g.choice(("percentile_cont", "percentile_disc", "mode", "listagg"))
    return [
        *call(fn, g.choice(("0.5", "0.9")) if fn.startswith("percentile") else g.expr()),
        "WITHIN",
        "GROUP",
        opening("("),
        "ORDER",
        "BY",
        g.expr(),
        glued(")"),
    ]


@construct("expr.null_treatment_inside", "expr", weight=0.7)
def null_treatment_inside(g: Gen):
    return call(
        g.choice(("first_value", "last_value", "any_value")),
        g.expr(),
        g.choice(("IGNORE", "RESPECT")),
        "NULLS",
    )


@construct("expr.null_treatment_after", "expr", weight=0.7)
def null_treatment_after(g: Gen):
    return [
        *call(g.choice(("first_value", "lag", "lead")), g.expr()),
        g.choice(("IGNORE", "RESPECT")),
        "NULLS",
        "OVER",
        opening("("),
        "ORDER",
        "BY",
        g.expr(),
        glued(")"),
    ]


@construct("expr.any_value_having", "expr", weight=0.4, dialects="B")
def any_value_having(g: Gen):
    return call("ANY_VALUE", g.expr(), "HAVING", g.choice(("MAX", "MIN")), g.expr())


# -- windows ------------------------------------------------------------------------


@construct("window.partition_by", "window-clause")
def partition_by(g: Gen):
    return ["PARTITION", "BY", args(g, 1, 2)]


@construct("window.order_by", "window-clause")
def window_order_by(g: Gen):
    return [
        "ORDER",
        "BY",
        g.many(lambda: g.group(g.expr(), g.choice((None, "DESC", "ASC", "DESC NULLS LAST"))), 1, 2),
    ]


def frame_bound(g: Gen):
    return g.choice(
        ("UNBOUNDED PRECEDING", "CURRENT ROW", "UNBOUNDED FOLLOWING", "2 PRECEDING", "1 FOLLOWING")
        + ("INTERVAL '1' DAY PRECEDING", "x1 PRECEDING")
    )


@construct("window.frame", "window-clause")
def frame(g: Gen):
    unit = g.choice(("ROWS", "RANGE", "GROUPS"))
    if g.chance(0.7):
        return [unit, "BETWEEN", frame_bound(g), "AND", frame_bound(g)]
    return [unit, frame_bound(g)]


@construct("window.frame_exclude", "window-clause")
def frame_exclude(g: Gen):
    return [
        "ROWS",
        "BETWEEN",
        frame_bound(g),
        "AND",
        frame_bound(g),
        "EXCLUDE",
        g.choice(("CURRENT ROW", "GROUP", "TIES", "NO OTHERS")),
    ]


def window_spec(g: Gen):
    base = [g.choice(("w1", "w_base"))] if g.chance(0.1) else []
    return [
        opening("("),
        *base,
        g.opt(0.6, "window.partition_by"),
        g.opt(0.7, "window.order_by"),
        g.opt(0.3, "window.frame") or g.opt(0.05, "window.frame_exclude"),
        glued(")"),
    ]


@construct("expr.window", "expr", weight=2.5)
def window(g: Gen):
    fn = g.one_of(
        lambda: call(g.choice(WINDOW_ONLY), g.many(g.expr, 0, 1)),
        lambda: call(g.choice(AGGREGATES), g.expr()),
    )
    return [*fn, "OVER", *window_spec(g)]


@construct("expr.window_named", "expr", weight=0.7)
def window_named(g: Gen):
    return [*call(g.choice(WINDOW_ONLY), ""), "OVER", g.choice(("w1", "w_base"))]


# -- functions with keyword arguments -----------------------------------------------------


@construct("expr.substring_from_for", "expr", weight=1)
def substring_from_for(g: Gen):
    tail = g.choice(
        (["FROM", integer(g)], ["FROM", integer(g), "FOR", integer(g)], ["FOR", integer(g)])
    )
    return call(g.choice(("SUBSTRING", "substring", "SUBSTR")), g.expr(), *tail)


@construct("expr.trim_where", "expr", weight=1)
def trim_where(g: Gen):
    where = g.choice((["BOTH"], ["LEADING"], ["TRAILING"], []))
    what = [string(g, "x")] if g.chance(0.6) else []
    return call("TRIM", *where, *what, "FROM", g.expr())


@construct("expr.trim_commas", "expr", weight=0.5)
def trim_commas(g: Gen):
    return call("TRIM", g.expr(), glued(","), string(g, " "))


@construct("expr.position_in", "expr", weight=0.8)
def position_in(g: Gen):
    return call("POSITION", string(g, "a"), "IN", g.expr())


@construct("expr.overlay", "expr", weight=0.5)
def overlay(g: Gen):
    tail = ["FOR", integer(g)] if g.chance(0.5) else []
    return call("OVERLAY", g.expr(), "PLACING", string(g, "zz"), "FROM", integer(g), *tail)


@construct("expr.ceil_floor_to", "expr", weight=0.5)
def ceil_floor_to(g: Gen):
    return call(g.choice(("CEIL", "FLOOR", "CEILING")), g.expr(), "TO", g.choice(UNITS))


@construct("expr.listagg", "expr", weight=0.6)
def listagg(g: Gen):
    overflow = g.choice(
        ([], ["ON", "OVERFLOW", "ERROR"], ["ON", "OVERFLOW", "TRUNCATE", "'...'", "WITH", "COUNT"])
    )
    body = call("LISTAGG", g.choice(("", "DISTINCT")), g.expr(), glued(","), "';'", *overflow)
    return [*body, "WITHIN", "GROUP", opening("("), "ORDER", "BY", g.expr(), glued(")")]


@construct("expr.odbc_escape", "expr", weight=0.3, leaf=True)
def odbc_escape(g: Gen):
    return [
        g.choice(
            ("{d '2031-05-04'}", "{ts '2031-05-04 01:02:03'}", "{t '01:02:03'}", "{fn UCASE(hull)}")
        )
    ]


@construct("expr.identifier_call", "expr", weight=0.4, dialects="S")
def identifier_call(g: Gen):
    return call("IDENTIFIER", string(g, g.choice(("qty", "ops.fee"))))


# -- lambdas and composite values --------------------------------------------------------


@construct("expr.lambda_arrow", "expr", weight=1, dialects="GDS")
def lambda_arrow(g: Gen):
    params = g.choice(
        (["x"], [opening("("), "x", glued(","), "y", glued(")")], [opening("("), "x", glued(")")])
    )
    return call(
        g.choice(("list_transform", "filter", "transform")),
        column(g),
        glued(","),
        *params,
        "->",
        g.expr(),
    )


@construct("expr.lambda_keyword", "expr", weight=0.5, dialects="D")
def lambda_keyword(g: Gen):
    return call(
        g.choice(("list_transform", "list_filter")),
        column(g),
        glued(","),
        "lambda",
        "x",
        glued(":"),
        g.expr(),
    )


@construct("expr.lambda_typed", "expr", weight=0.3, dialects="S")
def lambda_typed(g: Gen):
    return call(
        "transform", column(g), glued(","), "x", g.choice(("INT", "VARCHAR")), "->", g.expr()
    )


@construct("expr.struct_call", "expr", weight=1, dialects="GB")
def struct_call(g: Gen):
    field = lambda: (
        g.group(g.expr(), "AS", g.choice(("p", "q", "k1"))) if g.chance(0.7) else g.expr()
    )
    return call("STRUCT", g.many(field, 1, 3))


@construct("expr.struct_typed", "expr", weight=0.5, dialects="B")
def struct_typed(g: Gen):
    return [
        "STRUCT",
        tight("<"),
        "p",
        "INT64",
        glued(","),
        "q",
        "STRING",
        glued(">"),
        tight("("),
        args(g, 2, 2),
        glued(")"),
    ]


@construct("expr.struct_braces", "expr", weight=1, dialects="D")
def struct_braces(g: Gen):
    entry = lambda: g.group(g.choice(("'p'", "'q'", "k1", '"K"')), glued(":"), g.expr())
    return [opening("{"), g.many(entry, 1, 3), glued("}")]


@construct("expr.row", "expr", weight=0.5)
def row(g: Gen):
    return call("ROW", args(g, 1, 3))


@construct("expr.array_brackets", "expr", weight=1.2, dialects="DBS")
def array_brackets(g: Gen):
    return [opening("["), args(g, 0, 3), glued("]")]


@construct("expr.array_keyword", "expr", weight=1)
def array_keyword(g: Gen):
    return ["ARRAY", tight("["), args(g, 0, 3), glued("]")]


@construct("expr.array_typed", "expr", weight=0.5, dialects="B")
def array_typed(g: Gen):
    return ["ARRAY", tight("<"), g.type(), glued(">"), tight("["), args(g, 1, 2), glued("]")]


@construct("expr.array_subquery", "expr", weight=0.5)
def array_subquery(g: Gen):
    return ["ARRAY", tight("("), g.query(), glued(")")]


@construct("expr.map_braces", "expr", weight=0.6, dialects="D")
def map_braces(g: Gen):
    entry = lambda: g.group(string(g, g.choice(("k", "m"))), glued(":"), g.expr())
    return ["MAP", opening("{"), g.many(entry, 0, 2), glued("}")]


@construct("expr.list_comprehension", "expr", weight=0.4, dialects="D")
def list_comprehension(g: Gen):
    cond = ["IF", g.expr()] if g.chance(0.5) else []
    return [opening("["), g.expr(), "FOR", "x", "IN", column(g), *cond, glued("]")]


@construct("expr.null_treatment_twice", "expr", weight=0.2)
def null_treatment_twice(g: Gen):
    inner = g.choice(("IGNORE", "RESPECT"))
    return [
        *call(g.choice(("first_value", "lead")), g.expr(), inner, "NULLS"),
        inner,
        "NULLS",
        "OVER",
        opening("("),
        "ORDER",
        "BY",
        column(g),
        glued(")"),
    ]


@construct("expr.json_object", "expr", weight=0.5)
def json_object(g: Gen):
    sep = g.choice((":", "VALUE", ","))
    entry = lambda: g.group(
        string(g, g.choice(("k", "m"))), glued(sep) if sep == ":" else sep, g.expr()
    )
    return call(g.choice(("JSON_OBJECT", "json_object")), g.many(entry, 0, 2))
