"""Known differences between the engine and the reference, by family.

A key is a construct name: a generated text that holds the construct is not required
to agree in the dialects listed. A key "<construct>!broken" covers only the broken
variants whose break lies in that construct (their error texts). Every other text
must agree. The reason says why: "not yet built" for what the engine still lacks,
otherwise why the engine deliberately reads the text its own way.

Keep the table honest: remove a line as soon as its family agrees. The test fails on
a listed family that agrees on every text of its slice that only it exempts.
"""

from __future__ import annotations

from dataclasses import dataclass

from .minimise import broken_owner
from .registry import BY_NAME, dialect_set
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


def keys_of(tree: Node) -> set[str]:
    """The keys a text could be exempted by: its constructs, and "<owner>!broken"."""
    keys = constructs(tree)
    owner = broken_owner(tree)
    if owner is not None:
        keys.add(owner + BROKEN)
    return keys


def exempting(tree: Node, dialect: str) -> list[str]:
    """The known differences that apply to a text in a dialect."""
    return sorted(k for k in keys_of(tree) if known_for(k, dialect) is not None)


def unregistered_keys() -> list[str]:
    """Keys of the table that name no construct (a typo, or a construct renamed)."""
    return sorted(k for k in KNOWN_DIFFERENCES if k.removesuffix(BROKEN) not in BY_NAME)
