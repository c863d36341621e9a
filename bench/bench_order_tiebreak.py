"""order_tiebreak against the engine's own parse time.

The call tokenizes its query once and parses it twice (the query, then the
rewritten text), so it should cost about three parses. The cost of one parse
is measured through order_tiebreak itself on the same query without its ORDER
BY: that call parses once and stops. Two shapes at about 1 KB and 100 KB:

- cte: a chain of common table expressions (joins, CASE, aggregates) and a
  final SELECT of 12 columns; the rewrite appends a few terms;
- wide: one SELECT whose list fills the whole text; the rewrite appends every
  column but three, so the re-parsed text is about a quarter longer.

Prints the times (best of several runs) and the ratio, measured in one run.

    PYTHONPATH=build-dev/python python bench/bench_order_tiebreak.py
"""

from __future__ import annotations

import time

from quarn import _core

TAIL_ORDERED = "ORDER BY o.col_0 DESC, 3, total_1\nLIMIT 100\n"
TAIL_UNORDERED = "LIMIT 100\n"


def select_item(i: int) -> str:
    kind = i % 4
    if kind == 0:
        return f"o.col_{i}"
    if kind == 1:
        return f"sum(o.amount_{i} * 1.5) AS total_{i}"
    if kind == 2:
        return f"CASE WHEN o.flag_{i} > 0 THEN 'yes' ELSE 'no' END AS flag_{i}"
    return f"coalesce(c.\"Customer Name {i}\", 'none')"


def wide_query(target_bytes: int) -> str:
    items = []
    while sum(len(x) + 6 for x in items) < target_bytes - 300:
        items.append(select_item(len(items)))
    return (
        "WITH recent AS (SELECT * FROM orders WHERE ordered_at > DATE '2024-01-01')\n"
        "SELECT\n    " + ",\n    ".join(items) + "\n"
        "FROM recent AS o\nLEFT JOIN customers AS c ON c.id = o.customer_id\n"
        "WHERE o.status IN ('paid', 'shipped')\nGROUP BY ALL\n"
    )


def cte_query(target_bytes: int) -> str:
    ctes = []
    while sum(len(x) for x in ctes) < target_bytes - 600:
        n = len(ctes)
        source = f"step_{n - 1}" if n else "raw_orders"
        ctes.append(
            f"step_{n} AS (\n    SELECT s.customer_id, s.order_id,\n"
            f"        sum(s.amount * {n + 1}) OVER (PARTITION BY s.customer_id ORDER BY s.day)"
            f" AS running_{n},\n"
            f"        CASE WHEN s.status = 'paid' THEN s.amount ELSE 0 END AS paid_{n}\n"
            f"    FROM {source} AS s\n    JOIN customers AS c{n} ON c{n}.id = s.customer_id\n"
            f"    WHERE s.day >= DATE '2024-01-01' AND c{n}.region <> 'test'\n)"
        )
    items = ",\n    ".join(select_item(i) for i in range(12))
    return (
        "WITH " + ",\n".join(ctes) + f"\nSELECT\n    {items}\n"
        f"FROM step_{len(ctes) - 1} AS o\nLEFT JOIN customers AS c ON c.id = o.customer_id\n"
        "GROUP BY ALL\n"
    )


def best(arg: str, repeat: int) -> float:
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        _core.order_tiebreak(arg, "duckdb")
        times.append(time.perf_counter() - start)
    return min(times)


def main() -> None:
    for shape, make in (("cte", cte_query), ("wide", wide_query)):
        for label, size, repeat in (("1 KB", 1_000, 2000), ("100 KB", 100_000, 40)):
            body = make(size)
            ordered, unordered = body + TAIL_ORDERED, body + TAIL_UNORDERED
            result = _core.order_tiebreak(ordered, "duckdb")
            assert result["sql"] is not None, result
            assert _core.order_tiebreak(unordered, "duckdb")["keys"] == []
            t_call = best(ordered, repeat)
            t_parse = best(unordered, repeat)
            print(
                f"{shape:>4} {label:>6}: {len(ordered):>7} bytes, "
                f"{len(result['added']):>4} terms appended; "
                f"order_tiebreak {t_call * 1e6:9.1f} us, one parse {t_parse * 1e6:9.1f} us, "
                f"ratio {t_call / t_parse:4.2f} parses"
            )


if __name__ == "__main__":
    main()
