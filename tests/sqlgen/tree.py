"""Derivation trees of generated SQL: nodes, rendering, broken variants and tree edits.

A generated text is kept as the tree of the constructs that composed it, so that a
difference can be blamed on constructs and shrunk by editing the tree (dropping a
clause, replacing a sub-expression by a plain name) rather than the text.

A node's parts are tokens (str) and child nodes. Tokens are written with one space
between them, except where a token starts with GLUE (no space before it) or ends with
GLUE (no space after it): `f`, tight("("), `x`, glued(")") gives `f(x)`.
"""

from __future__ import annotations

from collections.abc import Callable, Iterator, Sequence
from typing import Union

GLUE = "\x00"

# Broken variants: one part of one node dropped, written twice, or swapped with the
# next part (for a node whose parts are clauses, a clause out of order).
MUTATIONS = ("drop", "dup", "swap")

Part = Union[str, "Node"]


def glued(token: str) -> str:
    """A token written without a space before it: `)`, `,`, `]`."""
    return GLUE + token


def tight(token: str) -> str:
    """A token written without a space on either side: `(` after a function name, `.`."""
    return GLUE + token + GLUE


def opening(token: str) -> str:
    """A token written without a space after it: `(` after a keyword."""
    return token + GLUE


class Node:
    """One construct in a generated text.

    construct: the registry name of the construct that built the node ("" for helper
        nodes such as lists, which are not constructs of their own);
    kind: the slot the node fills ("expr", "type", "table", "query", "stmt", ...): a node
        may be replaced by another node of the same kind when a text is shrunk;
    parts: tokens and child nodes, in order;
    sep: for a list node, the token written between its elements (parts are elements);
    least: for a list node, the fewest elements it may be shrunk to;
    optional: the node may be removed altogether (an optional clause);
    mutation: (kind, index) for the node whose parts are broken, else None.
    """

    __slots__ = ("construct", "kind", "least", "mutation", "optional", "parts", "sep")

    def __init__(
        self,
        construct: str,
        kind: str,
        parts: Sequence[Part],
        *,
        sep: str | None = None,
        least: int = 1,
        optional: bool = False,
        mutation: tuple | None = None,
    ) -> None:
        self.construct = construct
        self.kind = kind
        self.parts = list(parts)
        self.sep = sep
        self.least = least
        self.optional = optional
        self.mutation = mutation

    def copy(self, **changes) -> Node:
        node = Node(
            self.construct,
            self.kind,
            self.parts,
            sep=self.sep,
            least=self.least,
            optional=self.optional,
            mutation=self.mutation,
        )
        for key, value in changes.items():
            setattr(node, key, value)
        return node

    def __repr__(self) -> str:
        return f"Node({self.construct or self.kind}: {render(self)!r})"


def expanded_parts(node: Node) -> list:
    """The node's parts as written: list elements with their separators, then the
    node's mutation applied."""
    parts: list = node.parts
    if node.sep is not None:
        parts = []
        for i, p in enumerate(node.parts):
            if i:
                parts.append(node.sep)
            parts.append(p)
    if node.mutation is not None and parts:
        kind, index = node.mutation
        parts = list(parts)
        i = index % len(parts)
        if kind == "drop":
            del parts[i]
        elif kind == "dup":
            parts.insert(i, parts[i])
        elif kind == "swap" and len(parts) > 1:
            j = (i + 1) % len(parts)
            parts[i], parts[j] = parts[j], parts[i]
    return parts


def owned_tokens(
    node: Node, defer: Callable[[Node, str], bool] | None = None
) -> list[tuple[str, str]]:
    """Every token in order, with the construct of the innermost named node holding it.

    defer(node, parent): the first token of `node` belongs to the named construct
    around it, `parent` (a statement nested in another is begun by that other)."""
    out: list[tuple[str, str]] = []
    stack: list = [(node, node.construct, None)]
    while stack:
        item, owner, first = stack.pop()
        if isinstance(item, Node):
            inner = item.construct or owner
            if first is None and item.construct and defer is not None and defer(item, owner):
                first = owner
            parts = expanded_parts(item)
            stack.extend(
                (p, inner, first if i == 0 else None) for i, p in reversed(list(enumerate(parts)))
            )
        else:
            out.append((item, first or owner))
    return out


def render_spans(
    node: Node, defer: Callable[[Node, str], bool] | None = None
) -> tuple[str, list[tuple[int, int, str]]]:
    """The text, and for each token its start and end offset (in characters) and the
    construct that wrote it (see owned_tokens for `defer`)."""
    out: list[str] = []
    spans: list[tuple[int, int, str]] = []
    at = 0
    space = False
    for tok, owner in owned_tokens(node, defer):
        text = tok.strip(GLUE)
        if not text:
            continue
        if out and space and not tok.startswith(GLUE):
            out.append(" ")
            at += 1
        out.append(text)
        spans.append((at, at + len(text), owner))
        at += len(text)
        space = not tok.endswith(GLUE)
    return "".join(out), spans


def render(node: Node) -> str:
    return render_spans(node)[0]


def walk(node: Node, path: tuple = ()) -> Iterator[tuple[tuple, Node]]:
    """Every node of the tree with its path (indices into parts), in pre-order."""
    stack = [(path, node)]
    while stack:
        p, n = stack.pop()
        yield p, n
        children = [(p + (i,), c) for i, c in enumerate(n.parts) if isinstance(c, Node)]
        stack.extend(reversed(children))


def constructs(node: Node) -> set[str]:
    return {n.construct for _, n in walk(node) if n.construct}


def mutated(node: Node) -> tuple[tuple, Node] | None:
    for p, n in walk(node):
        if n.mutation is not None:
            return p, n
    return None


def get(node: Node, path: tuple) -> Node:
    for i in path:
        node = node.parts[i]
    return node


def replace(root: Node, path: tuple, new: Node | None) -> Node:
    """A copy of root with the node at path replaced by new (None removes it)."""
    if not path:
        assert new is not None
        return new
    parent = get(root, path[:-1])
    parts = list(parent.parts)
    if new is None:
        del parts[path[-1]]
    else:
        parts[path[-1]] = new
    return replace(root, path[:-1], parent.copy(parts=parts))


def size(node: Node) -> int:
    return sum(1 for _ in walk(node))
