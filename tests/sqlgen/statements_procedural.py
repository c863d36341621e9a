"""Procedural statements: DECLARE, blocks, IF, CASE, loops, RAISE, RETURN, cursors,
EXECUTE IMMEDIATE, EXEC, CALL, ASSERT."""

from __future__ import annotations

from .lexicon import string
from .registry import Gen, construct, variants
from .statement_parts import nested_statement
from .tree import glued, opening, tight


def body(g: Gen, lo: int = 1, hi: int = 2):
    """Statements each followed by a semicolon."""
    return g.many(lambda: g.group(nested_statement(g), glued(";")), lo, hi, sep="")


@construct("stmt.declare", "stmt", weight=1, dialects="BS")
def declare(g: Gen):
    names = g.many(lambda: g.choice(("v_total", "n1", "cnt")), 1, 2 if g.chance(0.1) else 1)
    form = g.one_of(
        lambda: [g.type()],
        lambda: [g.type(), "DEFAULT", g.expr()],
        lambda: ["DEFAULT", g.expr()],
        list,
        lambda: [g.build("declare.assign")],
    )
    return ["DECLARE", names, *form]


@construct("declare.assign", "declare-form", dialects="S")
def declare_assign(g: Gen):
    return [
        g.choice(("INT", "RESULTSET", "")),
        ":=",
        g.one_of(g.expr, lambda: g.group(opening("("), g.query(), glued(")"))),
    ]


@construct("stmt.declare_cursor", "stmt", weight=0.5)
def declare_cursor(g: Gen):
    return [
        "DECLARE",
        "c1",
        g.choice(("CURSOR", "SCROLL CURSOR", "NO SCROLL CURSOR")),
        *(["WITH", "HOLD"] if g.chance(0.2) else []),
        "FOR",
        g.query(),
    ]


@construct("stmt.block", "stmt", weight=0.8)
def block(g: Gen):
    handler = g.opt(0.2, "block.exception")
    return ["BEGIN", body(g), handler, "END"]


@construct("block.exception", "block-clause", dialects="BS")
def block_exception(g: Gen):
    cond = g.choice(("ERROR", "OTHER", "division_by_zero OR no_data"))
    return ["EXCEPTION", "WHEN", cond, "THEN", body(g, 0, 1)]


@construct("stmt.if", "stmt", weight=0.6)
def if_statement(g: Gen):
    elseif = ["ELSEIF", g.expr(), "THEN", body(g, 1, 1)] if g.chance(0.3) else []
    other = ["ELSE", body(g, 1, 1)] if g.chance(0.4) else []
    return ["IF", g.expr(), "THEN", body(g), *elseif, *other, "END", "IF"]


@construct("stmt.case", "stmt", weight=0.4)
def case_statement(g: Gen):
    subject = [g.expr()] if g.chance(0.5) else []
    whens = g.many(lambda: g.group("WHEN", g.expr(), "THEN", body(g, 1, 1)), 1, 2, sep="")
    other = ["ELSE", body(g, 1, 1)] if g.chance(0.4) else []
    return ["CASE", *subject, whens, *other, "END", g.choice(("CASE", ""))]


LOOP = variants(
    "loop",
    {
        "loop": lambda g: ["LOOP", body(g), "END", "LOOP"],
        "while": lambda g: ["WHILE", g.expr(), "DO", body(g), "END", "WHILE"],
        "for": lambda g: [
            "FOR",
            "r",
            "IN",
            opening("("),
            g.query(),
            glued(")"),
            "DO",
            body(g),
            "END",
            "FOR",
        ],
        "repeat": lambda g: ["REPEAT", body(g), "UNTIL", g.expr(), "END", "REPEAT"],
    },
)


@construct("stmt.loop", "stmt", weight=0.4, core=True)
def loop(g: Gen):
    return [g.pick(LOOP)]


RAISE = variants(
    "raise",
    {
        "bare": lambda g: ["RAISE"],
        "using_message": lambda g: ["RAISE", "USING", "MESSAGE", "=", string(g, "bad")],
        "name": lambda g: ["RAISE", "e_custom"],
        "format": lambda g: [
            "RAISE",
            g.choice(("EXCEPTION", "NOTICE")),
            string(g, "bad %"),
            glued(","),
            "1",
        ],
    },
)


@construct("stmt.raise", "stmt", weight=0.5, core=True)
def raise_statement(g: Gen):
    return [g.pick(RAISE)]


@construct("stmt.return", "stmt", weight=0.4)
def return_statement(g: Gen):
    return ["RETURN", g.expr() if g.chance(0.7) else None]


CURSOR = variants(
    "cursor",
    {
        "open": lambda g: ["OPEN", "c1"],
        "close": lambda g: ["CLOSE", g.choice(("c1", "ALL"))],
        "fetch": lambda g: [
            "FETCH",
            g.choice(("NEXT", "PRIOR", "FIRST", "ALL", "FORWARD 2")),
            g.choice(("FROM", "IN")),
            "c1",
            *(["INTO", "v_total"] if g.chance(0.5) else []),
        ],
        "fetch_bare": (0.3, lambda g: ["FETCH", "c1"]),
    },
)


@construct("stmt.cursor", "stmt", weight=0.6, core=True)
def cursor(g: Gen):
    return [g.pick(CURSOR)]


@construct("stmt.execute_immediate", "stmt", weight=0.5)
def execute_immediate(g: Gen):
    into = ["INTO", "v_total"] if g.chance(0.3) else []
    using = (
        ["USING", g.many(lambda: g.group(g.expr(), *(["AS", "p1"] if g.chance(0.3) else [])), 1, 2)]
        if g.chance(0.3)
        else []
    )
    return [
        "EXECUTE",
        g.choice(("IMMEDIATE", "IMMEDIATE", "")),
        string(g, "SELECT 1"),
        *into,
        *using,
    ]


@construct("stmt.exec", "stmt", weight=0.4)
def exec_statement(g: Gen):
    arg = lambda: g.one_of(
        g.expr,
        "DEFAULT",
        lambda: g.group("@p1", "=", g.expr(), *(["OUTPUT"] if g.chance(0.2) else [])),
    )
    return [g.choice(("EXEC", "EXECUTE")), g.choice(("ops.rebuild", "p_load")), g.many(arg, 0, 2)]


@construct("stmt.call", "stmt", weight=0.6)
def call(g: Gen):
    args = [tight("("), g.many(g.expr, 0, 2), glued(")")] if g.chance(0.8) else []
    return ["CALL", g.choice(("p_load", "ops.refresh")), *args]


@construct("stmt.assert", "stmt", weight=0.3)
def assert_statement(g: Gen):
    return ["ASSERT", g.expr(), *(["AS", string(g, "bad")] if g.chance(0.5) else [])]


@construct("stmt.let", "stmt", weight=0.2, dialects="S")
def let(g: Gen):
    return ["LET", "v1", g.choice(("", "INT")), g.choice((":=", "DEFAULT")), g.expr()]
