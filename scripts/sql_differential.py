#!/usr/bin/env python3
"""Generated SQL through the engine and the reference parser (sqloxide), at scale.

For each area and dialect, generates COUNT texts from SEED (every text has its own
seed, "SEED:area:dialect:index", so any one can be made again), compares the two
parsers on each, sorts the differences into families (shrinking each new one to a
short example) and prints, per area and dialect, texts generated, both-read,
agreements and the differences per group, then the families with their counts and
one short example each.

Groups: a = the engine refuses what the reference reads; b = the engine reads what
the reference refuses; c = both refuse with different error texts; d = both read one
query and sql_columns / sql_selects_star / has_order_by differ.

Run against a build:
    PYTHONPATH=build-dev/python python3 scripts/sql_differential.py \\
        --seed 1 --count 10000 --dialect all --area all --markdown inventory.md
"""

from __future__ import annotations

import argparse
import importlib.metadata
import json
import sys
import time
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))

import sqlgen
from sqlgen.known import family_is_known


def parse_args(argv):
    ap = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    ap.add_argument("--seed", default="1", help="seed of the run (any text)")
    ap.add_argument("--count", type=int, default=1000, help="texts per area and dialect")
    ap.add_argument("--start", type=int, default=0, help="index of the first text")
    ap.add_argument(
        "--dialect", action="append", help="generic, duckdb, bigquery, snowflake or all"
    )
    ap.add_argument("--area", action="append", help="expressions, queries, statements or all")
    ap.add_argument("--show", type=int, default=60, help="families listed per area and dialect")
    ap.add_argument("--constructs", action="store_true", help="also print per-construct rates")
    ap.add_argument("--markdown", help="write the inventory of families to this file")
    ap.add_argument("--json", help="write every family with its counts to this file")
    ap.add_argument("--shrink-budget", type=int, default=400, help="comparisons per shrink")
    return ap.parse_args(argv)


def pick(values, allowed, name):
    if not values or "all" in values:
        return list(allowed)
    for v in values:
        if v not in allowed:
            sys.exit(f"unknown {name} {v!r}; one of {', '.join(allowed)} or all")
    return values


def known_mark(stats, dialect):
    """'known' when the family is covered by a known difference listed for the dialect."""
    return "known" if family_is_known(stats.family, dialect) else "NEW"


def print_tally(t, show):
    print(
        f"\n== {t.area} / {t.dialect}: {t.texts} texts, both read {t.both_read}, "
        f"agree {t.agree} ({100.0 * t.agree / max(t.texts, 1):.1f}%), "
        + ", ".join(f"{g} {t.groups[g]}" for g in "abcd")
    )
    fams = sorted(t.families.values(), key=lambda s: (-s.count, s.family.key))
    for s in fams[:show]:
        broken = f" ({s.broken} broken)" if s.broken else ""
        print(f"  {s.count:6d}  [{known_mark(s, t.dialect)}] {s.family.key}{broken}")
        print(f"          e.g. {s.example}")
        print(f"          reference {s.reference}")
        print(f"          engine    {s.engine}")
    if len(fams) > show:
        print(f"  ... {len(fams) - show} more families")


def print_stale(tallies, least=20):
    """Known differences held by at least `least` texts of a dialect in this run that
    explain none of them (over every area)."""
    held, explained = Counter(), Counter()
    for t in tallies:
        held.update({(k, t.dialect): n for k, n in t.known_held.items()})
        explained.update({(k, t.dialect): n for k, n in t.known_explained.items()})
    stale = [
        f"{key} in {dialect} ({n} texts)"
        for (key, dialect), n in sorted(held.items())
        if n >= least and explained[(key, dialect)] == 0
    ]
    if stale:
        print(f"\nknown differences that explained nothing in this run (held by {least}+ texts):")
        for line in stale:
            print("  " + line)


def print_constructs(t):
    print(f"\n-- constructs, {t.area} / {t.dialect}: texts, reference reads, agree")
    for name, cs in sorted(t.per_construct.items()):
        print(
            f"  {name:40s} {cs.texts:6d} {100.0 * cs.reference_reads / cs.texts:5.1f}% "
            f"{100.0 * cs.agree / cs.texts:5.1f}%"
        )


def aggregate(tallies):
    """Families across areas and dialects, by group and place (contexts merged)."""
    rows = {}
    for t in tallies:
        for s in t.families.values():
            f = s.family
            key = (f.group + (f"/{f.detail}" if f.detail else ""), f.names, f.side, f.placed)
            row = rows.setdefault(
                key,
                {
                    "counts": Counter(),
                    "broken": 0,
                    "areas": set(),
                    "contexts": Counter(),
                    "known": set(),
                    "best": None,
                },
            )
            row["counts"][t.dialect] += s.count
            row["broken"] += s.broken
            row["areas"].add(t.area)
            row["contexts"][f.context] += s.count
            if family_is_known(f, t.dialect):
                row["known"].add(t.dialect)
            best = row["best"]
            if best is None or (best[1].family.broken, -best[1].count) > (f.broken, -s.count):
                row["best"] = (t.dialect, s)
    return rows


def cell(text):
    return str(text).replace("|", "\\|").replace("\n", " ")


def inventory(tallies, args):
    """The families of a run as a markdown document."""
    version = importlib.metadata.version("sqloxide")
    lines = [
        "# Generated differential: families of differences",
        "",
        f"`scripts/sql_differential.py --seed {args.seed} --count {args.count}`, reference "
        + f"sqloxide {version}.",
        "",
        "| area | dialect | texts | both read | agree | a | b | c | d | families |",
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for t in tallies:
        lines.append(
            f"| {t.area} | {t.dialect} | {t.texts} | {t.both_read} | {t.agree} | "
            + " | ".join(str(t.groups[g]) for g in "abcd")
            + f" | {len(t.families)} |"
        )
    rows = aggregate(tallies)
    letters = {"generic": "G", "duckdb": "D", "bigquery": "B", "snowflake": "S"}
    for group, title in sqlgen.GROUPS.items():
        for broken_only in (False, True):
            grows = [
                (k, r)
                for k, r in rows.items()
                if k[0].startswith(group)
                and (r["broken"] == sum(r["counts"].values())) == broken_only
            ]
            if not grows:
                continue
            grows.sort(key=lambda kv: (-sum(kv[1]["counts"].values()), kv[0]))
            suffix = ", found on broken variants only" if broken_only else ""
            lines += [
                "",
                f"## ({group}) {title}{suffix}",
                "",
                "| family | G | D | B | S | areas | known in | with | example | reference | engine |",
                "|---|---:|---:|---:|---:|---|---|---|---|---|---|",
            ]
            for (g, names, side, placed), r in grows:
                name = (" | " if placed else " + ").join(names) or "(scaffolding)"
                if g != group:
                    name = f"{g}: {name}"
                if side:
                    name += f" [{side}]"
                counts = [str(r["counts"][d]) if r["counts"][d] else "" for d in sqlgen.DIALECTS]
                contexts = ", ".join(
                    (" + ".join(c) or "alone") + f" {n}" for c, n in r["contexts"].most_common(3)
                )
                dialect, s = r["best"]
                known = "".join(letters[d] for d in sqlgen.DIALECTS if d in r["known"])
                lines.append(
                    "| "
                    + " | ".join(
                        cell(c)
                        for c in (
                            name,
                            *counts,
                            ", ".join(sorted(r["areas"])),
                            known,
                            contexts,
                            f"`{s.example}` ({letters[dialect]})",
                            s.reference,
                            s.engine,
                        )
                    )
                    + " |"
                )
    Path(args.markdown).write_text("\n".join(lines) + "\n", encoding="utf-8")


def main(argv=None):
    args = parse_args(argv)
    dialects = pick(args.dialect, sqlgen.DIALECTS, "dialect")
    areas = pick(args.area, sqlgen.AREAS, "area")
    diff = sqlgen.Differential(shrink_budget=args.shrink_budget)
    tallies = []
    print(
        f"{'area':12s} {'dialect':10s} {'texts':>6s} {'both':>6s} {'agree':>6s}"
        f" {'a':>5s} {'b':>5s} {'c':>5s} {'d':>5s} {'fams':>5s} {'secs':>6s}"
    )
    for area in areas:
        for dialect in dialects:
            t0 = time.time()
            t = diff.run(area, dialect, args.seed, args.count, args.start)
            tallies.append(t)
            print(
                f"{area:12s} {dialect:10s} {t.texts:6d} {t.both_read:6d} {t.agree:6d} "
                + " ".join(f"{t.groups[g]:5d}" for g in "abcd")
                + f" {len(t.families):5d} {time.time() - t0:6.1f}",
                flush=True,
            )
    for t in tallies:
        print_tally(t, args.show)
        if args.constructs:
            print_constructs(t)
    print_stale(tallies)
    if args.markdown:
        inventory(tallies, args)
    if args.json:
        out = [
            {
                "area": t.area,
                "dialect": t.dialect,
                "family": key,
                "group": s.family.group,
                "detail": s.family.detail,
                "names": list(s.family.names),
                "placed": s.family.placed,
                "context": list(s.family.context),
                "side": s.family.side,
                "count": s.count,
                "broken": s.broken,
                "example": s.example,
                "first_text": s.first_text,
                "reference": s.reference,
                "engine": s.engine,
            }
            for t in tallies
            for key, s in t.families.items()
        ]
        Path(args.json).write_text(json.dumps(out, indent=1, ensure_ascii=False), "utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
