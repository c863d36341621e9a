"""Write a realistic synthetic dbt manifest for the manifest benchmark.

The document has the shape of a dbt manifest.json: "metadata", "nodes" (models
with columns, meta, tags, depends_on, config and SQL code, plus tests, seeds and
snapshots), "sources", and the large members that the loader skips ("macros",
"docs", "exposures", "parent_map", "child_map", ...). The output is deterministic
for a given seed and size.

    python bench/make_manifest.py bench/manifest.json            # about 200 MB
    python bench/make_manifest.py /tmp/m.json --models 2000 --sources 500
"""

from __future__ import annotations

import argparse
import json
import random
from pathlib import Path

PROJECT = "jaffle_analytics"
WORDS = [
    "customer",
    "order",
    "payment",
    "product",
    "store",
    "region",
    "revenue",
    "margin",
    "session",
    "event",
    "account",
    "invoice",
    "shipment",
    "refund",
    "subscription",
    "campaign",
    "channel",
    "device",
    "user",
    "inventory",
    "supplier",
    "warehouse",
    "ledger",
    "balance",
    "forecast",
]
TYPES = ["varchar", "integer", "bigint", "numeric(18,2)", "timestamp", "date", "boolean"]
PII_NAMES = ["email", "phone_number", "first_name", "last_name", "ip_address", "birth_date"]


def sentence(rng: random.Random, n: int) -> str:
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def column(rng: random.Random, name: str, pii: bool) -> dict:
    meta: dict = {}
    tags: list = []
    if pii:
        if rng.random() < 0.5:
            meta = {"pii": True, "owner": "privacy@example.com"}
        else:
            tags = [rng.choice(["pii", "PII", "Pii"]), "sensitive"]
    elif rng.random() < 0.2:
        meta = {"pii": False, "glossary_term": rng.choice(WORDS)}
    return {
        "name": name,
        "description": sentence(rng, rng.randint(4, 14)),
        "meta": meta,
        "data_type": rng.choice(TYPES),
        "constraints": [],
        "quote": None,
        "tags": tags,
        "granularity": None,
    }


def sql_code(rng: random.Random, columns: list[str], parents: list[str], compiled: bool) -> str:
    select = ",\n    ".join(columns)
    sources = []
    for i, parent in enumerate(parents):
        name = parent.split(".")[-1]
        ref = f'"analytics"."prod"."{name}"' if compiled else "{{ ref('" + name + "') }}"
        sources.append(f"p{i} as (\n    select * from {ref}\n    where is_deleted = false\n)")
    with_clause = ("with " + ",\n".join(sources) + "\n") if sources else ""
    where = f"where {rng.choice(columns)} is not null"
    return f"{with_clause}select\n    {select}\nfrom p0\n{where}\n"


def model_node(rng: random.Random, i: int, model_ids: list[str]) -> tuple[str, dict]:
    name = f"{rng.choice(WORDS)}_{rng.choice(WORDS)}_{i:05d}"
    uid = f"model.{PROJECT}.{name}"
    n_cols = rng.randint(6, 24)
    col_names = [f"{rng.choice(WORDS)}_{c}" for c in range(n_cols)]
    for c in range(n_cols):
        if rng.random() < 0.08:
            col_names[c] = f"{rng.choice(PII_NAMES)}_{c}"
    columns = {c: column(rng, c, any(c.startswith(p) for p in PII_NAMES)) for c in col_names}
    parents = rng.sample(model_ids, k=min(len(model_ids), rng.randint(1, 4))) if model_ids else []
    if rng.random() < 0.3:
        parents.append(f"source.{PROJECT}.raw.table_{rng.randint(0, 999):04d}")
    tags = rng.sample(
        ["daily", "finance", "marketing", "core", "pii", "hourly"], k=rng.randint(0, 3)
    )
    schema = rng.choice(["prod", "prod_marts", "prod_staging"])
    node = {
        "database": "analytics",
        "schema": schema,
        "name": name,
        "resource_type": "model",
        "package_name": PROJECT,
        "path": f"marts/{name}.sql",
        "original_file_path": f"models/marts/{name}.sql",
        "unique_id": uid,
        "fqn": [PROJECT, "marts", name],
        "alias": name,
        "checksum": {"name": "sha256", "checksum": f"{rng.getrandbits(256):064x}"},
        "config": {
            "enabled": True,
            "alias": None,
            "schema": None,
            "database": None,
            "tags": tags,
            "meta": {"owner": f"team_{rng.choice(WORDS)}"},
            "group": None,
            "materialized": rng.choice(["table", "view", "incremental"]),
            "incremental_strategy": None,
            "persist_docs": {},
            "post-hook": [],
            "pre-hook": [],
            "quoting": {},
            "column_types": {},
            "full_refresh": None,
            "unique_key": None,
            "on_schema_change": "ignore",
            "on_configuration_change": "apply",
            "grants": {},
            "packages": [],
            "docs": {"show": True, "node_color": None},
            "contract": {"enforced": False, "alias_types": True},
            "access": "protected",
        },
        "tags": tags,
        "description": sentence(rng, rng.randint(10, 40)),
        "columns": columns,
        "meta": {"owner": f"team_{rng.choice(WORDS)}", "tier": rng.randint(1, 3)},
        "group": None,
        "docs": {"show": True, "node_color": None},
        "patch_path": f"{PROJECT}://models/marts/schema.yml",
        "build_path": None,
        "unrendered_config": {"materialized": "table", "tags": tags},
        "created_at": 1700000000 + rng.random() * 1e6,
        "relation_name": f'"analytics"."{schema}"."{name}"',
        "raw_code": sql_code(rng, col_names, parents, False),
        "language": "sql",
        "refs": [{"name": p.split(".")[-1], "package": None, "version": None} for p in parents],
        "sources": [],
        "metrics": [],
        "depends_on": {"macros": ["macro.dbt.is_incremental"], "nodes": parents},
        "compiled_path": f"target/compiled/{PROJECT}/models/marts/{name}.sql",
        "compiled": True,
        "compiled_code": sql_code(rng, col_names, parents, True),
        "extra_ctes_injected": True,
        "extra_ctes": [],
        "contract": {"enforced": False, "alias_types": True, "checksum": None},
        "access": "protected",
        "constraints": [],
        "version": None,
        "latest_version": None,
        "deprecation_date": None,
    }
    return uid, node


def test_node(rng: random.Random, i: int, model_id: str) -> tuple[str, dict]:
    model = model_id.split(".")[-1]
    name = f"not_null_{model}_{rng.choice(WORDS)}_{i}"
    uid = f"test.{PROJECT}.{name}.{rng.getrandbits(40):010x}"
    return uid, {
        "database": "analytics",
        "schema": "prod_dbt_test__audit",
        "name": name,
        "resource_type": "test",
        "package_name": PROJECT,
        "path": f"{name}.sql",
        "original_file_path": "models/marts/schema.yml",
        "unique_id": uid,
        "fqn": [PROJECT, "marts", name],
        "alias": name,
        "checksum": {"name": "none", "checksum": ""},
        "config": {"enabled": True, "severity": "ERROR", "tags": [], "meta": {}},
        "tags": [],
        "description": "",
        "columns": {},
        "meta": {},
        "relation_name": None,
        "raw_code": "{{ test_not_null(**_dbt_generic_test_kwargs) }}",
        "language": "sql",
        "refs": [{"name": model, "package": None, "version": None}],
        "depends_on": {"macros": ["macro.dbt.test_not_null"], "nodes": [model_id]},
        "column_name": rng.choice(WORDS),
        "test_metadata": {"name": "not_null", "kwargs": {"column_name": "id"}, "namespace": None},
    }


def simple_node(rng: random.Random, kind: str, i: int) -> tuple[str, dict]:
    name = f"{kind}_{rng.choice(WORDS)}_{i:04d}"
    uid = f"{kind}.{PROJECT}.{name}"
    cols = {f"c{c}": column(rng, f"c{c}", False) for c in range(rng.randint(3, 10))}
    return uid, {
        "database": "analytics",
        "schema": "snapshots" if kind == "snapshot" else "seeds",
        "name": name,
        "resource_type": kind,
        "package_name": PROJECT,
        "path": f"{name}.csv",
        "original_file_path": f"{kind}s/{name}.csv",
        "unique_id": uid,
        "alias": name,
        "columns": cols,
        "config": {"enabled": True, "tags": [], "meta": {}},
        "depends_on": {"macros": [], "nodes": []},
        "relation_name": f'"analytics"."{kind}s"."{name}"',
    }


def source_node(rng: random.Random, i: int) -> tuple[str, dict]:
    source_name = f"raw_{rng.choice(WORDS)}"
    name = f"table_{i:04d}"
    uid = f"source.{PROJECT}.{source_name}.{name}"
    n_cols = rng.randint(3, 15)
    col_names = [f"{rng.choice(WORDS)}_{c}" for c in range(n_cols)]
    if rng.random() < 0.2:
        col_names.append(rng.choice(PII_NAMES))
    return uid, {
        "database": "raw",
        "schema": source_name,
        "name": name,
        "resource_type": "source",
        "package_name": PROJECT,
        "path": "models/sources.yml",
        "original_file_path": "models/sources.yml",
        "unique_id": uid,
        "fqn": [PROJECT, source_name, name],
        "source_name": source_name,
        "source_description": sentence(rng, 8),
        "loader": "fivetran",
        "identifier": name,
        "quoting": {"database": None, "schema": None, "identifier": None, "column": None},
        "loaded_at_field": "_loaded_at",
        "freshness": {"warn_after": {"count": 12, "period": "hour"}, "error_after": {}},
        "external": None,
        "description": sentence(rng, 12),
        "columns": {c: column(rng, c, any(c.startswith(p) for p in PII_NAMES)) for c in col_names},
        "meta": {},
        "source_meta": {},
        "tags": [],
        "config": {"enabled": True},
        "relation_name": f'"raw"."{source_name}"."{name}"',
        "created_at": 1700000000 + rng.random() * 1e6,
    }


def macro(rng: random.Random, i: int) -> tuple[str, dict]:
    name = f"{rng.choice(WORDS)}_helper_{i:05d}"
    uid = f"macro.{PROJECT}.{name}"
    body = "\n".join(
        f"    {{% set {rng.choice(WORDS)}_{k} = {rng.choice(WORDS)} | default('x') %}}"
        for k in range(rng.randint(5, 40))
    )
    return uid, {
        "name": name,
        "resource_type": "macro",
        "package_name": PROJECT,
        "path": f"macros/{name}.sql",
        "original_file_path": f"macros/{name}.sql",
        "unique_id": uid,
        "macro_sql": f"{{% macro {name}(relation) %}}\n{body}\n{{% endmacro %}}",
        "depends_on": {"macros": []},
        "description": sentence(rng, 10),
        "meta": {},
        "docs": {"show": True, "node_color": None},
        "patch_path": None,
        "arguments": [{"name": "relation", "type": None, "description": ""}],
        "created_at": 1700000000 + rng.random() * 1e6,
        "supported_languages": ["sql"],
    }


def build(models: int, sources: int, macros: int, seed: int) -> dict:
    rng = random.Random(seed)
    nodes: dict = {}
    model_ids: list[str] = []
    for i in range(models):
        uid, node = model_node(rng, i, model_ids[-200:])
        nodes[uid] = node
        model_ids.append(uid)
    for i in range(models // 4):
        uid, node = test_node(rng, i, rng.choice(model_ids))
        nodes[uid] = node
    for kind, count in (("seed", models // 40), ("snapshot", models // 100)):
        for i in range(count):
            uid, node = simple_node(rng, kind, i)
            nodes[uid] = node
    # dbt writes its dicts in insertion order, not sorted: shuffle to match.
    items = list(nodes.items())
    rng.shuffle(items)
    nodes = dict(items)
    source_map = dict(source_node(rng, i) for i in range(sources))
    macro_map = dict(macro(rng, i) for i in range(macros))
    docs = {
        f"doc.{PROJECT}.doc_{i:05d}": {
            "name": f"doc_{i:05d}",
            "resource_type": "doc",
            "package_name": PROJECT,
            "path": "docs.md",
            "original_file_path": "models/docs.md",
            "unique_id": f"doc.{PROJECT}.doc_{i:05d}",
            "block_contents": "\n".join(sentence(rng, 20) for _ in range(rng.randint(2, 12))),
        }
        for i in range(macros // 2)
    }
    parent_map = {uid: list(n.get("depends_on", {}).get("nodes", [])) for uid, n in nodes.items()}
    child_map: dict = {uid: [] for uid in list(nodes) + list(source_map)}
    for uid, parents in parent_map.items():
        for p in parents:
            child_map.setdefault(p, []).append(uid)
    return {
        "metadata": {
            "dbt_schema_version": "https://schemas.getdbt.com/dbt/manifest/v12.json",
            "dbt_version": "1.8.0",
            "generated_at": "2026-01-15T09:30:00.000000Z",
            "invocation_id": "5f0b7c2e-8f3c-4f69-9d2a-3c7a2b1c0d11",
            "env": {},
            "project_name": PROJECT,
            "project_id": f"{rng.getrandbits(128):032x}",
            "user_id": None,
            "send_anonymous_usage_stats": False,
            "adapter_type": "postgres",
        },
        "nodes": nodes,
        "sources": source_map,
        "macros": macro_map,
        "docs": docs,
        "exposures": {},
        "metrics": {},
        "groups": {},
        "selectors": {},
        "disabled": {},
        "parent_map": parent_map,
        "child_map": child_map,
        "group_map": {},
        "saved_queries": {},
        "semantic_models": {},
        "unit_tests": {},
    }


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=Path)
    parser.add_argument("--models", type=int, default=20_000)
    parser.add_argument("--sources", type=int, default=5_000)
    parser.add_argument("--macros", type=int, default=12_000)
    parser.add_argument("--seed", type=int, default=20260115)
    args = parser.parse_args()
    manifest = build(args.models, args.sources, args.macros, args.seed)
    text = json.dumps(manifest)
    args.output.write_text(text, encoding="utf-8")
    print(f"wrote {args.output}: {len(text.encode()) / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
