"""Known differences between the engine and the reference, by family.

A key is a construct name. A generated text whose difference lies at a listed
construct (the construct at the place where the two parsers part ways, see
minimise.place) is not required to agree in the dialects listed; when a difference
has no place, or its place is scaffolding, a text holding a listed construct is
exempted. A key "<construct>!broken" covers such differences on broken variants only. Every other text must agree. The reason says why the engine differs: "not
yet built" for what the engine still lacks, otherwise why it deliberately reads the
text its own way.

Keep the table honest: remove a line as soon as its family agrees. The test fails on
a listed key that occurs in the slice but exempts no text there.
"""

from __future__ import annotations

from dataclasses import dataclass

from .compare import Outcome
from .minimise import SIDES, Family, broken_owner, place
from .registry import BY_NAME, dialect_set, is_core
from .tree import Node, constructs

NOT_YET_BUILT = "not yet built"
BROKEN = "!broken"


@dataclass(frozen=True)
class Known:
    dialects: frozenset
    reason: str


def _k(letters: str, reason: str = NOT_YET_BUILT) -> Known:
    return Known(dialect_set(letters), reason)


KNOWN_DIFFERENCES: dict[str, Known] = {}


def known_for(key: str, dialect: str) -> Known | None:
    k = KNOWN_DIFFERENCES.get(key)
    return k if k is not None and dialect in k.dialects else None


def _listed(keys, dialect: str) -> list[str]:
    return sorted(k for k in set(keys) if known_for(k, dialect) is not None)


def exempting(tree: Node, outcome: Outcome, dialect: str) -> list[str]:
    """The known differences that explain a differing text (empty when none does)."""
    if outcome.group is None:
        return []
    broken = broken_owner(tree) is not None
    where = place(tree, outcome)
    if where is not None:
        owners = [n for n in where if n not in SIDES]
        if not all(is_core(n) for n in owners):
            return _listed(owners + ([o + BROKEN for o in owners] if broken else []), dialect)
    held = list(constructs(tree))
    return _listed(held + ([c + BROKEN for c in held] if broken else []), dialect)


def family_is_known(family: Family, dialect: str) -> bool:
    names = [n for n in family.names if not is_core(n)] or list(family.context)
    return bool(_listed(names, dialect))


def unregistered_keys() -> list[str]:
    """Keys of the table that name no construct (a typo, or a construct renamed)."""
    return sorted(k for k in KNOWN_DIFFERENCES if k.removesuffix(BROKEN) not in BY_NAME)
