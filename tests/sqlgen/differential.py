"""Generated texts through both parsers: tallies, families of differences, examples."""

from __future__ import annotations

import dataclasses
from collections import Counter
from dataclasses import dataclass, field

from .areas import generate, seed_of
from .compare import Comparer, Outcome
from .known import BROKEN, exempting, known_for
from .minimise import Family, family_of, place, same_difference, shrink, strip
from .tree import Node, constructs, mutated, render

# How many known families of the same group a new difference is tried against before
# it is shrunk on its own.
ATTRIBUTION_TRIES = 8


@dataclass
class FamilyStats:
    family: Family
    count: int = 0
    broken: int = 0  # how many of the texts were broken variants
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
    by_place: dict = field(default_factory=dict)  # (group, detail, place) -> [family key]
    per_construct: dict = field(default_factory=dict)  # name -> ConstructStats
    known_held: Counter = field(default_factory=Counter)  # known key -> texts holding it
    known_explained: Counter = field(default_factory=Counter)  # known key -> differences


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
        """The family of a differing text.

        A difference with a place (see minimise) joins a family found at that place
        whose other constructs the text holds too (the one with the most); otherwise
        the text is shrunk and names a new family. A difference without a place joins
        a family of the run whose constructs, taken out, make it go away, or else is
        shrunk and named by the constructs left. A family whose example is a broken
        variant gets a new example from the first text at its place that is not."""
        broken = mutated(tree) is not None
        where = place(tree, outcome)
        if where is not None:
            held = constructs(tree)
            fitting = [
                tally.families[k]
                for k in tally.by_place.get((outcome.group, outcome.detail, where), ())
                if set(tally.families[k].family.context) <= held
            ]
            if fitting:
                stats = max(fitting, key=lambda s: (len(s.family.context), s.count))
                if stats.family.broken and not broken:
                    self.describe_family(tree, dialect, outcome, stats)
                return stats.family
        else:
            tried = 0
            for stats in sorted(tally.families.values(), key=lambda s: -s.count):
                if (stats.family.group, stats.family.detail) != (outcome.group, outcome.detail):
                    continue
                stripped = strip(tree, stats.family, dialect)
                if stripped is None:
                    continue
                tried += 1
                if not same_difference(self.compare(render(stripped), dialect), outcome):
                    return stats.family
                if tried >= ATTRIBUTION_TRIES:
                    break
        stats = FamilyStats(None)
        self.describe_family(tree, dialect, outcome, stats)
        family = tally.families.setdefault(stats.family.key, stats).family
        if where is not None:
            keys = tally.by_place.setdefault((outcome.group, outcome.detail, where), [])
            if family.key not in keys:
                keys.append(family.key)
        return family

    def describe_family(self, tree: Node, dialect: str, outcome: Outcome, stats) -> None:
        """Shrink the text and make it the family's example (a family that has one
        keeps its name)."""
        small = shrink(
            tree, dialect, lambda t: self.compare(t, dialect), outcome, self.shrink_budget
        )
        text = render(small)
        shrunk = self.compare(text, dialect)
        family = family_of(small, shrunk)
        if stats.family is not None:
            family = dataclasses.replace(stats.family, broken=family.broken)
        stats.family = family
        stats.example = text
        stats.first_text = render(tree)
        stats.reference = describe(shrunk, "reference")
        stats.engine = describe(shrunk, "engine")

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
        held = set(names)
        if mutated(tree) is not None:
            held |= {n + BROKEN for n in names}
        tally.known_held.update(k for k in held if known_for(k, dialect) is not None)
        tally.known_explained.update(exempting(tree, outcome, dialect))
        if outcome.reference.ok and outcome.engine.ok:
            tally.both_read += 1
        if outcome.group is None:
            tally.agree += 1
            return outcome, None
        tally.groups[outcome.group] += 1
        family = self.attribute(tree, dialect, outcome, tally)
        stats = tally.families[family.key]
        stats.count += 1
        stats.broken += mutated(tree) is not None
        return outcome, family

    def run(self, area: str, dialect: str, seed, count: int, start: int = 0) -> Tally:
        tally = Tally(area, dialect)
        for i in range(start, start + count):
            self.run_one(generate(area, dialect, seed_of(seed, area, dialect, i)), tally)
        return tally
