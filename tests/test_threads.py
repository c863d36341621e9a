"""All six functions called from 16 threads at once, in a fresh interpreter, so
that the first use of every process-wide pattern and type happens under
contention; every result must equal the single-threaded one."""

import os
import subprocess
import sys
import textwrap

SCRIPT = textwrap.dedent(
    r"""
    import json
    import struct
    import threading
    import zlib

    from quarn import _core


    def png(width, height, pixel):
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data)))
        rows = b"".join(b"\x00" + bytes(pixel) * width for _ in range(height))
        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


    manifest = json.dumps({
        "metadata": {"generated_at": "2026-01-01T00:00:00Z"},
        "nodes": {
            "model.p.orders": {"unique_id": "model.p.orders", "name": "orders",
                               "resource_type": "model", "package_name": "p",
                               "relation_name": "db.orders", "columns": {}},
        },
        "sources": {},
    })
    relations = {"path": "m.json", "nodes": [
        {"unique_id": "model.p.orders", "name": "orders", "relation_name": "db.orders",
         "resource_type": "model"}], "sources": []}
    chart = ("SELECT month, revenue FROM {{ ref('orders') }} ORDER BY month\n"
             "VISUALISE month AS x, revenue AS y\nDRAW bar\nLABEL title => 'Revenue'")

    CALLS = [
        (_core.parse_vistrel, (chart, "revenue"), {}),
        (_core.parse_vistrel, (chart, "revenue"), {"dialect": "snowflake"}),
        (_core.parse_vistrel, ("SELECT 1", "no directives"), {}),
        (_core.load_manifest_json, (manifest, "target/manifest.json"), {}),
        (_core.load_manifest_json, ("{", "broken.json"), {}),
        (_core.resolve_refs, ("select * from {{ ref('orders') }} {{ source('a', 'b') }}",
                              relations), {}),
        (_core.validate_dashboard_json, ('{"name": "sales", "title": "Sales"}', "d.json"), {}),
        (_core.validate_dashboard_json, ('{"name": "Sales!", "title": "Sales"}', "d.json"), {}),
        (_core.validate_dashboard_json, ("[", "d.json"), {}),
        (_core.diff_png, (png(4, 3, (1, 2, 3, 255)), png(4, 3, (9, 2, 3, 255))), {}),
        (_core.diff_png, (b"not a png", b""), {}),
        (_core.order_tiebreak, ("SELECT a, b, c FROM t ORDER BY b LIMIT 5", "duckdb"), {}),
        (_core.order_tiebreak, ("SELECT * FROM t ORDER BY 1", "generic"), {}),
        (_core.diff_png, (b"", b""), {"tolerance": 300}),
    ]


    def outcome(function, args, kwargs):
        try:
            return ("ok", function(*args, **kwargs))
        except BaseException as error:  # noqa: BLE001 - every outcome is compared
            return ("error", type(error).__name__, str(error))


    THREADS = 16
    ROUNDS = 20
    barrier = threading.Barrier(THREADS)
    results = [[] for _ in range(THREADS)]


    def work(index):
        barrier.wait()
        for round_ in range(ROUNDS):
            for offset in range(len(CALLS)):
                call = CALLS[(index + offset + round_) % len(CALLS)]
                results[index].append((CALLS.index(call), outcome(*call)))


    threads = [threading.Thread(target=work, args=(i,)) for i in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    expected = [outcome(*call) for call in CALLS]
    mismatches = [(i, got) for per_thread in results for i, got in per_thread
                  if got != expected[i]]
    count = sum(len(r) for r in results)
    assert count == THREADS * ROUNDS * len(CALLS), count
    assert not mismatches, mismatches[:3]
    print("checked", count)
    """
)


def test_sixteen_threads_agree_with_one():
    run = subprocess.run(
        [sys.executable, "-c", SCRIPT], capture_output=True, text=True, timeout=600, check=False
    )
    assert run.returncode == 0, run.stderr[-3000:]
    assert run.stdout.split() == ["checked", str(16 * 20 * 14)]


# A second thread keeps rewriting the values of the manifest's dicts while the
# main thread calls resolve_refs. The nodes come as a plain list and as a
# UserList, whose iteration runs Python code between items and so lets the
# writer in while a call is reading. Every str goes through malloc
# (PYTHONMALLOC=malloc), so that the sanitizer build reports a read of a freed
# one. A run by hand for longer: python tests/test_threads.py SECONDS
RACE_SCRIPT = textwrap.dedent(
    r"""
    import re
    import sys
    import threading
    import time
    from collections import UserList

    from quarn import _core

    seconds = float(sys.argv[1])
    sys.setswitchinterval(1e-6)
    COUNT = 40
    KEYS = ("unique_id", "name", "relation_name", "resource_type", "package_name")


    def original(index, key):
        return {"unique_id": f"model.p.m{index}", "name": f"m{index}",
                "relation_name": f"db.m{index}", "resource_type": "model",
                "package_name": f"p{index}"}[key]


    dicts = [{key: original(i, key) for key in KEYS} for i in range(COUNT)]
    manifests = [{"path": "m.json", "nodes": dicts, "sources": []},
                 {"path": "m.json", "nodes": UserList(dicts), "sources": UserList(dicts[:3])}]
    stop = threading.Event()


    def writer():
        seven, step = 7, 0
        while not stop.is_set():
            index, key = step % COUNT, KEYS[(step // COUNT) % len(KEYS)]
            rewrite = (step // (COUNT * len(KEYS))) % 2 == 0
            dicts[index][key] = "Q" * seven if rewrite else original(index, key)
            step += 1


    sql = " ".join("{{ ref('m%d') }}" % i for i in range(COUNT))
    piece = re.compile(r"db\.m\d+|Q{7}|\{\{ ref\('m\d+'\) \}\}")
    names = [f"m{i}" for i in range(COUNT)]
    thread = threading.Thread(target=writer)
    thread.start()
    calls, resolved = 0, 0
    end = time.monotonic() + seconds
    try:
        while time.monotonic() < end:
            result = _core.resolve_refs(sql, manifests[calls % 2])
            pieces = piece.findall(result["sql"])
            assert " ".join(pieces) == result["sql"] and len(pieces) == COUNT, result
            assert result["refs"] == names, result
            resolved += sum(p.startswith("db.") for p in pieces)
            calls += 1
    finally:
        stop.set()
        thread.join()
    print("calls", calls, "resolved", resolved)
    """
)


def run_race(seconds):
    env = dict(os.environ, PYTHONMALLOC="malloc")
    return subprocess.run(
        [sys.executable, "-c", RACE_SCRIPT, str(seconds)],
        check=False,
        capture_output=True,
        text=True,
        timeout=seconds + 120,
        env=env,
    )


def test_dicts_rewritten_by_another_thread_during_resolve_refs():
    run = run_race(1.5)
    assert run.returncode == 0, run.stderr[-3000:]
    words = run.stdout.split()
    assert words[0] == "calls" and int(words[1]) > 10, run.stdout
    # The writer's rewrites were seen: some calls resolved names, some did not.
    assert 0 < int(words[3]) < int(words[1]) * 40, run.stdout


if __name__ == "__main__":
    race = run_race(float(sys.argv[1]) if len(sys.argv) > 1 else 10.0)
    print(race.stdout, race.stderr[-3000:], "exit", race.returncode)
    sys.exit(race.returncode)
