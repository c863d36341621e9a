#pragma once
// Row-level policies, connectors and stages (CREATE POLICY / CONNECTOR /
// STAGE), and what tables of other kinds add to CREATE TABLE: the table kind
// (EXTERNAL, DYNAMIC, ICEBERG), `NAME = value` properties, and Snowflake's
// policy and tag clauses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sql/box.hpp"
#include "sql/ddl/ddl_create_tree.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// The kind of table CREATE makes, written before TABLE.
enum class TableKind : std::uint8_t { Plain, External, Dynamic, Iceberg };
template <>
struct Words<TableKind> {
    static constexpr std::string_view text[] = {"", "EXTERNAL", "DYNAMIC", "ICEBERG"};
};

// The properties a table may carry after its columns, each `NAME = value`
// (COMMENT's `=` may be left out; STORED AS and LOCATION of an external table
// have none).
enum class TablePropertyName : std::uint8_t {
    Comment,
    DataRetentionTimeInDays,
    MaxDataExtensionTimeInDays,
    ChangeTracking,
    EnableSchemaEvolution,
    DefaultDdlCollation,
    ExternalVolume,
    Catalog,
    BaseLocation,
    CatalogSync,
    StorageSerializationPolicy,
    TargetLag,
    Warehouse,
    RefreshMode,
    Initialize,
    StoredAs,
    Location,
};
template <>
struct Words<TablePropertyName> {
    static constexpr std::string_view text[] = {"COMMENT",
                                                "DATA_RETENTION_TIME_IN_DAYS",
                                                "MAX_DATA_EXTENSION_TIME_IN_DAYS",
                                                "CHANGE_TRACKING",
                                                "ENABLE_SCHEMA_EVOLUTION",
                                                "DEFAULT_DDL_COLLATION",
                                                "EXTERNAL_VOLUME",
                                                "CATALOG",
                                                "BASE_LOCATION",
                                                "CATALOG_SYNC",
                                                "STORAGE_SERIALIZATION_POLICY",
                                                "TARGET_LAG",
                                                "WAREHOUSE",
                                                "REFRESH_MODE",
                                                "INITIALIZE",
                                                "STORED AS",
                                                "LOCATION"};
};

// One property: its value as written (a string with its quotes, a number, a
// word; STORED AS INPUTFORMAT 'a' OUTPUTFORMAT 'b' as those words).
struct TableProperty {
    TablePropertyName name = TablePropertyName::Comment;
    bool equals = true;
    std::string value;
    QUARN_SQL_MEMBERS(name, equals, value)
    bool operator==(const TableProperty&) const = default;
};

// `[WITH] ROW ACCESS POLICY p ON (column, ...)` of a Snowflake table.
struct RowAccessPolicy {
    bool with = false;
    ObjectName policy;
    std::vector<Ident> columns;
    QUARN_SQL_MEMBERS(with, policy, columns)
    bool operator==(const RowAccessPolicy&) const = default;
};

// `[WITH] AGGREGATION POLICY p`
struct AggregationPolicy {
    bool with = false;
    ObjectName policy;
    QUARN_SQL_MEMBERS(with, policy)
    bool operator==(const AggregationPolicy&) const = default;
};

// `name = 'value'` of a table's `[WITH] TAG (...)`: the tag may be qualified.
struct TableTag {
    ObjectName name;
    std::string value;  // as written
    QUARN_SQL_MEMBERS(name, value)
    bool operator==(const TableTag&) const = default;
};

// What a Snowflake, dynamic, iceberg or external table adds to CREATE TABLE.
struct TableExtras {
    std::vector<TableProperty> properties;  // in the order written
    std::optional<RowAccessPolicy> row_access_policy;
    std::optional<AggregationPolicy> aggregation_policy;
    bool with_tag = false;
    std::optional<std::vector<TableTag>> tags;
    bool require_user = false;                            // REQUIRE USER
    std::optional<std::vector<SqlOption>> tblproperties;  // TBLPROPERTIES (...)
    QUARN_SQL_MEMBERS(properties, row_access_policy, aggregation_policy, with_tag, tags,
                      require_user, tblproperties)
    bool operator==(const TableExtras&) const = default;
};

// Whom a policy applies to, and to which commands.
enum class PolicyKind : std::uint8_t { None, Permissive, Restrictive };
template <>
struct Words<PolicyKind> {
    static constexpr std::string_view text[] = {"", "PERMISSIVE", "RESTRICTIVE"};
};
enum class PolicyCommand : std::uint8_t { None, All, Select, Insert, Update, Delete };
template <>
struct Words<PolicyCommand> {
    static constexpr std::string_view text[] = {"", "ALL", "SELECT", "INSERT", "UPDATE", "DELETE"};
};

// `CREATE POLICY name ON table [AS PERMISSIVE|RESTRICTIVE] [FOR command]
// [TO role, ...] [USING (expr)] [WITH CHECK (expr)]`
struct CreatePolicy {
    Ident name;
    ObjectName table;
    PolicyKind kind = PolicyKind::None;
    PolicyCommand command = PolicyCommand::None;
    std::vector<Ident> to;  // roles (PUBLIC, CURRENT_USER, ... as written)
    Box<Expr> using_expr;
    Box<Expr> with_check;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(name, table, kind, command, to, using_expr, with_check)
    bool operator==(const CreatePolicy&) const = default;
};

// `CREATE CONNECTOR [IF NOT EXISTS] name [TYPE 'type'] [URL 'url'] [COMMENT
// [=] 'text'] [WITH DCPROPERTIES (name = value, ...)]`; the texts as written.
struct CreateConnector {
    bool if_not_exists = false;
    Ident name;
    std::optional<std::string> type;
    std::optional<std::string> url;
    bool comment_equals = false;
    std::optional<std::string> comment;
    std::optional<std::vector<SqlOption>> properties;
    QUARN_SQL_MEMBERS(if_not_exists, name, type, url, comment_equals, comment, properties)
    bool operator==(const CreateConnector&) const = default;
};

// `CREATE [OR REPLACE] [TEMPORARY] STAGE [IF NOT EXISTS] name [URL = 'u']
// [STORAGE_INTEGRATION = i] [ENDPOINT = 'e'] [CREDENTIALS = (...)]
// [ENCRYPTION = (...)] [DIRECTORY = (...)] [FILE_FORMAT = (...)]
// [COPY_OPTIONS = (...)] [COMMENT = 'text']`, in that order; the option
// groups are lists `(NAME = value ...)`.
struct CreateStage {
    bool or_replace = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::optional<std::string> url;
    std::optional<std::string> storage_integration;
    std::optional<std::string> endpoint;
    std::optional<std::vector<UserOption>> credentials;
    std::optional<std::vector<UserOption>> encryption;
    std::optional<std::vector<UserOption>> directory;
    std::optional<std::vector<UserOption>> file_format;
    std::optional<std::vector<UserOption>> copy_options;
    std::optional<std::string> comment;
    QUARN_SQL_MEMBERS(or_replace, modifiers, if_not_exists, name, url, storage_integration,
                      endpoint, credentials, encryption, directory, file_format, copy_options,
                      comment)
    bool operator==(const CreateStage&) const = default;
};

}  // namespace quarn::sql
