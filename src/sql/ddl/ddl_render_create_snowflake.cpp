// Rendering of CREATE POLICY / CONNECTOR / STAGE, and of what tables of
// other kinds add to CREATE TABLE (properties, policies, tags).
// Tests: tests/cpp/sql/create_snowflake_test.cpp (round trips).

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"

namespace quarn::sql::detail {

namespace {

// Renders CREATE POLICY, CONNECTOR and STAGE, and the table extras that CREATE TABLE appends
// through write_table_extras. Each optional clause starts with a space and is written only when
// set. Stage parameters go through two helpers that skip unset values. One writes text verbatim as
// `NAME = value`, the other writes an option group as `NAME = (...)` with space-separated options.
// POLICY and CONNECTOR write CREATE themselves, so they never get OR REPLACE or modifiers.
void write_option_group(Writer& w, std::string_view name,
                        const std::optional<std::vector<UserOption>>& options) {
    if (!options) return;
    w.o += ' ';
    w.o += name;
    w.o += " = (";
    write_list(w, *options, " ");
    w.o += ')';
}

// The value is appended exactly as stored, quotes included.
void write_text_parameter(Writer& w, std::string_view name,
                          const std::optional<std::string>& value) {
    if (!value) return;
    w.o += ' ';
    w.o += name;
    w.o += " = ";
    w.o += *value;
}

}  // namespace

void write(Writer& w, const TableProperty& property) {
    w.o += text_of(property.name);
    // equals chooses between `NAME = value` and `NAME value`, as the property was written.
    w.o += property.equals ? " = " : " ";
    w.o += property.value;
}

void write(Writer& w, const TableTag& tag) {
    write(w, tag.name);
    w.o += " = ";
    w.o += tag.value;
}

// The order is properties, row access policy, aggregation policy, tags, REQUIRE USER, then
// TBLPROPERTIES. Each clause begins with a space, so write(CreateTable) appends this directly.
void write_table_extras(Writer& w, const TableExtras& e) {
    std::string& o = w.o;
    for (const TableProperty& property : e.properties) {
        o += ' ';
        write(w, property);
    }
    if (e.row_access_policy) {
        // A policy's with flag keeps an optional leading WITH, as in ` WITH ROW ACCESS POLICY p ON
        // (a, b)`.
        o += e.row_access_policy->with ? " WITH ROW ACCESS POLICY " : " ROW ACCESS POLICY ";
        write(w, e.row_access_policy->policy);
        o += " ON (";
        write_list(w, e.row_access_policy->columns);
        o += ')';
    }
    if (e.aggregation_policy) {
        o += e.aggregation_policy->with ? " WITH AGGREGATION POLICY " : " AGGREGATION POLICY ";
        write(w, e.aggregation_policy->policy);
    }
    if (e.tags) {
        o += e.with_tag ? " WITH TAG (" : " TAG (";
        write_list(w, *e.tags);
        o += ')';
    }
    if (e.require_user) o += " REQUIRE USER";
    if (e.tblproperties) {
        o += " TBLPROPERTIES (";
        write_list(w, *e.tblproperties);
        o += ')';
    }
}

void write(Writer& w, const CreatePolicy& c) {
    std::string& o = w.o;
    o += "CREATE POLICY ";
    write(w, c.name);
    o += " ON ";
    write(w, c.table);
    // PolicyKind::None and PolicyCommand::None write nothing.
    if (c.kind != PolicyKind::None) {
        o += " AS ";
        o += text_of(c.kind);
    }
    if (c.command != PolicyCommand::None) {
        o += " FOR ";
        o += text_of(c.command);
    }
    if (!c.to.empty()) {
        o += " TO ";
        write_list(w, c.to);
    }
    if (c.using_expr) {
        // The USING and WITH CHECK expressions are always wrapped in their own parentheses.
        o += " USING (";
        write(w, *c.using_expr);
        o += ')';
    }
    if (c.with_check) {
        o += " WITH CHECK (";
        write(w, *c.with_check);
        o += ')';
    }
}

void write(Writer& w, const CreateConnector& c) {
    std::string& o = w.o;
    o += "CREATE CONNECTOR ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    if (c.type) {
        o += " TYPE ";
        o += *c.type;
    }
    if (c.url) {
        o += " URL ";
        o += *c.url;
    }
    if (c.comment) {
        // comment_equals keeps whether `=` was written before the comment literal.
        o += c.comment_equals ? " COMMENT = " : " COMMENT ";
        o += *c.comment;
    }
    if (c.properties) {
        o += " WITH DCPROPERTIES (";
        write_list(w, *c.properties);
        o += ')';
    }
}

void write(Writer& w, const CreateStage& c) {
    std::string& o = w.o;
    write_create(w, c.or_replace, false, c.modifiers);
    o += "STAGE ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    // Stage parameters are written in this fixed order, whatever order they were read in.
    write_text_parameter(w, "URL", c.url);
    write_text_parameter(w, "STORAGE_INTEGRATION", c.storage_integration);
    write_text_parameter(w, "ENDPOINT", c.endpoint);
    write_option_group(w, "CREDENTIALS", c.credentials);
    write_option_group(w, "ENCRYPTION", c.encryption);
    write_option_group(w, "DIRECTORY", c.directory);
    write_option_group(w, "FILE_FORMAT", c.file_format);
    write_option_group(w, "COPY_OPTIONS", c.copy_options);
    write_text_parameter(w, "COMMENT", c.comment);
}

}  // namespace quarn::sql::detail
