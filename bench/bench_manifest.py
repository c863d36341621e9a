"""Benchmark load_manifest_json against json.loads and orjson.loads with the same
extraction written in Python, and report the ratios from one run.

    python bench/make_manifest.py /tmp/manifest.json
    PYTHONPATH=build-dir/python python bench/bench_manifest.py /tmp/manifest.json

Also reported:
- the reader alone (validation, and building the whole tree) in GB/s, when the
  test-only library libquarn_json_probe.so is found (next to the build of the
  imported module, or named by QUARN_JSON_PROBE);
- the peak memory of load_manifest_json beyond the input text and the returned
  objects, measured as resident set size in a fresh process (tracemalloc off).
"""

from __future__ import annotations

import argparse
import ctypes
import gc
import json
import os
import subprocess
import sys
import time
from pathlib import Path

import orjson

from quarn import _core

NODE_TYPES = ("model", "seed", "snapshot")


# --- the extraction a user would write in Python, with the loader's rules ---


def _string(node: dict, key: str) -> str | None:
    value = node.get(key)
    return value if isinstance(value, str) else None


def relation_from_parts(node: dict) -> str | None:
    identifier = None
    for key in ("alias", "identifier", "name"):
        if key in node:
            value = node[key]
            identifier = value if isinstance(value, str) else None
            break
    parts = [_string(node, "database"), _string(node, "schema"), identifier]
    parts = [p for p in parts if p]
    return ".".join(parts) if parts else None


def pii_columns(node: dict) -> list[str]:
    columns = node.get("columns")
    if not isinstance(columns, dict):
        return []
    out = []
    for key in sorted(columns, key=lambda k: k.encode("utf-8", "surrogatepass")):
        column = columns[key]
        if not isinstance(column, dict):
            continue
        meta = column.get("meta")
        marked = isinstance(meta, dict) and meta.get("pii") is True
        if not marked:
            tags = column.get("tags")
            marked = isinstance(tags, list) and any(
                isinstance(t, str) and len(t) == 3 and t.lower() == "pii" for t in tags
            )
        if marked:
            name = column.get("name")
            out.append(name if isinstance(name, str) and name else key)
    return out


def manifest_relation(unique_id: str, node: object) -> dict | None:
    if not isinstance(node, dict):
        return None
    name = _string(node, "name")
    if not name:
        return None
    resource_type = _string(node, "resource_type")
    if resource_type is None:
        head, dot, _ = unique_id.partition(".")
        if not dot or not head:
            return None
        resource_type = head
    elif not resource_type:
        return None
    relation_name = _string(node, "relation_name")
    if relation_name is None:
        relation_name = relation_from_parts(node)
        if relation_name is None:
            return None
    depends_on = node.get("depends_on")
    parents_list = depends_on.get("nodes") if isinstance(depends_on, dict) else None
    parents = (
        [p for p in parents_list if isinstance(p, str)] if isinstance(parents_list, list) else []
    )
    return {
        "unique_id": unique_id,
        "name": name,
        "relation_name": relation_name,
        "resource_type": resource_type,
        "package_name": _string(node, "package_name"),
        "source_name": _string(node, "source_name"),
        "pii_columns": pii_columns(node),
        "parents": parents,
        "path": _string(node, "original_file_path") or None,
    }


def _relations(entries: dict, accept: tuple[str, ...]) -> list[dict]:
    out = []
    for key, node in entries.items():
        rel = manifest_relation(key, node)
        if rel is not None and rel["resource_type"] in accept:
            out.append(rel)
    out.sort(key=lambda r: r["unique_id"].encode("utf-8", "surrogatepass"))
    return out


def extract(doc: object, path: str) -> dict:
    if not isinstance(doc, dict) or "nodes" not in doc:
        raise ValueError(f"Invalid manifest JSON: {path}")
    nodes = doc["nodes"]
    if not isinstance(nodes, dict):
        raise ValueError("Invalid manifest: expected top-level 'nodes' object")  # noqa: TRY004
    sources = doc.get("sources")
    if sources is not None and not isinstance(sources, dict):
        raise ValueError("Invalid manifest: expected top-level 'sources' object")
    metadata = doc.get("metadata")
    generated_at = metadata.get("generated_at") if isinstance(metadata, dict) else None
    return {
        "path": path,
        "generated_at": generated_at if isinstance(generated_at, str) and generated_at else None,
        "nodes": _relations(nodes, NODE_TYPES),
        "sources": _relations(sources, ("source",)) if sources else [],
    }


# --- timing ---


def best_of(repeat: int, fn, collector: bool = True) -> tuple[float, object]:
    """The best wall time of `repeat` calls, with the cyclic garbage collector on
    (Python's default) or off during the calls."""
    best = float("inf")
    result = None
    for _ in range(repeat):
        result = None
        gc.collect()
        if not collector:
            gc.disable()
        try:
            start = time.perf_counter()
            result = fn()
            best = min(best, time.perf_counter() - start)
        finally:
            gc.enable()
    return best, result


def cpu_time(fn, data: bytes) -> float:
    start = time.process_time()
    fn(data, len(data))
    return time.process_time() - start


def find_probe() -> Path | None:
    named = os.environ.get("QUARN_JSON_PROBE")
    if named:
        return Path(named)
    build = Path(_core.__file__).resolve().parents[2]
    candidate = build / "tests" / "cpp" / "json" / "libquarn_json_probe.so"
    return candidate if candidate.exists() else None


def rss_child(path: str) -> None:
    """Run in a fresh process: print input size, peak and retained RSS in bytes."""

    def status(field: str) -> int:
        for line in Path("/proc/self/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
        raise RuntimeError(field)

    text = Path(path).read_text(encoding="utf-8")
    gc.collect()
    Path("/proc/self/clear_refs").write_text("5")  # reset the peak to the current RSS
    before = status("VmRSS")
    result = _core.load_manifest_json(text, path)
    peak = status("VmHWM")
    after = status("VmRSS")
    print(json.dumps({"input": len(text), "before": before, "peak": peak, "after": after}))
    del result


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest", type=Path)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--rss-child", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    path = str(args.manifest)
    if args.rss_child:
        rss_child(path)
        return

    text = args.manifest.read_text(encoding="utf-8")
    size = len(text.encode("utf-8"))
    print(f"manifest: {path}, {size / 1e6:.1f} MB")

    t_quarn, ours = best_of(args.repeat, lambda: _core.load_manifest_json(text, path))
    t_json, via_json = best_of(args.repeat, lambda: extract(json.loads(text), path))
    t_orjson, via_orjson = best_of(args.repeat, lambda: extract(orjson.loads(text), path))
    if not (ours == via_json == via_orjson):
        sys.exit("the three results differ: the Python extraction does not match the loader")
    print(f"relations: {len(ours['nodes'])} nodes, {len(ours['sources'])} sources")
    print(f"load_manifest_json           {t_quarn:8.3f} s")
    print(f"json.loads + extraction      {t_json:8.3f} s   ratio {t_json / t_quarn:5.1f}x")
    print(f"orjson.loads + extraction    {t_orjson:8.3f} s   ratio {t_orjson / t_quarn:5.1f}x")
    # The peers build millions of objects, which sets off the cyclic collector
    # again and again; a user may switch it off around the load.
    t_json_nogc, _ = best_of(args.repeat, lambda: extract(json.loads(text), path), False)
    t_orjson_nogc, _ = best_of(args.repeat, lambda: extract(orjson.loads(text), path), False)
    print(
        f"  with the collector off:    json {t_json_nogc:.3f} s ({t_json_nogc / t_quarn:.1f}x), "
        f"orjson {t_orjson_nogc:.3f} s ({t_orjson_nogc / t_quarn:.1f}x)"
    )

    probe = find_probe()
    if probe is not None:
        lib = ctypes.CDLL(str(probe))
        data = text.encode("utf-8")
        for name in ("quarn_json_validate", "quarn_json_parse"):
            fn = getattr(lib, name)
            fn.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
            elapsed, code = best_of(args.repeat, lambda fn=fn: fn(data, len(data)))
            # CPU time as well: on a shared machine it is what the reader itself costs.
            cpu = min(cpu_time(fn, data) for _ in range(args.repeat))
            if code != 0:
                sys.exit(f"{name} refused the manifest (code {code})")
            print(
                f"reader alone, {name[11:]:9s}  {elapsed:8.3f} s   {size / elapsed / 1e9:5.2f} GB/s"
                f"   (CPU time {cpu:.3f} s, {size / cpu / 1e9:5.2f} GB/s)"
            )
    else:
        print("reader alone: libquarn_json_probe.so not found (set QUARN_JSON_PROBE)")

    child = subprocess.run(
        [sys.executable, __file__, path, "--rss-child"],
        check=True,
        capture_output=True,
        text=True,
        env={**os.environ, "PYTHONTRACEMALLOC": "0"},
    )
    m = json.loads(child.stdout)
    transient = m["peak"] - m["after"]
    print(
        f"peak RSS beyond input and result: {transient / 1e6:.1f} MB "
        f"({transient / m['input']:.2f}x the input); result retained {(m['after'] - m['before']) / 1e6:.1f} MB"
    )


if __name__ == "__main__":
    main()
