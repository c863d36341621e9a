"""parse_vistrel on a chart query file with a 2,000-line SQL section.

Compares the whole call with parsing the same SQL through sqloxide
(``parse_sql``) and sqlglot (``parse_one``), and measures what the directive
lines cost: the same directive section under a one-line SQL query, as a share
of the whole call. The split of the file into lines and the search for the
VISUALISE line over the 2,000 SQL lines are not in that figure; they cannot be
timed apart from the SQL parse from Python (an instruction count of one call
under callgrind gives them with the directive lines about 1.5% of the call).
Prints best-of-N times and ratios from one run.

    PYTHONPATH=build-dev/python python bench/bench_parse_vistrel.py
"""

from __future__ import annotations

import argparse
import time

from quarn import _core

DIRECTIVES = """VISUALISE month AS x, revenue AS y, region AS color
DRAW bar
LABEL title => 'Revenue by month'
LABEL x => "Month"
LABEL y => 'Revenue (EUR)'
CONFIG width => 960
CONFIG height => 540
INTERACT zoom, tooltip, legend-filter
"""


def big_sql(lines: int) -> str:
    """Analytics SQL of about `lines` lines: CTEs over dbt refs, joins, CASE,
    window functions, subqueries, an ORDER BY at the end."""
    ctes = []
    n = 0
    i = 0
    while n + 6 < lines:
        ctes.append(
            f"""step_{i} AS (
    SELECT
        o.order_id,
        o.customer_id,
        date_trunc('month', o.ordered_at) AS month,
        CASE WHEN o.status IN ('paid', 'shipped') THEN o.amount_{i} ELSE 0 END AS revenue,
        c.region,
        row_number() OVER (PARTITION BY o.customer_id ORDER BY o.ordered_at DESC) AS rn,
        (SELECT max(p.price) FROM {{{{ ref('products') }}}} AS p WHERE p.sku = o.sku) AS top
    FROM {{{{ ref('orders') }}}} AS o
    JOIN {{{{ source('crm', 'customers') }}}} AS c ON c.customer_id = o.customer_id
    WHERE o.ordered_at >= DATE '2024-01-01' AND o.amount_{i} BETWEEN 1 AND 100000
)"""
        )
        n += 13
        i += 1
    return (
        "WITH\n"
        + ",\n".join(ctes)
        + f"""
SELECT month, region, sum(revenue) AS revenue
FROM step_{i - 1}
WHERE rn = 1
GROUP BY month, region
ORDER BY month, region"""
    )


def best(fn, repeat: int) -> float:
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--lines", type=int, default=2000)
    parser.add_argument("--repeat", type=int, default=20)
    args = parser.parse_args()

    sql = big_sql(args.lines)
    text = sql + "\n" + DIRECTIVES
    small = "SELECT month, revenue, region FROM t\n" + DIRECTIVES
    result = _core.parse_vistrel(text, "bench.vistrel")
    assert result["sql_warning"] is None, result["sql_warning"]
    # The peers cannot read dbt calls; give them the names the calls point at.
    plain_sql = (
        sql.replace("{{ ref('products') }}", "products")
        .replace("{{ ref('orders') }}", "orders")
        .replace("{{ source('crm', 'customers') }}", "crm.customers")
    )

    t_full = best(lambda: _core.parse_vistrel(text, "bench.vistrel"), args.repeat)
    t_small = best(lambda: _core.parse_vistrel(small, "bench.vistrel"), args.repeat * 50)
    print(f"SQL section: {sql.count(chr(10)) + 1} lines, {len(sql.encode()) / 1024:.0f} KiB")
    print(f"parse_vistrel, whole call:             {t_full * 1e3:9.3f} ms")
    print(f"parse_vistrel, one-line SQL:           {t_small * 1e3:9.3f} ms")
    print(f"directive lines alone, share:          {t_small / t_full * 100:9.2f} %")

    try:
        import sqloxide
    except ImportError:
        print("sqloxide: not installed (pip install sqloxide)")
    else:
        t = best(lambda: sqloxide.parse_sql(plain_sql, dialect="generic"), args.repeat)
        print(f"sqloxide.parse_sql:                    {t * 1e3:9.3f} ms  ({t / t_full:.1f}x)")
    try:
        import sqlglot
    except ImportError:
        print("sqlglot: not installed (pip install sqlglot)")
    else:
        t = best(lambda: sqlglot.parse_one(plain_sql), max(3, args.repeat // 5))
        print(f"sqlglot.parse_one:                     {t * 1e3:9.3f} ms  ({t / t_full:.1f}x)")


if __name__ == "__main__":
    main()
