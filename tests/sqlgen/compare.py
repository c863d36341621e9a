"""One text in one dialect through the reference parser (sqloxide) and the engine
(quarn._core.parse_vistrel), and the kind of their difference.

Groups of a difference:
  a  the reference reads the text, the engine refuses it;
  b  the engine reads it, the reference refuses it;
  c  both refuse, with different error texts (after "sql parser error: ");
  d  both read a single query statement and its facts differ (sql_columns,
     sql_selects_star, has_order_by).

The reference's facts are computed from its tree the way the team's family checker
does: every expression node (sqloxide's own visitor) that is an identifier gives its
value and a compound identifier its last part, lower-cased; a query "selects star"
when the body of any query in the statement is a SELECT with a `*` or `x.*` item; it
"has an ORDER BY" when the statement's own query has one.
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any

GROUPS = {
    "a": "engine refuses what the reference reads",
    "b": "engine reads what the reference refuses",
    "c": "both refuse, error texts differ",
    "d": "both read one query, facts differ",
}

SUFFIX = "\nVISUALISE *\nDRAW table\n"
WARNING_PREFIX = "SQL did not parse as {}: "
WARNING_SUFFIX = (
    ". The warehouse will report the error if it is one; the rows are treated as unordered."
)
ORACLE_PREFIX = "Query parsing failed.\n\t"
PARSER_PREFIX = "sql parser error: "


@dataclass(frozen=True)
class Verdict:
    ok: bool
    error: str | None = None
    # (columns, selects_star, has_order_by); for the reference only when it reads a single
    # query statement, for the engine whenever it reads the text.
    facts: tuple | None = None


@dataclass(frozen=True)
class Outcome:
    reference: Verdict
    engine: Verdict
    group: str | None  # None when the two agree
    detail: str = ""  # for group d: which facts differ ("columns", "star", "order")


def reference_message(text: str) -> str:
    text = text.removeprefix(ORACLE_PREFIX)
    while text.startswith(PARSER_PREFIX):
        text = text[len(PARSER_PREFIX) :]
    return text


def _bytewise(names) -> tuple:
    return tuple(sorted(set(names), key=lambda s: s.encode("utf-8")))


def _reference_columns(sqloxide, ast) -> tuple:
    cols = set()
    for e in sqloxide.extract_expressions(parsed_query=ast):
        if isinstance(e, dict) and len(e) == 1:
            if "Identifier" in e and isinstance(e["Identifier"], dict):
                cols.add(str(e["Identifier"].get("value", "")).lower())
            elif e.get("CompoundIdentifier"):
                cols.add(str(e["CompoundIdentifier"][-1].get("value", "")).lower())
    return _bytewise(cols)


def _reference_selects_star(ast) -> bool:
    stack: list[Any] = [ast]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            if "body" in x and "order_by" in x:
                body = x.get("body")
                if isinstance(body, dict) and isinstance(body.get("Select"), dict):
                    for item in body["Select"].get("projection") or []:
                        if isinstance(item, dict) and (
                            "Wildcard" in item or "QualifiedWildcard" in item
                        ):
                            return True
            stack.extend(x.values())
        elif isinstance(x, (list, tuple)):
            stack.extend(x)
    return False


def reference(sql: str, dialect: str) -> Verdict:
    import sqloxide

    try:
        ast = sqloxide.parse_sql(sql=sql, dialect=dialect)
    except ValueError as e:
        return Verdict(False, reference_message(str(e)))
    except BaseException as e:  # a panic inside the bindings is a refusal of its own kind
        if isinstance(e, (KeyboardInterrupt, SystemExit)):
            raise
        return Verdict(False, f"<reference failed: {type(e).__name__}: {e}>")
    if len(ast) == 1 and isinstance(ast[0], dict) and "Query" in ast[0]:
        query = ast[0]["Query"]
        facts = (
            _reference_columns(sqloxide, ast),
            _reference_selects_star(ast),
            query.get("order_by") is not None,
        )
        return Verdict(True, None, facts)
    return Verdict(True)


_CORE: Any = None


def core_module():
    global _CORE
    if _CORE is None:
        from quarn import _core

        _CORE = _core
    return _CORE


def engine(sql: str, dialect: str) -> Verdict:
    try:
        r = core_module().parse_vistrel(sql + SUFFIX, "q", dialect=dialect)
    except ValueError as e:  # the chart query itself is refused (no SQL section at all)
        return Verdict(False, f"<chart query refused: {e}>")
    w = r["sql_warning"]
    if w is None:
        facts = (_bytewise(r["sql_columns"]), bool(r["sql_selects_star"]), bool(r["has_order_by"]))
        return Verdict(True, None, facts)
    prefix = WARNING_PREFIX.format(dialect)
    w = w.removeprefix(prefix)
    w = w.removesuffix(WARNING_SUFFIX)
    return Verdict(False, w)


def classify(ref: Verdict, eng: Verdict) -> tuple[str | None, str]:
    if ref.ok and not eng.ok:
        return "a", ""
    if eng.ok and not ref.ok:
        return "b", ""
    if not ref.ok:
        return (None, "") if ref.error == eng.error else ("c", "")
    if ref.facts is None:
        return None, ""
    differ = [
        name for name, r, e in zip(("columns", "star", "order"), ref.facts, eng.facts) if r != e
    ]
    return ("d", "+".join(differ)) if differ else (None, "")


class Comparer:
    """Compares texts, remembering each (text, dialect) it has seen."""

    def __init__(self) -> None:
        self._seen: dict[tuple[str, str], Outcome] = {}
        self.evaluations = 0

    def __call__(self, sql: str, dialect: str) -> Outcome:
        key = (sql, dialect)
        hit = self._seen.get(key)
        if hit is not None:
            return hit
        self.evaluations += 1
        ref, eng = reference(sql, dialect), engine(sql, dialect)
        group, detail = classify(ref, eng)
        out = Outcome(ref, eng, group, detail)
        if len(self._seen) > 200_000:
            self._seen.clear()
        self._seen[key] = out
        return out
