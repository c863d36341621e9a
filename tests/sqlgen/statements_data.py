"""Data movement and utility statements: COPY, COPY INTO, UNLOAD, stage listing, and
DuckDB's ATTACH / INSTALL / PRAGMA / PREPARE / CACHE / VACUUM / EXPORT ... statements."""

from __future__ import annotations

from .lexicon import column, string, table_name
from .registry import Gen, construct, variants
from .statement_parts import column_list, key_values, object_name
from .tree import glued, opening, tight

COPY_OPTIONS = (
    ("FORMAT", "csv"),
    ("FORMAT", "parquet"),
    ("HEADER", ""),
    ("HEADER", "true"),
    ("DELIMITER", "','"),
    ("COMPRESSION", "zstd"),
    ("NULL", "'NA'"),
    ("PARTITION_BY", "(k1, k2)"),
)


@construct("stmt.copy", "stmt", weight=1.2)
def copy(g: Gen):
    source = g.one_of(
        lambda: [table_name(g), *(column_list(g) if g.chance(0.2) else [])],
        lambda: [opening("("), g.query(), glued(")")],
    )
    direction = g.choice(("TO", "TO", "FROM"))
    target = g.choice(("'out/lots.csv'", "'x.parquet'", "STDOUT", "STDIN"))
    opts = g.one_of(
        list,
        lambda: [opening("("), key_values(g, COPY_OPTIONS, 1, 3, eq=""), glued(")")],
        lambda: ["WITH", opening("("), key_values(g, COPY_OPTIONS, 1, 2, eq=""), glued(")")],
        lambda: [g.choice(("CSV HEADER", "CSV", "DELIMITER ','", "BINARY"))],
    )
    return ["COPY", *source, direction, target, *opts]


@construct("stmt.copy_into", "stmt", weight=0.8, dialects="S")
def copy_into(g: Gen):
    stage = lambda: g.choice(("@land/x/", "@ops.land/2031/", "@%lots", "@~/tmp/", "'s3://bkt/in/'"))
    into, source = g.one_of(
        lambda: ([*object_name(g)], [stage()]),
        lambda: (
            [*object_name(g)],
            [opening("("), "SELECT", "s.$1", glued(","), "s.$2", "FROM", stage(), "s", glued(")")],
        ),
        lambda: ([stage()], [table_name(g)]),
        lambda: ([stage()], [opening("("), g.query(), glued(")")]),
    )
    opts = key_values(
        g,
        (
            ("FILE_FORMAT", "(TYPE = CSV SKIP_HEADER = 1)"),
            ("PATTERN", "'.*[.]csv'"),
            ("ON_ERROR", "CONTINUE"),
            ("FILES", "('a.csv')"),
            ("PURGE", "TRUE"),
            ("HEADER", "TRUE"),
        ),
        0,
        3,
        sep="",
    )
    return [
        "COPY",
        "INTO",
        *into,
        "FROM",
        *source,
        *(["PARTITION", "BY", column(g)] if g.chance(0.05) else []),
        opts,
    ]


@construct("stmt.unload", "stmt", weight=0.4)
def unload(g: Gen):
    query = g.one_of(lambda: string(g, "SELECT 1"), lambda: g.query())
    opts = g.choice(
        (
            [],
            ["IAM_ROLE", "'arn:x'"],
            ["FORMAT", "AS", "PARQUET"],
            ["WITH", opening("("), "format", "=", "'ORC'", glued(")")],
            ["PARTITION", "BY", opening("("), "k1", glued(")")],
            ["IAM_ROLE", "DEFAULT", "CSV", "QUOTE", "AS", "'|'", "HEADER"],
            ["MAXFILESIZE", g.choice(("", "AS")), "64", g.choice(("MB", "GB", "KB"))],
            ["PARALLEL", g.choice(("OFF", "TRUE", "x"))],
            ["MANIFEST", "VERBOSE", "ENCRYPTED", "AUTO", "GZIP"],
        )
    )
    return ["UNLOAD", opening("("), query, glued(")"), "TO", string(g, "s3://bkt/out/"), *opts]


@construct("stmt.stage_list_remove", "stmt", weight=0.4, dialects="S")
def stage_list_remove(g: Gen):
    pattern = ["PATTERN", "=", "'.*'"] if g.chance(0.3) else []
    return [
        g.choice(("LIST", "LS", "REMOVE", "RM")),
        g.choice(("@land", "@land/2031/", "@~/scratch/", "@%lots")),
        *pattern,
    ]


@construct("stmt.put_get", "stmt", weight=0.2, dialects="S")
def put_get(g: Gen):
    return g.choice((["PUT", "file:///tmp/x.csv", "@land"], ["GET", "@land/x.csv", "file:///tmp/"]))


# -- DuckDB utility statements ------------------------------------------------------------------


UTILITY = variants(
    "utility",
    {
        "attach": (
            1,
            lambda g: [
                "ATTACH",
                g.choice(("", "DATABASE")),
                *(["IF", "NOT", "EXISTS"] if g.chance(0.2) else []),
                string(g, "side.db"),
                *(["AS", "side"] if g.chance(0.7) else []),
            ],
            "D",
        ),
        "attach_options": (
            0.5,
            lambda g: [
                "ATTACH",
                string(g, "side.db"),
                "AS",
                "side",
                opening("("),
                g.choice(("READ_ONLY", "TYPE sqlite")),
                glued(")"),
            ],
            "D",
        ),
        "detach": (
            1,
            lambda g: [
                "DETACH",
                g.choice(("", "DATABASE")),
                *(["IF", "EXISTS"] if g.chance(0.2) else []),
                "side",
            ],
            "GD",
        ),
        "install": (1, lambda g: ["INSTALL", g.choice(("httpfs", "spatial", "'json'"))], "GD"),
        "force_install": (
            0.4,
            lambda g: [
                g.choice(("FORCE INSTALL", "INSTALL")),
                "httpfs",
                "FROM",
                g.choice(("community", "'https://x'")),
            ],
            "D",
        ),
        "load": (1, lambda g: ["LOAD", g.choice(("httpfs", "spatial", "'json'"))], "GD"),
        "pragma_call": (0.7, lambda g: ["PRAGMA", "table_info", tight("("), "'lots'", glued(")")]),
        "pragma_assign": (0.7, lambda g: ["PRAGMA", "threads", "=", "4"]),
        "pragma_name": (0.5, lambda g: ["PRAGMA", g.choice(("version", "enable_profiling"))]),
        "prepare": (
            1,
            lambda g: [
                "PREPARE",
                "q1",
                *([opening("("), "INT", glued(")")] if g.chance(0.2) else []),
                "AS",
                g.query(),
            ],
        ),
        "execute": (
            1,
            lambda g: [
                "EXECUTE",
                "q1",
                *([tight("("), g.many(g.expr, 1, 2), glued(")")] if g.chance(0.7) else []),
            ],
        ),
        "deallocate": (0.7, lambda g: ["DEALLOCATE", g.choice(("", "PREPARE")), "q1"]),
        "cache": (
            0.5,
            lambda g: [
                "CACHE",
                g.choice(("", "LAZY")),
                "TABLE",
                table_name(g),
                *(["AS", g.query()] if g.chance(0.3) else []),
            ],
        ),
        "uncache": (
            0.4,
            lambda g: [
                "UNCACHE",
                "TABLE",
                *(["IF", "EXISTS"] if g.chance(0.3) else []),
                table_name(g),
            ],
        ),
        "checkpoint": (
            0.6,
            lambda g: [
                g.choice(("CHECKPOINT", "FORCE CHECKPOINT")),
                *(["side"] if g.chance(0.2) else []),
            ],
            "D",
        ),
        "vacuum": (
            0.6,
            lambda g: [
                "VACUUM",
                *(
                    [g.choice(("FULL", "SORT ONLY", "DELETE ONLY", "REINDEX"))]
                    if g.chance(0.3)
                    else []
                ),
                *(
                    [table_name(g), *(["TO", "75", "PERCENT"] if g.chance(0.3) else [])]
                    if g.chance(0.5)
                    else []
                ),
            ],
        ),
        "analyze": (
            0.8,
            lambda g: [
                "ANALYZE",
                *([g.choice(("TABLE", "")), table_name(g)] if g.chance(0.7) else []),
            ],
        ),
        "analyze_statistics": (
            0.3,
            lambda g: ["ANALYZE", "TABLE", table_name(g), "COMPUTE", "STATISTICS"],
        ),
        "export_database": (
            0.5,
            lambda g: [
                "EXPORT",
                "DATABASE",
                string(g, "dump1"),
                *([opening("("), "FORMAT", "parquet", glued(")")] if g.chance(0.5) else []),
            ],
            "D",
        ),
        "import_database": (0.4, lambda g: ["IMPORT", "DATABASE", string(g, "dump1")], "D"),
        "export_data": (
            0.4,
            lambda g: [
                "EXPORT",
                "DATA",
                "OPTIONS",
                opening("("),
                "uri",
                "=",
                "'gs://b/*.csv'",
                glued(")"),
                "AS",
                g.query(),
            ],
            "B",
        ),
        "summarize": (
            0.6,
            lambda g: ["SUMMARIZE", g.one_of(lambda: table_name(g), lambda: g.query())],
            "D",
        ),
        "load_data": (
            0.4,
            lambda g: [
                "LOAD",
                "DATA",
                g.choice(("", "LOCAL")),
                "INPATH",
                string(g, "in/y.csv"),
                "INTO",
                "TABLE",
                table_name(g),
            ],
        ),
    },
)


@construct("stmt.utility", "stmt", weight=4, core=True)
def utility(g: Gen):
    return [g.pick(UTILITY)]
