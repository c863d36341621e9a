"""Access control: GRANT, REVOKE, DENY in their forms."""

from __future__ import annotations

from .lexicon import column, table_name
from .registry import Gen, construct
from .tree import glued, opening

PRIVILEGES = (
    "SELECT",
    "INSERT",
    "UPDATE",
    "DELETE",
    "USAGE",
    "REFERENCES",
    "TRUNCATE",
    "CREATE",
    "MONITOR",
    "OPERATE",
)


def privileges(g: Gen):
    if g.chance(0.2):
        return [g.choice(("ALL", "ALL PRIVILEGES"))]

    def one():
        p = g.choice(PRIVILEGES)
        if p in ("SELECT", "UPDATE", "INSERT") and g.chance(0.15):
            return g.group(p, opening("("), column(g), glued(")"))
        return p

    return [g.many(one, 1, 2)]


def on_object(g: Gen):
    return g.one_of(
        lambda: [table_name(g)],
        lambda: ["TABLE", table_name(g)],
        lambda: [
            g.choice(("SCHEMA", "DATABASE", "VIEW", "WAREHOUSE", "SEQUENCE")),
            g.choice(("mart", "fleet", "v_ships")),
        ],
        lambda: [g.build("grant.on_all_in_schema")],
        lambda: [g.build("grant.on_future")],
        lambda: ["FUNCTION", "f_fee", opening("("), "INT", glued(")")],
    )


@construct("grant.on_all_in_schema", "grant-object")
def on_all_in_schema(g: Gen):
    kind = g.choice(("TABLES", "VIEWS", "SEQUENCES", "FUNCTIONS", "MATERIALIZED VIEWS"))
    return ["ALL", kind, "IN", "SCHEMA", g.choice(("mart", "fleet.mart"))]


@construct("grant.on_future", "grant-object")
def on_future(g: Gen):
    return [
        "FUTURE",
        g.choice(("TABLES", "VIEWS", "SCHEMAS")),
        "IN",
        g.choice(("SCHEMA", "DATABASE")),
        "mart",
    ]


def grantees(g: Gen):
    one = lambda: g.group(
        g.choice(("", "", "ROLE", "USER", "GROUP", "DATABASE ROLE")),
        g.choice(("viewer", "bi_team", "etl", "PUBLIC")),
    )
    return [g.many(one, 1, 2)]


@construct("stmt.grant", "stmt", weight=1.5)
def grant(g: Gen):
    tail = [
        g.opt(0.15, "grant.with_grant_option"),
        g.opt(0.05, "grant.granted_by"),
    ]
    return ["GRANT", *privileges(g), "ON", *on_object(g), "TO", *grantees(g), *tail]


@construct("grant.with_grant_option", "grant-option")
def with_grant_option(g: Gen):
    return ["WITH", "GRANT", "OPTION"]


@construct("grant.granted_by", "grant-option")
def granted_by(g: Gen):
    return ["GRANTED", "BY", "admin1"]


@construct("stmt.grant_role", "stmt", weight=0.6)
def grant_role(g: Gen):
    return [
        "GRANT",
        g.choice(("ROLE", "DATABASE ROLE")),
        g.choice(("bi_team", "fleet.reader")),
        "TO",
        g.choice(("ROLE", "USER", "")),
        g.choice(("jdoe", "etl")),
    ]


@construct("stmt.grant_ownership", "stmt", weight=0.4)
def grant_ownership(g: Gen):
    copy = g.choice(([], ["COPY", "CURRENT", "GRANTS"], ["REVOKE", "CURRENT", "GRANTS"]))
    return ["GRANT", "OWNERSHIP", "ON", *on_object(g), "TO", "ROLE", "admin2", *copy]


@construct("stmt.revoke", "stmt", weight=1)
def revoke(g: Gen):
    grant_option = ["GRANT", "OPTION", "FOR"] if g.chance(0.1) else []
    return [
        "REVOKE",
        *grant_option,
        *privileges(g),
        "ON",
        *on_object(g),
        "FROM",
        *grantees(g),
        g.opt(0.05, "grant.granted_by"),
        g.choice(("", "", "CASCADE", "RESTRICT")),
    ]


@construct("stmt.deny", "stmt", weight=0.4)
def deny(g: Gen):
    return [
        "DENY",
        *privileges(g),
        "ON",
        *on_object(g),
        "TO",
        *grantees(g),
        g.choice(("", "CASCADE", "AS admin1")),
    ]
