"""Large and deep inputs through every quarn._core function: right result, no crash,
time linear in size, and the peak memory one call adds.

Each family generates its inputs at a doubling series of sizes up to its target,
times each call (best of a few runs, time.perf_counter), checks the result, and
prints size, time, time per unit (MB, megapixel or nesting level) and the peak
resident memory the first call added (with its result), as a multiple of the
input or per pixel or level. The family passes when the largest size's time per
unit is at most 3x the smallest's.

- load_manifest_json: a dbt manifest up to about 200 MB (bench/make_manifest.py);
- validate_dashboard_json: a valid dashboard document up to about 10 MB;
- parse_vistrel: about 10 MB of analytics SQL statements, then a directive section;
- order_tiebreak: one query up to about 10 MB with a long SELECT list and ORDER BY;
- shapes: 10 MB SQL texts of odd shapes (subscript and path chains, placeholders,
  UNION ALL chains, short statements, a wide select list, AND / OR chains, IN lists,
  nested parentheses, long strings and comments) through parse_vistrel and
  order_tiebreak, against analytics SQL as the reference for time; passes when every
  call stays within 20x its text in memory and 5x the reference's time per byte;
- diff_png: 10000 x 10000 RGBA PNG files (made here with zlib + struct);
- nesting up to 100,000 levels: skipped manifest member, dashboard past its nesting
  limit, a flat OR chain, nested parentheses and a nested ARRAY<...> type in SQL.

Every family runs in a child process, and every measured size in a child of that
forked before the input is made, so a crash is reported and the others still run,
and no call's memory is hidden by what an earlier call left in the allocator. The
peak is read from /proc/self/status (VmHWM, reset through /proc/self/clear_refs). A
function that raises NotImplementedError is reported as such.

    PYTHONPATH=build-dir/python python bench/large_inputs.py            # full run
    PYTHONPATH=build-dir/python python bench/large_inputs.py --quick    # two smallest sizes
    PYTHONPATH=build-dir/python python bench/large_inputs.py --family png
    PYTHONPATH=build-dir/python python bench/large_inputs.py --family shapes --shape-mb 1
"""

from __future__ import annotations

import argparse
import gc
import importlib
import json
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from collections.abc import Callable
from dataclasses import dataclass
from pathlib import Path
from typing import Any

MB = 1_000_000
RATIO_LIMIT = 3.0
DIRECTIVES = "VISUALISE a AS x, b AS y\nDRAW bar\n"
EXIT_PASS, EXIT_FAIL, EXIT_NOT_IMPLEMENTED, EXIT_ERROR = 0, 1, 3, 4


def core():
    from quarn import _core

    return _core


# --- timing and reporting --------------------------------------------------------------


def best_of(
    fn: Callable[[], Any],
    min_runs: int = 3,
    budget: float = 0.5,
    max_runs: int = 50,
    first: tuple[float, Any] | None = None,
):
    """The best wall time of at least `min_runs` calls; fast calls are repeated until
    `budget` seconds were spent (at most `max_runs` calls). `first`: the time and
    result of a call already made, counted as the first run. Returns (seconds, result)."""
    best, spent, runs, result = float("inf"), 0.0, 0, None
    if first is not None:
        best, result = first
        spent, runs = best, 1
    while runs < min_runs or (spent < budget and runs < max_runs):
        result = None
        gc.collect()
        start = time.perf_counter()
        result = fn()
        elapsed = time.perf_counter() - start
        best, spent, runs = min(best, elapsed), spent + elapsed, runs + 1
    return best, result


# --- peak memory of one call ---------------------------------------------------------------


def status_bytes(field: str) -> int:
    """A memory figure of this process from /proc/self/status (VmRSS, VmHWM), in bytes."""
    with open("/proc/self/status", encoding="ascii") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise OSError(f"no {field} in /proc/self/status")


def reset_peak() -> bool:
    """Sets this process's resident peak (VmHWM) to its current resident size."""
    try:
        with open("/proc/self/clear_refs", "w", encoding="ascii") as refs:
            refs.write("5")
        return True
    except OSError:
        return False


def first_call(fn: Callable[[], Any]) -> tuple[float, Any, int | None]:
    """Calls fn once and returns its wall time, its result and the peak resident
    memory the call added (its result included), or None where the peak cannot be
    reset. Meant for a fresh process: memory kept by earlier calls (allocator free
    lists, per-thread caches) would hide part of the peak."""
    gc.collect()
    resident = status_bytes("VmRSS")
    can_reset = reset_peak()
    start = time.perf_counter()
    result = fn()
    elapsed = time.perf_counter() - start
    peak = status_bytes("VmHWM") - resident if can_reset else None
    return elapsed, result, peak


def in_child(task: Callable[[], dict]) -> dict:
    """Runs task() in a forked child and returns the dict it returned; a crash of the
    child is returned as {"outcome": "crashed", "message": <signal name>}. Each call
    measured in its own child starts from the same memory state: no allocator free
    lists or caches left by a previous call."""
    read_end, write_end = os.pipe()
    sys.stdout.flush()
    pid = os.fork()
    if pid == 0:  # the child: run, report, and leave without cleanup
        os.close(read_end)
        try:
            report = task()
        except NotImplementedError as exc:
            report = {"outcome": "not implemented", "message": str(exc)}
        except AssertionError as exc:
            report = {"outcome": "fail", "message": str(exc)}
        except BaseException as exc:  # noqa: BLE001 - reported to the parent
            report = {"outcome": "error", "message": f"{type(exc).__name__}: {exc}"}
        with os.fdopen(write_end, "w", encoding="utf-8") as pipe:
            json.dump(report, pipe)
        os._exit(0)
    os.close(write_end)
    with os.fdopen(read_end, encoding="utf-8") as pipe:
        text = pipe.read()
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        return {"outcome": "crashed", "message": signal.Signals(os.WTERMSIG(status)).name}
    if not text:
        return {"outcome": "error", "message": f"child exited with status {status}"}
    return json.loads(text)


# How a call measured in a child ended, other than well: the label printed and the
# family's exit code.
OUTCOMES = {
    "not implemented": ("NOT IMPLEMENTED", EXIT_NOT_IMPLEMENTED),
    "fail": ("FAIL", EXIT_FAIL),
    "error": ("ERROR", EXIT_ERROR),
    "crashed": ("CRASHED", EXIT_ERROR),
}


def megabytes(n: int | None) -> str:
    return "n/a" if n is None else f"{n / MB:,.1f}"


@dataclass
class Series:
    """One function over one kind of input at several sizes."""

    title: str
    unit: str  # the unit of size: "MB", "MP" or "levels"
    per_label: str  # how time per unit is shown, e.g. "ms/MB"
    per_scale: float  # seconds per unit times this gives the shown figure
    sizes: list  # parameters given to make(), smallest first
    make: Callable[[Any], tuple[Any, float]]  # parameter -> (input, size in units)
    call: Callable[[Any], Any]
    check: Callable[[Any, Any], None]  # (input, result) -> raises AssertionError


def peak_per_unit(series: Series, peak: int | None, units: float) -> str:
    """The peak as bytes per unit: a ratio to the input for MB, bytes per pixel or
    per nesting level otherwise."""
    if peak is None:
        return "n/a"
    if series.unit == "levels":
        return f"{peak / units:,.0f} B/level"
    if series.unit == "MP":
        return f"{peak / (units * 1e6):.1f} B/pixel"
    return f"{peak / (units * MB):.1f}x size"


def run_series(series: Series, quick: bool) -> int:
    sizes = series.sizes[:2] if quick else series.sizes
    print(f"\n== {series.title}", flush=True)
    print(f"   {'size':>17}  {'time':>12}  {'per unit':>10}  {'peak added':>13}", flush=True)
    per_unit = []
    for param in sizes:

        def task(param=param) -> dict:
            data, units = series.make(param)
            elapsed, result, peak = first_call(lambda: series.call(data))
            elapsed, result = best_of(lambda: series.call(data), first=(elapsed, result))
            series.check(data, result)
            return {"outcome": "ok", "units": units, "seconds": elapsed, "peak": peak}

        report = in_child(task)
        outcome = report["outcome"]
        if outcome != "ok":
            label, code = OUTCOMES[outcome]
            print(f"{label} {series.title} at size {param!r}: {report['message']}", flush=True)
            return code
        units, elapsed, peak = report["units"], report["seconds"], report["peak"]
        per = elapsed / units * series.per_scale
        per_unit.append(per)
        shown = f"{units:,.0f}" if series.unit == "levels" else f"{units:,.2f}"
        print(
            f"   {shown:>10} {series.unit:<6} {elapsed * 1e3:9.2f} ms  "
            f"{per:10.4f} {series.per_label}  {megabytes(peak):>9} MB  "
            f"({peak_per_unit(series, peak, units)})",
            flush=True,
        )
    ratio = per_unit[-1] / per_unit[0]
    verdict = "PASS" if ratio <= RATIO_LIMIT else "FAIL"
    print(
        f"{verdict} {series.title}: time per unit largest/smallest = {ratio:.2f}x "
        f"(limit {RATIO_LIMIT:.0f}x)",
        flush=True,
    )
    return EXIT_PASS if verdict == "PASS" else EXIT_FAIL


def expect_value_error(fn: Callable[[], Any]) -> Callable[[], str]:
    """A call that must raise ValueError, returning its message instead."""

    def call() -> str:
        try:
            fn()
        except ValueError as exc:
            assert type(exc) is ValueError, type(exc)
            return str(exc)
        return "<no ValueError raised>"

    return call


def vistrel_warning(text: str) -> str | None:
    return core().parse_vistrel(text, "large.vistrel")["sql_warning"]


# --- the manifest ------------------------------------------------------------------------


def manifest_series(tmpdir: Path) -> list[Series]:
    make_manifest = importlib.import_module("make_manifest")
    # The generator's defaults (20,000 models, 5,000 sources, 12,000 macros) give
    # about 200 MB; the smaller sizes scale all three down together.
    full = (20_000, 5_000, 12_000)
    expected: dict[str, tuple[int, int]] = {}

    def make(fraction: int) -> tuple[str, float]:
        models, sources, macros = (n // fraction for n in full)
        path = tmpdir / f"manifest_{models}.json"
        if not path.exists():
            start = time.perf_counter()
            doc = make_manifest.build(models, sources, macros, seed=20260115)
            kept = sum(
                n["resource_type"] in ("model", "seed", "snapshot") for n in doc["nodes"].values()
            )
            expected[str(path)] = (kept, len(doc["sources"]))
            text = json.dumps(doc)
            del doc
            path.write_text(text, encoding="utf-8")
            del text
            gc.collect()
            print(f"   (generated {path.name} in {time.perf_counter() - start:.1f} s)", flush=True)
        text = path.read_text(encoding="utf-8")
        path.unlink()  # the text is in memory now; the file is not needed again
        size = len(text.encode("utf-8"))
        return (text, str(path)), size / MB

    def call(data):
        text, path = data
        return core().load_manifest_json(text, path)

    def check(data, result):
        _, path = data
        nodes, sources = expected[path]
        assert result["path"] == path, result["path"]
        assert result["generated_at"] == "2026-01-15T09:30:00.000000Z", result["generated_at"]
        assert len(result["nodes"]) == nodes, (len(result["nodes"]), nodes)
        assert len(result["sources"]) == sources, (len(result["sources"]), sources)
        ids = [r["unique_id"] for r in result["nodes"]]
        assert ids == sorted(ids), "nodes are not in unique_id order"
        assert any(r["pii_columns"] for r in result["nodes"]), "no PII column found"

    return [
        Series(
            "load_manifest_json, dbt manifest up to ~200 MB",
            "MB",
            "ms/MB",
            1e3,
            [8, 4, 2, 1],
            make,
            call,
            check,
        )
    ]


# --- the dashboard -----------------------------------------------------------------------


def dashboard_section(s: int) -> dict:
    items: list = [f"chart_{s}_{i}" for i in range(30)]
    items += [
        {"chart": f"revenue_{s}", "title": f"Revenue {s}", "width": 2},
        {"chart": {"name": f"orders_{s}", "title": "Orders by week", "width": 1}},
        {"component": "{{ ui.kpi('active_users_" + str(s) + "', period='week') }}", "width": 1},
        {"markdown": "# Notes\n" + "Revenue grew in every region this quarter. " * 3},
        {"markdown": {"title": "Method", "text": "Orders are counted when paid. " * 2}},
        {
            "metric": {
                "label": f"Revenue {s}",
                "value": "1.2M",
                "note": "quarter to date",
                "delta": "+3%",
                "trend": ("up", "down", "flat")[s % 3],
                "width": 2,
            }
        },
    ]
    columns: Any = [1, "2fr", "auto", "120px"] if s % 2 else "1fr 2fr auto"
    return {
        "title": f"Section {s}",
        "description": "Weekly figures for the sales team.",
        "columns": columns,
        "items": items,
        "charts": [f"chart_{s}_0", f"revenue_{s}"],
    }


def dashboard_text(target_bytes: int) -> tuple[str, int]:
    head = {
        "name": "sales.large",
        "title": "Sales, every region",
        "description": "A large generated dashboard",
        "owner": "analytics@example.com",
        "theme": "dark",
        "chart_theme": "auto",
        "tags": ["sales", "finance"] * 50,
        "charts": [f"chart_0_{i}" for i in range(100)],
        "filters": [
            {"field": "region", "charts": ["chart_0_1"], "control": "select", "values": ["n", "s"]},
            {"field": "segment", "control": "radio", "values": "source(chart_0_2, 'segment')"},
            {"field": "active", "control": "toggle", "values": []},
        ],
        "toolbar": {"enabled": True, "visibility": "private", "stars": 3, "actions": ["share"]},
        "summary": ["{{ ui.label_value('Revenue', revenue) }}"],
        "layout": {"kind": "grid", "columns": "1fr, 2fr"},
    }
    per_section = len(json.dumps(dashboard_section(1000))) + 2
    count = max(1, (target_bytes - len(json.dumps(head))) // per_section)
    # "sections" is the last member, so a bad section can be appended to the text.
    doc = {**head, "sections": [dashboard_section(s) for s in range(count)]}
    return json.dumps(doc), count


def dashboard_series() -> list[Series]:
    path = "dashboards/large.json"

    def make(target: int):
        text, count = dashboard_text(target)
        assert text.endswith("]}")
        bad = text[:-2] + ', {"items": ["a", "b", ""]}]}'
        return (text, bad, count), len(text.encode("utf-8")) / MB

    def call(data):
        return core().validate_dashboard_json(data[0], path)

    def check(data, result):
        assert result is None, result
        _, bad, count = data
        message = expect_value_error(lambda: core().validate_dashboard_json(bad, path))()
        want = f"expected 'sections[{count + 1}].items[3]' to be a non-empty chart name"
        assert message == want, message

    sizes = [10 * MB // 8, 10 * MB // 4, 10 * MB // 2, 10 * MB]
    return [
        Series(
            "validate_dashboard_json, valid document up to ~10 MB",
            "MB",
            "ms/MB",
            1e3,
            sizes,
            make,
            call,
            check,
        )
    ]


# --- SQL ---------------------------------------------------------------------------------


def analytics_statement(i: int) -> str:
    kind = i % 5
    if kind == 0:
        return f"""WITH paid AS (
    SELECT o.order_id, o.customer_id, o.ordered_at, o.amount_{i}
    FROM {{{{ ref('orders') }}}} AS o
    WHERE o.status IN ('paid', 'shipped') AND o.ordered_at >= DATE '2024-01-01'
)
SELECT date_trunc('month', p.ordered_at) AS month, c.region,
    sum(p.amount_{i}) AS revenue, count(DISTINCT p.customer_id) AS customers
FROM paid AS p
JOIN {{{{ source('crm', 'customers') }}}} AS c ON c.customer_id = p.customer_id
GROUP BY 1, 2
HAVING sum(p.amount_{i}) > {i}
ORDER BY month, c.region"""
    if kind == 1:
        return f"""SELECT customer_id, order_id,
    row_number() OVER (PARTITION BY customer_id ORDER BY ordered_at DESC) AS rn,
    lag(amount) OVER (PARTITION BY customer_id ORDER BY ordered_at) AS prev_amount,
    sum(amount) OVER (PARTITION BY customer_id ORDER BY ordered_at
        ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS running_total
FROM {{{{ ref('orders_{i % 50}') }}}}
WHERE ordered_at >= DATE '2024-01-01' AND amount BETWEEN 1 AND {i + 100}"""
    if kind == 2:
        return f"""SELECT p.category,
    CASE WHEN p.price > 100 THEN 'premium' WHEN p.price > 20 THEN 'standard'
        ELSE 'budget' END AS tier,
    avg(p.price) AS avg_price, max(inv.on_hand) AS stock
FROM {{{{ ref('products') }}}} AS p
LEFT JOIN inventory AS inv ON inv.sku = p.sku AND inv.warehouse_id = {i % 97}
GROUP BY p.category, tier"""
    if kind == 3:
        return f"""SELECT s.session_id, s.user_id, CAST(s.started_at AS DATE) AS day,
    COALESCE(s.channel, 'direct') AS channel,
    s.page_views * 1.0 / NULLIF(s.duration, 0) AS views_per_second
FROM sessions AS s
WHERE s.user_id IN (
    SELECT u.user_id FROM users AS u WHERE u.signup_date > DATE '2023-06-01' AND u.cohort = {i}
) AND NOT s.is_bot"""
    return f"""SELECT 'web' AS source, count(*) AS events FROM events_web WHERE shard = {i}
UNION ALL
SELECT 'app' AS source, count(*) AS events FROM events_app WHERE shard = {i}
UNION ALL
SELECT 'api' AS source, count(*) AS events FROM events_api WHERE shard = {i}"""


def statements_sql(target_bytes: int) -> str:
    parts, size, i = [], 0, 0
    while size < target_bytes:
        statement = analytics_statement(i)
        parts.append(statement)
        size += len(statement) + 2
        i += 1
    return ";\n".join(parts)


def tiebreak_query(target_bytes: int) -> tuple[str, list[str], list[str]]:
    """One query: a SELECT list of named items, every eighth of them in the ORDER BY.
    Returns the text, the ORDER BY keys and the names that must be appended."""
    items, names, size = [], [], 0
    while size < target_bytes - 200:
        i = len(items)
        kind = i % 4
        if kind == 0:
            item, name = f"o.col_{i}", f"col_{i}"
        elif kind == 1:
            item, name = f"sum(o.amount_{i} * 1.5) AS total_{i}", f"total_{i}"
        elif kind == 2:
            item = f"CASE WHEN o.flag_{i} > 0 THEN 'yes' ELSE 'no' END AS flag_{i}"
            name = f"flag_{i}"
        else:
            item, name = f"coalesce(c.name_{i}, 'none') AS name_{i}", f"name_{i}"
        items.append(item)
        names.append(name)
        size += len(item) + 6
        if i % 8 == 0:
            size += len(name) + 7
    keys = names[::8]
    order = ", ".join(k + (" DESC" if j % 2 else "") for j, k in enumerate(keys))
    added = [n for j, n in enumerate(names) if j % 8]
    sql = (
        "SELECT\n    " + ",\n    ".join(items) + "\nFROM orders AS o\n"
        "LEFT JOIN customers AS c ON c.id = o.customer_id\nGROUP BY ALL\n"
        f"ORDER BY {order}\nLIMIT 1000\n"
    )
    return sql, keys, added


def sql_series() -> list[Series]:
    sizes = [10 * MB // 8, 10 * MB // 4, 10 * MB // 2, 10 * MB]

    def make_vistrel(target: int):
        sql = statements_sql(target)
        return sql + "\n" + DIRECTIVES, len(sql.encode("utf-8")) / MB

    def call_vistrel(text):
        return core().parse_vistrel(text, "large.vistrel")

    def check_vistrel(text, result):
        assert result["sql_warning"] is None, result["sql_warning"][:300]
        assert result["draw_type"] == "bar", result["draw_type"]
        assert result["visualise"] == [
            {"field": "a", "role": "x"},
            {"field": "b", "role": "y"},
        ], result["visualise"]
        assert result["sql"] == text[: -len(DIRECTIVES) - 1], "the SQL section differs"
        assert {"region", "customer_id", "session_id"} <= set(result["sql_columns"])

    def make_tiebreak(target: int):
        sql, keys, added = tiebreak_query(target)
        return (sql, keys, added), len(sql.encode("utf-8")) / MB

    def call_tiebreak(data):
        return core().order_tiebreak(data[0], "duckdb")

    def check_tiebreak(data, result):
        sql, keys, added = data
        assert result["reason"] is None, result["reason"]
        assert result["keys"] == keys, f"{len(result['keys'])} keys, expected {len(keys)}"
        assert result["added"] == added, f"{len(result['added'])} added, expected {len(added)}"
        assert result["limited"] is True, result["limited"]
        assert result["sql"] is not None and len(result["sql"]) > len(sql), "no rewritten SQL"

    return [
        Series(
            "parse_vistrel, analytics statements up to ~10 MB + directives",
            "MB",
            "ms/MB",
            1e3,
            sizes,
            make_vistrel,
            call_vistrel,
            check_vistrel,
        ),
        Series(
            "order_tiebreak, one query up to ~10 MB (long SELECT list and ORDER BY)",
            "MB",
            "ms/MB",
            1e3,
            sizes,
            make_tiebreak,
            call_tiebreak,
            check_tiebreak,
        ),
    ]


# --- SQL shapes: memory and time of one call on odd-shaped queries --------------------------

CHART_DIRECTIVES = "\nVISUALISE *\nDRAW table\n"
MEMORY_GOAL = 20.0  # peak memory added by one call, as a multiple of the text
TIME_GOAL = 5.0  # time of one call, as a multiple of the same function on analytics SQL


def repeat_to(unit: str, target_bytes: int) -> int:
    """How many times `unit` fills target_bytes."""
    return max(1, target_bytes // len(unit))


def projected(expr: str) -> str:
    """A query whose first output column is `expr` (named v) and that is ordered by its
    second (k), so that the tiebreak appends v and parses the new text again."""
    return f"SELECT {expr} AS v, k FROM t ORDER BY k"


def filtered(condition: str) -> str:
    """A query with `condition` as its WHERE clause, ordered by a, so that the tiebreak
    appends b."""
    return f"SELECT a, b FROM t WHERE {condition} ORDER BY a"


@dataclass
class Shape:
    """One shape of SQL text: how it is made, its dialect, and what parse_vistrel and
    order_tiebreak return for it (check_tiebreak None: not given to order_tiebreak)."""

    name: str
    dialect: str
    make: Callable[[int], str]  # target size in bytes -> SQL text
    check_vistrel: Callable[[dict], None]
    check_tiebreak: Callable[[dict], None] | None


def parses(result: dict) -> None:
    assert result["sql_warning"] is None, result["sql_warning"][:300]


def recursion_limit(result: dict) -> None:
    warning = result["sql_warning"] or ""
    assert "recursion limit exceeded" in warning, warning[:300]


def appends(*names: str) -> Callable[[dict], None]:
    def check(result: dict) -> None:
        assert result["reason"] is None, result["reason"]
        assert result["added"] == list(names), result["added"][:5]
        assert result["sql"] is not None, "no rewritten SQL"

    return check


def appends_many(name: str) -> Callable[[dict], None]:
    """The wide select list: every item but the first is appended."""

    def check(result: dict) -> None:
        assert result["reason"] is None, result["reason"]
        assert len(result["added"]) > 1_000 and set(result["added"]) == {name}, len(result["added"])

    return check


def appends_several(result: dict) -> None:
    assert result["reason"] is None, result["reason"]
    assert len(result["added"]) > 1_000, len(result["added"])
    assert result["sql"] is not None, "no rewritten SQL"


def leaves_set_operation(result: dict) -> None:
    assert result["reason"] is not None and "set operation" in result["reason"], result


def leaves_unparsed(result: dict) -> None:
    empty = {"sql": None, "added": [], "keys": [], "reason": None, "limited": False}
    assert result == empty, result


def in_list(target: int) -> str:
    numbers, size, i = [], 0, 0
    while size < target:
        number = str(i % 100_000)
        numbers.append(number)
        size += len(number) + 2
        i += 1
    return filtered("a IN (" + ", ".join(numbers) + ")")


SHAPES = [
    Shape("analytics statements", "generic", statements_sql, parses, None),
    Shape("analytics query", "duckdb", lambda n: tiebreak_query(n)[0], parses, appends_several),
    Shape(
        "subscripts a[1][1]...",
        "duckdb",
        lambda n: projected("a" + "[1]" * repeat_to("[1]", n)),
        parses,
        appends("v"),
    ),
    Shape(
        "path a:b:b...",
        "snowflake",
        lambda n: projected("a" + ":b" * repeat_to(":b", n)),
        parses,
        appends("v"),
    ),
    Shape(
        "placeholders ?, ?, ...",
        "generic",
        lambda n: "SELECT " + "?, " * repeat_to("?, ", n) + "k FROM t ORDER BY k",
        parses,
        appends_several,
    ),
    Shape(
        "UNION ALL chain",
        "generic",
        lambda n: (
            "SELECT 1 AS a"
            + " UNION ALL SELECT 1" * repeat_to(" UNION ALL SELECT 1", n)
            + " ORDER BY a"
        ),
        parses,
        leaves_set_operation,
    ),
    Shape(
        "short statements",
        "generic",
        lambda n: "SELECT 1;\n" * repeat_to("SELECT 1;\n", n),
        parses,
        None,
    ),
    Shape(
        "wide select list a, a, ...",
        "generic",
        lambda n: "SELECT a" + ", a" * repeat_to(", a", n) + " FROM t ORDER BY a",
        parses,
        appends_many("a"),
    ),
    Shape(
        "AND chain",
        "generic",
        lambda n: filtered(" AND ".join(["a"] * repeat_to("a AND ", n))),
        parses,
        appends("b"),
    ),
    Shape(
        "OR chain",
        "generic",
        lambda n: filtered(" OR ".join(["a"] * repeat_to("a OR ", n))),
        parses,
        appends("b"),
    ),
    Shape("IN list", "generic", in_list, parses, appends("b")),
    Shape(
        "nested parentheses",
        "generic",
        lambda n: projected("(" * (n // 2) + "1" + ")" * (n // 2)),
        recursion_limit,
        leaves_unparsed,
    ),
    Shape("long string", "generic", lambda n: projected("'" + "x" * n + "'"), parses, appends("v")),
    Shape(
        "long comment",
        "generic",
        lambda n: "SELECT k, v /* " + "c" * n + " */ FROM t ORDER BY k",
        parses,
        appends("v"),
    ),
]


def shape_call(shape: Shape, function: str) -> tuple[Callable[[str], Any], Callable[[dict], None]]:
    """The call of `function` on a text of this shape, and the check of its result."""
    if function == "parse_vistrel":
        return (
            lambda sql: core().parse_vistrel(
                sql + CHART_DIRECTIVES, "shape.vistrel", dialect=shape.dialect
            ),
            shape.check_vistrel,
        )
    assert shape.check_tiebreak is not None
    return lambda sql: core().order_tiebreak(sql, shape.dialect), shape.check_tiebreak


def run_shapes(target_bytes: int) -> int:
    """Every shape through parse_vistrel and, where it is one query, order_tiebreak: one
    call per fresh child for the peak memory it adds, then up to two more for time.
    Each row gives its time as a multiple of the analytics reference of the same
    function (the first rows) and its peak as a multiple of the text."""
    print(f"\n== SQL shapes of {target_bytes / MB:.0f} MB: peak memory added and time of one call")
    print(
        f"   {'shape':<28} {'function':<14} {'MB':>6} {'time s':>8} {'x ref':>6} "
        f"{'peak MB':>9} {'x text':>7}",
        flush=True,
    )
    reference: dict[str, float] = {}
    worst = EXIT_PASS
    for shape in SHAPES:
        functions = ["parse_vistrel"] + (["order_tiebreak"] if shape.check_tiebreak else [])
        for function in functions:
            call, check = shape_call(shape, function)

            def task(shape=shape, call=call, check=check) -> dict:
                sql = shape.make(target_bytes)
                elapsed, result, peak = first_call(lambda: call(sql))
                check(result)
                result = None
                elapsed, _ = best_of(
                    lambda: call(sql), min_runs=1, budget=2.0, max_runs=3, first=(elapsed, None)
                )
                size = len(sql.encode("utf-8"))
                return {"outcome": "ok", "bytes": size, "seconds": elapsed, "peak": peak}

            report = in_child(task)
            if report["outcome"] != "ok":
                label, code = OUTCOMES[report["outcome"]]
                print(f"   {shape.name:<28} {function:<14} {label}: {report['message'][:200]}")
                worst = max(worst, code)
                continue
            size, seconds, peak = report["bytes"], report["seconds"], report["peak"]
            reference.setdefault(function, seconds / size)
            time_ratio = seconds / size / reference[function]
            memory_ratio = None if peak is None else peak / size
            over = time_ratio > TIME_GOAL or (
                memory_ratio is not None and memory_ratio > MEMORY_GOAL
            )
            if over:
                worst = max(worst, EXIT_FAIL)
            shown_ratio = "n/a" if memory_ratio is None else f"{memory_ratio:.1f}"
            print(
                f"   {shape.name:<28} {function:<14} {size / MB:6.1f} {seconds:8.3f} "
                f"{time_ratio:6.1f} {megabytes(peak):>9} {shown_ratio:>7}"
                f"{'  OVER' if over else ''}",
                flush=True,
            )
    verdict = "PASS" if worst == EXIT_PASS else "FAIL"
    print(
        f"{verdict} SQL shapes: goals {MEMORY_GOAL:.0f}x the text in memory and "
        f"{TIME_GOAL:.0f}x the analytics time per byte (rows over a goal are marked OVER)",
        flush=True,
    )
    return worst


# --- PNG ---------------------------------------------------------------------------------

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_WIDTH = 10_000
BACKGROUND = bytes((240, 240, 240, 255))
BUMPED = bytes((241, 239, 241, 255))  # within tolerance 1 of the background
PAINT = bytes((200, 30, 60, 255))
NOISE_EVERY = 64


def png_chunk(kind: bytes, data: bytes = b"") -> bytes:
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def noise_row(width: int, seed: int) -> bytes:
    rgb = random.Random(seed).randbytes(3 * width)
    row = bytearray(b"\xff" * (4 * width))
    row[0::4], row[1::4], row[2::4] = rgb[0::3], rgb[1::3], rgb[2::3]
    return bytes(row)


def png_file(width: int, height: int, row_of: Callable[[int], bytes]) -> bytes:
    """An 8-bit RGBA PNG, filter type 0 on every row, IDAT in 1 MiB chunks."""
    deflate = zlib.compressobj(6)
    parts = [deflate.compress(b"\x00" + row_of(y)) for y in range(height)]
    data = b"".join(parts) + deflate.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    step = 1 << 20
    idat = b"".join(png_chunk(b"IDAT", data[i : i + step]) for i in range(0, len(data), step))
    return PNG_SIGNATURE + png_chunk(b"IHDR", header) + idat + png_chunk(b"IEND")


def png_pair(width: int, height: int) -> tuple[bytes, bytes, int]:
    """A mostly uniform image with a noise row every NOISE_EVERY rows, and a copy with
    a painted rectangle (counted as changed) and a band of rows moved by one level in
    each channel (not counted at tolerance 1). Returns both files and the number of
    pixels diff_png must count as changed at tolerance 1."""
    uniform = BACKGROUND * width
    bumped = BUMPED * width
    x0, x1 = width // 5, width * 3 // 5
    y0, y1 = height // 4, height // 4 + height // 8
    b0, b1 = height // 2, height // 2 + height // 16
    noise: dict[int, bytes] = {}

    def before_row(y: int) -> bytes:
        if y % NOISE_EVERY == 3:
            if y not in noise:
                noise[y] = noise_row(width, y)
            return noise[y]
        return uniform

    def after_row(y: int) -> bytes:
        row = before_row(y)
        if y0 <= y < y1:
            return row[: 4 * x0] + PAINT * (x1 - x0) + row[4 * x1 :]
        if b0 <= y < b1 and row is uniform:
            return bumped
        return row

    before = png_file(width, height, before_row)
    after = png_file(width, height, after_row)
    changed = 0
    for y in range(y0, y1):
        row = before_row(y)
        if row is uniform:
            changed += x1 - x0
            continue
        for x in range(x0, x1):
            px = row[4 * x : 4 * x + 4]
            changed += any(abs(a - b) > 1 for a, b in zip(px, PAINT))
    return before, after, changed


def png_series() -> list[Series]:
    def make(height: int):
        before, after, changed = png_pair(PNG_WIDTH, height)
        return (before, after, changed, height), PNG_WIDTH * height / 1e6

    def call(data):
        return core().diff_png(data[0], data[1], 1)

    def check(data, result):
        _, _, changed, height = data
        size = (PNG_WIDTH, height)
        assert result["before_size"] == size, result["before_size"]
        assert result["after_size"] == size, result["after_size"]
        assert result["total_pixels"] == PNG_WIDTH * height, result["total_pixels"]
        assert result["changed_pixels"] == changed, (result["changed_pixels"], changed)
        png = result["diff_png"]
        assert png[:8] == PNG_SIGNATURE, "the diff is not a PNG file"
        assert struct.unpack(">II", png[16:24]) == size, struct.unpack(">II", png[16:24])

    return [
        Series(
            f"diff_png, {PNG_WIDTH} x up to 10000 RGBA, tolerance 1",
            "MP",
            "ms/MP",
            1e3,
            [1250, 2500, 5000, 10_000],
            make,
            call,
            check,
        )
    ]


# --- nesting -----------------------------------------------------------------------------


def deep_series() -> list[Series]:
    levels = [12_500, 25_000, 50_000, 100_000]
    manifest_path = "target/manifest.json"
    dashboard_path = "dashboards/deep.json"
    warning_prefix = "SQL did not parse as generic: "
    warning_suffix = (
        ". The warehouse will report the error if it is one; the rows are treated as unordered."
    )

    def manifest_make(n: int):
        text = '{"macros": ' + "[" * n + '{"k": [1, "s"]}' + "]" * n + ', "nodes": {}}'
        return text, n

    def manifest_check(_, result):
        assert result["nodes"] == [] and result["sources"] == [], result

    def dashboard_make(n: int):
        text = '{"name": "a", "title": "b", "deep": ' + "[" * (n - 1) + "]" * (n - 1) + "}"
        return text, n

    def dashboard_call(text):
        return expect_value_error(lambda: core().validate_dashboard_json(text, dashboard_path))()

    def dashboard_check(_, message):
        assert message == f"Invalid dashboard JSON: {dashboard_path}", message

    def or_make(n: int):
        return "SELECT a, b FROM t WHERE " + " OR ".join(["a"] * n) + "\n" + DIRECTIVES, n

    def or_check(_, result):
        assert result["sql_warning"] is None, result["sql_warning"]
        assert result["sql_columns"] == ["a", "b"], result["sql_columns"]

    def parens_make(n: int):
        return "SELECT " + "(" * n + "1" + ")" * n + " AS a, b FROM t\n" + DIRECTIVES, n

    def parens_check(_, warning):
        want = warning_prefix + "recursion limit exceeded" + warning_suffix
        assert warning == want, warning

    def tiebreak_make(n: int):
        return "SELECT a, b FROM t ORDER BY " + "(" * n + "a" + ")" * n, n

    def array_type_make(n: int):
        type_text = "ARRAY<" * n + "INT" + ">" * n
        return "SELECT CAST(x AS " + type_text + ") AS a, b FROM t\n" + DIRECTIVES, n

    def array_type_check(_, result):
        assert result["sql_warning"] is None, result["sql_warning"]
        assert sorted(result["sql_columns"]) == ["b", "x"], result["sql_columns"]

    def tiebreak_check(_, result):
        empty = {"sql": None, "added": [], "keys": [], "reason": None, "limited": False}
        assert result == empty, result

    def series(title, make, call, check):
        return Series(title, "levels", "us/level", 1e6, levels, make, call, check)

    return [
        series(
            "load_manifest_json, 'macros' nested up to 100,000 deep (skipped)",
            manifest_make,
            lambda text: core().load_manifest_json(text, manifest_path),
            manifest_check,
        ),
        series(
            "validate_dashboard_json, nested up to 100,000 deep (invalid: limit 128)",
            dashboard_make,
            dashboard_call,
            dashboard_check,
        ),
        series(
            "parse_vistrel, WHERE a OR a OR ... up to 100,000 terms",
            or_make,
            lambda text: core().parse_vistrel(text, "deep.vistrel"),
            or_check,
        ),
        series(
            "parse_vistrel, up to 100,000 nested parentheses (recursion limit)",
            parens_make,
            lambda text: vistrel_warning(text),
            parens_check,
        ),
        series(
            "parse_vistrel, CAST(x AS ARRAY<ARRAY<...>>) nested up to 100,000 deep",
            array_type_make,
            lambda text: core().parse_vistrel(text, "deep.vistrel"),
            array_type_check,
        ),
        series(
            "order_tiebreak, ORDER BY up to 100,000 nested parentheses",
            tiebreak_make,
            lambda text: core().order_tiebreak(text, "generic"),
            tiebreak_check,
        ),
    ]


# --- families and the driver -------------------------------------------------------------

FAMILIES = ["manifest", "dashboard", "sql", "shapes", "png", "deep"]


def family_series(name: str, tmpdir: Path) -> list[Series]:
    if name == "manifest":
        return manifest_series(tmpdir)
    if name == "dashboard":
        return dashboard_series()
    if name == "sql":
        return sql_series()
    if name == "png":
        return png_series()
    return deep_series()


def run_family(name: str, tmpdir: Path, quick: bool, shape_mb: float) -> int:
    sys.dont_write_bytecode = True  # importing make_manifest leaves nothing in bench/
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    try:
        core()
    except ImportError as exc:
        print(f"ERROR {name}: cannot import quarn._core: {exc}", flush=True)
        return EXIT_ERROR
    if name == "shapes":
        return run_shapes(int((1 if quick else shape_mb) * MB))
    worst = EXIT_PASS
    for series in family_series(name, tmpdir):
        worst = max(worst, run_series(series, quick))
    return worst


def describe(code: int) -> str:
    if code < 0:
        try:
            return f"CRASHED ({signal.Signals(-code).name})"
        except ValueError:
            return f"CRASHED (signal {-code})"
    return {
        EXIT_PASS: "pass",
        EXIT_FAIL: "FAIL (wrong result, not linear or over a goal)",
        EXIT_NOT_IMPLEMENTED: "NOT IMPLEMENTED",
        EXIT_ERROR: "ERROR",
    }.get(code, f"exit code {code}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="only the two smallest sizes")
    parser.add_argument("--family", choices=FAMILIES, action="append", help="run only these")
    parser.add_argument(
        "--shape-mb", type=float, default=10.0, help="size of each SQL shape (default 10 MB)"
    )
    parser.add_argument("--child", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--tmpdir", type=Path, help=argparse.SUPPRESS)
    args = parser.parse_args()
    families = args.family or FAMILIES

    if args.child:
        sys.exit(run_family(families[0], args.tmpdir, args.quick, args.shape_mb))

    print(f"large inputs{' (quick)' if args.quick else ''}: {', '.join(families)}", flush=True)
    results = {}
    with tempfile.TemporaryDirectory(prefix="quarn_large_") as tmp:
        for name in families:
            cmd = [sys.executable, __file__, "--child", "--family", name, "--tmpdir", tmp]
            cmd += ["--shape-mb", str(args.shape_mb)]
            if args.quick:
                cmd.append("--quick")
            start = time.perf_counter()
            code = subprocess.run(cmd, env=os.environ.copy(), check=False).returncode
            results[name] = (code, time.perf_counter() - start)
            for leftover in Path(tmp).iterdir():  # a crashed child leaves its files
                leftover.unlink()
    print("\n== summary", flush=True)
    for name, (code, seconds) in results.items():
        print(f"   {name:<10} {describe(code):<34} ({seconds:.0f} s in all)", flush=True)
    sys.exit(0 if all(code == 0 for code, _ in results.values()) else 1)


if __name__ == "__main__":
    main()
