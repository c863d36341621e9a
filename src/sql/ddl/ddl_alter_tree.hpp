#pragma once
// The statements that change or remove objects: ALTER TABLE (and its Iceberg,
// dynamic and external kinds), ALTER VIEW / SCHEMA / INDEX / TYPE / POLICY /
// CONNECTOR / USER, DROP of every object kind, TRUNCATE, RENAME TABLE,
// COMMENT ON and ANALYZE.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/ddl/ddl_tree.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

enum class DropBehavior : std::uint8_t { None, Cascade, Restrict };
template <>
struct Words<DropBehavior> {
    static constexpr std::string_view text[] = {"", "CASCADE", "RESTRICT"};
};

// ---- ALTER TABLE

// A table constraint added by ALTER TABLE ... ADD [CONSTRAINT name] ...:
// `PRIMARY KEY (a)`, `UNIQUE (a)`, `FOREIGN KEY (a) REFERENCES t (b)`,
// `CHECK (expr)`; what follows the column lists (ON DELETE ..., NOT ENFORCED,
// ...) is kept as normalised words.
enum class ConstraintKind : std::uint8_t { PrimaryKey, Unique, ForeignKey, Check };
template <>
struct Words<ConstraintKind> {
    static constexpr std::string_view text[] = {"PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK"};
};
struct TableConstraint {
    std::optional<Ident> name;  // CONSTRAINT name
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    std::optional<Ident> index_name;  // UNIQUE ix (...)
    std::vector<Expr> columns;
    // Per key column of PRIMARY KEY / UNIQUE: its operator class and ordering as
    // written after it ("" when none).
    std::vector<std::string> column_options;
    std::optional<ObjectName> references;  // FOREIGN KEY ... REFERENCES t
    std::vector<Ident> referenced_columns;
    Box<Expr> check;                     // CHECK (expr)
    std::vector<Ident> characteristics;  // the words after it, as written
    QUARN_SQL_MEMBERS(name, kind, index_name, columns, column_options, references,
                      referenced_columns, check, characteristics)
    bool operator==(const TableConstraint&) const = default;
};

// What one action of ALTER TABLE does.
enum class AlterTableOp : std::uint8_t {
    AddColumn,           // ADD [COLUMN] [IF NOT EXISTS] column-def [FIRST | AFTER c]
    AddConstraint,       // ADD constraint [NOT VALID]
    DropColumn,          // DROP [COLUMN] [IF EXISTS] c[, c ...] [CASCADE|RESTRICT]
    DropConstraint,      // DROP CONSTRAINT [IF EXISTS] c [CASCADE|RESTRICT]
    DropPrimaryKey,      // DROP PRIMARY KEY [CASCADE|RESTRICT]
    DropForeignKey,      // DROP FOREIGN KEY fk [CASCADE|RESTRICT]
    DropIndex,           // DROP INDEX ix
    DropClusteringKey,   // DROP CLUSTERING KEY
    RenameTable,         // RENAME TO|AS t
    RenameColumn,        // RENAME [COLUMN] a TO b
    AlterColumn,         // ALTER [COLUMN] c SET|DROP ...
    ChangeColumn,        // CHANGE [COLUMN] old column-def [FIRST | AFTER c]
    ModifyColumn,        // MODIFY [COLUMN] column-def [FIRST | AFTER c]
    ClusterBy,           // CLUSTER BY (exprs)
    SuspendRecluster,    // SUSPEND RECLUSTER
    ResumeRecluster,     // RESUME RECLUSTER
    SwapWith,            // SWAP WITH t
    SetOptions,          // SET (name = value, ...)
    SetTblProperties,    // SET TBLPROPERTIES (name = value, ...)
    OwnerTo,             // OWNER TO name
    ValidateConstraint,  // VALIDATE CONSTRAINT c
    Enable,              // ENABLE [ALWAYS|REPLICA] TRIGGER|RULE name, ENABLE ROW LEVEL SECURITY
    Disable,             // DISABLE TRIGGER|RULE name, DISABLE ROW LEVEL SECURITY
    ForceRowSecurity,    // [NO] FORCE ROW LEVEL SECURITY (keyword: NO)
    ReplicaIdentity,     // REPLICA IDENTITY FULL|NOTHING|DEFAULT|USING INDEX ix (keyword: USING)
    Algorithm,           // ALGORITHM [=] DEFAULT|INSTANT|INPLACE|COPY (keyword: =)
    Lock,                // LOCK [=] DEFAULT|NONE|SHARED|EXCLUSIVE (keyword: =)
    AutoIncrement,       // AUTO_INCREMENT [=] n (keyword: =)
    Refresh,             // dynamic and external tables: REFRESH ['path']
    Suspend,             // dynamic tables
    Resume,              // dynamic tables
};

// What ALTER [COLUMN] c does.
enum class AlterColumnOp : std::uint8_t {
    SetNotNull,
    DropNotNull,
    SetDefault,
    DropDefault,
    SetDataType,  // [SET DATA] TYPE t
};
template <>
struct Words<AlterColumnOp> {
    static constexpr std::string_view text[] = {"SET NOT NULL", "DROP NOT NULL", "SET DEFAULT",
                                                "DROP DEFAULT", "TYPE"};
};

enum class ColumnPosition : std::uint8_t { None, First, After };

struct AlterTableAction {
    AlterTableOp op = AlterTableOp::AddColumn;
    // The optional word the action was written with: COLUMN (ADD, DROP, RENAME,
    // ALTER, CHANGE, MODIFY), AS (RENAME AS), SET DATA (SET DATA TYPE).
    bool keyword = false;
    bool if_exists = false;  // IF [NOT] EXISTS
    // Column, constraint, index or foreign key names: the one dropped, altered
    // or validated; RENAME COLUMN's old and new name; CHANGE's old name; AFTER's
    // column; the words after ENABLE, DISABLE, REPLICA IDENTITY, ALGORITHM, LOCK.
    std::vector<Ident> names;
    std::optional<ObjectName> target;  // RENAME TO, SWAP WITH, OWNER TO
    std::optional<ColumnDef> column;   // ADD COLUMN, CHANGE, MODIFY
    std::optional<TableConstraint> constraint;
    bool not_valid = false;  // ADD constraint NOT VALID
    AlterColumnOp column_op = AlterColumnOp::SetNotNull;
    Box<Expr> value;               // SET DEFAULT expr, REFRESH 'path'
    std::optional<DataType> type;  // ALTER COLUMN ... TYPE t
    // CLUSTER BY (...); for a column definition, the expressions of its
    // DEFAULT and CHECK options (the definition keeps them as words, these
    // are what the visitor reaches).
    std::vector<Expr> exprs;
    std::vector<SqlOption> options;  // SET (...), SET TBLPROPERTIES (...)
    ColumnPosition position = ColumnPosition::None;
    DropBehavior behavior = DropBehavior::None;
    QUARN_SQL_MEMBERS(op, keyword, if_exists, names, target, column, constraint, not_valid,
                      column_op, value, type, exprs, options, position, behavior)
    bool operator==(const AlterTableAction&) const = default;
};

enum class AlterTableKind : std::uint8_t { Table, Iceberg, Dynamic, External };
template <>
struct Words<AlterTableKind> {
    static constexpr std::string_view text[] = {"TABLE", "ICEBERG TABLE", "DYNAMIC TABLE",
                                                "EXTERNAL TABLE"};
};

// `ALTER [ICEBERG|DYNAMIC|EXTERNAL] TABLE [IF EXISTS] [ONLY] name [ON CLUSTER c]
// action, ...`
struct AlterTable {
    AlterTableKind kind = AlterTableKind::Table;
    bool if_exists = false;
    bool only = false;
    ObjectName name;
    std::optional<Ident> on_cluster;
    std::vector<AlterTableAction> actions;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(kind, if_exists, only, name, on_cluster, actions)
    bool operator==(const AlterTable&) const = default;
};

// ---- ALTER of other objects

// `ALTER VIEW name [(cols)] [WITH (options)] AS query`
struct AlterView {
    ObjectName name;
    std::vector<Ident> columns;
    std::vector<SqlOption> with_options;
    Box<Query> query;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(name, columns, with_options, query)
    bool operator==(const AlterView&) const = default;
};

enum class AlterSchemaOp : std::uint8_t {
    RenameTo,          // RENAME TO name
    OwnerTo,           // OWNER TO name
    AddReplica,        // ADD REPLICA r [OPTIONS (...)]
    DropReplica,       // DROP REPLICA r
    SetOptions,        // SET OPTIONS (...)
    SetDefaultCollate  // SET DEFAULT COLLATE expr
};
// `ALTER SCHEMA [IF EXISTS] name operation`
struct AlterSchema {
    bool if_exists = false;
    ObjectName name;
    AlterSchemaOp op = AlterSchemaOp::RenameTo;
    std::optional<ObjectName> target;  // RENAME TO, OWNER TO, the replica
    std::vector<SqlOption> options;
    bool has_options = false;  // OPTIONS written (it may be empty)
    Box<Expr> collation;
    QUARN_SQL_MEMBERS(if_exists, name, op, target, options, has_options, collation)
    bool operator==(const AlterSchema&) const = default;
};

// `ALTER INDEX name RENAME TO new_name`
struct AlterIndex {
    ObjectName name;
    ObjectName new_name;
    QUARN_SQL_MEMBERS(name, new_name)
    bool operator==(const AlterIndex&) const = default;
};

enum class AlterTypeOp : std::uint8_t { RenameTo, AddValue, RenameValue };
enum class ValuePosition : std::uint8_t { None, Before, After };
// `ALTER TYPE name RENAME TO n | ADD VALUE [IF NOT EXISTS] v [BEFORE|AFTER w] |
// RENAME VALUE v TO w`; values are names (a quoted string keeps its quote).
struct AlterType {
    ObjectName name;
    AlterTypeOp op = AlterTypeOp::RenameTo;
    bool if_not_exists = false;
    std::vector<Ident> values;  // RENAME TO's name, the value, and the second value
    ValuePosition position = ValuePosition::None;
    QUARN_SQL_MEMBERS(name, op, if_not_exists, values, position)
    bool operator==(const AlterType&) const = default;
};

// `ALTER POLICY name ON table RENAME TO n | [TO roles] [USING (expr)] [WITH CHECK (expr)]`
struct AlterPolicy {
    Ident name;
    ObjectName table;
    std::optional<Ident> rename_to;
    std::vector<Ident> to;  // roles (PUBLIC, CURRENT_USER, ... as written)
    Box<Expr> using_expr;
    Box<Expr> with_check;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(name, table, rename_to, to, using_expr, with_check)
    bool operator==(const AlterPolicy&) const = default;
};

enum class AlterConnectorOp : std::uint8_t { None, Properties, Url, Owner };
enum class OwnerKind : std::uint8_t { User, Role };
// `ALTER CONNECTOR name SET [DCPROPERTIES (k = v, ...) | URL 'u' | OWNER USER|ROLE n]`
struct AlterConnector {
    Ident name;
    AlterConnectorOp op = AlterConnectorOp::None;
    std::vector<SqlOption> properties;
    std::optional<Literal> url;
    OwnerKind owner_kind = OwnerKind::User;
    std::optional<Ident> owner;
    QUARN_SQL_MEMBERS(name, op, properties, url, owner_kind, owner)
    bool operator==(const AlterConnector&) const = default;
};

// A `NAME = value` property of ALTER USER (Snowflake's form): the value is a
// literal or a word, or a parenthesised list of them.
struct KeyValueOption {
    Ident name;
    std::vector<Expr> values;
    bool parenthesised = false;
    QUARN_SQL_MEMBERS(name, values, parenthesised)
    bool operator==(const KeyValueOption&) const = default;
};

// The clauses of ALTER USER, in the one order they may be written.
enum class AlterUserClause : std::uint8_t {
    RenameTo,          // RENAME TO name
    ResetPassword,     // RESET PASSWORD
    AbortAllQueries,   // ABORT ALL QUERIES
    AddDelegation,     // ADD DELEGATED AUTHORIZATION OF ROLE r TO SECURITY INTEGRATION i
    RemoveDelegation,  // REMOVE DELEGATED {AUTHORIZATION OF ROLE r|AUTHORIZATIONS} FROM ...
    EnrollMfa,         // ENROLL MFA
    SetDefaultMfa,     // SET DEFAULT_MFA_METHOD m
    RemoveMfa,         // REMOVE MFA METHOD m
    ModifyMfa,         // MODIFY MFA METHOD m SET COMMENT 'c'
    AddMfaOtp,         // ADD MFA METHOD OTP [COUNT = n]
    SetPolicy,         // SET AUTHENTICATION|PASSWORD|SESSION POLICY p
    UnsetPolicy,       // UNSET AUTHENTICATION|PASSWORD|SESSION POLICY
    SetTag,            // SET TAG name = 'v' ...
    UnsetTag,          // UNSET TAG name, ...
    SetProperties,     // SET NAME = value ...
    UnsetProperties,   // UNSET NAME, ...
    Password,          // [WITH] [ENCRYPTED] PASSWORD 'p' | NULL
};
struct AlterUserItem {
    AlterUserClause clause = AlterUserClause::RenameTo;
    std::vector<Ident> names;  // the clause's names (role, integration, method, policy kind, ...)
    std::vector<KeyValueOption> options;
    bool comma = false;  // SET options separated by commas
    Box<Expr> value;     // the password, MFA comment or OTP count
    bool flag = false;   // WITH before PASSWORD; AUTHORIZATIONS in REMOVE DELEGATED
    bool encrypted = false;
    QUARN_SQL_MEMBERS(clause, names, options, comma, value, flag, encrypted)
    bool operator==(const AlterUserItem&) const = default;
};
// `ALTER USER [IF EXISTS] name clause ...`
struct AlterUser {
    bool if_exists = false;
    Ident name;
    std::vector<AlterUserItem> items;
    QUARN_SQL_MEMBERS(if_exists, name, items)
    bool operator==(const AlterUser&) const = default;
};

// ---- DROP, TRUNCATE, RENAME, COMMENT, ANALYZE

enum class DropObject : std::uint8_t {
    Table,
    View,
    MaterializedView,
    Schema,
    Database,
    Function,
    Sequence,
    Stage,
    Index,
    Role,
    User,
    Type,
    Stream,
    Procedure,
    Policy,
    Secret,
    Extension,
    Trigger,
    Connector,
};
template <>
struct Words<DropObject> {
    static constexpr std::string_view text[] = {"TABLE",    "VIEW",      "MATERIALIZED VIEW",
                                                "SCHEMA",   "DATABASE",  "FUNCTION",
                                                "SEQUENCE", "STAGE",     "INDEX",
                                                "ROLE",     "USER",      "TYPE",
                                                "STREAM",   "PROCEDURE", "POLICY",
                                                "SECRET",   "EXTENSION", "TRIGGER",
                                                "CONNECTOR"};
};

enum class SecretScope : std::uint8_t { None, Temporary, Persistent };

// One object of DROP FUNCTION / PROCEDURE: its name and, when written, its
// argument types (`f(INT, a TEXT)`; a named argument keeps its name).
struct DropSignature {
    bool has_args = false;
    std::vector<FunctionParam> args;
    QUARN_SQL_MEMBERS(has_args, args)
    bool operator==(const DropSignature&) const = default;
};

// `DROP [TEMPORARY] kind [IF EXISTS] name, ... [ON table] [CASCADE|RESTRICT] [PURGE]`,
// with the kinds' own forms: DROP FUNCTION|PROCEDURE f(types), ...; DROP
// POLICY p ON t; DROP [TEMPORARY|PERSISTENT] SECRET s [FROM storage].
struct Drop {
    DropObject object_type = DropObject::Table;
    bool temporary = false;
    SecretScope secret_scope = SecretScope::None;
    bool if_exists = false;
    std::vector<ObjectName> names;
    std::vector<DropSignature> signatures;  // FUNCTION / PROCEDURE: one per name
    std::optional<ObjectName> table;        // ON table
    std::optional<Ident> storage;           // SECRET ... FROM storage
    DropBehavior behavior = DropBehavior::None;
    bool purge = false;
    QUARN_SQL_MEMBERS(object_type, temporary, secret_scope, if_exists, names, signatures, table,
                      storage, behavior, purge)
    bool operator==(const Drop&) const = default;
};

enum class TruncateIdentity : std::uint8_t { None, Restart, Continue };
// `TRUNCATE [TABLE] [IF EXISTS] [ONLY] name, ... [PARTITION (exprs)]
// [RESTART|CONTINUE IDENTITY] [CASCADE|RESTRICT] [ON CLUSTER c]`
struct TruncateTarget {
    bool only = false;
    ObjectName name;
    QUARN_SQL_MEMBERS(only, name)
    bool operator==(const TruncateTarget&) const = default;
};
struct Truncate {
    bool table_keyword = false;
    bool if_exists = false;
    std::vector<TruncateTarget> tables;
    std::vector<Expr> partitions;
    TruncateIdentity identity = TruncateIdentity::None;
    DropBehavior behavior = DropBehavior::None;
    std::optional<Ident> on_cluster;
    QUARN_SQL_MEMBERS(table_keyword, if_exists, tables, partitions, identity, behavior, on_cluster)
    bool operator==(const Truncate&) const = default;
};

// `RENAME TABLE a TO b[, c TO d ...]`
struct RenamePair {
    ObjectName from;
    ObjectName to;
    QUARN_SQL_MEMBERS(from, to)
    bool operator==(const RenamePair&) const = default;
};
struct RenameTable {
    std::vector<RenamePair> pairs;
    QUARN_SQL_MEMBERS(pairs)
    bool operator==(const RenameTable&) const = default;
};

enum class CommentObject : std::uint8_t { Table, Column, Schema, Database, Extension, Role, User };
template <>
struct Words<CommentObject> {
    static constexpr std::string_view text[] = {"TABLE",     "COLUMN", "SCHEMA", "DATABASE",
                                                "EXTENSION", "ROLE",   "USER"};
};
// `COMMENT [IF EXISTS] ON kind name IS 'text' | NULL`
struct CommentOn {
    bool if_exists = false;
    CommentObject object_type = CommentObject::Table;
    ObjectName name;
    std::optional<Literal> comment;  // none: IS NULL
    QUARN_SQL_MEMBERS(if_exists, object_type, name, comment)
    bool operator==(const CommentOn&) const = default;
};

// The clauses of ANALYZE after the table, in the order written.
enum class AnalyzeClause : std::uint8_t {
    Partition,          // PARTITION (exprs)
    ForColumns,         // FOR COLUMNS [a, b]
    CacheMetadata,      // CACHE METADATA
    NoScan,             // NOSCAN
    ComputeStatistics,  // COMPUTE STATISTICS
};
struct AnalyzeItem {
    AnalyzeClause clause = AnalyzeClause::NoScan;
    std::vector<Expr> partitions;
    std::vector<Ident> columns;
    QUARN_SQL_MEMBERS(clause, partitions, columns)
    bool operator==(const AnalyzeItem&) const = default;
};
// `ANALYZE [TABLE] [name [(cols)]] clause ...`
struct Analyze {
    bool table_keyword = false;
    std::optional<ObjectName> name;
    std::vector<Ident> columns;
    std::vector<AnalyzeItem> items;
    const ObjectName* relation() const { return name ? &*name : nullptr; }
    QUARN_SQL_MEMBERS(table_keyword, name, columns, items)
    bool operator==(const Analyze&) const = default;
};

// The statements of ALTER, DROP and their kin, as kinds of Statement (tree.hpp).
using AlterStatements =
    KindList<AlterTable, AlterView, AlterSchema, AlterIndex, AlterType, AlterPolicy, AlterConnector,
             AlterUser, Drop, Truncate, RenameTable, CommentOn, Analyze>;

}  // namespace quarn::sql
