"""Generated SQL: the engine against the reference parser (sqloxide) on a fixed-seed
slice of the generator in tests/sqlgen (the long runs are scripts/sql_differential.py).

Every generated text must get the same verdict from both, the same error text when
both refuse, and the same facts (sql_columns, sql_selects_star, has_order_by) when
both read one query, unless it holds a construct listed in
sqlgen.known.KNOWN_DIFFERENCES for its dialect and the group of its difference. A
listed family held by many texts of the slice that explains none of their differences
fails the test, so that the list shrinks as the engine grows.
"""

import importlib.metadata
from collections import defaultdict

import pytest

sqloxide = pytest.importorskip("sqloxide")

import sqlgen
from sqlgen.compare import Comparer, Outcome, Verdict
from sqlgen.known import BROKEN, KNOWN_DIFFERENCES, exempting, known_for, unregistered_keys
from sqlgen.minimise import broken_owner, family_of, shrink
from sqlgen.tree import constructs, render

SEED = "ci"
PER_AREA = 120  # texts per area and dialect
# A listed family is called stale when it occurs in at least this many texts of the
# slice and explains the difference of none of them. Rarer families are printed only
# (a rare difference may simply not occur in a slice this small); the hand-run script
# reports them over long runs.
STALE_AFTER = 12
# The reference version the known differences were recorded against.
REFERENCE_VERSION = "0.61"


def reference_version_matches():
    return importlib.metadata.version("sqloxide").startswith(REFERENCE_VERSION)


@pytest.fixture(scope="module")
def slice_results():
    """(dialect, area, tree, text, outcome, known keys explaining its difference) for
    every text of the slice."""
    if not reference_version_matches():
        pytest.skip("the known differences were recorded against sqloxide " + REFERENCE_VERSION)
    compare = Comparer()
    out = []
    for dialect in sqlgen.DIALECTS:
        for area in sqlgen.AREAS:
            for i in range(PER_AREA):
                tree = sqlgen.generate(area, dialect, sqlgen.seed_of(SEED, area, dialect, i))
                text = render(tree)
                outcome = compare(text, dialect)
                keys = exempting(tree, outcome, dialect)
                out.append((dialect, area, tree, text, outcome, keys))
    return out


def describe(outcome):
    def side(v):
        if not v.ok:
            return f"refuses: {v.error}"
        return "reads" + (f", facts {v.facts}" if v.facts is not None else "")

    return f"reference {side(outcome.reference)}; engine {side(outcome.engine)}"


@pytest.mark.parametrize("dialect", sqlgen.DIALECTS)
def test_generated_texts_agree_outside_known_differences(slice_results, dialect):
    rows = [r for r in slice_results if r[0] == dialect]
    unexplained = [r for r in rows if r[4].group is not None and not r[5]]
    agree = sum(r[4].group is None for r in rows)
    print(f"{dialect}: {len(rows)} texts, {agree} agree, {sum(bool(r[5]) for r in rows)} exempted")
    report = [
        f"[{r[1]}] group {r[4].group} {r[4].detail}: {r[3]}\n    {describe(r[4])}"
        for r in unexplained[:15]
    ]
    assert not unexplained, f"{len(unexplained)} unexplained differences:\n" + "\n".join(report)


def test_known_differences_still_differ(slice_results):
    """A listed family that occurs in the slice but explains no difference there is stale."""
    occurs = defaultdict(int)  # (key, dialect) -> texts holding it
    explains = defaultdict(int)  # (key, dialect) -> differences it explains
    for dialect, _, tree, _, _, keys in slice_results:
        held = set(constructs(tree))
        if broken_owner(tree) is not None:
            held |= {c + BROKEN for c in held}
        for key in held:
            if known_for(key, dialect) is not None:
                occurs[(key, dialect)] += 1
        for key in keys:
            explains[(key, dialect)] += 1
    quiet = sorted(
        (n, f"{key} in {dialect} ({n} texts)")
        for (key, dialect), n in occurs.items()
        if explains[(key, dialect)] == 0
    )
    print("listed but explaining nothing in this slice:", ", ".join(q for _, q in quiet))
    stale = [q for n, q in quiet if n >= STALE_AFTER]
    assert not stale, "listed as known but explaining nothing, remove: " + ", ".join(stale)


def test_known_table_names_constructs():
    assert unregistered_keys() == []
    for key, known in KNOWN_DIFFERENCES.items():
        assert known.dialects, key
        assert known.reason, key


def test_generation_is_reproducible_from_the_seed():
    for area in sqlgen.AREAS:
        seed = sqlgen.seed_of("r", area, "duckdb", 7)
        assert render(sqlgen.generate(area, "duckdb", seed)) == render(
            sqlgen.generate(area, "duckdb", seed)
        )
    texts = {
        render(sqlgen.generate("queries", "generic", sqlgen.seed_of(1, "queries", "generic", i)))
        for i in range(50)
    }
    assert len(texts) > 40  # different seeds make different texts


def fake_outcome(differs):
    ok = Verdict(True)
    return Outcome(ok, Verdict(False, "x") if differs else ok, "a" if differs else None)


@pytest.mark.parametrize("marker", ["NORMALIZED", "OVERLAY(", "::"])
def test_shrinking_keeps_the_difference_and_drops_the_rest(marker):
    """With a stand-in comparison that differs exactly when a text holds `marker`, a
    generated text shrinks to a shorter one that still holds it, and the family names
    the construct that wrote it."""
    check = lambda text: fake_outcome(marker in text)
    found = 0
    for i in range(3000):
        tree = sqlgen.generate("expressions", "generic", sqlgen.seed_of("s", "e", "g", i), 0)
        text = render(tree)
        if marker not in text or len(text) < 60:
            continue
        small = shrink(tree, "generic", check, check(text))
        assert marker in render(small)
        assert len(render(small)) < len(text)
        names = family_of(small, check(text)).names
        assert names and constructs(small) >= set(names)
        found += 1
        if found == 3:
            break
    assert found == 3
