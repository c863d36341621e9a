"""CREATE of the other object kinds: schemas, databases, indexes, sequences, types,
roles, users, stages, secrets, functions, macros, procedures, and the special tables."""

from __future__ import annotations

from .lexicon import column, string, table_name
from .registry import Gen, construct
from .statement_parts import column_list, key_values, nested_statement, object_name, options
from .tree import glued, opening, tight


def create(g: Gen, *parts, replace: float = 0.15):
    return ["CREATE", g.opt(replace, "create.or_replace"), *parts]


def exists(g: Gen, p: float = 0.25):
    return g.opt(p, "create.if_not_exists")


@construct("stmt.create_schema", "stmt", weight=1)
def create_schema(g: Gen):
    props = options(
        g,
        g.opt(0.1, "schema.default_collate"),
        g.opt(0.1, "table.options"),
        g.opt(0.08, "table.with_options"),
        g.opt(0.06, "create_table.clone"),
        g.opt(0.05, "schema.authorization"),
    )
    return create(g, "SCHEMA", exists(g), *object_name(g, ("mart", "stage1")), *props)


@construct("schema.default_collate", "schema-option")
def schema_default_collate(g: Gen):
    return ["DEFAULT", "COLLATE", string(g, "und:ci")]


@construct("schema.authorization", "schema-option")
def schema_authorization(g: Gen):
    return ["AUTHORIZATION", "admin1"]


@construct("stmt.create_database", "stmt", weight=0.8)
def create_database(g: Gen):
    transient = g.opt(0.1, "create.transient")
    props = options(
        g,
        g.opt(0.1, "create_table.clone"),
        g.opt(0.1, "table.comment_eq"),
        g.opt(0.05, "table.snowflake_properties"),
    )
    return create(g, transient, "DATABASE", exists(g), g.choice(("warehouse2", "scratch")), *props)


@construct("stmt.create_index", "stmt", weight=1)
def create_index(g: Gen):
    key = lambda: g.group(
        g.one_of(lambda: column(g), lambda: g.expr()), g.choice(("", "ASC", "DESC"))
    )
    return [
        "CREATE",
        g.choice(("", "", "UNIQUE")),
        "INDEX",
        g.choice(("", "CONCURRENTLY")) if g.chance(0.1) else None,
        exists(g, 0.2),
        g.choice(("ix_fee", "ix_pair")),
        "ON",
        table_name(g),
        *(["USING", g.choice(("btree", "hash", "gin"))] if g.chance(0.2) else []),
        opening("("),
        g.many(key, 1, 2),
        glued(")"),
        *(["INCLUDE", opening("("), column(g), glued(")")] if g.chance(0.1) else []),
        *(["WHERE", g.expr()] if g.chance(0.1) else []),
    ]


@construct("stmt.create_sequence", "stmt", weight=0.8)
def create_sequence(g: Gen):
    props = options(
        g,
        g.opt(0.4, "sequence.increment"),
        g.opt(0.3, "sequence.min_max"),
        g.opt(0.4, "sequence.start"),
        g.opt(0.2, "sequence.cache"),
        g.opt(0.2, "sequence.cycle"),
        g.opt(0.1, "sequence.owned_by"),
        reorder=0.4,
    )
    return create(
        g,
        g.opt(0.1, "create.temporary"),
        "SEQUENCE",
        exists(g),
        *object_name(g, ("seq_ship", "seq1")),
        *props,
    )


@construct("sequence.increment", "sequence-option")
def sequence_increment(g: Gen):
    return ["INCREMENT", g.choice(("BY", "")), g.choice(("2", "-1"))]


@construct("sequence.min_max", "sequence-option")
def sequence_min_max(g: Gen):
    return g.choice(
        (["MINVALUE", "1"], ["NO", "MINVALUE"], ["MAXVALUE", "1000"], ["NO", "MAXVALUE"])
    )


@construct("sequence.start", "sequence-option")
def sequence_start(g: Gen):
    return ["START", g.choice(("WITH", "")), g.choice(("1", "100"))]


@construct("sequence.cache", "sequence-option")
def sequence_cache(g: Gen):
    return ["CACHE", "20"]


@construct("sequence.cycle", "sequence-option")
def sequence_cycle(g: Gen):
    return [g.choice(("CYCLE", "NO CYCLE"))]


@construct("sequence.owned_by", "sequence-option")
def sequence_owned_by(g: Gen):
    return ["OWNED", "BY", "lots.k1"]


@construct("stmt.create_type", "stmt", weight=0.7)
def create_type(g: Gen):
    body = g.one_of(
        lambda: [
            "AS",
            opening("("),
            g.many(lambda: g.group(g.choice(("x", "y", "lbl")), g.type()), 1, 2),
            glued(")"),
        ],
        lambda: [
            "AS",
            "ENUM",
            opening("("),
            g.many(lambda: string(g, g.choice(("ok", "sad", "meh"))), 1, 3),
            glued(")"),
        ],
        lambda: ["AS", g.type()],
        lambda: ["AS", "RANGE", opening("("), "SUBTYPE", "=", "float8", glued(")")],
    )
    return ["CREATE", "TYPE", g.choice(("mood", "point2", "ops.kind1")), *body]


@construct("stmt.create_role", "stmt", weight=0.6)
def create_role(g: Gen):
    extra = g.choice(
        ([], [], ["WITH", "LOGIN"], ["LOGIN", "PASSWORD", "'pw'"], ["NOSUPERUSER", "CREATEDB"])
    )
    return [
        "CREATE",
        "ROLE",
        exists(g, 0.2),
        g.many(lambda: g.choice(("auditor", "bi_team", "etl")), 1, 2),
        *extra,
    ]


@construct("stmt.create_user", "stmt", weight=0.6)
def create_user(g: Gen):
    props = key_values(
        g,
        (
            ("LOGIN_NAME", "'jd'"),
            ("DISABLED", "false"),
            ("DEFAULT_ROLE", "bi_team"),
            ("PASSWORD", "'pw'"),
        ),
        0,
        2,
        sep="",
    )
    tag = ["WITH", "TAG", opening("("), "dept", "=", "'ops'", glued(")")] if g.chance(0.1) else []
    return create(g, "USER", exists(g, 0.2), g.choice(("jdoe", "svc_1")), props, *tag)


@construct("stmt.create_stage", "stmt", weight=0.6, dialects="S")
def create_stage(g: Gen):
    props = options(
        g,
        g.opt(0.5, "stage.url"),
        g.opt(0.3, "stage.file_format"),
        g.opt(0.2, "stage.storage_integration"),
        g.opt(0.2, "stage.copy_options"),
        g.opt(0.1, "table.comment_eq"),
    )
    return create(
        g,
        g.opt(0.1, "create.temporary"),
        "STAGE",
        exists(g, 0.15),
        *object_name(g, ("land", "ext1")),
        *props,
    )


@construct("stage.url", "stage-option")
def stage_url(g: Gen):
    return ["URL", "=", string(g, "s3://bkt/x/")]


@construct("stage.file_format", "stage-option")
def stage_file_format(g: Gen):
    return [
        "FILE_FORMAT",
        "=",
        opening("("),
        "TYPE",
        "=",
        g.choice(("CSV", "PARQUET", "JSON")),
        *(["SKIP_HEADER", "=", "1"] if g.chance(0.3) else []),
        glued(")"),
    ]


@construct("stage.storage_integration", "stage-option")
def stage_storage_integration(g: Gen):
    return ["STORAGE_INTEGRATION", "=", "integ1"]


@construct("stage.copy_options", "stage-option")
def stage_copy_options(g: Gen):
    return ["COPY_OPTIONS", "=", opening("("), "ON_ERROR", "=", "CONTINUE", glued(")")]


@construct("stmt.create_secret", "stmt", weight=0.5, dialects="D")
def create_secret(g: Gen):
    scope = g.choice(("", "", "PERSISTENT", "TEMPORARY"))
    name = g.choice(("s3_main", "", "gcs1"))
    storage = ["IN", "local_file"] if g.chance(0.1) else []
    body = [
        opening("("),
        "TYPE",
        g.choice(("s3", "gcs")),
        glued(","),
        key_values(g, (("KEY_ID", "'k'"), ("SECRET", "'s'"), ("REGION", "'eu'")), 1, 2, eq=""),
        glued(")"),
    ]
    return create(g, scope, "SECRET", exists(g, 0.15), name, *storage, *body)


# -- functions, macros, procedures ------------------------------------------------------------


def typed_params(g: Gen):
    param = lambda: g.group(
        g.choice(("x", "y", "amt")), g.type(), *(["DEFAULT", "0"] if g.chance(0.1) else [])
    )
    return [tight("("), g.many(param, 0, 2), glued(")")]


@construct("stmt.create_function", "stmt", weight=1.2)
def create_function(g: Gen):
    clauses = options(
        g,
        g.opt(0.8, "function.returns"),
        g.opt(0.3, "function.language"),
        g.opt(0.15, "function.volatility"),
        g.opt(0.1, "function.null_input"),
        g.opt(0.05, "function.options"),
    )
    body = (
        g.opt(0.1, "function.remote")
        or g.opt(0.9, "function.body_as")
        or g.opt(0.3, "function.body_return")
    )
    temp = g.opt(0.1, "create.temporary")
    return create(
        g,
        temp,
        g.choice(("", "", "SECURE")),
        "FUNCTION",
        exists(g, 0.1),
        *object_name(g, ("f_fee", "share_of")),
        *typed_params(g),
        *clauses,
        body,
    )


@construct("function.returns", "function-clause")
def function_returns(g: Gen):
    if g.chance(0.1):
        return ["RETURNS", "TABLE", opening("("), "k1", "INT", glued(","), "v1", "TEXT", glued(")")]
    return ["RETURNS", g.type()]


@construct("function.language", "function-clause")
def function_language(g: Gen):
    return ["LANGUAGE", g.choice(("sql", "js", "python", "plpgsql"))]


@construct("function.volatility", "function-clause")
def function_volatility(g: Gen):
    return [
        g.choice(
            ("IMMUTABLE", "STABLE", "VOLATILE", "DETERMINISTIC", "NOT DETERMINISTIC", "STRICT")
        )
    ]


@construct("function.null_input", "function-clause")
def function_null_input(g: Gen):
    return [g.choice(("CALLED ON NULL INPUT", "RETURNS NULL ON NULL INPUT"))]


@construct("function.options", "function-clause", dialects="B")
def function_options(g: Gen):
    return ["OPTIONS", opening("("), "description", "=", string(g, "f"), glued(")")]


@construct("function.body_as", "function-body")
def function_body_as(g: Gen):
    return [
        "AS",
        g.one_of(
            lambda: string(g, "x + 1"),
            "$$ SELECT 1 $$",
            lambda: g.group(opening("("), g.expr(), glued(")")),
        ),
    ]


@construct("function.remote", "function-body", dialects="B")
def function_remote(g: Gen):
    return ["REMOTE", "WITH", "CONNECTION", g.choice(("eu.conn1", "conn2"))]


@construct("function.body_return", "function-body")
def function_body_return(g: Gen):
    return ["RETURN", g.expr()]


@construct("stmt.create_macro", "stmt", weight=0.8, dialects="GD")
def create_macro(g: Gen):
    param = lambda: g.one_of(lambda: g.choice(("a", "b")), lambda: g.group("c", ":=", "1"))
    body = g.one_of(lambda: [g.expr()], lambda: ["TABLE", g.query()])
    return create(
        g,
        g.opt(0.1, "create.temporary"),
        g.choice(("MACRO", "FUNCTION")),
        g.choice(("m_pct", "m_tbl")),
        tight("("),
        g.many(param, 0, 2),
        glued(")"),
        "AS",
        *body,
    )


@construct("stmt.create_procedure", "stmt", weight=0.6)
def create_procedure(g: Gen):
    body = g.many(lambda: nested_statement(g), 1, 2, sep=";")
    return [
        "CREATE",
        g.choice(("", "OR ALTER", "OR REPLACE")),
        "PROCEDURE",
        g.choice(("p_load", "ops.p1")),
        *(typed_params(g) if g.chance(0.7) else []),
        *(["LANGUAGE", "SQL"] if g.chance(0.2) else []),
        "AS",
        "BEGIN",
        body,
        glued(";"),
        "END",
    ]


# -- special tables and other objects ---------------------------------------------------------


@construct("stmt.create_external_table", "stmt", weight=0.4)
def create_external_table(g: Gen):
    return create(
        g,
        "EXTERNAL",
        "TABLE",
        exists(g, 0.1),
        table_name(g),
        opening("("),
        "k1",
        "INT",
        glued(")"),
        "STORED",
        "AS",
        g.choice(("PARQUET", "TEXTFILE")),
        "LOCATION",
        string(g, "s3://bkt/ext/"),
    )


@construct("stmt.create_dynamic_table", "stmt", weight=0.4, dialects="S")
def create_dynamic_table(g: Gen):
    props = options(
        g,
        g.build("dynamic.target_lag"),
        g.build("dynamic.warehouse"),
        g.opt(0.3, "dynamic.refresh_mode"),
    )
    return create(
        g,
        "DYNAMIC",
        "TABLE",
        *object_name(g),
        *(column_list(g) if g.chance(0.3) else []),
        *props,
        "AS",
        g.query(),
    )


@construct("dynamic.target_lag", "dynamic-option")
def dynamic_target_lag(g: Gen):
    return ["TARGET_LAG", "=", g.choice(("'1 hour'", "'DOWNSTREAM'"))]


@construct("dynamic.warehouse", "dynamic-option")
def dynamic_warehouse(g: Gen):
    return ["WAREHOUSE", "=", "wh1"]


@construct("dynamic.refresh_mode", "dynamic-option")
def dynamic_refresh_mode(g: Gen):
    return ["REFRESH_MODE", "=", g.choice(("FULL", "AUTO", "INCREMENTAL"))]


@construct("stmt.create_iceberg_table", "stmt", weight=0.3, dialects="S")
def create_iceberg_table(g: Gen):
    props = options(
        g,
        g.opt(0.8, "iceberg.base_location"),
        g.opt(0.4, "iceberg.external_volume"),
        g.opt(0.4, "iceberg.catalog"),
    )
    return create(
        g, "ICEBERG", "TABLE", *object_name(g), opening("("), "v", g.type(), glued(")"), *props
    )


@construct("iceberg.base_location", "iceberg-option")
def iceberg_base_location(g: Gen):
    return ["BASE_LOCATION", "=", string(g, "lake/t1")]


@construct("iceberg.external_volume", "iceberg-option")
def iceberg_external_volume(g: Gen):
    return ["EXTERNAL_VOLUME", "=", string(g, "vol1")]


@construct("iceberg.catalog", "iceberg-option")
def iceberg_catalog(g: Gen):
    return ["CATALOG", "=", string(g, "SNOWFLAKE")]


@construct("stmt.create_policy", "stmt", weight=0.3)
def create_policy(g: Gen):
    parts = options(
        g,
        g.opt(0.3, "policy.as"),
        g.opt(0.3, "policy.for"),
        g.opt(0.4, "policy.to"),
        g.opt(0.5, "policy.using"),
        g.opt(0.3, "policy.with_check"),
        reorder=0.1,
    )
    return ["CREATE", "POLICY", "p_own", "ON", table_name(g), *parts]


@construct("policy.as", "policy-option")
def policy_as(g: Gen):
    return ["AS", g.choice(("PERMISSIVE", "RESTRICTIVE"))]


@construct("policy.for", "policy-option")
def policy_for(g: Gen):
    return ["FOR", g.choice(("ALL", "SELECT", "UPDATE"))]


@construct("policy.to", "policy-option")
def policy_to(g: Gen):
    return ["TO", g.many(lambda: g.choice(("auditor", "PUBLIC", "CURRENT_USER")), 1, 2)]


@construct("policy.using", "policy-option")
def policy_using(g: Gen):
    return ["USING", opening("("), g.expr(), glued(")")]


@construct("policy.with_check", "policy-option")
def policy_with_check(g: Gen):
    return ["WITH", "CHECK", opening("("), g.expr(), glued(")")]


@construct("stmt.create_connector", "stmt", weight=0.2)
def create_connector(g: Gen):
    props = options(
        g,
        g.opt(0.5, "connector.type"),
        g.opt(0.5, "connector.url"),
        g.opt(0.3, "connector.comment"),
    )
    return ["CREATE", "CONNECTOR", exists(g, 0.2), "feed1", *props]


@construct("connector.type", "connector-option")
def connector_type(g: Gen):
    return ["TYPE", string(g, "jdbc")]


@construct("connector.url", "connector-option")
def connector_url(g: Gen):
    return ["URL", string(g, "jdbc:pg://h/db")]


@construct("connector.comment", "connector-option")
def connector_comment(g: Gen):
    return ["COMMENT", string(g, "feed")]


@construct("stmt.create_extension", "stmt", weight=0.3)
def create_extension(g: Gen):
    return [
        "CREATE",
        "EXTENSION",
        exists(g, 0.4),
        g.choice(("postgis", "hstore")),
        *(["WITH", "SCHEMA", "ext"] if g.chance(0.2) else []),
    ]


@construct("stmt.create_trigger", "stmt", weight=0.2)
def create_trigger(g: Gen):
    return [
        "CREATE",
        "TRIGGER",
        "tr1",
        g.choice(("BEFORE", "AFTER")),
        g.choice(("INSERT", "UPDATE", "DELETE")),
        "ON",
        table_name(g),
        "FOR",
        "EACH",
        "ROW",
        "EXECUTE",
        "FUNCTION",
        "f_audit",
        tight("("),
        glued(")"),
    ]
