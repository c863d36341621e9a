"""SELECT list items (kind "item"): expressions with aliases, wildcards and their options."""

from __future__ import annotations

from .lexicon import alias, column, integer, quote_ident, string
from .registry import Gen, construct, variants
from .tree import glued, opening, tight


@construct("item.expr", "item", weight=10, core=True, minimal=True)
def item_expr(g: Gen):
    return [g.expr()]


ALIAS_FORMS = variants(
    "alias",
    {
        "as_name": (3, lambda g: ["AS", g.choice(("total", "k", "out_1", "n"))], None, True),
        "bare_name": (2, lambda g: [g.choice(("total", "k", "out_1", "n"))], None, True),
        "quoted": (1, lambda g: [g.choice(("AS", "")), quote_ident(g, "Nice Name")]),
        "double_quoted": (0.6, lambda g: [g.choice(("AS", "")), '"Nice Name"']),
        "keyword": (
            0.5,
            lambda g: [g.choice(("AS", "")), g.choice(("value", "year", "name", "format"))],
        ),
        "string": (0.3, lambda g: [g.choice(("AS", "")), "'label a'"]),
    },
)


@construct("item.alias", "item", weight=5, core=True)
def item_alias(g: Gen):
    return [g.expr(), g.pick(ALIAS_FORMS)]


@construct("item.wildcard", "item", weight=2, core=True, leaf=True)
def wildcard(g: Gen):
    return ["*"]


@construct("item.qualified_wildcard", "item", weight=1.5, leaf=True)
def qualified_wildcard(g: Gen):
    return [alias(g), tight("."), "*"]


def names(g: Gen):
    if g.chance(0.3):
        return [column(g)]
    return [opening("("), g.many(lambda: column(g), 1, 2), glued(")")]


@construct("wildcard.exclude", "wildcard-option", dialects="GDS")
def opt_exclude(g: Gen):
    return ["EXCLUDE", *names(g)]


@construct("wildcard.except", "wildcard-option", dialects="GB")
def opt_except(g: Gen):
    return ["EXCEPT", *names(g)]


@construct("wildcard.replace", "wildcard-option", dialects="GDBS")
def opt_replace(g: Gen):
    item = lambda: g.group(g.expr(), "AS", column(g))
    return ["REPLACE", opening("("), g.many(item, 1, 2), glued(")")]


@construct("wildcard.rename", "wildcard-option", dialects="GDS")
def opt_rename(g: Gen):
    item = lambda: g.group(column(g), "AS", g.choice(("r1", "r2")))
    if g.chance(0.3):
        return ["RENAME", column(g), "AS", "r1"]
    return ["RENAME", opening("("), g.many(item, 1, 2), glued(")")]


@construct("wildcard.ilike", "wildcard-option", dialects="GDS")
def opt_ilike(g: Gen):
    return ["ILIKE", string(g, g.choice(("%a%", "q_%")))]


def options(g: Gen):
    """Wildcard options, most often one, in the order the databases write them (ILIKE or
    EXCLUDE, EXCEPT, REPLACE, RENAME); now and then in another order."""
    first = g.opt(0.3, "wildcard.ilike") or g.opt(0.4, "wildcard.exclude")
    picked = [
        first,
        g.opt(0.25, "wildcard.except"),
        g.opt(0.25, "wildcard.replace"),
        g.opt(0.2, "wildcard.rename"),
    ]
    picked = [p for p in picked if p is not None]
    if len(picked) > 1 and g.chance(0.15):
        g.rng.shuffle(picked)
    return picked


@construct("item.wildcard_options", "item", weight=3, core=True)
def wildcard_options(g: Gen):
    head = ["*"] if g.chance(0.7) else [alias(g), tight("."), "*"]
    return [*head, *options(g)]


@construct("item.expression_wildcard", "item", weight=1, dialects="BS")
def expression_wildcard(g: Gen):
    base = g.one_of(
        lambda: [g.choice(("get_rec", "to_struct")), tight("("), column(g), glued(")")],
        lambda: [column(g), tight("["), integer(g), glued("]")],
        lambda: [opening("("), column(g), "-", column(g), glued(")")],
        lambda: ["IDENTIFIER", tight("("), string(g, "lt"), glued(")")],
        lambda: ["STRUCT", tight("("), "1", "AS", "p", glued(")")],
    )
    return [*base, tight("."), "*", *(options(g) if g.chance(0.3) else [])]


@construct("item.binary_wildcard", "item", weight=0.6, dialects="BS")
def binary_wildcard(g: Gen):
    return [column(g), g.choice(("-", "+", "*")), column(g), tight("."), "*"]


@construct("item.columns_function", "item", weight=0.6, dialects="D")
def columns_function(g: Gen):
    inner = g.one_of(
        lambda: [string(g, "q.*")],
        lambda: ["*"],
        lambda: ["*", "EXCLUDE", opening("("), column(g), glued(")")],
    )
    return ["COLUMNS", tight("("), *inner, glued(")")]
