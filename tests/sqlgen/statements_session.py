"""Transactions and the session: BEGIN / COMMIT / ROLLBACK / SAVEPOINT, SET, RESET, USE,
SHOW, DESCRIBE and EXPLAIN."""

from __future__ import annotations

from .lexicon import column, string, table_name
from .registry import Gen, construct, variants
from .statement_parts import nested_statement, object_name
from .tree import glued, opening

# -- transactions ----------------------------------------------------------------------------


def transaction_modes(g: Gen, p: float = 0.4):
    mode = lambda: g.choice(
        (
            "ISOLATION LEVEL SERIALIZABLE",
            "ISOLATION LEVEL READ COMMITTED",
            "ISOLATION LEVEL REPEATABLE READ",
            "READ ONLY",
            "READ WRITE",
        )
    )
    return [g.many(mode, 1, 2)] if g.chance(p) else []


TRANSACTION = variants(
    "transaction",
    {
        "begin": (2, lambda g: ["BEGIN", g.choice(("", "TRANSACTION", "WORK"))]),
        "begin_mode": (
            0.5,
            lambda g: ["BEGIN", g.choice(("DEFERRED", "IMMEDIATE", "EXCLUSIVE")), "TRANSACTION"],
        ),
        "start": (1, lambda g: ["START", "TRANSACTION", *transaction_modes(g)]),
        "commit": (2, lambda g: ["COMMIT", g.choice(("", "", "WORK", "TRANSACTION"))]),
        "end": (0.5, lambda g: ["END", g.choice(("", "TRANSACTION"))]),
        "chain": (
            1,
            lambda g: [
                g.choice(("COMMIT", "ROLLBACK")),
                g.choice(("", "WORK")),
                "AND",
                g.choice(("CHAIN", "NO CHAIN")),
            ],
        ),
        "rollback": (1.5, lambda g: ["ROLLBACK", g.choice(("", "WORK", "TRANSACTION"))]),
        "rollback_to": (
            1,
            lambda g: [
                "ROLLBACK",
                g.choice(("", "TRANSACTION")),
                "TO",
                g.choice(("SAVEPOINT", "")),
                "sp1",
            ],
        ),
        "abort": (0.3, lambda g: ["ABORT"]),
        "savepoint": (1, lambda g: ["SAVEPOINT", "sp1"]),
        "release": (1, lambda g: ["RELEASE", g.choice(("SAVEPOINT", "")), "sp1"]),
        "set_transaction": (
            0.7,
            lambda g: [
                "SET",
                g.choice(("TRANSACTION", "SESSION CHARACTERISTICS AS TRANSACTION")),
                *(transaction_modes(g, 1.0)),
            ],
        ),
    },
)


@construct("stmt.transaction", "stmt", weight=3, core=True)
def transaction(g: Gen):
    return [g.pick(TRANSACTION)]


# -- SET, RESET, USE --------------------------------------------------------------------------


def set_value(g: Gen):
    return g.one_of(
        lambda: [g.expr()],
        lambda: [string(g, "utc")],
        lambda: ["DEFAULT"],
        lambda: [g.many(lambda: string(g), 2, 2)],
    )


def set_name(g: Gen):
    return g.choice(("search_path", "timezone", "my.var", "threads", "v_total"))


SET_FORM = variants(
    "set",
    {
        "assign": (4, lambda g: ["SET", set_name(g), "=", *set_value(g)]),
        "to": (2, lambda g: ["SET", set_name(g), "TO", *set_value(g)]),
        "scoped": (
            1.5,
            lambda g: [
                "SET",
                g.choice(("SESSION", "LOCAL", "GLOBAL")),
                set_name(g),
                g.choice(("=", "TO")),
                *set_value(g),
            ],
        ),
        "user_variable": (0.5, lambda g: ["SET", "@v1", "=", g.expr()]),
        "time_zone": (
            0.7,
            lambda g: ["SET", "TIME", "ZONE", g.choice(("'UTC'", "LOCAL", "DEFAULT"))],
        ),
        "names": (
            0.4,
            lambda g: [
                "SET",
                "NAMES",
                g.choice(("utf8", "'latin1'")),
                *(["COLLATE", "'c'"] if g.chance(0.3) else []),
            ],
        ),
        "role": (0.4, lambda g: ["SET", "ROLE", g.choice(("auditor", "NONE"))]),
        "variable_keyword": (0.4, lambda g: ["SET", "VARIABLE", "v1", "=", "1"], "D"),
        "schema": (0.3, lambda g: ["SET", "SCHEMA", "'mart'"]),
        "tuple": (
            0.6,
            lambda g: [
                "SET",
                opening("("),
                "v1",
                glued(","),
                "v2",
                glued(")"),
                "=",
                opening("("),
                g.many(g.expr, 2, 2),
                glued(")"),
            ],
        ),
        "tuple_subquery": (
            0.3,
            lambda g: [
                "SET",
                opening("("),
                "v1",
                glued(","),
                "v2",
                glued(")"),
                "=",
                opening("("),
                opening("("),
                g.query(),
                glued(")"),
                glued(","),
                "2",
                glued(")"),
            ],
        ),
    },
)


@construct("stmt.set", "stmt", weight=2.5, core=True)
def set_statement(g: Gen):
    return [g.pick(SET_FORM)]


@construct("stmt.reset", "stmt", weight=0.5)
def reset(g: Gen):
    return ["RESET", g.choice(("search_path", "ALL", "timezone", "SESSION AUTHORIZATION"))]


USE_FORM = variants(
    "use",
    {
        "name": (2, lambda g: ["USE", *object_name(g, ("fleet", "mart"))]),
        "database": (1, lambda g: ["USE", "DATABASE", "fleet"], "S"),
        "schema": (1, lambda g: ["USE", "SCHEMA", *object_name(g, ("mart",))], "S"),
        "role": (0.7, lambda g: ["USE", "ROLE", "auditor"], "S"),
        "warehouse": (0.7, lambda g: ["USE", "WAREHOUSE", "wh1"], "S"),
        "catalog": (0.3, lambda g: ["USE", "CATALOG", "main"]),
        "without_name": (
            0.3,
            lambda g: ["USE", g.choice(("ROLE", "DATABASE", "SCHEMA", "WAREHOUSE"))],
        ),
        "secondary_roles": (
            0.5,
            lambda g: [
                "USE",
                "SECONDARY",
                "ROLES",
                g.one_of("ALL", "NONE", lambda: g.many(lambda: g.choice(("r1", "r2")), 1, 2)),
            ],
            "S",
        ),
    },
)


@construct("stmt.use", "stmt", weight=1.2, core=True)
def use(g: Gen):
    return [g.pick(USE_FORM)]


# -- SHOW, DESCRIBE, EXPLAIN ----------------------------------------------------------------

SHOW_KINDS = (
    "TABLES",
    "VIEWS",
    "SCHEMAS",
    "DATABASES",
    "COLUMNS",
    "FUNCTIONS",
    "OBJECTS",
    "STAGES",
    "MATERIALIZED VIEWS",
)


def show_scope(g: Gen):
    return [
        "FROM" if g.chance(0.5) else "IN",
        g.choice(("", "", "SCHEMA", "DATABASE", "ACCOUNT")),
        g.choice(("mart", "fleet")),
    ]


SHOW_FORM = variants(
    "show",
    {
        "plain": (
            2,
            lambda g: ["SHOW", g.choice(("", "TERSE", "FULL", "EXTENDED")), g.choice(SHOW_KINDS)],
        ),
        "scoped": (1.5, lambda g: ["SHOW", g.choice(SHOW_KINDS), *show_scope(g)]),
        "like_then_scope": (
            1,
            lambda g: [
                "SHOW",
                g.choice(SHOW_KINDS),
                g.choice(("LIKE", "ILIKE")),
                "'x%'",
                *show_scope(g),
            ],
        ),
        "scope_then_like": (
            1,
            lambda g: [
                "SHOW",
                g.choice(SHOW_KINDS),
                *show_scope(g),
                g.choice(("LIKE", "ILIKE")),
                "'x%'",
            ],
        ),
        "where": (0.5, lambda g: ["SHOW", g.choice(SHOW_KINDS), *show_scope(g), "WHERE", g.expr()]),
        "scope_string": (
            0.4,
            lambda g: ["SHOW", g.choice(("VIEWS", "MATERIALIZED VIEWS")), *show_scope(g), "'rep%'"],
        ),
        "starts_with_limit": (
            0.5,
            lambda g: [
                "SHOW",
                g.choice(SHOW_KINDS),
                g.choice(("STARTS WITH 'a'", "LIMIT 10", "STARTS WITH 'a' LIMIT 5")),
            ],
        ),
        "create": (1, lambda g: ["SHOW", "CREATE", g.choice(("TABLE", "VIEW")), table_name(g)]),
        "setting": (
            1,
            lambda g: [
                "SHOW",
                g.choice(("search_path", "ALL", "TIME ZONE", "lots", "transaction_isolation")),
            ],
        ),
    },
)


@construct("stmt.show", "stmt", weight=1.5, core=True)
def show(g: Gen):
    return [g.pick(SHOW_FORM)]


DESCRIBE_FORM = variants(
    "describe",
    {
        "name": (2, lambda g: [g.choice(("DESCRIBE", "DESC", "EXPLAIN")), *object_name(g)]),
        "table_keyword": (
            1,
            lambda g: [g.choice(("DESCRIBE", "EXPLAIN")), "TABLE", *object_name(g)],
        ),
        "query": (1.5, lambda g: [g.choice(("DESCRIBE", "DESC")), g.query()]),
        "extra_word": (0.3, lambda g: ["DESCRIBE", column(g), "extra_word"]),
    },
)


@construct("stmt.describe", "stmt", weight=1, core=True)
def describe(g: Gen):
    return [g.pick(DESCRIBE_FORM)]


EXPLAIN_OPTIONS = variants(
    "explain",
    {
        "plain": (2, lambda g: []),
        "analyze_verbose": (1.5, lambda g: [g.choice(("ANALYZE", "VERBOSE", "ANALYZE VERBOSE"))]),
        "query_plan": (0.5, lambda g: [g.choice(("QUERY PLAN", "PLAN"))]),
        "using": (0.4, lambda g: ["USING", g.choice(("TEXT", "JSON", "TABULAR"))], "S"),
        "parenthesised": (
            1,
            lambda g: [
                opening("("),
                g.many(
                    lambda: g.choice(
                        ("ANALYZE", "COSTS off", "FORMAT JSON", "BUFFERS true", "VERBOSE")
                    ),
                    1,
                    2,
                ),
                glued(")"),
            ],
        ),
        "format": (
            0.8,
            lambda g: [g.choice(("FORMAT=JSON", "FORMAT=TEXT", "FORMAT=GRAPHVIZ", "FORMAT JSON"))],
        ),
    },
)


@construct("stmt.explain", "stmt", weight=1)
def explain(g: Gen):
    inner = g.one_of(lambda: g.query(), lambda: g.query(), lambda: nested_statement(g))
    return ["EXPLAIN", g.pick(EXPLAIN_OPTIONS), inner]
