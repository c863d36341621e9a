"""Data-changing statements: INSERT, UPDATE, DELETE, MERGE, and WITH before them."""

from __future__ import annotations

from .lexicon import alias, column, table_name
from .registry import Gen, construct
from .statement_parts import column_list, object_name
from .tree import glued, opening


def rows(g: Gen):
    row = lambda: g.group(opening("("), g.many(g.expr, 1, 3), glued(")"))
    return ["VALUES", g.many(row, 1, 2)]


def assignments(g: Gen):
    return g.many(lambda: g.group(column(g), "=", g.one_of(g.expr, "DEFAULT")), 1, 2)


# -- INSERT ------------------------------------------------------------------------------


@construct("stmt.insert", "stmt", weight=3)
def insert(g: Gen):
    head = g.opt(0.06, "insert.or_conflict_word") or g.opt(0.04, "insert.overwrite")
    target = object_name(g)
    source = g.one_of(
        lambda: rows(g),
        lambda: rows(g),
        lambda: [g.query()],
        lambda: [g.build("insert.default_values", optional=False)],
    )
    return [
        *(["INSERT", "INTO"] if head is None else [head]),
        *target,
        g.opt(0.15, "insert.alias"),
        g.opt(0.5, "insert.columns") or g.opt(0.04, "insert.by_name"),
        *source,
        g.opt(0.1, "insert.on_conflict") or g.opt(0.04, "insert.on_duplicate_key"),
        g.opt(0.1, "insert.returning"),
    ]


@construct("insert.or_conflict_word", "insert-clause")
def insert_or(g: Gen):
    return ["INSERT", "OR", g.choice(("REPLACE", "IGNORE", "ABORT", "FAIL", "ROLLBACK")), "INTO"]


@construct("insert.overwrite", "insert-clause")
def insert_overwrite(g: Gen):
    return ["INSERT", "OVERWRITE", g.choice(("TABLE", "INTO", ""))]


@construct("insert.alias", "insert-clause")
def insert_alias(g: Gen):
    return ["AS", alias(g)]


@construct("insert.columns", "insert-clause")
def insert_columns(g: Gen):
    return column_list(g)


@construct("insert.by_name", "insert-clause", dialects="D")
def insert_by_name(g: Gen):
    return [g.choice(("BY NAME", "BY POSITION"))]


@construct("insert.default_values", "insert-clause")
def insert_default_values(g: Gen):
    return ["DEFAULT", "VALUES"]


@construct("insert.on_conflict", "insert-clause")
def insert_on_conflict(g: Gen):
    target = g.choice(([], column_list(g), ["ON", "CONSTRAINT", "lots_pk"]))
    action = g.one_of(
        lambda: ["DO", "NOTHING"],
        lambda: [
            "DO",
            "UPDATE",
            "SET",
            assignments(g),
            *(["WHERE", g.expr()] if g.chance(0.2) else []),
        ],
    )
    return ["ON", "CONFLICT", *target, *action]


@construct("insert.on_duplicate_key", "insert-clause")
def insert_on_duplicate_key(g: Gen):
    return ["ON", "DUPLICATE", "KEY", "UPDATE", assignments(g)]


@construct("insert.returning", "insert-clause")
def insert_returning(g: Gen):
    return ["RETURNING", g.many(lambda: g.pick("item"), 1, 2)]


# -- UPDATE ------------------------------------------------------------------------------


@construct("stmt.update", "stmt", weight=2)
def update(g: Gen):
    tuple_set = g.opt(0.06, "update.tuple_assignment")
    return [
        "UPDATE",
        g.opt(0.05, "update.or_conflict_word"),
        *object_name(g),
        *([g.choice(("AS", "")), alias(g)] if g.chance(0.25) else []),
        g.opt(0.04, "update.from_before_set"),
        "SET",
        tuple_set or assignments(g),
        g.opt(0.2, "update.from"),
        g.opt(0.5, "select.where"),
        g.opt(0.08, "insert.returning"),
    ]


@construct("update.or_conflict_word", "update-clause")
def update_or(g: Gen):
    return ["OR", g.choice(("REPLACE", "IGNORE", "ROLLBACK", "ABORT", "FAIL"))]


@construct("update.from_before_set", "update-clause")
def update_from_before_set(g: Gen):
    return ["FROM", table_name(g), "AS", "p"]


@construct("update.tuple_assignment", "update-clause")
def update_tuple_assignment(g: Gen):
    value = g.one_of(
        lambda: g.group(opening("("), g.many(g.expr, 2, 2), glued(")")),
        lambda: g.group(opening("("), g.query(), glued(")")),
    )
    return [opening("("), column(g), glued(","), column(g), glued(")"), "=", value]


@construct("update.from", "update-clause")
def update_from(g: Gen):
    return ["FROM", g.many(lambda: g.pick("table"), 1, 2)]


# -- DELETE ------------------------------------------------------------------------------


@construct("stmt.delete", "stmt", weight=2)
def delete(g: Gen):
    if g.chance(0.06):
        return [
            "DELETE",
            g.build("delete.without_from", optional=False),
            g.opt(0.8, "select.where"),
        ]
    return [
        "DELETE",
        g.opt(0.04, "delete.target_tables"),
        "FROM",
        *object_name(g),
        *([g.choice(("AS", "")), alias(g)] if g.chance(0.2) else []),
        g.opt(0.15, "delete.using"),
        g.opt(0.6, "select.where"),
        g.opt(0.04, "delete.order_limit"),
        g.opt(0.08, "insert.returning"),
    ]


@construct("delete.without_from", "delete-clause")
def delete_without_from(g: Gen):
    return [table_name(g)]


@construct("delete.target_tables", "delete-clause")
def delete_target_tables(g: Gen):
    return [g.many(lambda: table_name(g), 1, 2)]


@construct("delete.using", "delete-clause")
def delete_using(g: Gen):
    return ["USING", g.many(lambda: g.pick("table"), 1, 2)]


@construct("delete.order_limit", "delete-clause")
def delete_order_limit(g: Gen):
    return ["ORDER", "BY", column(g), "LIMIT", "10"]


# -- MERGE -------------------------------------------------------------------------------


@construct("stmt.merge", "stmt", weight=1.5)
def merge(g: Gen):
    source = g.one_of(
        lambda: [table_name(g), *(["AS", "src"] if g.chance(0.7) else [])],
        lambda: [opening("("), g.query(), glued(")"), "AS", "src"],
    )
    clauses = g.many(lambda: g.pick("merge-clause"), 1, 3, sep="")
    return [
        "MERGE",
        g.choice(("INTO", "INTO", "")),
        *object_name(g),
        *(["AS", "tgt"] if g.chance(0.7) else []),
        "USING",
        *source,
        "ON",
        g.expr(),
        clauses,
        g.opt(0.05, "merge.returning"),
    ]


def merge_condition(g: Gen):
    return ["AND", g.expr()] if g.chance(0.3) else []


@construct("merge.matched_update", "merge-clause", weight=3, minimal=True)
def merge_matched_update(g: Gen):
    return ["WHEN", "MATCHED", *merge_condition(g), "THEN", "UPDATE", "SET", assignments(g)]


@construct("merge.matched_delete", "merge-clause", weight=1.5)
def merge_matched_delete(g: Gen):
    return ["WHEN", "MATCHED", *merge_condition(g), "THEN", "DELETE"]


@construct("merge.not_matched_insert", "merge-clause", weight=3)
def merge_not_matched_insert(g: Gen):
    by = g.choice(([], [], ["BY", "TARGET"]))
    cols = column_list(g, 1, 2) if g.chance(0.7) else []
    return [
        "WHEN",
        "NOT",
        "MATCHED",
        *by,
        *merge_condition(g),
        "THEN",
        "INSERT",
        *cols,
        "VALUES",
        opening("("),
        g.many(g.expr, 1, 2),
        glued(")"),
    ]


@construct("merge.insert_qualified_columns", "merge-clause", weight=0.4)
def merge_insert_qualified_columns(g: Gen):
    return [
        "WHEN",
        "NOT",
        "MATCHED",
        "THEN",
        "INSERT",
        opening("("),
        "tgt.k1",
        glued(","),
        "tgt.k2",
        glued(")"),
        "VALUES",
        opening("("),
        "1",
        glued(","),
        "2",
        glued(")"),
    ]


@construct("merge.insert_row", "merge-clause", weight=0.5)
def merge_insert_row(g: Gen):
    return ["WHEN", "NOT", "MATCHED", "THEN", "INSERT", g.choice(("ROW", "*"))]


@construct("merge.not_matched_by_source", "merge-clause", weight=0.8)
def merge_not_matched_by_source(g: Gen):
    action = g.one_of(lambda: ["DELETE"], lambda: ["UPDATE", "SET", assignments(g)])
    return ["WHEN", "NOT", "MATCHED", "BY", "SOURCE", *merge_condition(g), "THEN", *action]


@construct("merge.not_matched_update_delete", "merge-clause", weight=0.3)
def merge_not_matched_update_delete(g: Gen):
    action = g.one_of(lambda: ["DELETE"], lambda: ["UPDATE", "SET", assignments(g)])
    return ["WHEN", "NOT", "MATCHED", "THEN", *action]


@construct("merge.returning", "merge-option")
def merge_returning(g: Gen):
    return [g.choice(("RETURNING", "OUTPUT")), g.many(lambda: g.pick("item"), 1, 2)]


# -- WITH before a data-changing statement -------------------------------------------------


@construct("stmt.with_dml", "stmt", weight=0.7)
def with_dml(g: Gen):
    cte = g.group("src1", "AS", opening("("), g.query(), glued(")"))
    body = g.one_of(
        lambda: g.build("stmt.insert"),
        lambda: g.build("stmt.update"),
        lambda: g.build("stmt.delete"),
    )
    return ["WITH", cte, body]
