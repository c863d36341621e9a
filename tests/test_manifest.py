"""load_manifest_json: reading a dbt manifest into its node and source relations."""

from __future__ import annotations

import json

import pytest

from quarn._core import load_manifest_json

NODES_MSG = "Invalid manifest: expected top-level 'nodes' object"
SOURCES_MSG = "Invalid manifest: expected top-level 'sources' object"

MODEL = {"name": "orders", "resource_type": "model", "relation_name": "db.s.orders"}


def nested(depth: int, inner: str = "0") -> str:
    return "[" * depth + inner + "]" * depth


def load(document, path="target/manifest.json"):
    text = document if isinstance(document, str) else json.dumps(document)
    return load_manifest_json(text, path)


def one_node(node, unique_id="model.p.orders"):
    """The relation built from one node, or None when it is left out."""
    nodes = load({"nodes": {unique_id: node}})["nodes"]
    assert len(nodes) <= 1
    return nodes[0] if nodes else None


# --- failures, and which one wins ---------------------------------------------

INVALID = "Invalid manifest JSON: target/manifest.json"

FAILURES = [
    ("empty", "", INVALID),
    ("blank", " \n\t\r", INVALID),
    ("null", "null", INVALID),
    ("string", '"nodes"', INVALID),
    ("number", "3", INVALID),
    ("not_json", "{nodes: {}}", INVALID),
    ("empty_object", "{}", INVALID),
    ("nodes_twice", '{"nodes": {}, "nodes": {}}', INVALID),
    ("sources_twice", '{"nodes": {}, "sources": {}, "sources": {}}', INVALID),
    ("metadata_twice", '{"nodes": {}, "metadata": 1, "metadata": 1}', INVALID),
    ("escaped_nodes_twice", '{"nodes": {}, "nod\\u0065s": {}}', INVALID),
    ("trailing_character", '{"nodes": {}}x', INVALID),
    ("two_documents", '{"nodes": {}} {}', INVALID),
    ("byte_order_mark", '\ufeff{"nodes": {}}', INVALID),
    ("empty_array", "[]", INVALID),
    ("array_of_four", "[{}, null, null, null]", INVALID),
    ("bad_skipped_member", '{"nodes": {}, "macros": [1,]}', INVALID),
    ("lone_surrogate", '{"nodes": {"\\ud800": {}}}', INVALID),
    ("nan_in_skipped", '{"nodes": {}, "x": NaN}', INVALID),
    ("too_deep_in_nodes", '{"nodes": {"a": ' + nested(127) + "}}", INVALID),
    ("too_deep_in_metadata", '{"nodes": {}, "metadata": ' + nested(127) + "}", INVALID),
    ("too_deep_in_array_form", "[{}, " + nested(127) + "]", INVALID),
    ("nodes_null", '{"nodes": null}', NODES_MSG),
    ("nodes_array", '{"nodes": []}', NODES_MSG),
    ("nodes_string", '{"nodes": "x"}', NODES_MSG),
    ("array_of_null", "[null]", NODES_MSG),
    ("nodes_and_sources_numbers", '{"nodes": 1, "sources": 2}', NODES_MSG),
    ("sources_array", '{"nodes": {}, "sources": []}', SOURCES_MSG),
    ("sources_false", '{"nodes": {}, "sources": false}', SOURCES_MSG),
    ("array_sources_string", '[{}, "s"]', SOURCES_MSG),
]


@pytest.mark.parametrize(
    ("text", "message"), [c[1:] for c in FAILURES], ids=[c[0] for c in FAILURES]
)
def test_failure_messages(text, message):
    with pytest.raises(ValueError) as info:
        load(text)
    assert info.type is ValueError
    assert info.value.args == (message,)


@pytest.mark.parametrize("path", ["", "manifest.json", "dir with spaces/ünï.json", "a\nb"])
def test_invalid_json_message_names_the_path_exactly(path):
    with pytest.raises(ValueError) as info:
        load_manifest_json("{", path)
    assert info.value.args == ("Invalid manifest JSON: " + path,)


def test_nodes_message_comes_before_sources_message():
    with pytest.raises(ValueError, match="'nodes'"):
        load({"nodes": [MODEL], "sources": "x"})
    with pytest.raises(ValueError, match="'sources'"):
        load({"nodes": {"model.p.a": MODEL}, "sources": [1]})


# --- documents that are read ------------------------------------------------


@pytest.mark.parametrize(
    "text",
    [
        '{"nodes": {}}',
        '{"nodes": {}}\n',
        ' \t\r\n{"nodes": {}} \r\n\t',
        "[{}]",
        '[{}, null, {"generated_at": ""}]',
        '{"nodes": {}, "sources": null}',
        '{"other": 1, "other": 2, "nodes": {}, "Nodes": 3, "NODES": null}',
        '{"nodes": {}, "metadata": "text"}',
        '{"nodes": {}, "metadata": [1]}',
        '{"nodes": {}, "metadata": {"generated_at": 5}}',
        '{"nodes": {}, "metadata": {"generated_at": ""}}',
        '{"nodes": {}, "metadata": {"generated_at": null}}',
    ],
)
def test_empty_manifests(text):
    assert load(text) == {
        "path": "target/manifest.json",
        "generated_at": None,
        "nodes": [],
        "sources": [],
    }


def test_result_dict_shape_and_key_order():
    result = load(
        {
            "metadata": {"generated_at": "2026-01-15T09:30:00Z", "dbt_version": "1.8"},
            "nodes": {
                "model.p.orders": {
                    "name": "orders",
                    "resource_type": "model",
                    "relation_name": '"db"."s"."orders"',
                    "package_name": "p",
                    "original_file_path": "models/orders.sql",
                    "columns": {"email": {"name": "email", "meta": {"pii": True}}},
                    "depends_on": {"nodes": ["model.p.stg_orders"]},
                }
            },
            "sources": {
                "source.p.raw.customers": {
                    "name": "customers",
                    "resource_type": "source",
                    "source_name": "raw",
                    "database": "raw_db",
                    "schema": "raw",
                    "identifier": "customers_v2",
                }
            },
        },
        path="m.json",
    )
    assert list(result) == ["path", "generated_at", "nodes", "sources"]
    assert result["path"] == "m.json"
    assert result["generated_at"] == "2026-01-15T09:30:00Z"
    assert result["nodes"] == [
        {
            "unique_id": "model.p.orders",
            "name": "orders",
            "relation_name": '"db"."s"."orders"',
            "resource_type": "model",
            "package_name": "p",
            "source_name": None,
            "pii_columns": ["email"],
            "parents": ["model.p.stg_orders"],
            "path": "models/orders.sql",
        }
    ]
    assert list(result["nodes"][0]) == list(result["sources"][0])
    assert result["sources"] == [
        {
            "unique_id": "source.p.raw.customers",
            "name": "customers",
            "relation_name": "raw_db.raw.customers_v2",
            "resource_type": "source",
            "package_name": None,
            "source_name": "raw",
            "pii_columns": [],
            "parents": [],
            "path": None,
        }
    ]


def test_array_form():
    result = load_manifest_json(
        json.dumps([{"model.p.a": MODEL}, {}, {"generated_at": "2026"}]), "p"
    )
    assert result["generated_at"] == "2026"
    assert [n["unique_id"] for n in result["nodes"]] == ["model.p.a"]
    assert load(json.dumps([{"model.p.a": MODEL}]))["sources"] == []


def test_resource_type_filtering():
    result = load(
        {
            "nodes": {
                "model.p.m": dict(MODEL, resource_type="model"),
                "seed.p.s": dict(MODEL, resource_type="seed"),
                "snapshot.p.n": dict(MODEL, resource_type="snapshot"),
                "model.p.capital": dict(MODEL, resource_type="Model"),
                "source.p.in_nodes": dict(MODEL, resource_type="source"),
                "test.p.t": dict(MODEL, resource_type="test"),
                "snapshot.p.untyped": {"name": "u", "relation_name": "r"},
                "snapshotx.p.untyped": {"name": "u", "relation_name": "r"},
            },
            "sources": {
                "source.p.ok": dict(MODEL, resource_type="source"),
                "source.p.model": dict(MODEL, resource_type="model"),
                "source.p.untyped": {"name": "u", "relation_name": "r"},
            },
        }
    )
    assert [n["unique_id"] for n in result["nodes"]] == [
        "model.p.m",
        "seed.p.s",
        "snapshot.p.n",
        "snapshot.p.untyped",
    ]
    assert [n["unique_id"] for n in result["sources"]] == ["source.p.ok", "source.p.untyped"]


def test_bytewise_order_of_unique_ids():
    keys = ["model.p.xb", "model.p.xa", "model.p.xA", "model.p.x", "model.p.xé", "model.p.x~"]
    nodes = {k: dict(MODEL) for k in keys}
    result = load(
        {
            "nodes": nodes,
            "sources": {
                k.replace("model", "source"): dict(MODEL, resource_type="source")
                for k in reversed(keys)
            },
        }
    )
    expected = ["model.p.x", "model.p.xA", "model.p.xa", "model.p.xb", "model.p.x~", "model.p.xé"]
    assert [n["unique_id"] for n in result["nodes"]] == expected
    assert [n["unique_id"] for n in result["sources"]] == [
        k.replace("model", "source") for k in expected
    ]


def test_repeated_key_in_nodes_keeps_the_last_value():
    text = (
        '{"nodes": {"model.p.a": {"name": "first", "relation_name": "r1"},'
        ' "model.p.b": {"name": "b", "relation_name": "rb"},'
        ' "model.p.a": {"name": "last", "relation_name": "r2"}}}'
    )
    nodes = load(text)["nodes"]
    assert [(n["unique_id"], n["name"], n["relation_name"]) for n in nodes] == [
        ("model.p.a", "last", "r2"),
        ("model.p.b", "b", "rb"),
    ]


def test_escaped_texts_are_unescaped():
    text = r'{"nodes": {"model.p.\u00e9": {"name": "a\"b", "relation_name": "x\ny", "resource_type": "mod\u0065l"}}}'
    (node,) = load(text)["nodes"]
    assert (node["unique_id"], node["name"], node["relation_name"]) == ("model.p.é", 'a"b', "x\ny")


def test_depth_limit_applies_to_kept_members_only():
    at_127 = (
        '{"nodes": {"model.p.a": {"name": "a", "relation_name": "r", "x": ' + nested(124) + "}}}"
    )
    assert len(load(at_127)["nodes"]) == 1
    at_128 = (
        '{"nodes": {"model.p.a": {"name": "a", "relation_name": "r", "x": ' + nested(125) + "}}}"
    )
    with pytest.raises(ValueError, match="^Invalid manifest JSON: "):
        load(at_128)
    skipped = '{"macros": ' + nested(100_000, '{"k": [1, "s"]}') + ', "nodes": {}}'
    assert load(skipped)["nodes"] == []
    broken_skipped = '{"macros": ' + nested(100_000)[:-1] + ', "nodes": {}}'
    with pytest.raises(ValueError, match="^Invalid manifest JSON: "):
        load(broken_skipped)


# --- one entry to one relation -------------------------------------------------

ENTRIES = [
    # (id, unique id, node, expected fields or None when left out)
    ("string_node", "model.p.a", "x", None),
    ("null_node", "model.p.a", None, None),
    ("array_node", "model.p.a", [MODEL], None),
    ("empty_object", "model.p.a", {}, None),
    ("empty_name", "model.p.a", dict(MODEL, name=""), None),
    ("numeric_name", "model.p.a", dict(MODEL, name=5), None),
    ("empty_resource_type", "model.p.a", dict(MODEL, resource_type=""), None),
    (
        "null_resource_type",
        "model.p.a",
        dict(MODEL, resource_type=None),
        {"resource_type": "model"},
    ),
    ("numeric_resource_type", "seed.p.a", dict(MODEL, resource_type=3), {"resource_type": "seed"}),
    (
        "several_dots",
        "snapshot.a.b.c",
        {"name": "n", "relation_name": "r"},
        {"resource_type": "snapshot"},
    ),
    ("id_without_dot", "model", {"name": "n", "relation_name": "r"}, None),
    ("id_starting_with_dot", ".model.p", {"name": "n", "relation_name": "r"}, None),
    ("empty_relation_name", "model.p.a", dict(MODEL, relation_name=""), {"relation_name": ""}),
    (
        "null_relation_name_from_parts",
        "model.p.a",
        dict(MODEL, relation_name=None, schema="s"),
        {"relation_name": "s.orders"},
    ),
    ("package_empty", "model.p.a", dict(MODEL, package_name=""), {"package_name": ""}),
    ("package_number", "model.p.a", dict(MODEL, package_name=1), {"package_name": None}),
    ("source_name", "model.p.a", dict(MODEL, source_name="raw"), {"source_name": "raw"}),
    ("source_name_empty", "model.p.a", dict(MODEL, source_name=""), {"source_name": ""}),
    ("path_empty", "model.p.a", dict(MODEL, original_file_path=""), {"path": None}),
    ("path_number", "model.p.a", dict(MODEL, original_file_path=1), {"path": None}),
    ("path", "model.p.a", dict(MODEL, original_file_path="m.sql"), {"path": "m.sql"}),
    (
        "unique_id_member_ignored",
        "model.p.key",
        dict(MODEL, unique_id="model.p.other"),
        {"unique_id": "model.p.key"},
    ),
    (
        "texts_unchanged",
        "model.p.a",
        dict(MODEL, name=" Orders ", relation_name=" R "),
        {"name": " Orders ", "relation_name": " R "},
    ),
    (
        "parents",
        "model.p.a",
        dict(MODEL, depends_on={"nodes": ["model.p.x", 1, None, "", "model.p.x", {"a": 1}]}),
        {"parents": ["model.p.x", "", "model.p.x"]},
    ),
    ("depends_on_array", "model.p.a", dict(MODEL, depends_on=[{"nodes": ["x"]}]), {"parents": []}),
    (
        "depends_on_nodes_string",
        "model.p.a",
        dict(MODEL, depends_on={"nodes": "x"}),
        {"parents": []},
    ),
    (
        "depends_on_macros_only",
        "model.p.a",
        dict(MODEL, depends_on={"macros": ["m"]}),
        {"parents": []},
    ),
]


@pytest.mark.parametrize(
    ("unique_id", "node", "expected"), [c[1:] for c in ENTRIES], ids=[c[0] for c in ENTRIES]
)
def test_manifest_relation(unique_id, node, expected):
    relation = one_node(node, unique_id)
    if expected is None:
        assert relation is None
        return
    assert relation is not None
    for key, value in expected.items():
        assert relation[key] == value, key


# relation_from_parts, seen through nodes without a string "relation_name".
PARTS = [
    ("database_schema_alias", {"database": "d", "schema": "s", "alias": "a"}, "d.s.a"),
    ("empty_database_no_alias", {"database": "", "schema": "s"}, "s.orders"),
    ("empty_alias_stops_search", {"schema": "s", "alias": "", "identifier": "i"}, "s"),
    ("null_alias_no_other_parts", {"alias": None}, None),
    ("null_alias_with_schema", {"alias": None, "schema": "s", "identifier": "i"}, "s"),
    ("number_alias_stops_search", {"alias": 1, "identifier": "i", "schema": "s"}, "s"),
    ("identifier_over_name", {"identifier": "i", "schema": "s"}, "s.i"),
    ("alias_over_identifier", {"identifier": "i", "alias": "a"}, "a"),
    ("name_only", {}, "orders"),
    ("dots_kept", {"database": "d.x", "schema": "s", "alias": "a.b"}, "d.x.s.a.b"),
    ("non_string_parts_dropped", {"database": 1, "schema": None, "alias": "a"}, "a"),
    ("relation_name_number", {"relation_name": 5, "schema": "s"}, "s.orders"),
]


@pytest.mark.parametrize(("members", "expected"), [c[1:] for c in PARTS], ids=[c[0] for c in PARTS])
def test_relation_from_parts(members, expected):
    node = {"name": "orders", "resource_type": "model"}
    node.update(members)
    relation = one_node(node)
    if expected is None:
        assert relation is None
    else:
        assert relation["relation_name"] == expected


PII = [
    (
        "tag_then_meta_by_key",
        {"a": {"name": "Email", "tags": ["PII"]}, "b": {"meta": {"pii": True}}},
        ["Email", "b"],
    ),
    (
        "key_order_not_written_order",
        {"z": {"meta": {"pii": True}}, "m": {"tags": ["pIi"]}},
        ["m", "z"],
    ),
    ("meta_pii_string", {"a": {"meta": {"pii": "true"}}}, []),
    ("meta_pii_one", {"a": {"meta": {"pii": 1}}}, []),
    ("meta_pii_false", {"a": {"meta": {"pii": False}}}, []),
    ("meta_not_object", {"a": {"meta": [{"pii": True}]}}, []),
    ("tag_with_space", {"a": {"tags": ["pii "]}}, []),
    ("tag_longer", {"a": {"tags": ["pii_data", "no-pii"]}}, []),
    ("tag_not_string", {"a": {"tags": [True, 1, None]}}, []),
    ("tags_not_array", {"a": {"tags": "pii"}}, []),
    ("tag_among_others", {"a": {"tags": ["daily", "Pii"]}}, ["a"]),
    ("column_not_object", {"a": "pii", "b": ["pii"], "c": None}, []),
    ("empty_name_uses_key", {"k": {"name": "", "meta": {"pii": True}}}, ["k"]),
    ("number_name_uses_key", {"k": {"name": 3, "meta": {"pii": True}}}, ["k"]),
    (
        "same_name_twice",
        {"a": {"name": "email", "meta": {"pii": True}}, "b": {"name": "email", "tags": ["PII"]}},
        ["email", "email"],
    ),
    ("non_ascii_tag", {"a": {"tags": ["pİi"]}}, []),
]


@pytest.mark.parametrize(("columns", "expected"), [c[1:] for c in PII], ids=[c[0] for c in PII])
def test_pii_columns(columns, expected):
    assert one_node(dict(MODEL, columns=columns))["pii_columns"] == expected


@pytest.mark.parametrize("columns", [None, [{"name": "a", "meta": {"pii": True}}], "a", 1])
def test_pii_columns_need_an_object(columns):
    assert one_node(dict(MODEL, columns=columns))["pii_columns"] == []


def test_result_owns_its_texts():
    text = json.dumps({"nodes": {"model.p.a": dict(MODEL, package_name="pkg")}})
    result = load_manifest_json(text, "p")
    del text
    assert result["nodes"][0]["package_name"] == "pkg"
    assert load_manifest_json(json.dumps({"nodes": {"model.p.a": MODEL}}), "p") == {
        "path": "p",
        "generated_at": None,
        "nodes": [
            {
                "unique_id": "model.p.a",
                "name": "orders",
                "relation_name": "db.s.orders",
                "resource_type": "model",
                "package_name": None,
                "source_name": None,
                "pii_columns": [],
                "parents": [],
                "path": None,
            }
        ],
        "sources": [],
    }


def test_arguments():
    assert load_manifest_json(text='{"nodes": {}}', path="p")["path"] == "p"
    with pytest.raises(TypeError, match=r"takes 2 positional arguments but 3 were given"):
        load_manifest_json("{}", "p", "x")
    with pytest.raises(TypeError):
        load_manifest_json(b'{"nodes": {}}', "p")
