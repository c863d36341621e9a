"""Calls the module's functions many times, failing and succeeding, and reports
the resident set size before and after each batch. Memory that grows with the
number of calls is a leak.

    python scripts/leak_check.py [calls-per-case]
"""

import json
import resource
import struct
import sys
import zlib

from quarn import _core


def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


MANIFEST = {
    "path": "m.json",
    "nodes": [
        {"unique_id": "model.p.a", "name": "a", "relation_name": "db.a", "resource_type": "model"}
    ],
    "sources": [],
}


class ClaimsLength:
    """A sequence whose __len__ claims far more items than it holds."""

    def __init__(self, items):
        self.items = items

    def __len__(self):
        return 2**62

    def __getitem__(self, index):
        return self.items[index]


def chunk(kind, data):
    crc = struct.pack(">I", zlib.crc32(kind + data))
    return struct.pack(">I", len(data)) + kind + data + crc


def png(width, height, pixel):
    rows = b"".join(b"\x00" + bytes(pixel) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(rows))
        + chunk(b"IEND", b"")
    )


BEFORE = png(16, 8, (10, 20, 30, 255))
AFTER = png(16, 9, (10, 20, 90, 255))
MANIFEST_TEXT = json.dumps(
    {
        "metadata": {"generated_at": "2026-01-01T00:00:00Z"},
        "nodes": {
            "model.p.a": {
                "unique_id": "model.p.a",
                "name": "a",
                "resource_type": "model",
                "relation_name": "db.a",
                "columns": {"email": {"name": "email", "meta": {"pii": True}}},
                "depends_on": {"nodes": ["model.p.b"]},
            }
        },
        "sources": {},
    }
)


def one_bit_grey(width, height):
    data = zlib.compress(bytes((1 + (width + 7) // 8) * height), 9)
    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
    )


# A wide and a tall image whose canvas (4 TiB) no machine here can hold.
WIDE, TALL = one_bit_grey(1 << 20, 1), one_bit_grey(1, 1 << 20)
CHART = "SELECT month, revenue FROM t ORDER BY month\nVISUALISE month AS x, revenue AS y\nDRAW bar"


def call(function, *args, **kwargs):
    try:
        function(*args, **kwargs)
    except (
        TypeError,
        ValueError,
        OverflowError,
        UnicodeEncodeError,
        NotImplementedError,
        MemoryError,
    ):
        pass


CASES = {
    "resolve_refs ok": lambda: _core.resolve_refs(
        "select {{ ref('a') }}, {{ ref('b') }}", MANIFEST
    ),
    "resolve_refs bad relation": lambda: call(
        _core.resolve_refs, "x", {"path": "p", "nodes": [{"name": "a"}], "sources": []}
    ),
    "resolve_refs bad sequence": lambda: call(
        _core.resolve_refs, "x", {"path": "p", "nodes": None, "sources": []}
    ),
    "resolve_refs lying length": lambda: _core.resolve_refs(
        "{{ ref('a') }}", {"path": "p", "nodes": ClaimsLength(MANIFEST["nodes"]), "sources": []}
    ),
    "resolve_refs late bad item": lambda: call(
        _core.resolve_refs, "x", {"path": "p", "nodes": [{"name": "a"}, {"name": 1}], "sources": []}
    ),
    "argument matching": lambda: call(_core.order_tiebreak, "a", "b", "c"),
    "unexpected keyword": lambda: call(_core.parse_vistrel, "a", "b", bogus=1),
    "conversion note": lambda: call(_core.diff_png, b"", b"", 300),
    "lone surrogate": lambda: call(_core.load_manifest_json, "\ud800", "p"),
    "parse_vistrel ok": lambda: _core.parse_vistrel(CHART, "n", dialect="duckdb"),
    "parse_vistrel bad sql": lambda: _core.parse_vistrel(
        "SELEC (\nVISUALISE a AS x, b AS y\nDRAW bar", "n"
    ),
    "parse_vistrel error": lambda: call(_core.parse_vistrel, "select 1\nVISUALISE a AS x", "n"),
    "load_manifest_json ok": lambda: _core.load_manifest_json(MANIFEST_TEXT, "p"),
    "load_manifest_json error": lambda: call(_core.load_manifest_json, '{"nodes": {}}', "p"),
    "validate_dashboard ok": lambda: _core.validate_dashboard_json(
        '{"name": "a", "title": "A"}', "p"
    ),
    "validate_dashboard error": lambda: call(_core.validate_dashboard_json, '{"name": 1}', "p"),
    "diff_png ok": lambda: _core.diff_png(BEFORE, AFTER, tolerance=3),
    "diff_png error": lambda: call(_core.diff_png, b"\x89PNG\r\n\x1a\n", b"nope"),
    "diff_png canvas too large": lambda: call(_core.diff_png, WIDE, TALL),
    "order_tiebreak ok": lambda: _core.order_tiebreak("select a, b from t order by a", "duckdb"),
    "order_tiebreak refused": lambda: _core.order_tiebreak("select * from t order by 1", "generic"),
}


# Cases that take milliseconds a call run this many times fewer calls.
FEWER = {"diff_png canvas too large": 200}


def main():
    worst = 0
    for name, case in CASES.items():
        calls = (int(sys.argv[1]) if len(sys.argv) > 1 else 100_000) // FEWER.get(name, 1)
        for _ in range(20_000 // FEWER.get(name, 1)):  # warm up caches, interned objects, patterns
            case()
        before = rss_kib()
        for _ in range(calls):
            case()
        after = rss_kib()
        worst = max(worst, after - before)
        print(
            f"{name:28s} {calls} calls: RSS {before} KiB -> {after} KiB ({after - before:+d} KiB)"
        )
    print(f"largest growth: {worst} KiB")
    return 0 if worst <= 1024 else 1


if __name__ == "__main__":
    sys.exit(main())
