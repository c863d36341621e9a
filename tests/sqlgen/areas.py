"""The three areas a text is generated for, and the generation of one text.

expressions  a SELECT that frames generated expressions and select items;
queries      a generated query (clauses, joins, set operations, pipes ...);
statements   one statement of a statement family.

Every text is made from its own seed, "seed:area:dialect:index", so any single text
of a long run can be made again on its own.
"""

from __future__ import annotations

import random

from .registry import AREAS, Gen, construct
from .tree import MUTATIONS, Node, render, replace, walk

# How deep constructs may nest, per area.
MAX_DEPTH = {"expressions": 5, "queries": 6, "statements": 6}
# The share of texts that are broken on purpose.
BROKEN_SHARE = 0.2


@construct("frame.expressions", "frame", core=True)
def expressions_frame(g: Gen):
    return [
        "SELECT",
        g.many(lambda: g.pick("item"), 1, 3),
        g.opt(0.75, "frame.from"),
        g.opt(0.35, "select.where"),
        g.opt(0.08, "query.order_by"),
    ]


@construct("frame.from", "frame-clause", core=True)
def frame_from(g: Gen):
    return ["FROM", g.build("table.name")]


@construct("frame.queries", "frame", core=True)
def queries_frame(g: Gen):
    return [g.query()]


@construct("frame.statements", "frame", core=True)
def statements_frame(g: Gen):
    return [g.pick("stmt")]


def generate(area: str, dialect: str, seed: str, broken_share: float = BROKEN_SHARE) -> Node:
    if area not in AREAS:
        raise ValueError(f"unknown area {area!r}; one of {', '.join(AREAS)}")
    rng = random.Random(seed)
    g = Gen(rng, dialect, MAX_DEPTH[area])
    tree = g.build(f"frame.{area}")
    if rng.random() < broken_share:
        tree = break_one(tree, rng)
    return tree


def break_one(tree: Node, rng: random.Random) -> Node:
    """The tree with one node's parts broken (dropped, duplicated or swapped), so that
    its text changes and is not empty; the tree itself when no such break is found."""
    text = render(tree)
    nodes = [(p, n) for p, n in walk(tree) if n.parts]
    for _ in range(8):
        path, node = nodes[rng.randrange(len(nodes))]
        mutation = (MUTATIONS[rng.randrange(len(MUTATIONS))], rng.randrange(1 << 16))
        broken = replace(tree, path, node.copy(mutation=mutation))
        if render(broken) not in ("", text):
            return broken
    return tree


def seed_of(seed: int | str, area: str, dialect: str, index: int) -> str:
    return f"{seed}:{area}:{dialect}:{index}"
