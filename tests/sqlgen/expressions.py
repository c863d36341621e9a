"""Expressions (kind "expr"): names, literals, operators, subscripts and field access,
casts, predicates, intervals. Calls and composite values are in calls.py."""

from __future__ import annotations

from .lexicon import (
    DATE_PARTS,
    KEYWORD_COLUMNS,
    UNITS,
    alias,
    column,
    integer,
    number,
    quote_ident,
    schema,
    string,
    table_name,
)
from .registry import Gen, construct, variants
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


def token_forms(prefix: str, table: dict) -> str:
    """Forms that are one token each: form -> (token, weight, dialect letters or None)."""

    def form(token: str):
        return lambda g: [token]

    return variants(prefix, {name: (w, form(tok), d) for name, (tok, w, d) in table.items()})


NUMBER_FORMS = token_forms(
    "number",
    {
        "underscores": ("1_000", 1, "D"),
        "hex": ("0x1F", 1, None),
        "hex_upper": ("0XFF", 0.5, None),
        "trailing_dot": ("1.", 1, None),
        "exponent": ("1e-3", 1, None),
        "leading_zeros": ("00012", 0.5, None),
        "exponent_plus": ("12.5e+2", 0.5, None),
    },
)

STRING_FORMS = token_forms(
    "string",
    {
        "raw": ("r'a\\d'", 1, "B"),
        "bytes": ("b'xy'", 1, "B"),
        "raw_bytes": ("rb'z'", 0.5, "B"),
        "triple_single": ("'''tri'''", 1, "B"),
        "triple_double": ('"""tq"""', 0.5, "B"),
        "double_quoted": ('"dq"', 1, "B"),
        "escape": ("E'a\\nb'", 1, "GD"),
        "hex": ("X'AB'", 1, None),
        "bit": ("B'101'", 0.5, "G"),
        "adjacent": ("'a' 'b'", 1, "D"),
        "backslash_quote": ("'a\\'b'", 1, "BS"),
        "dollar": ("$$dollar$$", 1, None),
        "tagged_dollar": ("$tag$body$tag$", 0.5, "G"),
        "national": ("N'nat'", 1, None),
        "unicode": ("U&'d\\0061'", 0.3, "G"),
    },
)

TYPED_STRING_FORMS = token_forms(
    "typed_string",
    {
        "date": ("DATE '2031-05-04'", 2, None),
        "timestamp": ("TIMESTAMP '2031-05-04 10:20:30'", 2, None),
        "time": ("TIME '10:20:30'", 1, None),
        "datetime": ("DATETIME '2031-05-04 10:20:30'", 1, "B"),
        "timestamptz": ("TIMESTAMPTZ '2031-05-04 10:20:30+02'", 0.5, "D"),
        "json": ("JSON '{\"k\": 1}'", 0.5, "B"),
    },
)

PLACEHOLDER_FORMS = token_forms(
    "placeholder",
    {
        "question": ("?", 1, None),
        "question_number": ("?1", 0.5, None),
        "dollar_number": ("$1", 1, None),
        "dollar_name": ("$limit_v", 0.5, None),
        "colon_name": (":name", 1, None),
        "colon_number": (":1", 1, None),
        "at_name": ("@p_day", 1, None),
    },
)

SYSTEM_VARIABLE_FORMS = token_forms(
    "system_variable",
    {
        "plain": ("@@row_count", 1, "GB"),
        "dotted": ("@@session.time_zone", 1, "GB"),
    },
)

CURRENT_FORMS = token_forms(
    "current",
    {
        "date": ("CURRENT_DATE", 1, None),
        "timestamp": ("CURRENT_TIMESTAMP", 1, None),
        "user": ("CURRENT_USER", 1, None),
        "session_user": ("SESSION_USER", 0.5, None),
        "localtime": ("LOCALTIME", 0.5, None),
        "time": ("CURRENT_TIME", 0.5, None),
        "date_call": ("CURRENT_DATE()", 1, None),
        "timestamp_precision": ("CURRENT_TIMESTAMP(3)", 0.5, None),
    },
)


@construct("expr.number_form", "expr", weight=1, core=True, leaf=True)
def number_form(g: Gen):
    return [g.pick(NUMBER_FORMS)]


@construct("expr.string_form", "expr", weight=1.5, core=True, leaf=True)
def string_form(g: Gen):
    return [g.pick(STRING_FORMS)]


@construct("expr.typed_string", "expr", weight=1.5, core=True, leaf=True)
def typed_string(g: Gen):
    return [g.pick(TYPED_STRING_FORMS)]


@construct("expr.placeholder", "expr", weight=1, core=True, leaf=True)
def placeholder(g: Gen):
    return [g.pick(PLACEHOLDER_FORMS)]


@construct("expr.system_variable", "expr", weight=0.7, core=True, leaf=True)
def system_variable(g: Gen):
    return [g.pick(SYSTEM_VARIABLE_FORMS)]


@construct("expr.current", "expr", weight=1, core=True, leaf=True)
def current(g: Gen):
    return [g.pick(CURRENT_FORMS)]


OPERATORS = {
    "int_div": "//",
    "power": "**",
    "shift_left": "<<",
    "shift_right": ">>",
    "bit_and": "&",
    "bit_or": "|",
    "caret": "^",
    "hash": "#",
    "arrow": "->",
    "long_arrow": "->>",
    "contains": "@>",
    "contained_by": "<@",
    "tilde": "~",
    "not_tilde": "!~",
    "tilde_star": "~*",
    "not_tilde_star": "!~*",
    "starts_with": "^@",
    "div": "DIV",
    "spaceship": "<=>",
    "hash_arrow": "#>",
    "hash_long_arrow": "#>>",
    "overlap": "&&",
    "xor": "XOR",
    "mod": "MOD",
    "at": "@",
}


def operator(op: str):
    return lambda g: [g.expr(), op, g.expr()]


OPERATOR_FORMS = variants("operator", {name: operator(op) for name, op in OPERATORS.items()})


@construct("expr.binary_special", "expr", weight=1.5, core=True)
def binary_special(g: Gen):
    return [g.pick(OPERATOR_FORMS)]


def prefix(op: str):
    return lambda g: [op if op[0].isalpha() else opening(op), g.expr()]


UNARY_FORMS = variants(
    "unary",
    {
        "not": (3, prefix("NOT")),
        "minus": (2, prefix("-")),
        "plus": (1, prefix("+")),
        "bit_not": (1, prefix("~")),
        "square_root": (0.5, prefix("|/")),
        "cube_root": (0.3, prefix("||/")),
        "absolute": (0.3, prefix("@")),
    },
)


@construct("expr.unary", "expr", weight=2, core=True)
def unary(g: Gen):
    return [g.pick(UNARY_FORMS)]


# -- operators ----------------------------------------------------------------------


@construct("expr.binary", "expr", weight=7)
def binary(g: Gen):
    op = g.choice(
        ("+", "-", "*", "/", "%", "||", "=", "<>", "!=", "<", "<=", ">", ">=", "AND", "OR")
    )
    return [g.expr(), op, g.expr()]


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


@construct("expr.outer_join_marker", "expr", weight=0.2, dialects="S", leaf=True)
def outer_join_marker(g: Gen):
    if g.chance(0.5):
        return [alias(g), tight("."), column(g), "(+)", "=", column(g)]
    return [column(g), "=", alias(g), tight("."), column(g), glued("(+)")]


@construct("expr.connect_by_root", "expr", weight=0.3, dialects="S")
def connect_by_root(g: Gen):
    return ["CONNECT_BY_ROOT", column(g)]


@construct("expr.empty_tuple", "expr", weight=0.2, leaf=True)
def empty_tuple(g: Gen):
    return ["()"]


@construct("expr.non_ascii_name", "expr", weight=0.4, leaf=True)
def non_ascii_name(g: Gen):
    return [g.choice(("größe", "prix_€", "🚀", "名前", "café"))]


@construct("expr.in_parenthesised_set_operation", "expr", weight=0.3)
def in_parenthesised_set_operation(g: Gen):
    left = ["SELECT", column(g), "FROM", table_name(g)]
    right = ["SELECT", column(g), "FROM", table_name(g)]
    return [
        column(g),
        "IN",
        opening("("),
        opening("("),
        *left,
        glued(")"),
        g.choice(("UNION", "UNION ALL", "EXCEPT")),
        opening("("),
        *right,
        glued(")"),
        glued(")"),
    ]
