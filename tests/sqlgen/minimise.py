"""Shrinking a differing text to a short example, and naming its family.

A text is shrunk by editing its tree while the difference persists (same group, and
for group d the same facts): dropping the broken variant, removing optional clauses,
dropping list elements, replacing a node by a node of the same kind inside it, or by
the simplest node of its kind (a plain name, INT, a plain table).

The family of a difference is its group plus the constructs left in the shrunk text
(scaffolding constructs aside) and, for a broken variant, where it is broken.
"""

from __future__ import annotations

from collections.abc import Callable, Iterator
from dataclasses import dataclass

from .compare import Outcome
from .registry import MINIMAL, is_core, minimal_node
from .tree import Node, constructs, get, mutated, render, replace, size, walk

Check = Callable[[str], Outcome]


def same_difference(outcome: Outcome, target: Outcome) -> bool:
    return outcome.group == target.group and outcome.detail == target.detail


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
    """The smallest tree found, greedily, that keeps the difference `target`."""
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
            if same_difference(check(text), target):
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


def broken_label(tree: Node) -> str | None:
    m = mutated(tree)
    if m is None:
        return None
    path, node = m
    return f"{node.mutation[0]} in {_named_owner(tree, path)}"


@dataclass(frozen=True)
class Family:
    group: str
    detail: str
    names: tuple  # constructs left in the shrunk text, scaffolding aside
    broken: str | None  # where the text is broken, for a broken variant

    @property
    def key(self) -> str:
        g = self.group + (f"/{self.detail}" if self.detail else "")
        body = " + ".join(self.names) if self.names else "(scaffolding only)"
        return f"{g}: {body}" + (f" [broken: {self.broken}]" if self.broken else "")


def family_of(tree: Node, outcome: Outcome) -> Family:
    names = tuple(sorted(c for c in constructs(tree) if not is_core(c)))
    if not names:
        names = tuple(sorted(c for c in constructs(tree) if not c.startswith("frame.")))
    return Family(outcome.group, outcome.detail, names, broken_label(tree))


def strip(tree: Node, family: Family, dialect: str) -> Node | None:
    """The tree without the family's constructs (and without its broken part), or None
    when one of them cannot be taken out."""
    wanted = set(family.names)
    if not wanted <= constructs(tree):
        return None
    if (broken_label(tree) is None) != (family.broken is None):
        return None
    if family.broken is not None:
        if broken_label(tree) != family.broken:
            return None
        tree = _without_mutation(tree)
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
