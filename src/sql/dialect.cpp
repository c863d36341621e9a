// The four dialects as named capabilities. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/dialect.hpp"

namespace quarn::sql {

namespace {
// clang-format off
constexpr DialectFeatures kGeneric{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = false,
    .triple_quoted_strings = false, .prefixed_strings = false, .escape_strings = true,
    .dollar_strings = true, .hash_comments = false, .double_slash_comments = false,
    .nested_block_comments = true, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = true, .shift_operators = true,
    .number_underscores = false, .pipe_syntax = true,
    .wildcard_exclude = true, .wildcard_except = true, .wildcard_rename_ilike = true,
    .aggregate_filter = true, .pivot_statements = false,
    .value_table_mode = false, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = true,
    .postfix_null_tests = false, .declare_variables = false,
    .adjacent_string_concat = false,
    .copy_into = false, .macros = true, .function_is_macro = false, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = false, .drop_temporary = true, .persistent_secrets = false, .drop_trigger = true,
    .comment_on = true, .mysql_column_forms = true, .postgres_table_forms = true, .snowflake_alter_table = false,
    .at_sign_identifiers = true, .set_assignment_lists = true,
    .set_names = true, .set_parenthesized = true, .explain_options = true, .explain_using = false,
    .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = true,
    .begin_modifiers = true,
    .user_host_grantees = true};
constexpr DialectFeatures kDuckDb{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = false,
    .triple_quoted_strings = false, .prefixed_strings = false, .escape_strings = true,
    .dollar_strings = true, .hash_comments = false, .double_slash_comments = false,
    .nested_block_comments = true, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = false, .shift_operators = true,
    .number_underscores = true, .pipe_syntax = false,
    .wildcard_exclude = true, .wildcard_except = false, .wildcard_rename_ilike = true,
    .aggregate_filter = true, .pivot_statements = true,
    .value_table_mode = false, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = false,
    .postfix_null_tests = true, .declare_variables = false,
    .adjacent_string_concat = true,
    .copy_into = false, .macros = true, .function_is_macro = true, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = true, .drop_temporary = true, .persistent_secrets = true, .drop_trigger = false,
    .comment_on = false, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = false,
    .at_sign_identifiers = false, .set_assignment_lists = false,
    .set_names = false, .set_parenthesized = false, .explain_options = true,
    .explain_using = false, .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = true,
    .begin_modifiers = false,
    .user_host_grantees = false};
constexpr DialectFeatures kBigQuery{
    .backtick_identifiers = true, .double_quoted_strings = true, .backslash_escapes = true,
    .triple_quoted_strings = true, .prefixed_strings = true, .escape_strings = false,
    .dollar_strings = true, .hash_comments = true, .double_slash_comments = false,
    .nested_block_comments = false, .hyphenated_names = true,
    .unterminated_string_at_content = true, .empty_select_list = false, .shift_operators = true,
    .number_underscores = false, .pipe_syntax = true,
    .wildcard_exclude = false, .wildcard_except = true, .wildcard_rename_ilike = false,
    .aggregate_filter = false, .pivot_statements = false,
    .value_table_mode = true, .use_object_kinds = false,
    .alter_session = false, .copy_grants = false, .limit_comma = false,
    .postfix_null_tests = false, .declare_variables = true,
    .adjacent_string_concat = false,
    .copy_into = false, .macros = false, .function_is_macro = false, .brace_literals = false,
    .interval_requires_unit = true,
    .trailing_commas = false, .drop_temporary = false, .persistent_secrets = false, .drop_trigger = false,
    .comment_on = false, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = false,
    .at_sign_identifiers = true, .set_assignment_lists = false,
    .set_names = false, .set_parenthesized = true, .explain_options = false,
    .explain_using = false, .describe_table_keyword = false, .show_pattern_after_in = true, .begin_transactions = true, .begin_work_and_modes = false,
    .begin_modifiers = false,
    .user_host_grantees = false};
constexpr DialectFeatures kSnowflake{
    .backtick_identifiers = true, .double_quoted_strings = false, .backslash_escapes = true,
    .triple_quoted_strings = false, .prefixed_strings = false, .escape_strings = false,
    .dollar_strings = true, .hash_comments = true, .double_slash_comments = true,
    .nested_block_comments = false, .hyphenated_names = false,
    .unterminated_string_at_content = false, .empty_select_list = false, .shift_operators = false,
    .number_underscores = false, .pipe_syntax = false,
    .wildcard_exclude = true, .wildcard_except = false, .wildcard_rename_ilike = true,
    .aggregate_filter = false, .pivot_statements = false,
    .value_table_mode = false, .use_object_kinds = true,
    .alter_session = true, .copy_grants = true, .limit_comma = false,
    .postfix_null_tests = false, .declare_variables = true,
    .adjacent_string_concat = false,
    .copy_into = true, .macros = false, .function_is_macro = false, .brace_literals = true,
    .interval_requires_unit = false,
    .trailing_commas = false, .drop_temporary = false, .persistent_secrets = false, .drop_trigger = false,
    .comment_on = true, .mysql_column_forms = false, .postgres_table_forms = false, .snowflake_alter_table = true,
    .at_sign_identifiers = false, .set_assignment_lists = false,
    .set_names = false, .set_parenthesized = true, .explain_options = false,
    .explain_using = true, .describe_table_keyword = true, .show_pattern_after_in = false, .begin_transactions = false, .begin_work_and_modes = false,
    .begin_modifiers = false,
    .user_host_grantees = false};
// clang-format on

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}
}  // namespace

Dialect dialect_from_name(std::string_view name) {
    if (ascii_iequals(name, "duckdb")) return Dialect::DuckDb;
    if (ascii_iequals(name, "bigquery")) return Dialect::BigQuery;
    if (ascii_iequals(name, "snowflake")) return Dialect::Snowflake;
    return Dialect::Generic;
}

std::string_view dialect_name(Dialect d) {
    switch (d) {
        case Dialect::DuckDb:
            return "duckdb";
        case Dialect::BigQuery:
            return "bigquery";
        case Dialect::Snowflake:
            return "snowflake";
        default:
            return "generic";
    }
}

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
