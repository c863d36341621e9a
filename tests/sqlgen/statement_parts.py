"""Pieces the statement generators share: object names, column lists, option lists,
and the simplest statement (kind "stmt")."""

from __future__ import annotations

from .lexicon import column, schema, table_name
from .registry import Gen, construct
from .tree import Node, glued, opening, tight


def object_name(g: Gen, pool=None) -> list:
    """A possibly qualified object name."""
    base = g.choice(pool) if pool else table_name(g)
    r = g.rng.random()
    if r < 0.25:
        return [schema(g), tight("."), base]
    if r < 0.3:
        return ["fleet", tight("."), schema(g), tight("."), base]
    return [base]


def column_list(g: Gen, lo: int = 1, hi: int = 3) -> list:
    return [opening("("), g.many(lambda: column(g), lo, hi), glued(")")]


def options(g: Gen, *clauses: Node | None, reorder: float = 0.3) -> list:
    """Optional clauses, in the order given or, with probability `reorder`, shuffled."""
    picked = [c for c in clauses if c is not None]
    if len(picked) > 1 and g.chance(reorder):
        g.rng.shuffle(picked)
    return picked


def key_values(g: Gen, pairs, lo: int = 1, hi: int = 2, eq: str = "=", sep: str = ",") -> Node:
    """name = value pairs (as in OPTIONS (...) or WITH (...)), comma separated or not."""

    def pair():
        k, v = g.choice(pairs)
        return g.group(k, eq, v) if eq else g.group(k, v)

    return g.many(pair, lo, hi, sep=sep)


# Statements that nest inside others (blocks, procedures, EXPLAIN): the simple ones.
NESTED_STATEMENTS = (
    "stmt.select",
    "stmt.insert",
    "stmt.update",
    "stmt.delete",
    "stmt.set",
    "stmt.call",
    "stmt.return",
    "stmt.raise",
    "stmt.declare",
)


def nested_statement(g: Gen) -> Node:
    return g.pick_named(*NESTED_STATEMENTS)


@construct("stmt.select", "stmt", weight=1, core=True, minimal=True)
def select_statement(g: Gen):
    return ["SELECT", column(g), "FROM", table_name(g)]


@construct("stmt.query", "stmt", weight=1.5, core=True)
def query_statement(g: Gen):
    return [g.query()]
