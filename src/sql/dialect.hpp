#pragma once
// The four SQL dialects of the engine. The parser and tokenizer never ask which
// dialect they read; they ask a DialectFeatures record of named capabilities.

#include <string_view>

namespace quarn::sql {

enum class Dialect { Generic, DuckDb, BigQuery, Snowflake };

// The grammar of DECLARE: PostgreSQL's cursors (`DECLARE c CURSOR FOR query`),
// BigQuery's typed variables (`DECLARE a, b INT64 DEFAULT 1`), or Snowflake's
// scripting declarations (`DECLARE v INT := 1; c CURSOR FOR ...; r RESULTSET`).
enum class DeclareForm : unsigned char { Cursor, Typed, Scripting };

// How a STRUCT type is written: `STRUCT<a INT64, STRING>` (or bare `STRUCT`),
// `STRUCT(a INTEGER, b VARCHAR)` only, or a type name like any other whose
// parentheses hold words and literals (`STRUCT(INTEGER, VARCHAR)`).
enum class StructTypeForm : unsigned char { AngleBrackets, Parentheses, Modifiers };

// The one mapping from dialect names: "duckdb", "bigquery", "snowflake"
// (ASCII case ignored, nothing trimmed) give those dialects; every other name
// gives the generic dialect.
Dialect dialect_from_name(std::string_view name);
std::string_view dialect_name(Dialect d);

struct DialectFeatures {
    bool backtick_identifiers;            // `name`
    bool double_quoted_strings;           // "text" is a string (BigQuery), not an identifier
    bool backslash_escapes;               // 'it\'s' (BigQuery, Snowflake)
    bool triple_quoted_strings;           // '''...''' and """...""" (BigQuery)
    bool prefixed_strings;                // r'..', b'..' raw and byte strings (generic, BigQuery)
    bool escape_strings;                  // E'...' (generic, DuckDB)
    bool dollar_strings;                  // $$...$$, $tag$...$tag$
    bool hash_comments;                   // # comment (BigQuery, Snowflake)
    bool double_slash_comments;           // // comment (Snowflake)
    bool nested_block_comments;           // /* /* */ */ (generic, DuckDB)
    bool hyphenated_names;                // my-project.dataset.table (BigQuery)
    bool unterminated_string_at_content;  // error column after the quote (BigQuery)
    bool empty_select_list;               // SELECT FROM t (generic)
    bool shift_operators;                 // << and >> (generic, DuckDB)
    bool number_underscores;              // 1_000_000 (DuckDB)
    bool pipe_syntax;                     // |> pipe operators (BigQuery, generic)
    bool wildcard_exclude;                // SELECT * EXCLUDE (a) (generic, DuckDB, Snowflake)
    bool wildcard_except;                 // SELECT * EXCEPT (a) (generic, BigQuery)
    bool wildcard_rename_ilike;           // SELECT * RENAME (a AS b), * ILIKE 'p' (generic, DuckDB,
                                          // Snowflake)
    bool aggregate_filter;                // count(*) FILTER (WHERE ...) (generic, DuckDB)
    bool
        pivot_statements;  // PIVOT t ON c USING agg / UNPIVOT t ON ... INTO NAME n VALUE v (DuckDB)
    bool value_table_mode;         // SELECT AS STRUCT / AS VALUE (BigQuery)
    bool group_by_with_modifiers;  // GROUP BY a WITH ROLLUP|CUBE|TOTALS (generic)
    bool from_first_queries;       // FROM t [SELECT ...] (all but Snowflake)
    // LIMIT, OFFSET, FETCH are bare aliases unless a count follows (Snowflake).
    bool limit_words_as_aliases;
    bool unnest_with_offset;          // UNNEST(...) [AS a] WITH OFFSET [AS o], not after LATERAL
                                      // (generic, BigQuery)
    bool from_trailing_comma;         // FROM a, b, WHERE ... (Snowflake)
    bool use_object_kinds;            // USE WAREHOUSE|SCHEMA|DATABASE|ROLE|CATALOG name (Snowflake)
    bool alter_session;               // ALTER SESSION SET|UNSET ... (Snowflake)
    bool copy_grants;                 // CREATE TABLE|VIEW ... COPY GRANTS (Snowflake)
    bool limit_comma;                 // LIMIT offset, count (generic)
    bool postfix_null_tests;          // x NOTNULL, x ISNULL (DuckDB)
    DeclareForm declare_form;         // the grammar of DECLARE (above)
    bool procedural_blocks;           // BEGIN stmt; ... [EXCEPTION ...] END (BigQuery, Snowflake)
    bool execute_immediate;           // EXECUTE IMMEDIATE 'sql' (BigQuery, Snowflake)
    bool delete_targets_before_from;  // DELETE t FROM ..., FROM required (DuckDB, Snowflake)
    bool merge_insert_row;            // MERGE ... THEN INSERT ROW (generic, BigQuery)
    bool adjacent_string_concat;      // 'con'<line break>'cat' is one string (DuckDB)
    bool copy_into;                   // COPY INTO t FROM @stage ... (Snowflake)
    bool macros;                      // CREATE MACRO m(a) AS ... (generic, DuckDB)
    bool function_is_macro;           // CREATE FUNCTION reads as CREATE MACRO (DuckDB)
    bool ordered_function_clauses;    // CREATE FUNCTION's clauses in one order (BigQuery)
    bool brace_literals;              // {'k': v} struct / object literals (all but BigQuery)
    bool interval_requires_unit;      // INTERVAL '1 day' without a unit is refused, and the value
                                      // before the unit is a whole expression (BigQuery)
    // ALTER, DROP and their kin (ddl/ddl_alter_*.cpp, ddl/ddl_drop.cpp):
    bool trailing_commas;        // DROP TABLE a, b, / ALTER TABLE t ADD ..., / GROUP BY a, /
                                 // DISTINCT ON (a,) (DuckDB)
    bool drop_temporary;         // DROP TEMPORARY TABLE|VIEW|SECRET (generic, DuckDB)
    bool persistent_secrets;     // DROP PERSISTENT SECRET (DuckDB)
    bool drop_trigger;           // DROP TRIGGER tr [ON t] (generic)
    bool comment_on;             // COMMENT ON kind name IS '...' (generic, Snowflake)
    bool mysql_column_forms;     // ADD COLUMN ... FIRST|AFTER c, UNIQUE KEY (...) (generic)
    bool postgres_table_forms;   // ALTER TABLE ... OWNER TO, TRUNCATE ... RESTART IDENTITY
                                 // CASCADE (generic)
    bool snowflake_alter_table;  // DROP COLUMN a, b; no IF NOT EXISTS in ADD COLUMN;
                                 // ALTER DYNAMIC|EXTERNAL TABLE (Snowflake)
    // Expressions.
    bool unicode_identifiers;  // letters beyond ASCII in unquoted names (generic, DuckDB)
    bool unicode_strings;      // U&'...' (generic)
    bool power_operator;       // a ** b (DuckDB)
    bool generic_operators;    // a && b (overlap), a ^@ b (starts with) (generic)
    // Date/time fields of EXTRACT and CEIL / FLOOR ... TO.
    bool custom_datetime_fields;  // any name is a field (generic, Snowflake)
    bool week_weekday_field;      // WEEK(MONDAY) (generic, BigQuery)
    bool string_datetime_field;   // EXTRACT('day' FROM x) (all but BigQuery)
    bool any_value_having;        // any_value(x HAVING MAX y) (generic, BigQuery)
    // f(x IGNORE NULLS): null treatment inside the parentheses (generic, BigQuery, Snowflake;
    // DuckDB keeps the form, but a second null treatment after them fails at the first)
    bool null_treatment_in_arguments;
    StructTypeForm struct_type_form;  // STRUCT<..> (generic, BigQuery), STRUCT(..) (DuckDB),
                                      // a plain type name (Snowflake)
    bool array_angle_brackets;        // ARRAY<INT> (all but Snowflake: a bare ARRAY)
    bool outer_join_marker;           // WHERE a.k(+) = b.k (Snowflake)
    bool match_recognize;             // t MATCH_RECOGNIZE (...) (generic, Snowflake)
    bool deferred_join_constraints;   // a JOIN b JOIN c ON c.k = b.k ON b.k = a.k (Snowflake)
    // Snowflake's CREATE: [LOCAL|GLOBAL] [TEMP|TEMPORARY|VOLATILE|TRANSIENT] before TABLE,
    // STAGE or DATABASE only (one word of the second set), CREATE OR REPLACE DATABASE with
    // properties instead of locations, tables without ON CLUSTER and WITH (...)
    bool snowflake_create;
    bool view_comment;  // CREATE VIEW v COMMENT = 'text' AS ... (generic, Snowflake)
    // Column facts: where names, paths and wildcards are read differently.
    bool semi_structured_paths;  // every `[` and `:` starts a path: v[0].a, v:a (Snowflake)
    bool expression_wildcards;   // f(x).*, (a - b).* as SELECT items (BigQuery, Snowflake)
    bool at_sign_names;          // @name, @@name are names, not placeholders; elsewhere @@ is
                                 // always an operator (generic, BigQuery)
    bool connect_by_root;        // SELECT CONNECT_BY_ROOT expr (Snowflake)
    bool semantic_view;          // SEMANTIC_VIEW(name DIMENSIONS ...) in FROM (Snowflake)
    bool equals_named_args;      // f(name = value) names an argument (DuckDB)
    bool assign_named_args;      // f(name := value) names an argument (generic, DuckDB); else
                                 // it is an assignment whose name is a column
    bool struct_constructor;     // STRUCT(1 AS a), STRUCT<a INT>(1); else STRUCT(..) is a call
                                 // (generic, BigQuery)
    bool order_by_all;           // ORDER BY ALL orders by every column; else ALL is a column
                                 // (DuckDB)
    bool user_names;             // CURRENT_USER, SESSION_USER without parentheses are names,
                                 // not calls (DuckDB, BigQuery, Snowflake)
    bool try_convert;            // TRY_CONVERT(x, type) reads like CONVERT; else it is a call
                                 // (generic)
    bool typed_array_literals;   // ARRAY<INT64>[1, 2]; else ARRAY < INT64 > [1, 2] compares
                                 // (BigQuery)
    // Access control and the session.
    bool set_names;               // SET NAMES charset [COLLATE c] (generic)
    bool explain_options;         // EXPLAIN (ANALYZE, FORMAT JSON) stmt (generic, DuckDB)
    bool describe_table_keyword;  // DESCRIBE TABLE name (Snowflake)
    bool show_pattern_after_in;   // SHOW VIEWS IN db 'v%' (all but Snowflake: before IN only)
    bool begin_transactions;      // BEGIN [TRANSACTION] starts one (all but Snowflake: a block)
    bool begin_work_and_modes;    // BEGIN WORK, BEGIN READ ONLY, ... (generic, DuckDB)
    bool begin_modifiers;         // BEGIN DEFERRED|IMMEDIATE|EXCLUSIVE (generic)
    bool user_host_grantees;      // GRANT ... TO 'user'@'host' (generic)
    // Data movement and utility statements.
    bool duckdb_attach;         // ATTACH 'path' [AS a] [(options)] (DuckDB); else SQLite's
                                // ATTACH [DATABASE] file AS name
    bool extension_statements;  // INSTALL / LOAD an extension, DETACH (generic, DuckDB)
    bool stage_statements;      // LIST / LS / REMOVE / RM @stage (Snowflake)
};

const DialectFeatures& features(Dialect d);

}  // namespace quarn::sql
