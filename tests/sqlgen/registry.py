"""The registry of constructs and the generation context.

A construct is a named production: a function of the generation context that returns
the parts of one node (tokens and child nodes). Constructs are registered per kind
(the slot they fill: "expr", "type", "table", "query", "stmt", ...); `Gen.pick(kind)`
chooses one of a kind, weighted, and `Gen.build(name)` builds a named one (optional
clauses are built that way).

Each construct may name the dialects it belongs to. It is still generated in the
others, but rarely: the reference refuses most such texts, which is how refusals get
compared. A construct marked `core` is scaffolding (a plain name, a number, the SELECT
that frames an expression): it never names a family of differences on its own.
"""

from __future__ import annotations

import random
from collections.abc import Callable, Sequence
from contextlib import contextmanager
from dataclasses import dataclass

from .tree import Node, glued

DIALECTS = ("generic", "duckdb", "bigquery", "snowflake")
AREAS = ("expressions", "queries", "statements")

# How much rarer a construct is in a dialect it does not belong to.
FOREIGN_WEIGHT = 0.08
# How much rarer a construct that nests becomes with each level of depth, so that
# texts stay short enough to read and to shrink.
NESTING_DECAY = 0.6


@dataclass(frozen=True)
class Construct:
    name: str
    kind: str
    build: Callable[[Gen], Sequence]
    weight: float
    dialects: frozenset | None
    core: bool
    leaf: bool

    def weight_in(self, dialect: str) -> float:
        if self.dialects is None or dialect in self.dialects:
            return self.weight
        return self.weight * FOREIGN_WEIGHT


BY_NAME: dict[str, Construct] = {}
BY_KIND: dict[str, list[Construct]] = {}
MINIMAL: dict[str, str] = {}  # kind -> name of the construct a node of that kind shrinks to

_DIALECT_LETTERS = {"G": "generic", "D": "duckdb", "B": "bigquery", "S": "snowflake"}


def dialect_set(letters: str | None) -> frozenset | None:
    """ "GD" -> {"generic", "duckdb"}; None -> every dialect."""
    if letters is None:
        return None
    return frozenset(_DIALECT_LETTERS[c] for c in letters)


def construct(
    name: str,
    kind: str,
    *,
    weight: float = 1.0,
    dialects: str | None = None,
    core: bool = False,
    leaf: bool = False,
    minimal: bool = False,
):
    """Register the decorated function as the construct `name` of `kind`.

    dialects: letters of the dialects the construct belongs to (G, D, B, S), None for all;
    leaf: the construct holds no node of a kind that can nest (used at the depth limit);
    minimal: nodes of this kind shrink to this construct.
    """

    def register(fn: Callable[[Gen], Sequence]) -> Callable[[Gen], Sequence]:
        if name in BY_NAME:
            raise ValueError(f"construct {name} registered twice")
        c = Construct(name, kind, fn, weight, dialect_set(dialects), core, leaf)
        BY_NAME[name] = c
        BY_KIND.setdefault(kind, []).append(c)
        if minimal:
            MINIMAL[kind] = name
        return fn

    return register


def variants(prefix: str, table: dict) -> str:
    """Register the forms of one construct as constructs of their own, "prefix.form",
    all of the kind "prefix-form", and return that kind (build one with Gen.pick).

    table: form -> builder, or form -> (weight, builder[, dialect letters[, core]])."""
    kind = f"{prefix}-form"
    for form, spec in table.items():
        if callable(spec):
            spec = (1.0, spec)
        weight, fn, *rest = spec
        dialects = rest[0] if rest else None
        core = rest[1] if len(rest) > 1 else False
        construct(f"{prefix}.{form}", kind, weight=weight, dialects=dialects, core=core)(fn)
    return kind


def is_core(name: str) -> bool:
    c = BY_NAME.get(name)
    return c is not None and c.core


class Gen:
    """The state of one generation: the random source, the dialect and the depth."""

    def __init__(self, rng: random.Random, dialect: str, max_depth: int = 5) -> None:
        self.rng = rng
        self.dialect = dialect
        self.max_depth = max_depth
        self.depth = 0
        self.flags: dict[str, bool] = {}  # flags of the query being built
        self._next_query_flags: dict[str, bool] = {}

    @contextmanager
    def flag(self, name: str):
        """Set a flag on the queries built directly inside the block (not on the queries
        nested in those)."""
        before = self._next_query_flags
        self._next_query_flags = {**before, name: True}
        try:
            yield
        finally:
            self._next_query_flags = before

    # -- choosing --------------------------------------------------------------------

    def chance(self, p: float) -> bool:
        return self.rng.random() < p

    def choice(self, seq: Sequence):
        return seq[self.rng.randrange(len(seq))]

    def one_of(self, *options):
        """One of the options; an option that is callable is called."""
        o = self.choice(options)
        return o() if callable(o) else o

    def native(self, letters: str) -> bool:
        """The current dialect is one of `letters`."""
        return self.dialect in dialect_set(letters)

    # -- building nodes --------------------------------------------------------------

    def build(self, name: str, *, optional: bool = False) -> Node:
        c = BY_NAME[name]
        self.depth += 1
        flags, next_flags = self.flags, self._next_query_flags
        if c.kind == "query":
            self.flags, self._next_query_flags = next_flags, {}
        try:
            parts = c.build(self)
        finally:
            self.depth -= 1
            self.flags, self._next_query_flags = flags, next_flags
        return Node(name, c.kind, flat_parts(parts), optional=optional)

    def pick(self, kind: str) -> Node:
        candidates = BY_KIND[kind]
        if self.depth >= self.max_depth:
            leaves = [c for c in candidates if c.leaf]
            if leaves:
                candidates = leaves
            elif kind in MINIMAL:
                return self.build(MINIMAL[kind])
            # else: the forms of one construct, which the construct has already chosen
        decay = NESTING_DECAY**self.depth
        weights = [c.weight_in(self.dialect) * (1.0 if c.leaf else decay) for c in candidates]
        return self.build(self.rng.choices(candidates, weights)[0].name)

    def pick_named(self, *names: str) -> Node:
        """One of the named constructs, by their weights in the dialect."""
        candidates = [BY_NAME[n] for n in names]
        weights = [c.weight_in(self.dialect) for c in candidates]
        return self.build(self.rng.choices(candidates, weights)[0].name)

    def opt(self, p: float, name: str) -> Node | None:
        """The optional clause `name`, with probability p (rarer outside its dialects)."""
        c = BY_NAME[name]
        if c.dialects is not None and self.dialect not in c.dialects:
            p *= FOREIGN_WEIGHT
        return self.build(name, optional=True) if self.chance(p) else None

    def many(self, item: Callable[[], object], lo: int = 1, hi: int = 3, sep: str = ",") -> Node:
        """A list node of lo..hi items separated by sep (written glued to the item before)."""
        n = self.rng.randint(lo, hi)
        items = [item() for _ in range(n)]
        parts = [i if isinstance(i, Node) else Node("", "part", _as_parts(i)) for i in items]
        return Node("", "list", parts, sep=glued(sep) if sep in (",", ";") else sep, least=lo)

    def group(self, *parts) -> Node:
        """Parts kept together as one node (so that a broken variant can drop them whole)."""
        return Node("", "part", flat_parts(parts))

    # Shorthands for the kinds every area uses.
    def expr(self) -> Node:
        return self.pick("expr")

    def type(self) -> Node:
        return self.pick("type")

    def query(self) -> Node:
        return self.pick("query")


def flat_parts(parts) -> list:
    """Tokens and nodes, with nested lists spliced in and None left out."""
    out: list = []
    for p in parts:
        if p is None:
            continue
        if isinstance(p, (list, tuple)):
            out.extend(flat_parts(p))
        elif isinstance(p, (str, Node)):
            out.append(p)
        else:
            raise TypeError(f"a part of a generated text must be a token or a node, not {p!r}")
    return out


def _as_parts(item) -> list:
    return flat_parts(item if isinstance(item, (list, tuple)) else [item])


def minimal_node(kind: str, dialect: str) -> Node | None:
    """The node a node of `kind` shrinks to, or None when the kind has none."""
    name = MINIMAL.get(kind)
    if name is None:
        return None
    return Gen(random.Random(0), dialect, max_depth=0).build(name)
