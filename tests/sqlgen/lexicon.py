"""Names and literal values the generators draw from (all made up for these tests)."""

from __future__ import annotations

from .registry import Gen

COLUMNS = (
    "qty",
    "tonnage",
    "port_id",
    "eta",
    "fee",
    "reading",
    "berth",
    "cargo",
    "tags",
    "meta",
    "hull",
    "dims",
    "crew",
    "draft_m",
    "pier_no",
    "wx",
)
# Words the reference reads as plain names in most places although they are keywords
# somewhere: a column of that name is common in real tables.
KEYWORD_COLUMNS = (
    "name",
    "value",
    "type",
    "status",
    "year",
    "key",
    "date",
    "first",
    "last",
    "offset",
    "filter",
    "format",
    "location",
    "source",
    "result",
    "mode",
    "level",
    "comment",
    "position",
    "language",
)
TABLES = ("shipments", "tariffs", "sensors", "crates", "voyages", "harbors", "lots", "audits")
SCHEMAS = ("ops", "arc", "lake", "stg")
DATABASES = ("fleet", "portdb")
ALIASES = ("s", "v", "h", "x1", "lt", "r2", "src", "tgt")
FUNCTIONS = (
    "upper",
    "lower",
    "round",
    "coalesce",
    "greatest",
    "abs",
    "length",
    "concat",
    "nullif",
    "date_trunc",
    "array_length",
    "to_char",
    "hash_berth",
    "fmt_cost",
)
AGGREGATES = ("sum", "max", "min", "avg", "count", "array_agg", "string_agg", "any_value")
WINDOW_ONLY = ("row_number", "rank", "dense_rank", "ntile", "lag", "lead", "first_value")
STRINGS = ("dock", "N-7", "", "pier's end", "2031-05-04", "a%", "%x_", "k=v", "Zürich")
WORDS = ("alpha", "beta", "gamma", "delta", "omega")
DATE_PARTS = ("YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "WEEK", "QUARTER", "DOW", "EPOCH")
UNITS = ("YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND")


def column(g: Gen) -> str:
    return g.choice(COLUMNS)


def table_name(g: Gen) -> str:
    return g.choice(TABLES)


def alias(g: Gen) -> str:
    return g.choice(ALIASES)


def schema(g: Gen) -> str:
    return g.choice(SCHEMAS)


def function_name(g: Gen) -> str:
    return g.choice(FUNCTIONS)


def quote_ident(g: Gen, name: str) -> str:
    """A quoted identifier as the dialect writes it."""
    if g.dialect == "bigquery" or g.chance(0.05):
        return f"`{name}`"
    return f'"{name}"'


def string(g: Gen, value: str | None = None) -> str:
    v = g.choice(STRINGS) if value is None else value
    return "'" + v.replace("'", "''") + "'"


def integer(g: Gen) -> str:
    return str(g.choice((0, 1, 2, 3, 7, 10, 42, 100, 365, 2031)))


def number(g: Gen) -> str:
    return g.one_of(lambda: integer(g), "1.5", "0.25", "12.0", "1e3", "2.5E-2", ".5")
