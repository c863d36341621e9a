"""Expressions (kind "expr"): names, literals, operators, calls, casts and the special forms."""

from __future__ import annotations

from .lexicon import (
    AGGREGATES,
    DATE_PARTS,
    KEYWORD_COLUMNS,
    UNITS,
    WINDOW_ONLY,
    alias,
    column,
    function_name,
    integer,
    number,
    quote_ident,
    schema,
    string,
    table_name,
)
from .registry import Gen, construct
from .tree import glued, opening, tight


def args(g: Gen, lo: int = 1, hi: int = 3):
    return g.many(g.expr, lo, hi)


def call(name, *inner):
    return [name, tight("("), *inner, glued(")")]


# -- names and literals -----------------------------------------------------------------


@construct("expr.name", "expr", weight=12, core=True, leaf=True, minimal=True)
def name(g: Gen):
    return [column(g)]


@construct("expr.keyword_name", "expr", weight=1.5, leaf=True)
def keyword_name(g: Gen):
    return [g.choice(KEYWORD_COLUMNS)]


@construct("expr.dotted_name", "expr", weight=4, leaf=True)
def dotted_name(g: Gen):
    prefix = g.one_of(
        lambda: [alias(g)],
        lambda: [table_name(g)],
        lambda: [schema(g), tight("."), table_name(g)],
        lambda: ["fleet", tight("."), schema(g), tight("."), table_name(g)],
    )
    return [*prefix, tight("."), column(g)]


@construct("expr.quoted_name", "expr", weight=1.5, leaf=True)
def quoted_name(g: Gen):
    col = quote_ident(g, g.choice(("Qty", "port id", "Fee", "select", "a.b")))
    if g.chance(0.4):
        return [quote_ident(g, g.choice(("Ships", "t 1"))), tight("."), col]
    return [col]


@construct("expr.number", "expr", weight=3, core=True, leaf=True)
def number_literal(g: Gen):
    return [number(g)]


@construct("expr.string", "expr", weight=3, core=True, leaf=True)
def string_literal(g: Gen):
    return [string(g)]


@construct("expr.constant", "expr", weight=1.5, core=True, leaf=True)
def constant(g: Gen):
    return [g.choice(("TRUE", "FALSE", "NULL"))]


@construct("expr.typed_string", "expr", weight=1.5, leaf=True)
def typed_string(g: Gen):
    kind, value = g.choice(
        (
            ("DATE", "'2031-05-04'"),
            ("TIMESTAMP", "'2031-05-04 10:20:30'"),
            ("TIME", "'10:20:30'"),
            ("DATETIME", "'2031-05-04 10:20:30'"),
            ("TIMESTAMPTZ", "'2031-05-04 10:20:30+02'"),
            ("JSON", "'{\"k\": 1}'"),
        )
    )
    return [kind, value]


@construct("expr.number_forms", "expr", weight=1, leaf=True)
def number_forms(g: Gen):
    return [g.choice(("1_000", "0x1F", "0XFF", "1.", "1e-3", "00012", "12.5e+2"))]


@construct("expr.string_prefixed", "expr", weight=1.5, leaf=True)
def string_prefixed(g: Gen):
    by_dialect = {
        "bigquery": ("r'a\\d'", "b'xy'", "'''tri'''", '"dq"', "rb'z'", '"""tq"""'),
        "duckdb": ("E'a\\nb'", "X'AB'", "'a' 'b'"),
        "snowflake": ("'a\\'b'", "X'0F'", "$$dollar$$"),
        "generic": ("N'nat'", "E'tab\\t'", "X'CAFE'", "B'101'", "$tag$body$tag$", "U&'d\\0061'"),
    }
    pool = by_dialect[g.dialect] if g.chance(0.8) else by_dialect[g.choice(list(by_dialect))]
    return [g.choice(pool)]


@construct("expr.placeholder", "expr", weight=1, leaf=True)
def placeholder(g: Gen):
    return [g.choice(("?", "$1", "$2", ":name", ":1", "@p_day", "$limit_v", "?1"))]


@construct("expr.system_variable", "expr", weight=0.7, leaf=True, dialects="GB")
def system_variable(g: Gen):
    return [g.choice(("@@version", "@@session.time_zone", "@@sys.query_no", "@@row_count"))]


# -- operators ----------------------------------------------------------------------


@construct("expr.binary", "expr", weight=7)
def binary(g: Gen):
    op = g.choice(
        ("+", "-", "*", "/", "%", "||", "=", "<>", "!=", "<", "<=", ">", ">=", "AND", "OR")
    )
    return [g.expr(), op, g.expr()]


@construct("expr.binary_special", "expr", weight=1.5)
def binary_special(g: Gen):
    op = g.choice(
        ("//", "**", "<<", ">>", "&", "|", "^", "#", "->", "->>", "@>", "<@", "~", "!~", "~*")
        + ("!~*", "^@", "DIV", "<=>", "#>", "#>>", "&&", "XOR", "MOD", "||/", "@")
    )
    return [g.expr(), op, g.expr()]


@construct("expr.unary", "expr", weight=2)
def unary(g: Gen):
    op = g.choice(("NOT", "-", "+", "~", "NOT", "|/", "@"))
    return [op if op == "NOT" else opening(op), g.expr()]


@construct("expr.paren", "expr", weight=2)
def paren(g: Gen):
    return [opening("("), g.expr(), glued(")")]


@construct("expr.tuple", "expr", weight=1)
def tuple_expr(g: Gen):
    return [opening("("), args(g, 2, 3), glued(")")]


@construct("expr.collate", "expr", weight=0.7)
def collate(g: Gen):
    return [g.expr(), "COLLATE", g.choice(('"C"', "'en_US'", "nocase", "de_ci"))]


@construct("expr.at_time_zone", "expr", weight=0.7)
def at_time_zone(g: Gen):
    return [g.expr(), "AT", "TIME", "ZONE", g.choice(("'UTC'", "'Europe/Oslo'", "tz_name"))]


# -- subscripts and field access -------------------------------------------------------


def index(g: Gen):
    return g.one_of(lambda: [integer(g)], lambda: [g.expr()], lambda: ["-1"])


@construct("expr.subscript", "expr", weight=2)
def subscript(g: Gen):
    parts = [column(g), tight("["), *index(g), glued("]")]
    if g.chance(0.25):
        parts += [tight("["), *index(g), glued("]")]
    return parts


@construct("expr.subscript_key", "expr", weight=1)
def subscript_key(g: Gen):
    return [column(g), tight("["), string(g, g.choice(("k", "port", "a b"))), glued("]")]


@construct("expr.subscript_on_dotted", "expr", weight=1.5)
def subscript_on_dotted(g: Gen):
    return [alias(g), tight("."), column(g), tight("["), integer(g), glued("]")]


@construct("expr.slice", "expr", weight=1.5, dialects="GDB")
def slice_expr(g: Gen):
    lo, hi = integer(g), integer(g)
    inner = g.choice(([lo, ":", hi], [":", hi], [lo, ":"], [lo, ":", hi, ":", "2"], [":"]))
    return [column(g), tight("["), *[tight(t) if t == ":" else t for t in inner], glued("]")]


@construct("expr.field_after_subscript", "expr", weight=1.5)
def field_after_subscript(g: Gen):
    parts = [column(g), tight("["), integer(g), glued("]"), tight("."), g.choice(("inner_f", "g1"))]
    if g.chance(0.3):
        parts += [tight("."), "g2"]
    return parts


@construct("expr.field_after_call", "expr", weight=1.5)
def field_after_call(g: Gen):
    return [
        g.choice(("get_rec", "make_pair", "to_struct")),
        tight("("),
        args(g, 0, 2),
        glued(")"),
        tight("."),
        g.choice(("amount", "first_f", "y")),
    ]


@construct("expr.field_after_paren", "expr", weight=1)
def field_after_paren(g: Gen):
    return [opening("("), g.expr(), glued(")"), tight("."), g.choice(("y", "fld"))]


@construct("expr.subscript_after_call", "expr", weight=1)
def subscript_after_call(g: Gen):
    return [
        g.choice(("split", "list_value", "my_arr")),
        tight("("),
        args(g, 1, 2),
        glued(")"),
        tight("["),
        integer(g),
        glued("]"),
    ]


@construct("expr.method_call", "expr", weight=0.5)
def method_call(g: Gen):
    base = g.one_of(
        lambda: [g.choice(("upper", "trim")), tight("("), column(g), glued(")")],
        lambda: ["CAST", tight("("), column(g), "AS", "XML", glued(")")],
    )
    return [
        *base,
        tight("."),
        g.choice(("value", "query", "nodes")),
        tight("("),
        string(g),
        glued(")"),
    ]


@construct("expr.json_colon_path", "expr", weight=1.5, dialects="S")
def json_colon_path(g: Gen):
    parts = [column(g), tight(":"), g.choice(("a", "port", '"Key"', "b_2"))]
    for _ in range(g.rng.randint(0, 2)):
        parts += g.choice(
            ([tight("."), "c"], [tight("["), "0", glued("]")], [tight("["), "'k'", glued("]")])
        )
    if g.chance(0.3):
        parts += [tight("::"), g.choice(("string", "INT", "VARIANT"))]
    return parts


@construct("expr.json_arrow", "expr", weight=1, dialects="GD")
def json_arrow(g: Gen):
    op = g.choice(("->", "->>", "#>", "#>>"))
    key = g.choice(("'a'", "'$.port.id'", "0", "'{a,b}'"))
    return [column(g), op, key]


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


@construct("expr.call_named_walrus", "expr", weight=1, dialects="D")
def call_named_walrus(g: Gen):
    return [function_name(g), tight("("), g.many(lambda: named_arg(g, ":="), 1, 2), glued(")")]


@construct("expr.call_named_eq", "expr", weight=1, dialects="D")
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


# -- casts --------------------------------------------------------------------------


@construct("expr.cast", "expr", weight=3)
def cast(g: Gen):
    return call("CAST", g.expr(), "AS", g.type())


@construct("expr.try_cast", "expr", weight=1)
def try_cast(g: Gen):
    return call(g.choice(("TRY_CAST", "try_cast")), g.expr(), "AS", g.type())


@construct("expr.safe_cast", "expr", weight=0.7, dialects="B")
def safe_cast(g: Gen):
    return call("SAFE_CAST", g.expr(), "AS", g.type())


@construct("expr.cast_format", "expr", weight=0.5, dialects="B")
def cast_format(g: Gen):
    return call(
        "CAST", g.expr(), "AS", g.choice(("STRING", "DATE")), "FORMAT", string(g, "YYYY-MM")
    )


@construct("expr.double_colon", "expr", weight=2.5)
def double_colon(g: Gen):
    return [g.expr(), tight("::"), g.type()]


@construct("expr.convert", "expr", weight=0.7)
def convert(g: Gen):
    return call(g.choice(("CONVERT", "TRY_CONVERT")), g.type(), glued(","), g.expr())


# -- conditionals and predicates ------------------------------------------------------


@construct("expr.case_searched", "expr", weight=2)
def case_searched(g: Gen):
    whens = g.many(lambda: g.group("WHEN", g.expr(), "THEN", g.expr()), 1, 2, sep="")
    return ["CASE", whens, g.opt(0.6, "case.else"), "END"]


@construct("expr.case_simple", "expr", weight=1)
def case_simple(g: Gen):
    whens = g.many(lambda: g.group("WHEN", g.expr(), "THEN", g.expr()), 1, 2, sep="")
    return ["CASE", g.expr(), whens, g.opt(0.5, "case.else"), "END"]


@construct("case.else", "case-clause")
def case_else(g: Gen):
    return ["ELSE", g.expr()]


@construct("expr.between", "expr", weight=1.5)
def between(g: Gen):
    return [
        g.expr(),
        g.choice(("BETWEEN", "NOT BETWEEN", "BETWEEN SYMMETRIC")),
        g.expr(),
        "AND",
        g.expr(),
    ]


@construct("expr.in_list", "expr", weight=2)
def in_list(g: Gen):
    return [g.expr(), g.choice(("IN", "NOT IN")), opening("("), args(g, 1, 3), glued(")")]


@construct("expr.in_subquery", "expr", weight=1)
def in_subquery(g: Gen):
    return [g.expr(), g.choice(("IN", "NOT IN")), opening("("), g.query(), glued(")")]


@construct("expr.in_unnest", "expr", weight=0.5, dialects="B")
def in_unnest(g: Gen):
    return [g.expr(), "IN", "UNNEST", tight("("), column(g), glued(")")]


@construct("expr.exists", "expr", weight=1)
def exists(g: Gen):
    return [g.choice(("EXISTS", "NOT EXISTS")), opening("("), g.query(), glued(")")]


@construct("expr.scalar_subquery", "expr", weight=1)
def scalar_subquery(g: Gen):
    return [opening("("), g.query(), glued(")")]


@construct("expr.quantified_subquery", "expr", weight=0.8)
def quantified_subquery(g: Gen):
    return [
        g.expr(),
        g.choice(("=", ">", "<>", "<=")),
        g.choice(("ANY", "ALL", "SOME")),
        opening("("),
        g.query(),
        glued(")"),
    ]


@construct("expr.quantified_array", "expr", weight=0.6)
def quantified_array(g: Gen):
    return [
        g.expr(),
        g.choice(("=", "<>")),
        g.choice(("ANY", "ALL")),
        opening("("),
        column(g),
        glued(")"),
    ]


@construct("expr.like", "expr", weight=2)
def like(g: Gen):
    op = g.choice(("LIKE", "NOT LIKE", "ILIKE", "NOT ILIKE"))
    escape = ["ESCAPE", "'!'"] if g.chance(0.15) else []
    return [g.expr(), op, string(g, g.choice(("a%", "%x_", "d!%"))), *escape]


@construct("expr.like_any", "expr", weight=1)
def like_any(g: Gen):
    op = g.choice(("LIKE", "NOT LIKE", "ILIKE"))
    return [
        g.expr(),
        op,
        g.choice(("ANY", "ALL", "SOME")),
        opening("("),
        g.many(lambda: string(g, g.choice(("a%", "%b"))), 1, 3),
        glued(")"),
    ]


@construct("expr.like_any_bare", "expr", weight=0.4)
def like_any_bare(g: Gen):
    return [g.expr(), g.choice(("LIKE", "ILIKE")), g.choice(("ANY", "ALL")), string(g, "q%")]


@construct("expr.similar_regexp", "expr", weight=0.8)
def similar_regexp(g: Gen):
    op = g.choice(("SIMILAR TO", "NOT SIMILAR TO", "RLIKE", "REGEXP", "NOT REGEXP", "GLOB"))
    return [g.expr(), op, string(g, "a.*")]


@construct("expr.is_null", "expr", weight=2)
def is_null(g: Gen):
    return [g.expr(), g.choice(("IS NULL", "IS NOT NULL"))]


@construct("expr.is_truth", "expr", weight=1)
def is_truth(g: Gen):
    return [
        g.expr(),
        "IS",
        g.choice(("TRUE", "NOT TRUE", "FALSE", "NOT FALSE", "UNKNOWN", "NOT UNKNOWN")),
    ]


@construct("expr.is_distinct", "expr", weight=1)
def is_distinct(g: Gen):
    return [g.expr(), g.choice(("IS DISTINCT FROM", "IS NOT DISTINCT FROM")), g.expr()]


@construct("expr.postfix_null", "expr", weight=0.6, dialects="D")
def postfix_null(g: Gen):
    return [g.expr(), g.choice(("ISNULL", "NOTNULL"))]


@construct("expr.postfix_not_null", "expr", weight=0.5)
def postfix_not_null(g: Gen):
    return [g.expr(), "NOT", "NULL"]


@construct("expr.is_normalized", "expr", weight=0.4)
def is_normalized(g: Gen):
    return [g.expr(), "IS", g.choice(("", "NOT")), g.choice(("", "NFC", "NFKD")), "NORMALIZED"]


@construct("expr.overlaps", "expr", weight=0.3)
def overlaps(g: Gen):
    return [
        opening("("),
        args(g, 2, 2),
        glued(")"),
        "OVERLAPS",
        opening("("),
        args(g, 2, 2),
        glued(")"),
    ]


# -- intervals and date/time forms ----------------------------------------------------


@construct("expr.interval_unit", "expr", weight=1.5, leaf=True)
def interval_unit(g: Gen):
    return ["INTERVAL", g.choice(("'3'", "'1'", "3", "'-2'")), g.choice(UNITS + ("DAYS", "HOURS"))]


@construct("expr.interval_text", "expr", weight=1, leaf=True)
def interval_text(g: Gen):
    return ["INTERVAL", g.choice(("'1 day'", "'2 hours 30 minutes'", "'P1D'"))]


@construct("expr.interval_to", "expr", weight=0.8, leaf=True)
def interval_to(g: Gen):
    a, b = g.choice(
        (
            ("YEAR", "MONTH"),
            ("DAY", "HOUR"),
            ("DAY", "SECOND"),
            ("HOUR", "MINUTE"),
            ("MINUTE", "SECOND"),
        )
    )
    return ["INTERVAL", g.choice(("'1-2'", "'3 4'", "'10:20'")), a, "TO", b]


@construct("expr.interval_precision", "expr", weight=0.4, leaf=True)
def interval_precision(g: Gen):
    return [
        "INTERVAL",
        "'7'",
        g.choice(("DAY", "SECOND", "HOUR")),
        opening("("),
        g.choice(("3", "3, 2")),
        glued(")"),
    ]


@construct("expr.interval_expression", "expr", weight=0.7)
def interval_expression(g: Gen):
    return ["INTERVAL", g.expr(), g.choice(UNITS)]


@construct("expr.extract", "expr", weight=1.5)
def extract(g: Gen):
    return call("EXTRACT", g.choice(DATE_PARTS), "FROM", g.expr())


@construct("expr.extract_odd_field", "expr", weight=0.5)
def extract_odd_field(g: Gen):
    field = g.choice(("WEEK(MONDAY)", "'year'", "ISOYEAR", "fortnight", "epoch_ms"))
    return call("EXTRACT", field, "FROM", g.expr())


@construct("expr.current_special", "expr", weight=1, leaf=True)
def current_special(g: Gen):
    return [
        g.choice(
            (
                "CURRENT_DATE",
                "CURRENT_TIMESTAMP",
                "CURRENT_USER",
                "SESSION_USER",
                "LOCALTIME",
                "CURRENT_TIME",
                "CURRENT_DATE()",
                "CURRENT_TIMESTAMP(3)",
            )
        )
    ]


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


@construct("expr.outer_join_marker", "expr", weight=0.2, dialects="S", leaf=True)
def outer_join_marker(g: Gen):
    if g.chance(0.5):
        return [alias(g), tight("."), column(g), "(+)", "=", column(g)]
    return [column(g), "=", alias(g), tight("."), column(g), glued("(+)")]


@construct("expr.connect_by_root", "expr", weight=0.3, dialects="S")
def connect_by_root(g: Gen):
    return ["CONNECT_BY_ROOT", column(g)]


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
