"""ALTER of each object kind, DROP, TRUNCATE, RENAME and COMMENT ON."""

from __future__ import annotations

from .lexicon import column, string, table_name
from .registry import Gen, construct, variants
from .statement_parts import column_list, key_values, object_name
from .tree import glued, opening, tight

# -- ALTER TABLE ---------------------------------------------------------------------------


@construct("stmt.alter_table", "stmt", weight=2.5)
def alter_table(g: Gen):
    actions = g.many(lambda: g.pick("alter-table-action"), 1, 2 if g.chance(0.3) else 1)
    return [
        "ALTER",
        "TABLE",
        *(["IF", "EXISTS"] if g.chance(0.15) else []),
        *object_name(g),
        actions,
    ]


@construct("alter.add_column", "alter-table-action", weight=3, minimal=True)
def add_column(g: Gen):
    exists = ["IF", "NOT", "EXISTS"] if g.chance(0.15) else []
    return [
        "ADD",
        g.choice(("COLUMN", "COLUMN", "")),
        *exists,
        g.choice(("weight", "mass")),
        g.type(),
        *(["DEFAULT", "0"] if g.chance(0.2) else []),
    ]


@construct("alter.drop_column", "alter-table-action", weight=2)
def drop_column(g: Gen):
    exists = ["IF", "EXISTS"] if g.chance(0.2) else []
    return [
        "DROP",
        g.choice(("COLUMN", "COLUMN", "")),
        *exists,
        column(g),
        g.choice(("", "", "CASCADE", "RESTRICT")),
    ]


@construct("alter.rename_column", "alter-table-action", weight=1.5)
def rename_column(g: Gen):
    return ["RENAME", g.choice(("COLUMN", "")), column(g), "TO", "renamed1"]


@construct("alter.rename_table", "alter-table-action", weight=1.5)
def rename_table(g: Gen):
    return ["RENAME", "TO", g.choice(("lots2", "ops.lots2"))]


@construct("alter.alter_column", "alter-table-action", weight=2)
def alter_column(g: Gen):
    action = g.one_of(
        lambda: ["SET", "DEFAULT", g.expr()],
        lambda: ["DROP", "DEFAULT"],
        lambda: ["SET", "NOT", "NULL"],
        lambda: ["DROP", "NOT", "NULL"],
        lambda: ["TYPE", g.type()],
        lambda: ["SET", "DATA", "TYPE", g.type()],
        lambda: ["COMMENT", string(g, "c")],
    )
    return ["ALTER", g.choice(("COLUMN", "")), column(g), *action]


@construct("alter.add_constraint", "alter-table-action", weight=1)
def add_constraint(g: Gen):
    return ["ADD", *(["CONSTRAINT", "c1"] if g.chance(0.6) else []), g.pick("table-constraint")]


@construct("alter.drop_constraint", "alter-table-action", weight=1)
def drop_constraint(g: Gen):
    what = g.choice(
        (
            ["CONSTRAINT", *(["IF", "EXISTS"] if g.chance(0.2) else []), "c1"],
            ["PRIMARY", "KEY"],
            ["FOREIGN", "KEY", "fk1"],
        )
    )
    return ["DROP", *what, g.choice(("", "CASCADE"))]


@construct("alter.clustering", "alter-table-action", weight=0.7, dialects="S")
def clustering(g: Gen):
    return g.choice(
        (
            ["CLUSTER", "BY", *column_list(g)],
            ["DROP", "CLUSTERING", "KEY"],
            ["SUSPEND", "RECLUSTER"],
            ["RESUME", "RECLUSTER"],
        )
    )


@construct("alter.swap_with", "alter-table-action", weight=0.4, dialects="S")
def swap_with(g: Gen):
    return ["SWAP", "WITH", table_name(g)]


@construct("alter.set_options", "alter-table-action", weight=0.5)
def set_options(g: Gen):
    if g.chance(0.5):
        return ["SET", "OPTIONS", opening("("), "description", "=", string(g, "d"), glued(")")]
    return [
        "SET",
        opening("("),
        key_values(g, (("fillfactor", "70"), ("autovacuum_enabled", "false"))),
        glued(")"),
    ]


@construct("alter.change_modify", "alter-table-action", weight=0.5)
def change_modify(g: Gen):
    head = ["CHANGE", g.choice(("COLUMN", "")), column(g)] if g.chance(0.5) else ["MODIFY"]
    return [
        *head,
        g.choice(("weight", "mass")),
        g.type(),
        *(["NOT", "NULL"] if g.chance(0.3) else []),
        *([g.choice(("FIRST", "AFTER k1"))] if g.chance(0.3) else []),
    ]


@construct("alter.switches", "alter-table-action", weight=0.5)
def switches(g: Gen):
    return g.choice(
        (
            ["ENABLE", "ROW", "LEVEL", "SECURITY"],
            ["DISABLE", g.choice(("TRIGGER", "RULE")), "tr1"],
            ["ENABLE", g.choice(("ALWAYS", "REPLICA", "")), "TRIGGER", "tr1"],
            ["NO", "FORCE", "ROW", "LEVEL", "SECURITY"],
            ["REPLICA", "IDENTITY", g.choice(("FULL", "NOTHING", "USING INDEX ix_fee"))],
            ["ALGORITHM", g.choice(("=", "")), g.choice(("INPLACE", "COPY"))],
            ["LOCK", "=", g.choice(("NONE", "SHARED"))],
            ["AUTO_INCREMENT", "=", "100"],
            ["VALIDATE", "CONSTRAINT", "c1"],
        )
    )


@construct("alter.owner_to", "alter-table-action", weight=0.4)
def owner_to(g: Gen):
    return ["OWNER", "TO", g.choice(("admin1", "CURRENT_USER"))]


# -- ALTER of other objects -----------------------------------------------------------------


@construct("stmt.alter_view", "stmt", weight=0.6)
def alter_view(g: Gen):
    action = g.one_of(
        lambda: [*(column_list(g) if g.chance(0.2) else []), "AS", g.query()],
        lambda: ["RENAME", "TO", "v_new"],
        lambda: ["SET", "SECURE"],
    )
    return [
        "ALTER",
        g.choice(("VIEW", "VIEW", "MATERIALIZED VIEW")),
        *object_name(g, ("v_ships", "v_fees")),
        *action,
    ]


@construct("stmt.alter_schema", "stmt", weight=0.5)
def alter_schema(g: Gen):
    action = g.one_of(
        lambda: ["RENAME", "TO", "mart2"],
        lambda: ["SET", "OPTIONS", opening("("), "description", "=", string(g, "s"), glued(")")],
        lambda: [
            "ADD",
            "REPLICA",
            string(g, "eu"),
            *(["OPTIONS", opening("("), "x", "=", "1", glued(")")] if g.chance(0.3) else []),
        ],
        lambda: ["OWNER", "TO", "admin1"],
    )
    return [
        "ALTER",
        "SCHEMA",
        *(["IF", "EXISTS"] if g.chance(0.1) else []),
        g.choice(("mart", "ops.mart")),
        *action,
    ]


@construct("stmt.alter_user", "stmt", weight=0.5)
def alter_user(g: Gen):
    action = g.one_of(
        lambda: [
            "SET",
            key_values(g, (("DISPLAY_NAME", "'J'"), ("DEFAULT_ROLE", "bi_team")), 1, 2, sep=""),
        ],
        lambda: ["UNSET", g.choice(("DISPLAY_NAME", "TAG dept"))],
        lambda: ["WITH", "PASSWORD", string(g, "pw1")],
        lambda: ["RENAME", "TO", "jdoe2"],
        lambda: ["RESET", "PASSWORD"],
        lambda: ["SET", g.choice(("AUTHENTICATION", "SESSION")), "POLICY", "pol1"],
        lambda: ["UNSET", "PASSWORD", "POLICY"],
        lambda: ["ADD", "MFA", "METHOD", "OTP", *(["COUNT", "=", "2"] if g.chance(0.5) else [])],
        lambda: ["ABORT", "ALL", "QUERIES"],
        lambda: [g.choice(("", "ENCRYPTED")), "PASSWORD", g.choice((string(g, "pw2"), "NULL"))],
    )
    return ["ALTER", "USER", *(["IF", "EXISTS"] if g.chance(0.1) else []), "jdoe", *action]


@construct("stmt.alter_session", "stmt", weight=0.5, dialects="S")
def alter_session(g: Gen):
    if g.chance(0.3):
        return [
            "ALTER",
            "SESSION",
            "UNSET",
            g.many(lambda: g.choice(("QUERY_TAG", "TIMEZONE")), 1, 2),
        ]
    return [
        "ALTER",
        "SESSION",
        "SET",
        key_values(
            g, (("TIMEZONE", "'UTC'"), ("QUERY_TAG", "'x'"), ("WEEK_START", "1")), 1, 2, sep=""
        ),
    ]


ALTER_OTHER = variants(
    "alter",
    {
        "index": lambda g: ["ALTER", "INDEX", "ix_fee", "RENAME", "TO", "ix_fee2"],
        "role": lambda g: [
            "ALTER",
            "ROLE",
            "auditor",
            g.choice(("RENAME TO auditor2", "WITH LOGIN", "SET search_path = mart")),
        ],
        "sequence": lambda g: [
            "ALTER",
            "SEQUENCE",
            "seq1",
            g.choice(("RESTART WITH 1", "INCREMENT BY 2", "RENAME TO seq2")),
        ],
        "type": lambda g: [
            "ALTER",
            "TYPE",
            "mood",
            g.choice(("ADD VALUE 'meh'", "RENAME TO mood2", "RENAME VALUE 'ok' TO 'fine'")),
        ],
        "policy": lambda g: [
            "ALTER",
            "POLICY",
            "p_own",
            "ON",
            "lots",
            g.choice(("RENAME TO p_own2", "TO auditor", "USING (k1 > 0)")),
        ],
        "connector": lambda g: [
            "ALTER",
            "CONNECTOR",
            "feed1",
            g.choice(("SET URL 'jdbc:x'", "SET OWNER USER jdoe", "SET DCPROPERTIES('k' = 'v')")),
        ],
        "dynamic_table": (
            0.7,
            lambda g: [
                "ALTER",
                "DYNAMIC",
                "TABLE",
                "dw.daily",
                g.choice(("REFRESH", "SUSPEND", "RESUME")),
            ],
            "S",
        ),
        "external_table": (
            0.4,
            lambda g: [
                "ALTER",
                "EXTERNAL",
                "TABLE",
                *(["IF", "EXISTS"] if g.chance(0.3) else []),
                "raw.files",
                "REFRESH",
                *([string(g, "day=1/")] if g.chance(0.5) else []),
            ],
            "S",
        ),
        "warehouse": (
            0.5,
            lambda g: [
                "ALTER",
                "WAREHOUSE",
                "wh1",
                g.choice(("SUSPEND", "RESUME", "SET WAREHOUSE_SIZE = 'SMALL'")),
            ],
            "S",
        ),
        "database": lambda g: [
            "ALTER",
            "DATABASE",
            "fleet",
            g.choice(("RENAME TO fleet2", "SET OPTIONS (description = 'd')")),
        ],
        "materialized_view": (
            0.5,
            lambda g: [
                "ALTER",
                "MATERIALIZED",
                "VIEW",
                "mv_load",
                g.choice(("RENAME TO mv2", "CLUSTER BY (k1)", "SUSPEND")),
            ],
        ),
    },
)


@construct("stmt.alter_other", "stmt", weight=1.2, core=True)
def alter_other(g: Gen):
    return [g.pick(ALTER_OTHER)]


# -- DROP, TRUNCATE, RENAME, COMMENT ---------------------------------------------------------


def drop_tail(g: Gen):
    return [g.choice(("", "", "", "CASCADE", "RESTRICT"))]


def if_exists(g: Gen, p: float = 0.35):
    return ["IF", "EXISTS"] if g.chance(p) else []


def names(g: Gen, pool=None, most: int = 1):
    return g.many(lambda: g.group(*object_name(g, pool)), 1, most)


def drop_simple(kind: str, pool=None, most: int = 1):
    return lambda g: [kind, *if_exists(g), names(g, pool, most), *drop_tail(g)]


DROP_FORM = variants(
    "drop",
    {
        "table": (4, drop_simple("TABLE", None, 2)),
        "view": (2, drop_simple("VIEW", ("v_ships", "v_fees"), 2)),
        "materialized_view": (1, drop_simple("MATERIALIZED VIEW", ("mv_load",))),
        "schema": (1.5, drop_simple("SCHEMA", ("mart", "stage1"), 2)),
        "database": (1, drop_simple("DATABASE", ("fleet", "scratch"))),
        "index": (1, drop_simple("INDEX", ("ix_fee",))),
        "sequence": (0.7, drop_simple("SEQUENCE", ("seq1",))),
        "function": (
            1,
            lambda g: [
                "FUNCTION",
                *if_exists(g),
                "f_fee",
                *([tight("("), g.many(g.type, 0, 2), glued(")")] if g.chance(0.5) else []),
                *drop_tail(g),
            ],
        ),
        "procedure": (
            0.5,
            lambda g: [
                "PROCEDURE",
                *if_exists(g),
                "p_load",
                *([tight("("), g.many(g.type, 0, 1), glued(")")] if g.chance(0.5) else []),
            ],
        ),
        "type": (0.6, drop_simple("TYPE", ("mood",))),
        "role": (0.6, drop_simple("ROLE", ("auditor",), 2)),
        "user": (0.5, drop_simple("USER", ("jdoe",))),
        "stage": (0.4, drop_simple("STAGE", ("land",))),
        "secret": (
            0.4,
            lambda g: [g.opt(0.3, "drop.persistent"), "SECRET", *if_exists(g), "s3_main"],
        ),
        "macro": (0.4, lambda g: ["MACRO", g.choice(("", "TABLE")), *if_exists(g), "m_pct"]),
        "stream": (0.3, drop_simple("STREAM", ("st1",))),
        "extension": (0.3, drop_simple("EXTENSION", ("postgis",))),
        "policy": (
            0.3,
            lambda g: [
                "POLICY",
                *if_exists(g),
                "p_own",
                *(["ON", table_name(g)] if g.chance(0.8) else []),
                *drop_tail(g),
            ],
        ),
        "trigger": (
            0.2,
            lambda g: [
                "TRIGGER",
                *if_exists(g),
                "tr1",
                *(["ON", table_name(g)] if g.chance(0.8) else []),
            ],
        ),
        "warehouse": (0.2, drop_simple("WAREHOUSE", ("wh1",))),
        "connector": (0.2, drop_simple("CONNECTOR", ("feed1",))),
    },
)


@construct("stmt.drop", "stmt", weight=3, core=True)
def drop(g: Gen):
    return ["DROP", g.pick(DROP_FORM)]


@construct("drop.persistent", "drop-modifier")
def drop_persistent(g: Gen):
    return [g.choice(("PERSISTENT", "TEMPORARY"))]


@construct("stmt.truncate", "stmt", weight=0.8)
def truncate(g: Gen):
    return [
        "TRUNCATE",
        g.choice(("TABLE", "")),
        *(["IF", "EXISTS"] if g.chance(0.1) else []),
        g.many(lambda: g.group(*object_name(g)), 1, 2),
        *(
            g.choice(
                (
                    ["RESTART", "IDENTITY"],
                    ["CONTINUE", "IDENTITY"],
                    ["CASCADE"],
                    ["ON", "CLUSTER", "main"],
                )
            )
            if g.chance(0.25)
            else []
        ),
    ]


@construct("stmt.rename_table", "stmt", weight=0.3)
def rename_table_statement(g: Gen):
    pair = lambda: g.group(table_name(g), "TO", g.choice(("t_new", "t_old")))
    return ["RENAME", "TABLE", g.many(pair, 1, 2)]


@construct("stmt.comment_on", "stmt", weight=0.5)
def comment_on(g: Gen):
    target = g.choice(
        (
            ["TABLE", table_name(g)],
            ["COLUMN", "lots.k1"],
            ["VIEW", "v_ships"],
            ["SCHEMA", "mart"],
            ["DATABASE", "fleet"],
        )
    )
    return [
        "COMMENT",
        *(["IF", "EXISTS"] if g.chance(0.1) else []),
        "ON",
        *target,
        "IS",
        g.choice((string(g, "about"), "NULL")),
    ]


@construct("stmt.analyze_clauses", "stmt", weight=0.3)
def analyze_clauses(g: Gen):
    clause = lambda: g.one_of(
        lambda: ["PARTITION", opening("("), "k1", "=", "1", glued(")")],
        lambda: ["FOR", "COLUMNS", *([column(g)] if g.chance(0.6) else [])],
        lambda: ["CACHE", "METADATA"],
        lambda: ["NOSCAN"],
        lambda: ["COMPUTE", "STATISTICS"],
    )
    return ["ANALYZE", g.choice(("TABLE", "")), table_name(g), g.many(clause, 1, 2, sep="")]
