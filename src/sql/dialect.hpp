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
    bool value_table_mode;            // SELECT AS STRUCT / AS VALUE (BigQuery)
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
    bool brace_literals;              // {'k': v} struct / object literals (all but BigQuery)
    bool interval_requires_unit;      // INTERVAL '1 day' without a unit is refused (BigQuery)
};

const DialectFeatures& features(Dialect d);

}  // namespace quarn::sql
