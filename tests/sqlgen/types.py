"""Data types (kind "type"), as written in casts and column definitions."""

from __future__ import annotations

from .lexicon import integer
from .registry import Gen, construct
from .tree import glued, tight


@construct("type.simple", "type", weight=6, core=True, leaf=True, minimal=True)
def simple(g: Gen):
    return [
        g.choice(
            (
                "INT",
                "INTEGER",
                "BIGINT",
                "SMALLINT",
                "DOUBLE",
                "REAL",
                "FLOAT",
                "BOOLEAN",
                "DATE",
                "TIME",
                "TIMESTAMP",
                "TEXT",
                "VARCHAR",
                "DECIMAL",
                "NUMERIC",
                "JSON",
                "UUID",
                "BLOB",
            )
        )
    ]


@construct("type.engine_names", "type", weight=2, leaf=True)
def engine_names(g: Gen):
    """Names of one database's own types."""
    by_dialect = {
        "duckdb": ("HUGEINT", "UBIGINT", "UTINYINT", "TIMESTAMPTZ", "INTERVAL", "BITSTRING"),
        "bigquery": ("INT64", "FLOAT64", "STRING", "BYTES", "BIGNUMERIC", "GEOGRAPHY", "DATETIME"),
        "snowflake": ("VARIANT", "OBJECT", "ARRAY", "NUMBER", "TIMESTAMP_NTZ", "TIMESTAMP_TZ"),
        "generic": ("DOUBLE PRECISION", "CHARACTER VARYING", "BYTEA", "INT4", "FLOAT8", "CLOB"),
    }
    pool = by_dialect[g.dialect] if g.chance(0.85) else by_dialect[g.choice(list(by_dialect))]
    return [g.choice(pool)]


@construct("type.length", "type", weight=2, leaf=True)
def length(g: Gen):
    return [
        g.choice(("VARCHAR", "CHAR", "TEXT", "STRING", "BINARY")),
        tight("("),
        integer(g),
        glued(")"),
    ]


@construct("type.length_max", "type", weight=0.7, leaf=True)
def length_max(g: Gen):
    return [g.choice(("VARCHAR", "NVARCHAR", "VARBINARY")), tight("("), "MAX", glued(")")]


@construct("type.precision_scale", "type", weight=2, leaf=True)
def precision_scale(g: Gen):
    name = g.choice(("DECIMAL", "NUMERIC", "NUMBER", "DEC"))
    if g.chance(0.3):
        return [name, tight("("), g.choice(("10", "38")), glued(")")]
    return [
        name,
        tight("("),
        g.choice(("18", "9", "38")),
        glued(","),
        g.choice(("2", "0", "4")),
        glued(")"),
    ]


@construct("type.time_precision", "type", weight=1, leaf=True)
def time_precision(g: Gen):
    base = g.choice(("TIMESTAMP", "TIME", "DATETIME"))
    tz = g.choice((None, "WITH TIME ZONE", "WITHOUT TIME ZONE"))
    return [base, tight("("), g.choice(("3", "6", "9")), glued(")"), tz]


@construct("type.with_time_zone", "type", weight=0.7, leaf=True)
def with_time_zone(g: Gen):
    return [g.choice(("TIMESTAMP", "TIME")), g.choice(("WITH", "WITHOUT")), "TIME", "ZONE"]


@construct("type.array_brackets", "type", weight=1, dialects="GD")
def array_brackets(g: Gen):
    inner = g.type()
    if g.chance(0.3):
        return [inner, tight("["), integer(g), glued("]")]
    return [inner, glued("[]")]


@construct("type.array_angle", "type", weight=1, dialects="GB")
def array_angle(g: Gen):
    return ["ARRAY", tight("<"), g.type(), glued(">")]


@construct("type.struct_angle", "type", weight=1, dialects="GB")
def struct_angle(g: Gen):
    fields = g.many(
        lambda: g.group(
            g.choice(("k1", "k2", "lbl", "amt")), g.type(), g.opt(0.1, "type.field_options")
        ),
        1,
        3,
    )
    return ["STRUCT", tight("<"), fields, glued(">")]


@construct("type.field_options", "type-part", dialects="GB")
def field_options(g: Gen):
    return ["OPTIONS", tight("("), "description", "=", "'lbl'", glued(")")]


@construct("type.struct_paren", "type", weight=1, dialects="D")
def struct_paren(g: Gen):
    fields = g.many(lambda: g.group(g.choice(("k1", "k2", "lbl", "amt")), g.type()), 1, 3)
    return [g.choice(("STRUCT", "ROW")), tight("("), fields, glued(")")]


@construct("type.map", "type", weight=0.7, dialects="D")
def map_type(g: Gen):
    return ["MAP", tight("("), g.type(), glued(","), g.type(), glued(")")]


@construct("type.custom", "type", weight=0.5, leaf=True)
def custom(g: Gen):
    return [g.choice(("ops.berth_kind", "geo_point", "mood", '"Quoted Type"'))]


@construct("type.struct_unnamed", "type", weight=0.3)
def struct_unnamed(g: Gen):
    return ["STRUCT", tight("("), g.many(g.type, 1, 2), glued(")")]


@construct("type.unbalanced_angle", "type", weight=0.2, leaf=True)
def unbalanced_angle(g: Gen):
    return [g.choice(("ARRAY<INT64>>", "STRUCT<a STRUCT<b INT64>>>", "ARRAY<ARRAY<INT>"))]


@construct("type.enum", "type", weight=0.3, leaf=True)
def enum(g: Gen):
    if g.chance(0.5):
        return [
            g.choice(("Enum8", "Enum16")),
            tight("("),
            "'lo'",
            "=",
            "1",
            glued(","),
            "'hi'",
            "=",
            "2",
            glued(")"),
        ]
    return ["ENUM", tight("("), "'lo'", glued(","), "'hi'", glued(")")]
