// The four dialects as named capabilities. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/dialect.hpp"

namespace quarn::sql {

namespace {
// clang-format off
constexpr DialectFeatures kGeneric{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = false,
    .triple_quoted_strings = false, .prefixed_strings = true, .escape_strings = true,
    .dollar_strings = true, .hash_comments = false, .double_slash_comments = false,
    .nested_block_comments = true, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = true, .shift_operators = true,
    .number_underscores = false, .pipe_syntax = true,
    .wildcard_exclude = true, .wildcard_except = true, .wildcard_rename_ilike = true,
    .aggregate_filter = true, .pivot_statements = false,
    .value_table_mode = false,
    .group_by_with_modifiers = true,
    .from_first_queries = true, .limit_words_as_aliases = false,
    .unnest_with_offset = true, .from_trailing_comma = false, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = true,
    .postfix_null_tests = false, .declare_form = DeclareForm::Cursor,
    .procedural_blocks = false, .execute_immediate = false, .delete_targets_before_from = false,
    .merge_insert_row = true,
    .adjacent_string_concat = false,
    .copy_into = false, .macros = true, .function_is_macro = false, .ordered_function_clauses = false, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = false, .drop_temporary = true, .persistent_secrets = false, .drop_trigger = true,
    .comment_on = true, .mysql_column_forms = true, .postgres_table_forms = true, .snowflake_alter_table = false,
    .unicode_identifiers = true, .unicode_strings = true, .power_operator = false,
    .generic_operators = true,
    .custom_datetime_fields = true, .week_weekday_field = true,
    .string_datetime_field = true,
    .any_value_having = true,
    .null_treatment_in_arguments = true, .struct_type_form = StructTypeForm::AngleBrackets,
    .array_angle_brackets = true, .outer_join_marker = false, .match_recognize = true,
    .deferred_join_constraints = false,
    .snowflake_create = false, .view_comment = true,
    .semi_structured_paths = false, .expression_wildcards = false,
    .at_sign_names = true, .connect_by_root = false, .semantic_view = false,
    .equals_named_args = false, .assign_named_args = true,
    .struct_constructor = true,
    .order_by_all = false, .user_names = false, .try_convert = true, .typed_array_literals = false,
    .set_names = true, .explain_options = true, .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = true,
    .begin_modifiers = true,
    .user_host_grantees = true,
    .duckdb_attach = false,
    .extension_statements = true,
    .stage_statements = false};
// DuckDB's record. C++20 designated initializers must follow the declaration order of
// DialectFeatures, and a field left out of a table is false (or the first enumerator). So a new
// field has to be placed at its own position in each of the four tables. Compared with kGeneric,
// this record turns off prefixed strings, the empty SELECT list, pipe syntax, * EXCEPT and LIMIT
// offset, count. It turns on 1_000_000, PIVOT, x NOTNULL, DELETE t FROM, adjacent string
// concatenation, CREATE FUNCTION read as a macro, trailing commas, ** and f(name = value).
constexpr DialectFeatures kDuckDb{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = false,
    .triple_quoted_strings = false, .prefixed_strings = false, .escape_strings = true,
    .dollar_strings = true, .hash_comments = false, .double_slash_comments = false,
    .nested_block_comments = true, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = false, .shift_operators = true,
    .number_underscores = true, .pipe_syntax = false,
    .wildcard_exclude = true, .wildcard_except = false, .wildcard_rename_ilike = true,
    .aggregate_filter = true, .pivot_statements = true,
    .value_table_mode = false,
    .group_by_with_modifiers = false,
    .from_first_queries = true, .limit_words_as_aliases = false,
    .unnest_with_offset = false, .from_trailing_comma = false, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = false,
    .postfix_null_tests = true, .declare_form = DeclareForm::Cursor,
    .procedural_blocks = false, .execute_immediate = false, .delete_targets_before_from = true,
    .merge_insert_row = false,
    .adjacent_string_concat = true,
    .copy_into = false, .macros = true, .function_is_macro = true, .ordered_function_clauses = false, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = true, .drop_temporary = true, .persistent_secrets = true, .drop_trigger = false,
    .comment_on = false, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = false,
    .unicode_identifiers = true, .unicode_strings = false, .power_operator = true,
    .generic_operators = false,
    .custom_datetime_fields = false, .week_weekday_field = false,
    .string_datetime_field = true,
    .any_value_having = false,
    .null_treatment_in_arguments = false, .struct_type_form = StructTypeForm::Parentheses,
    .array_angle_brackets = true, .outer_join_marker = false, .match_recognize = false,
    .deferred_join_constraints = false,
    .snowflake_create = false, .view_comment = false,
    .semi_structured_paths = false, .expression_wildcards = false,
    .at_sign_names = false, .connect_by_root = false, .semantic_view = false,
    .equals_named_args = true, .assign_named_args = true,
    .struct_constructor = false,
    .order_by_all = true, .user_names = true, .try_convert = false, .typed_array_literals = false,
    .set_names = false, .explain_options = true,
    .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = true,
    .begin_modifiers = false,
    .user_host_grantees = false,
    .duckdb_attach = true,
    .extension_statements = true,
    .stage_statements = false};
// BigQuery's record is the only one of the four with double-quoted and triple-quoted strings,
// hyphenated names, typed DECLARE, AS STRUCT / AS VALUE, a required INTERVAL unit, ordered CREATE
// FUNCTION clauses and ARRAY<INT64>[...] literals. It is also the only one without brace literals
// or string date/time fields. It turns off nested block comments, E'...' strings, macros and both
// named-argument forms, so f(name := value) is read as an assignment.
constexpr DialectFeatures kBigQuery{
    .backtick_identifiers = true, .double_quoted_strings = true, .backslash_escapes = true,
    .triple_quoted_strings = true, .prefixed_strings = true, .escape_strings = false,
    .dollar_strings = true, .hash_comments = true, .double_slash_comments = false,
    .nested_block_comments = false, .hyphenated_names = true,
    .unterminated_string_at_content = true, .empty_select_list = false, .shift_operators = true,
    .number_underscores = false, .pipe_syntax = true,
    .wildcard_exclude = false, .wildcard_except = true, .wildcard_rename_ilike = false,
    .aggregate_filter = false, .pivot_statements = false,
    .value_table_mode = true,
    .group_by_with_modifiers = false,
    .from_first_queries = true, .limit_words_as_aliases = false,
    .unnest_with_offset = true, .from_trailing_comma = false, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = false,
    .postfix_null_tests = false, .declare_form = DeclareForm::Typed,
    .procedural_blocks = true, .execute_immediate = true, .delete_targets_before_from = false,
    .merge_insert_row = true,
    .adjacent_string_concat = false,
    .copy_into = false, .macros = false, .function_is_macro = false, .ordered_function_clauses = true, .brace_literals = false,
    .interval_requires_unit = true,
    .trailing_commas = false, .drop_temporary = false, .persistent_secrets = false, .drop_trigger = false,
    .comment_on = false, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = false,
    .unicode_identifiers = false, .unicode_strings = false, .power_operator = false,
    .generic_operators = false,
    .custom_datetime_fields = false, .week_weekday_field = true,
    .string_datetime_field = false,
    .any_value_having = true,
    .null_treatment_in_arguments = true, .struct_type_form = StructTypeForm::AngleBrackets,
    .array_angle_brackets = true, .outer_join_marker = false, .match_recognize = false,
    .deferred_join_constraints = false,
    .snowflake_create = false, .view_comment = false,
    .semi_structured_paths = false, .expression_wildcards = true,
    .at_sign_names = true, .connect_by_root = false, .semantic_view = false,
    .equals_named_args = false, .assign_named_args = false,
    .struct_constructor = true,
    .order_by_all = false, .user_names = true, .try_convert = false, .typed_array_literals = true,
    .set_names = false, .explain_options = false,
    .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = false,
    .begin_modifiers = false,
    .user_host_grantees = false,
    .duckdb_attach = false,
    .extension_statements = false,
    .stage_statements = false};
// Snowflake's record is the only one that refuses FROM-first queries, shift operators, ARRAY<...>
// and SHOW patterns after IN. With begin_transactions false and procedural_blocks true, BEGIN
// opens a block rather than a transaction. It alone turns on // comments, bare LIMIT/OFFSET/FETCH
// aliases, the (+) join marker, semi-structured paths, scripting DECLARE, STRUCT as a plain type
// name and stage statements.
constexpr DialectFeatures kSnowflake{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = true,
    .triple_quoted_strings = false, .prefixed_strings = false, .escape_strings = false,
    .dollar_strings = true, .hash_comments = true, .double_slash_comments = true,
    .nested_block_comments = false, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = false, .shift_operators = false,
    .number_underscores = false, .pipe_syntax = false,
    .wildcard_exclude = true, .wildcard_except = false, .wildcard_rename_ilike = true,
    .aggregate_filter = false, .pivot_statements = false,
    .value_table_mode = false,
    .group_by_with_modifiers = false,
    .from_first_queries = false, .limit_words_as_aliases = true,
    .unnest_with_offset = false, .from_trailing_comma = true, .use_object_kinds = true,
    .alter_session = true, .copy_grants = true, .limit_comma = false,
    .postfix_null_tests = false, .declare_form = DeclareForm::Scripting,
    .procedural_blocks = true, .execute_immediate = true, .delete_targets_before_from = true,
    .merge_insert_row = false,
    .adjacent_string_concat = false,
    .copy_into = true, .macros = false, .function_is_macro = false, .ordered_function_clauses = false, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = false, .drop_temporary = false, .persistent_secrets = false, .drop_trigger = false,
    .comment_on = true, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = true,
    .unicode_identifiers = false, .unicode_strings = false, .power_operator = false,
    .generic_operators = false,
    .custom_datetime_fields = true, .week_weekday_field = false,
    .string_datetime_field = true,
    .any_value_having = false,
    .null_treatment_in_arguments = true, .struct_type_form = StructTypeForm::Modifiers,
    .array_angle_brackets = false, .outer_join_marker = true, .match_recognize = true,
    .deferred_join_constraints = true,
    .snowflake_create = true, .view_comment = true,
    .semi_structured_paths = true, .expression_wildcards = true,
    .at_sign_names = false, .connect_by_root = true, .semantic_view = true,
    .equals_named_args = false, .assign_named_args = false,
    .struct_constructor = false,
    .order_by_all = false, .user_names = true, .try_convert = false, .typed_array_literals = false,
    .set_names = false, .explain_options = false,
    .describe_table_keyword = true, .show_pattern_after_in = false, .begin_transactions = false, .begin_work_and_modes = false,
    .begin_modifiers = false,
    .user_host_grantees = false,
    .duckdb_attach = false,
    .extension_statements = false,
    .stage_statements = true};
// clang-format on

bool ascii_iequals(std::string_view a, std::string_view b) {
    // Strings of different lengths fail before any byte is read, so an empty name never matches a
    // dialect literal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the first argument is folded to lower case, and b is compared byte for byte, so a
        // match needs b already in lower case. ascii_iequals("DuckDB", "duckdb") is true, but
        // ascii_iequals("duckdb", "DuckDB") is false.
        char x = a[i];
        // Only the bytes A to Z are changed; every other byte, non-ASCII ones included, must match
        // exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}
}  // namespace

// Each literal is lower case because ascii_iequals folds only its first argument. The spelling
// "generic" reaches Dialect::Generic by falling through, like any unrecognized name.
Dialect dialect_from_name(std::string_view name) {
    if (ascii_iequals(name, "duckdb")) return Dialect::DuckDb;
    if (ascii_iequals(name, "bigquery")) return Dialect::BigQuery;
    if (ascii_iequals(name, "snowflake")) return Dialect::Snowflake;
    return Dialect::Generic;
}

// Returns the same lower-case spellings that dialect_from_name accepts, so
// dialect_from_name(dialect_name(d)) gives d back for each of the four enumerators.
std::string_view dialect_name(Dialect d) {
    switch (d) {
        case Dialect::DuckDb:
            return "duckdb";
        case Dialect::BigQuery:
            return "bigquery";
        case Dialect::Snowflake:
            return "snowflake";
        // This branch serves Dialect::Generic and any value outside the enumeration.
        default:
            return "generic";
    }
}

// The returned reference names one of the four constexpr tables, which have static storage, so
// callers may keep it for the life of the program. Generic, and any value outside the enumeration,
// maps to kGeneric.
const DialectFeatures& features(Dialect d) {
    switch (d) {
        case Dialect::DuckDb:
            return kDuckDb;
        case Dialect::BigQuery:
            return kBigQuery;
        case Dialect::Snowflake:
            return kSnowflake;
        default:
            return kGeneric;
    }
}

}  // namespace quarn::sql
