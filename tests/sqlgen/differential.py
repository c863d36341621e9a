"""Generated texts through both parsers: tallies, families of differences, examples."""

from __future__ import annotations

from collections import Counter
from dataclasses import dataclass, field

from .areas import generate, seed_of
from .compare import Comparer, Outcome
from .minimise import Family, family_of, same_difference, shrink, strip
from .tree import Node, constructs, render

# How many known families of the same group a new difference is tried against before
# it is shrunk on its own.
ATTRIBUTION_TRIES = 8


@dataclass
class FamilyStats:
    family: Family
    count: int = 0
    example: str = ""  # the shrunk text
    first_text: str = ""  # the generated text it was shrunk from
    reference: str = ""  # the two sides on the shrunk text, for the report
    engine: str = ""


@dataclass
class ConstructStats:
    texts: int = 0
    reference_reads: int = 0
    agree: int = 0


@dataclass
class Tally:
    area: str
    dialect: str
    texts: int = 0
    both_read: int = 0
    agree: int = 0
    groups: Counter = field(default_factory=Counter)
    families: dict = field(default_factory=dict)  # key -> FamilyStats
    per_construct: dict = field(default_factory=dict)  # name -> ConstructStats


def describe(outcome: Outcome, side: str) -> str:
    v = outcome.reference if side == "reference" else outcome.engine
    if not v.ok:
        return f"refuses: {v.error}"
    if v.facts is None:
        return "reads"
    cols, star, order = v.facts
    return f"reads: columns {list(cols)} star {star} order_by {order}"


class Differential:
    """Runs generated texts through both parsers and sorts the differences into families."""

    def __init__(self, comparer: Comparer | None = None, shrink_budget: int = 400) -> None:
        self.compare = comparer or Comparer()
        self.shrink_budget = shrink_budget

    def attribute(self, tree: Node, dialect: str, outcome: Outcome, tally: Tally) -> Family:
        """The family of a differing text: a known family of the run whose constructs,
        taken out, make the difference go away; otherwise the family of the shrunk text."""
        known = sorted(
            (
                s
                for s in tally.families.values()
                if s.family.group == outcome.group and s.family.detail == outcome.detail
            ),
            key=lambda s: -s.count,
        )
        tried = 0
        for stats in known:
            stripped = strip(tree, stats.family, dialect)
            if stripped is None:
                continue
            tried += 1
            if not same_difference(self.compare(render(stripped), dialect), outcome):
                return stats.family
            if tried >= ATTRIBUTION_TRIES:
                break
        small = shrink(
            tree, dialect, lambda t: self.compare(t, dialect), outcome, self.shrink_budget
        )
        family = family_of(small, outcome)
        stats = tally.families.get(family.key)
        if stats is None:
            text = render(small)
            shrunk = self.compare(text, dialect)
            tally.families[family.key] = FamilyStats(
                family,
                example=text,
                first_text=render(tree),
                reference=describe(shrunk, "reference"),
                engine=describe(shrunk, "engine"),
            )
        return family

    def run_one(self, tree: Node, tally: Tally) -> tuple[Outcome, Family | None]:
        dialect = tally.dialect
        outcome = self.compare(render(tree), dialect)
        tally.texts += 1
        names = constructs(tree)
        for name in names:
            cs = tally.per_construct.setdefault(name, ConstructStats())
            cs.texts += 1
            cs.reference_reads += outcome.reference.ok
            cs.agree += outcome.group is None
        if outcome.reference.ok and outcome.engine.ok:
            tally.both_read += 1
        if outcome.group is None:
            tally.agree += 1
            return outcome, None
        tally.groups[outcome.group] += 1
        family = self.attribute(tree, dialect, outcome, tally)
        tally.families[family.key].count += 1
        return outcome, family

    def run(self, area: str, dialect: str, seed, count: int, start: int = 0) -> Tally:
        tally = Tally(area, dialect)
        for i in range(start, start + count):
            self.run_one(generate(area, dialect, seed_of(seed, area, dialect, i)), tally)
        return tally
