"""CREATE TABLE and CREATE VIEW with their column definitions, constraints and options."""

from __future__ import annotations

from .lexicon import column, string, table_name
from .registry import Gen, construct
from .statement_parts import column_list, key_values, object_name, options
from .tree import Node, glued, opening


def lifetime(g: Gen):
    return [
        g.opt(0.2, "create.or_replace"),
        g.opt(0.1, "create.temporary")
        or g.opt(0.03, "create.transient")
        or g.opt(0.02, "create.modifier_pair"),
    ]


@construct("create.or_replace", "create-modifier")
def or_replace(g: Gen):
    return ["OR", "REPLACE"]


@construct("create.temporary", "create-modifier")
def temporary(g: Gen):
    return [g.choice(("TEMP", "TEMPORARY", "LOCAL TEMPORARY", "GLOBAL TEMPORARY"))]


@construct("create.transient", "create-modifier", dialects="S")
def transient(g: Gen):
    return [g.choice(("TRANSIENT", "VOLATILE"))]


@construct("create.modifier_pair", "create-modifier")
def modifier_pair(g: Gen):
    return [g.choice(("GLOBAL LOCAL", "TEMPORARY TRANSIENT", "TEMP VOLATILE", "LOCAL TEMP"))]


@construct("create.if_not_exists", "create-modifier")
def if_not_exists(g: Gen):
    return ["IF", "NOT", "EXISTS"]


# -- column definitions --------------------------------------------------------------------


@construct("column.not_null", "column-option", weight=3)
def not_null(g: Gen):
    return [g.choice(("NOT NULL", "NULL"))]


@construct("column.default", "column-option", weight=2)
def default(g: Gen):
    return ["DEFAULT", g.choice(("0", "'x'", "CURRENT_TIMESTAMP", "(1 + 2)", "now()"))]


@construct("column.primary_key", "column-option", weight=1.5)
def primary_key(g: Gen):
    return ["PRIMARY", "KEY"]


@construct("column.unique", "column-option", weight=1)
def unique(g: Gen):
    return ["UNIQUE"]


@construct("column.references", "column-option", weight=1)
def references(g: Gen):
    action = g.choice(([], ["ON", "DELETE", "CASCADE"], ["ON", "UPDATE", "SET", "NULL"]))
    return ["REFERENCES", table_name(g), opening("("), "k1", glued(")"), *action]


@construct("column.check", "column-option", weight=1)
def check(g: Gen):
    return ["CHECK", opening("("), g.expr(), glued(")")]


@construct("column.comment", "column-option", weight=1)
def comment(g: Gen):
    return ["COMMENT", string(g, "c")]


@construct("column.collate", "column-option", weight=0.5)
def collate(g: Gen):
    return ["COLLATE", g.choice(('"de_DE"', "'en-ci'", "nocase"))]


@construct("column.generated", "column-option", weight=0.5)
def generated(g: Gen):
    return g.choice(
        (
            [
                "GENERATED",
                "ALWAYS",
                "AS",
                opening("("),
                "k1 + 1",
                glued(")"),
                g.choice(("STORED", "VIRTUAL", "")),
            ],
            ["GENERATED", "BY", "DEFAULT", "AS", "IDENTITY"],
            ["AS", opening("("), "k1 * 2", glued(")")],
        )
    )


@construct("column.identity", "column-option", weight=0.5)
def identity(g: Gen):
    return [
        g.choice(
            (
                "AUTOINCREMENT",
                "AUTO_INCREMENT",
                "IDENTITY",
                "IDENTITY(1, 1)",
                "AUTOINCREMENT START 1 INCREMENT 1",
            )
        )
    ]


@construct("column.characteristics", "column-option", weight=0.3)
def characteristics(g: Gen):
    parts = g.choice(
        (
            ["DEFERRABLE", "INITIALLY", "DEFERRED"],
            ["NOT", "DEFERRABLE"],
            ["INITIALLY", "IMMEDIATE"],
            ["NOT", "ENFORCED"],
            ["ENFORCED", "NOT", "ENFORCED"],
            ["DEFERRABLE", "INITIALLY", "LATER"],
        )
    )
    return ["UNIQUE", *parts]


@construct("column.options_bigquery", "column-option", weight=0.4, dialects="B")
def column_options(g: Gen):
    return ["OPTIONS", opening("("), "description", "=", string(g, "d"), glued(")")]


def column_def(g: Gen):
    opts = [g.pick("column-option") for _ in range(g.rng.choice((0, 0, 1, 1, 2)))]
    return g.group(g.choice(("k1", "k2", "amount", "note", "ts")), g.type(), *opts)


@construct("tconstraint.primary_key", "table-constraint")
def t_primary_key(g: Gen):
    name = ["CONSTRAINT", "pk1"] if g.chance(0.3) else []
    return [*name, "PRIMARY", "KEY", *column_list(g, 1, 2)]


@construct("tconstraint.unique", "table-constraint")
def t_unique(g: Gen):
    return ["UNIQUE", *column_list(g, 1, 2)]


@construct("tconstraint.foreign_key", "table-constraint")
def t_foreign_key(g: Gen):
    return [
        "FOREIGN",
        "KEY",
        opening("("),
        "k1",
        glued(")"),
        "REFERENCES",
        table_name(g),
        opening("("),
        "k1",
        glued(")"),
    ]


@construct("tconstraint.check", "table-constraint")
def t_check(g: Gen):
    name = ["CONSTRAINT", "ck1"] if g.chance(0.3) else []
    tail = [g.choice(("ENFORCED", "NOT ENFORCED"))] if g.chance(0.2) else []
    return [*name, "CHECK", opening("("), g.expr(), glued(")"), *tail]


def elements(g: Gen) -> Node:
    """Column definitions, then now and then a table constraint."""
    cols = [column_def(g) for _ in range(g.rng.randint(1, 3))]
    cons = [g.pick("table-constraint") for _ in range(g.rng.choice((0, 0, 0, 1)))]
    return Node("", "list", cols + cons, sep=glued(","), least=1)


# -- CREATE TABLE -------------------------------------------------------------------------


@construct("stmt.create_table", "stmt", weight=4)
def create_table(g: Gen):
    body = g.one_of(
        lambda: [opening("("), elements(g), glued(")")],
        lambda: [opening("("), elements(g), glued(")")],
        lambda: [g.build("create_table.as_query")],
        lambda: [g.build("create_table.like")],
        lambda: [g.build("create_table.clone")],
    )
    props = options(
        g,
        g.opt(0.06, "table.cluster_by"),
        g.opt(0.06, "table.partition_by"),
        g.opt(0.05, "table.options"),
        g.opt(0.05, "table.comment_eq"),
        g.opt(0.04, "table.with_options"),
        g.opt(0.04, "table.on_commit"),
        g.opt(0.03, "table.snowflake_properties"),
        g.opt(0.02, "table.copy_grants"),
        g.opt(0.02, "table.snowflake_policy_tag"),
    )
    as_query = []
    columns_given = isinstance(body[0], str)
    if columns_given and g.chance(0.1):
        as_query = [g.build("create_table.as_query")]
    return [
        "CREATE",
        *lifetime(g),
        "TABLE",
        g.opt(0.15, "create.if_not_exists"),
        *object_name(g),
        *body,
        *props,
        *as_query,
    ]


@construct("create_table.as_query", "create-table-body")
def as_query(g: Gen):
    return ["AS", g.query()]


@construct("create_table.like", "create-table-body")
def like(g: Gen):
    return ["LIKE", table_name(g)]


@construct("create_table.clone", "create-table-body")
def clone(g: Gen):
    return ["CLONE", table_name(g)]


@construct("table.cluster_by", "table-option")
def cluster_by(g: Gen):
    return ["CLUSTER", "BY", g.choice((column_list(g), [column(g)]))]


@construct("table.partition_by", "table-option")
def partition_by(g: Gen):
    return ["PARTITION", "BY", g.choice((column_list(g), [column(g)], ["DATE(ts)"]))]


@construct("table.options", "table-option", dialects="B")
def table_options(g: Gen):
    return [
        "OPTIONS",
        opening("("),
        key_values(g, (("description", "'d'"), ("expiration_days", "3"))),
        glued(")"),
    ]


@construct("table.comment_eq", "table-option")
def comment_eq(g: Gen):
    return ["COMMENT", g.choice(("=", "=", "")), string(g, "raw")]


@construct("table.with_options", "table-option")
def with_options(g: Gen):
    return [
        "WITH",
        opening("("),
        key_values(g, (("fillfactor", "70"), ("format", "'parquet'"))),
        glued(")"),
    ]


@construct("table.on_commit", "table-option")
def on_commit(g: Gen):
    return ["ON", "COMMIT", g.choice(("DELETE ROWS", "PRESERVE ROWS", "DROP"))]


@construct("table.snowflake_properties", "table-option", dialects="S")
def snowflake_properties(g: Gen):
    pairs = (
        ("DATA_RETENTION_TIME_IN_DAYS", "3"),
        ("CHANGE_TRACKING", "TRUE"),
        ("DEFAULT_DDL_COLLATION", "'en'"),
    )
    return [key_values(g, pairs, 1, 2, sep="")]


@construct("table.snowflake_policy_tag", "table-option", dialects="S")
def snowflake_policy_tag(g: Gen):
    with_word = ["WITH"] if g.chance(0.4) else []
    return g.choice(
        (
            [*with_word, "ROW", "ACCESS", "POLICY", "rap_1", "ON", opening("("), "k1", glued(")")],
            [*with_word, "AGGREGATION", "POLICY", "gov.agg_1"],
            [*with_word, "TAG", opening("("), "cost_tag", "=", "'fin'", glued(")")],
        )
    )


@construct("table.copy_grants", "table-option", dialects="S")
def copy_grants(g: Gen):
    return ["COPY", "GRANTS"]


# -- CREATE VIEW --------------------------------------------------------------------------


@construct("stmt.create_view", "stmt", weight=2.5)
def create_view(g: Gen):
    kind = (
        g.opt(0.1, "view.materialized")
        or g.opt(0.05, "view.secure")
        or g.opt(0.03, "view.recursive")
    )
    head = [
        "CREATE",
        g.opt(0.03, "view.or_alter") or g.opt(0.25, "create.or_replace"),
        g.opt(0.06, "create.temporary"),
        kind,
        "VIEW",
    ]
    props = options(
        g,
        g.opt(0.06, "view.comment_eq"),
        g.opt(0.05, "view.with_options"),
        g.opt(0.04, "view.options"),
        g.opt(0.03, "view.cluster_by"),
        g.opt(0.02, "table.copy_grants"),
        g.opt(0.02, "table.snowflake_policy_tag"),
    )
    cols = g.opt(0.2, "view.columns") or g.opt(0.04, "view.column_comments")
    return [
        *head,
        g.opt(0.1, "create.if_not_exists"),
        *object_name(g, ("v_ships", "v_fees", "mv_load")),
        cols,
        *props,
        "AS",
        g.query(),
    ]


@construct("view.or_alter", "view-modifier")
def view_or_alter(g: Gen):
    return ["OR", "ALTER"]


@construct("view.materialized", "view-modifier")
def view_materialized(g: Gen):
    return ["MATERIALIZED"]


@construct("view.secure", "view-modifier", dialects="S")
def view_secure(g: Gen):
    return ["SECURE"]


@construct("view.recursive", "view-modifier")
def view_recursive(g: Gen):
    return ["RECURSIVE"]


@construct("view.columns", "view-option")
def view_columns(g: Gen):
    return column_list(g)


@construct("view.column_comments", "view-option")
def view_column_comments(g: Gen):
    return [opening("("), "k1", "COMMENT", string(g, "key"), glued(","), "k2", glued(")")]


@construct("view.comment_eq", "view-option")
def view_comment_eq(g: Gen):
    return ["COMMENT", g.choice(("=", "=", "")), string(g, "daily")]


@construct("view.with_options", "view-option")
def view_with_options(g: Gen):
    return [
        "WITH",
        opening("("),
        key_values(g, (("check_option", "'local'"), ("security_barrier", "true"))),
        glued(")"),
    ]


@construct("view.options", "view-option", dialects="B")
def view_options(g: Gen):
    return ["OPTIONS", opening("("), "description", "=", string(g, "v"), glued(")")]


@construct("view.cluster_by", "view-option")
def view_cluster_by(g: Gen):
    return ["CLUSTER", "BY", opening("("), column(g), glued(")")]
