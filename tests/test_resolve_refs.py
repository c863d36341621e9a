"""Resolution of dbt ref and source calls."""

import pytest

from quarn import _core


def node(name, relation, **extra):
    return {
        "unique_id": f"model.p.{name}",
        "name": name,
        "relation_name": relation,
        "resource_type": "model",
        **extra,
    }


def source(source_name, name, relation):
    return {
        "unique_id": f"source.p.{source_name}.{name}",
        "name": name,
        "relation_name": relation,
        "resource_type": "source",
        "source_name": source_name,
    }


MANIFEST = {
    "path": "target/manifest.json",
    "nodes": [
        node("orders", '"db"."orders"'),
        node("orders", '"db"."orders_v2"'),
        node("empty", ""),
        node("events", "db.events"),
    ],
    "sources": [
        source("raw", "users", "raw.users"),
        {**source("raw", "nameless", "raw.x"), "source_name": None},
    ],
}

CASES = [
    # (sql, expected sql, refs, missing_refs, sources, missing_sources)
    ("select 1", "select 1", [], [], [], []),
    ("{{ref('orders')}}", '"db"."orders"', ["orders"], [], [], []),
    ('{{ ref("orders") }}', '"db"."orders"', ["orders"], [], [], []),
    ("{{ ref('orders\") }}", '"db"."orders"', ["orders"], [], [], []),
    ("{{\n  ref(\n 'orders'\n )\n}}", '"db"."orders"', ["orders"], [], [], []),
    # Unicode white space counts as white space.
    ("{{\u3000ref('orders')\u00a0}}", '"db"."orders"', ["orders"], [], [], []),
    # Not calls: a space before the parenthesis, capitals, two arguments.
    ("{{ ref ('orders') }}", "{{ ref ('orders') }}", [], [], [], []),
    ("{{ REF('orders') }}", "{{ REF('orders') }}", [], [], [], []),
    ("{{ ref('pkg', 'orders') }}", "{{ ref('pkg', 'orders') }}", [], [], [], []),
    ("{{ ref(' orders ') }}", "{{ ref(' orders ') }}", [" orders "], [" orders "], [], []),
    (
        "{{ ref('x') }} {{ ref('x') }} {{ ref('x') }}",
        "{{ ref('x') }} {{ ref('x') }} {{ ref('x') }}",
        ["x", "x", "x"],
        ["x"],
        [],
        [],
    ),
    ("a {{ ref('empty') }} b", "a  b", ["empty"], [], [], []),
    (
        "{{ ref('orders') }}{{ ref('events') }}",
        '"db"."orders"db.events',
        ["orders", "events"],
        [],
        [],
        [],
    ),
    ("{{ source('raw', 'users') }}", "raw.users", [], [], [("raw", "users")], []),
    (
        "{{ source('raw','orders') }}",
        "{{ source('raw','orders') }}",
        [],
        [],
        [("raw", "orders")],
        [("raw", "orders")],
    ),
    (
        "{{ source('a','b') }} {{ source('a','c') }} {{ source('a','b') }}",
        "{{ source('a','b') }} {{ source('a','c') }} {{ source('a','b') }}",
        [],
        [],
        [("a", "b"), ("a", "c"), ("a", "b")],
        [("a", "b"), ("a", "c")],
    ),
    # A source relation without a source name never matches.
    (
        "{{ source('raw', 'nameless') }}",
        "{{ source('raw', 'nameless') }}",
        [],
        [],
        [("raw", "nameless")],
        [("raw", "nameless")],
    ),
    # A ref is never resolved from sources.
    ("{{ ref('users') }}", "{{ ref('users') }}", ["users"], ["users"], [], []),
    # Calls inside comments and strings are replaced: the scan knows no SQL.
    (
        "-- {{ ref('events') }}\n'{{ ref(\"events\") }}'",
        "-- db.events\n'db.events'",
        ["events", "events"],
        [],
        [],
        [],
    ),
    ("sélect «{{ ref('events') }}» ✓", "sélect «db.events» ✓", ["events"], [], [], []),
]


@pytest.mark.parametrize(("sql", "out", "refs", "missing", "sources", "missing_sources"), CASES)
def test_resolve_refs(sql, out, refs, missing, sources, missing_sources):
    result = _core.resolve_refs(sql, MANIFEST)
    assert list(result) == ["sql", "refs", "missing_refs", "sources", "missing_sources"]
    assert result == {
        "sql": out,
        "refs": refs,
        "missing_refs": missing,
        "sources": sources,
        "missing_sources": missing_sources,
    }


def test_relation_names_inserted_by_refs_are_scanned_for_sources():
    manifest = {
        "path": "p",
        "nodes": [node("wrapped", "{{ source('raw', 'users') }}")],
        "sources": MANIFEST["sources"],
    }
    result = _core.resolve_refs("select * from {{ ref('wrapped') }}", manifest)
    assert result["sql"] == "select * from raw.users"
    assert result["sources"] == [("raw", "users")]
