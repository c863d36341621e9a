"""Naming the family of a difference, and shrinking a differing text to a short example.

The family of a difference is its group plus where the two parsers part ways:
  a  the construct that wrote the token at which the engine stops;
  b  the construct that wrote the token at which the reference stops;
  c  the construct that wrote the earlier of the two tokens, and which side stops
     there (or that both stop at the same token with other words);
  d  the constructs that wrote the names one side counts as columns and the other not;
and the other constructs its shrunk example still holds (often the cause, when a
parser stops only after the construct it misread). When that place is unknown (a message without a position, or a star / ORDER BY fact),
the family is named by the constructs left in the shrunk text (scaffolding aside).
Broken variants join the families of the place they break.

A text is shrunk by editing its tree while the difference and its place persist:
dropping the broken variant, removing optional clauses, dropping list elements,
replacing a node by a node of the same kind inside it, or by the simplest node of its
kind (a plain name, INT, a plain table).
"""

from __future__ import annotations

import re
from collections.abc import Callable, Iterator
from dataclasses import dataclass

from .compare import Outcome
from .registry import MINIMAL, is_core, minimal_node
from .tree import Node, constructs, get, mutated, render, render_spans, replace, size, walk

Check = Callable[[str], Outcome]

_POSITION = re.compile(r"at Line: (\d+), Column: (\d+)")

# Where two refusals part ways (group c): the side that stops at the earlier token.
ENGINE_FIRST = "engine stops first"
REFERENCE_FIRST = "reference stops first"
SAME_PLACE = "same place, other words"
SIDES = (ENGINE_FIRST, REFERENCE_FIRST, SAME_PLACE)


def same_difference(outcome: Outcome, target: Outcome) -> bool:
    return outcome.group == target.group and outcome.detail == target.detail


def error_offset(text: str, message: str | None) -> int | None:
    """The offset in text of the token an error message points at (the end of the text
    for "found: EOF"), or None when the message gives no place."""
    if not message:
        return None
    m = _POSITION.search(message)
    if m is not None:
        line, column = int(m.group(1)), int(m.group(2))
        lines = text.split("\n")
        return sum(len(x) + 1 for x in lines[: line - 1]) + column - 1
    if "found: EOF" in message:
        return len(text)
    return None


def owner_at(spans, offset: int) -> str | None:
    """The construct that wrote the token at offset (or the next token after it, or the
    last token when the offset is past the end)."""
    for _, end, owner in spans:
        if end > offset:
            return owner
    return spans[-1][2] if spans else None


def _bare(token: str) -> str:
    return token.strip("`\"'").lower()


def _statement_begun_by_parent(node: Node, parent: str) -> bool:
    """A statement nested in another construct (WITH ... DELETE, a block, EXPLAIN): a
    parser that stops at its first token stops at the construct around it."""
    return node.kind == "stmt" and bool(parent) and not is_core(parent)


def place(tree: Node, outcome: Outcome) -> tuple | None:
    """The constructs where the two parsers part ways on this text (see the module's
    description), or None when the texts give no place."""
    text, spans = render_spans(tree, _statement_begun_by_parent)
    if outcome.group in ("a", "b"):
        side = outcome.engine if outcome.group == "a" else outcome.reference
        offset = error_offset(text, side.error)
        owner = None if offset is None else owner_at(spans, offset)
        return None if owner is None else (owner,)
    if outcome.group == "c":
        at_ref = error_offset(text, outcome.reference.error)
        at_eng = error_offset(text, outcome.engine.error)
        if at_ref is None or at_eng is None:
            return None
        if at_ref == at_eng:
            side = SAME_PLACE
        else:
            side = ENGINE_FIRST if at_eng < at_ref else REFERENCE_FIRST
        owner = owner_at(spans, min(at_ref, at_eng))
        return None if owner is None else (owner, side)
    if outcome.group == "d" and "columns" in outcome.detail:
        names = set(outcome.reference.facts[0]) ^ set(outcome.engine.facts[0])
        owners = set()
        for start, end, owner in spans:
            token = _bare(text[start:end])
            if token in names or any(token.endswith("." + n) for n in names):
                owners.add(owner)
        return tuple(sorted(owners)) or None
    return None


def _without_mutation(tree: Node) -> Node | None:
    m = mutated(tree)
    if m is None:
        return None
    path, node = m
    return replace(tree, path, node.copy(mutation=None))


def _candidates(tree: Node, dialect: str) -> Iterator[Node]:
    plain = _without_mutation(tree)
    if plain is not None:
        yield plain
    for path, node in walk(tree):
        if not path:
            continue
        if node.optional:
            yield replace(tree, path, None)
        if node.sep is not None and len(node.parts) > node.least:
            for i in range(len(node.parts)):
                yield replace(tree, path, node.copy(parts=node.parts[:i] + node.parts[i + 1 :]))
        if node.construct:
            for sub_path, sub in walk(node):
                if sub_path and sub.kind == node.kind and sub.construct:
                    yield replace(tree, path, sub)
        name = MINIMAL.get(node.kind)
        if name is not None and node.construct != name:
            yield replace(tree, path, minimal_node(node.kind, dialect))


def shrink(tree: Node, dialect: str, check: Check, target: Outcome, budget: int = 400) -> Node:
    """The smallest tree found, greedily, that keeps the difference `target` (and its
    place, when it has one)."""
    target_place = place(tree, target)
    spent = 0
    improved = True
    current_text = render(tree)
    while improved and spent < budget:
        improved = False
        for cand in _candidates(tree, dialect):
            text = render(cand)
            if (
                not text.strip()
                or len(text) > len(current_text)
                or (len(text) == len(current_text) and size(cand) >= size(tree))
            ):
                continue
            if text == current_text:
                tree = cand
                improved = True
                break
            spent += 1
            outcome = check(text)
            if same_difference(outcome, target) and (
                target_place is None or place(cand, outcome) == target_place
            ):
                tree, current_text = cand, text
                improved = True
                break
            if spent >= budget:
                break
    return tree


def _named_owner(tree: Node, path: tuple) -> str:
    """The construct of the node at path, or of its nearest ancestor that has one."""
    for cut in range(len(path), -1, -1):
        node = get(tree, path[:cut])
        if node.construct:
            return node.construct
    return tree.kind


def broken_owner(tree: Node) -> str | None:
    """The construct whose parts are broken in a broken variant, else None."""
    m = mutated(tree)
    return None if m is None else _named_owner(tree, m[0])


@dataclass(frozen=True)
class Family:
    group: str
    detail: str
    names: tuple  # where the parsers part ways, or the constructs of the shrunk text
    broken: bool  # its example is a broken variant
    placed: bool = True  # names come from the place of the difference
    context: tuple = ()  # the other constructs the shrunk example still needs
    side: str = ""  # for group c: which parser stops first

    @property
    def key(self) -> str:
        g = self.group + (f"/{self.detail}" if self.detail else "")
        sep = " | " if self.placed else " + "
        body = sep.join(self.names) if self.names else "(scaffolding only)"
        if self.context:
            body += " (with " + " + ".join(self.context) + ")"
        if self.side:
            body += f" [{self.side}]"
        return f"{g}: {body}"


def scaffolding_free(tree: Node) -> tuple:
    names = tuple(sorted(c for c in constructs(tree) if not is_core(c)))
    if not names:
        names = tuple(sorted(c for c in constructs(tree) if not c.startswith("frame.")))
    return names


def family_of(tree: Node, outcome: Outcome) -> Family:
    """The family of a difference found on tree (best named on a shrunk tree)."""
    broken = mutated(tree) is not None
    where = place(tree, outcome)
    if where is None:
        return Family(outcome.group, outcome.detail, scaffolding_free(tree), broken, False)
    side = ""
    if where[-1] in SIDES:
        where, side = where[:-1], where[-1]
    context = tuple(n for n in scaffolding_free(tree) if n not in where and not is_core(n))
    return Family(outcome.group, outcome.detail, where, broken, True, context, side)


def strip(tree: Node, family: Family, dialect: str) -> Node | None:
    """The tree without the constructs of an unplaced family, or None when one of them
    cannot be taken out (or the family is a placed one)."""
    if family.placed:
        return None
    wanted = set(family.names)
    if not wanted <= constructs(tree) or (mutated(tree) is not None) != family.broken:
        return None
    while True:
        hit = next(((p, n) for p, n in walk(tree) if p and n.construct in wanted), None)
        if hit is None:
            return tree
        path, node = hit
        if node.optional:
            tree = replace(tree, path, None)
            continue
        name = MINIMAL.get(node.kind)
        if name is None or name in wanted:
            return None
        tree = replace(tree, path, minimal_node(node.kind, dialect))
