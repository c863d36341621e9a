"""resolve_refs against the same algorithm written with Python's re and dicts.

1 MB of SQL with 5,000 ref/source calls, a manifest of 10,000 nodes and 2,000
sources. Prints both times and the ratio, measured in one run.
"""

import random
import re
import time

from quarn import _core

REF = re.compile(r"""\{\{\s*ref\(\s*['"]([^'"]+)['"]\s*\)\s*\}\}""")
SOURCE = re.compile(r"""\{\{\s*source\(\s*['"]([^'"]+)['"]\s*,\s*['"]([^'"]+)['"]\s*\)\s*\}\}""")


def python_resolve(sql, manifest):
    nodes = {}
    for node in manifest["nodes"]:
        nodes.setdefault(node["name"], node["relation_name"])
    sources = {}
    for source in manifest["sources"]:
        if source.get("source_name") is not None:
            sources.setdefault((source["source_name"], source["name"]), source["relation_name"])
    refs, missing_refs, found_sources, missing_sources = [], [], [], []

    def ref(match):
        name = match.group(1)
        refs.append(name)
        if name in nodes:
            return nodes[name]
        missing_refs.append(name)
        return match.group(0)

    def source(match):
        pair = (match.group(1), match.group(2))
        found_sources.append(pair)
        if pair in sources:
            return sources[pair]
        missing_sources.append(pair)
        return match.group(0)

    out = SOURCE.sub(source, REF.sub(ref, sql))
    return {
        "sql": out,
        "refs": refs,
        "missing_refs": list(dict.fromkeys(missing_refs)),
        "sources": found_sources,
        "missing_sources": list(dict.fromkeys(missing_sources)),
    }


def make_workload(seed=7):
    rng = random.Random(seed)
    nodes = [
        {
            "unique_id": f"model.shop.model_{i}",
            "name": f"model_{i}",
            "relation_name": f'"analytics"."marts"."model_{i}"',
            "resource_type": "model",
            "package_name": "shop",
        }
        for i in range(10_000)
    ]
    sources = [
        {
            "unique_id": f"source.shop.raw_{i % 50}.table_{i}",
            "name": f"table_{i}",
            "relation_name": f'"raw"."src_{i % 50}"."table_{i}"',
            "resource_type": "source",
            "source_name": f"raw_{i % 50}",
        }
        for i in range(2_000)
    ]
    filler = "select a.id, b.amount, coalesce(c.note, 'n/a') as note from "
    parts = []
    size = 0
    calls = 0
    while size < 1_000_000:
        if calls < 5_000:
            if calls % 5 == 4:
                i = rng.randrange(2_100)
                call = f"{{{{ source('raw_{i % 50}', 'table_{i}') }}}}"
            else:
                call = f"{{{{ ref('model_{rng.randrange(10_500)}') }}}}"
            calls += 1
        else:
            call = "plain_table"
        piece = filler + call + " where x > 1\n" + "-- " + "padding " * 16 + "\n"
        parts.append(piece)
        size += len(piece)
    return "".join(parts), {"path": "manifest.json", "nodes": nodes, "sources": sources}


def best_of(function, repeat=5):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    sql, manifest = make_workload()
    assert _core.resolve_refs(sql, manifest) == python_resolve(sql, manifest)
    native = best_of(lambda: _core.resolve_refs(sql, manifest))
    python = best_of(lambda: python_resolve(sql, manifest))
    print(f"SQL {len(sql) / 1e6:.2f} MB, 5000 calls, 10000 nodes, 2000 sources")
    print(f"resolve_refs (native): {native * 1e3:8.2f} ms")
    print(f"Python re + dicts:     {python * 1e3:8.2f} ms")
    print(f"ratio: {python / native:.2f}x faster")


if __name__ == "__main__":
    main()
