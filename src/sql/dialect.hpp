#pragma once
// The four SQL dialects of the engine. The parser and tokenizer never ask which
// dialect they read; they ask a DialectFeatures record of named capabilities.

#include <string_view>

namespace quarn::sql {

enum class Dialect { Generic, DuckDb, BigQuery, Snowflake };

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
    bool prefixed_strings;                // r'..', b'..', rb'..' (BigQuery)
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
    bool value_table_mode;        // SELECT AS STRUCT / AS VALUE (BigQuery)
    bool use_object_kinds;        // USE WAREHOUSE|SCHEMA|DATABASE|ROLE|CATALOG name (Snowflake)
    bool alter_session;           // ALTER SESSION SET|UNSET ... (Snowflake)
    bool copy_grants;             // CREATE TABLE|VIEW ... COPY GRANTS (Snowflake)
    bool limit_comma;             // LIMIT offset, count (generic)
    bool postfix_null_tests;      // x NOTNULL, x ISNULL (DuckDB)
    bool declare_variables;       // DECLARE x INT64 DEFAULT 1 (BigQuery, Snowflake)
    bool adjacent_string_concat;  // 'con'<line break>'cat' is one string (DuckDB)
    bool copy_into;               // COPY INTO t FROM @stage ... (Snowflake)
    bool macros;                  // CREATE MACRO m(a) AS ... (generic, DuckDB)
    bool function_is_macro;       // CREATE FUNCTION reads as CREATE MACRO (DuckDB)
    bool brace_literals;          // {'k': v} struct / object literals (all but BigQuery)
    bool interval_requires_unit;  // INTERVAL '1 day' without a unit is refused (BigQuery)
    // ALTER, DROP and their kin (ddl/ddl_alter_*.cpp, ddl/ddl_drop.cpp):
    bool trailing_commas;        // DROP TABLE a, b, / ALTER TABLE t ADD ..., (DuckDB)
    bool drop_temporary;         // DROP TEMPORARY TABLE|VIEW|SECRET (generic, DuckDB)
    bool persistent_secrets;     // DROP PERSISTENT SECRET (DuckDB)
    bool drop_trigger;           // DROP TRIGGER tr [ON t] (generic)
    bool comment_on;             // COMMENT ON kind name IS '...' (generic, Snowflake)
    bool mysql_column_forms;     // ADD COLUMN ... FIRST|AFTER c, UNIQUE KEY (...) (generic)
    bool postgres_table_forms;   // ALTER TABLE ... OWNER TO, TRUNCATE ... RESTART IDENTITY
                                 // CASCADE (generic)
    bool snowflake_alter_table;  // DROP COLUMN a, b; no IF NOT EXISTS in ADD COLUMN;
                                 // ALTER DYNAMIC|EXTERNAL TABLE (Snowflake)
    // Access control and the session.
    bool at_sign_identifiers;     // @v and @@v are names: SET @v = 1 (generic, BigQuery)
    bool set_assignment_lists;    // SET a = 1, b = 2 sets both (generic; else a list of values)
    bool set_names;               // SET NAMES charset [COLLATE c] (generic)
    bool set_parenthesized;       // SET (a, b) = (1, 2) (all but DuckDB)
    bool explain_options;         // EXPLAIN (ANALYZE, FORMAT JSON) stmt (generic, DuckDB)
    bool explain_using;           // EXPLAIN USING TEXT stmt (Snowflake)
    bool describe_table_keyword;  // DESCRIBE TABLE name (Snowflake)
    bool show_pattern_after_in;   // SHOW VIEWS IN db 'v%' (all but Snowflake: before IN only)
    bool begin_transactions;      // BEGIN [TRANSACTION] starts one (all but Snowflake: a block)
    bool begin_work_and_modes;    // BEGIN WORK, BEGIN READ ONLY, ... (generic, DuckDB)
    bool begin_modifiers;         // BEGIN DEFERRED|IMMEDIATE|EXCLUSIVE (generic)
    bool user_host_grantees;      // GRANT ... TO 'user'@'host' (generic)
};

const DialectFeatures& features(Dialect d);

}  // namespace quarn::sql
