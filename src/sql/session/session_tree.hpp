#pragma once
// The statements about the session and its transactions: EXPLAIN / DESCRIBE,
// SET, ALTER SESSION, USE, BEGIN / START / COMMIT / ROLLBACK, SHOW.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct Statement;

enum class ExplainFormatKeyword : std::uint8_t { None, Using, Format };
template <>
struct Words<ExplainFormatKeyword> {
    static constexpr std::string_view text[] = {"", "USING", "FORMAT"};
};

// `EXPLAIN (ANALYZE, FORMAT JSON) stmt`: an option and its value, if any.
struct ExplainOption {
    Ident name;
    Box<Expr> value;
    QUARN_SQL_MEMBERS(name, value)
    bool operator==(const ExplainOption&) const = default;
};

// `EXPLAIN [QUERY PLAN] [ANALYZE] [VERBOSE] [FORMAT f] stmt`, `DESCRIBE stmt`,
// or a table's description: `DESCRIBE [TABLE] orders`, `EXPLAIN orders`.
struct Explain {
    bool describe = false;  // written DESCRIBE / DESC
    bool query_plan = false;
    bool analyze = false;
    bool verbose = false;
    std::vector<ExplainOption> options;
    ExplainFormatKeyword format_keyword = ExplainFormatKeyword::None;
    std::string format;  // the format's name after USING / FORMAT, upper-cased ("JSON")
    Box<Statement> statement;
    bool table_keyword = false;       // DESCRIBE TABLE name
    std::optional<ObjectName> table;  // a table's description (no statement then)
    QUARN_SQL_MEMBERS(describe, query_plan, analyze, verbose, options, format_keyword, format,
                      statement, table_keyword, table)
    bool operator==(const Explain&) const = default;
};

enum class SetScope : std::uint8_t { None, Local, Session, Global };
template <>
struct Words<SetScope> {
    static constexpr std::string_view text[] = {"", "LOCAL", "SESSION", "GLOBAL"};
};

// What a SET sets: variables, or one of its own forms.
enum class SetForm : std::uint8_t { Variables, TimeZone, Names, Role };
template <>
struct Words<SetForm> {
    static constexpr std::string_view text[] = {"", "TIME ZONE", "NAMES", "ROLE"};
};

// `SET x = 1`, `SET (a, b) = (1, 2)`, `SET x TO 1`, `SET LOCAL x = 1`,
// `SET TIME ZONE 'UTC'`, `SET NAMES utf8 [COLLATE c]`, `SET ROLE analyst`.
struct SetVariable {
    SetScope scope = SetScope::None;
    SetForm form = SetForm::Variables;
    std::vector<ObjectName> names;  // Names: the character set; Role: the role
    bool parens = false;
    std::vector<Expr> values;        // TimeZone: the zone
    std::optional<Ident> collation;  // SET NAMES ... COLLATE c
    QUARN_SQL_MEMBERS(scope, form, names, parens, values, collation)
    bool operator==(const SetVariable&) const = default;
};

// `RESET name`, `RESET ALL`
struct Reset {
    std::optional<ObjectName> name;  // none for ALL
    QUARN_SQL_MEMBERS(name)
    bool operator==(const Reset&) const = default;
};

enum class DiscardObject : std::uint8_t { All, Plans, Sequences, Temp, Temporary };
template <>
struct Words<DiscardObject> {
    static constexpr std::string_view text[] = {"ALL", "PLANS", "SEQUENCES", "TEMP", "TEMPORARY"};
};
// `DISCARD ALL|PLANS|SEQUENCES|TEMP|TEMPORARY`
struct Discard {
    DiscardObject object = DiscardObject::All;
    QUARN_SQL_MEMBERS(object)
    bool operator==(const Discard&) const = default;
};

// `ALTER SESSION SET name = value ...` / `ALTER SESSION UNSET name` (Snowflake)
struct AlterSession {
    bool unset = false;
    std::vector<SqlOption> options;
    std::vector<Ident> names;  // UNSET
    QUARN_SQL_MEMBERS(unset, options, names)
    bool operator==(const AlterSession&) const = default;
};

enum class UseObject : std::uint8_t {
    None,
    Warehouse,
    Schema,
    Database,
    Role,
    Catalog,
    SecondaryRoles,
};
template <>
struct Words<UseObject> {
    static constexpr std::string_view text[] = {"",     "WAREHOUSE", "SCHEMA",         "DATABASE",
                                                "ROLE", "CATALOG",   "SECONDARY ROLES"};
};

// `USE [WAREHOUSE|SCHEMA|DATABASE|ROLE|CATALOG] name`, `USE SECONDARY ROLES
// ALL|NONE|r1, r2` (the roles in `roles`).
struct Use {
    UseObject kind = UseObject::None;
    ObjectName name;
    std::vector<ObjectName> roles;
    QUARN_SQL_MEMBERS(kind, name, roles)
    bool operator==(const Use&) const = default;
};

enum class TransactionKind : std::uint8_t {
    Begin,
    Start,
    Commit,
    Rollback,
    End,
    Savepoint,
    Release,
    SetTransaction,
    SetSessionCharacteristics,
};
template <>
struct Words<TransactionKind> {
    static constexpr std::string_view text[] = {"BEGIN",
                                                "START",
                                                "COMMIT",
                                                "ROLLBACK",
                                                "END",
                                                "SAVEPOINT",
                                                "RELEASE",
                                                "SET TRANSACTION",
                                                "SET SESSION CHARACTERISTICS AS TRANSACTION"};
};
enum class TransactionModifier : std::uint8_t { None, Transaction, Work };
template <>
struct Words<TransactionModifier> {
    static constexpr std::string_view text[] = {"", "TRANSACTION", "WORK"};
};
// How a transaction that BEGIN opens takes its locks: BEGIN DEFERRED, ...
// (TRY and CATCH open SQL Server's error-handling blocks.)
enum class BeginLocking : std::uint8_t { None, Deferred, Immediate, Exclusive, Try, Catch };
template <>
struct Words<BeginLocking> {
    static constexpr std::string_view text[] = {"",          "DEFERRED", "IMMEDIATE",
                                                "EXCLUSIVE", "TRY",      "CATCH"};
};
enum class TransactionMode : std::uint8_t {
    ReadOnly,
    ReadWrite,
    ReadUncommitted,
    ReadCommitted,
    RepeatableRead,
    Serializable,
    Snapshot,
};
template <>
struct Words<TransactionMode> {
    static constexpr std::string_view text[] = {"READ ONLY",
                                                "READ WRITE",
                                                "ISOLATION LEVEL READ UNCOMMITTED",
                                                "ISOLATION LEVEL READ COMMITTED",
                                                "ISOLATION LEVEL REPEATABLE READ",
                                                "ISOLATION LEVEL SERIALIZABLE",
                                                "ISOLATION LEVEL SNAPSHOT"};
};
// COMMIT / ROLLBACK / END [AND [NO] CHAIN]
enum class TransactionChain : std::uint8_t { None, Chain, NoChain };
template <>
struct Words<TransactionChain> {
    static constexpr std::string_view text[] = {"", "AND CHAIN", "AND NO CHAIN"};
};
// `BEGIN [DEFERRED] [TRANSACTION|WORK] [modes]`, `START TRANSACTION [modes]`,
// `COMMIT|END [TRANSACTION|WORK] [AND [NO] CHAIN]`, `ROLLBACK ... [TO
// [SAVEPOINT] name]`, `SAVEPOINT name`, `RELEASE [SAVEPOINT] name`,
// `SET TRANSACTION modes | SNAPSHOT 'id'`, `SET SESSION CHARACTERISTICS AS
// TRANSACTION modes`.
struct Transaction {
    TransactionKind kind = TransactionKind::Begin;
    TransactionModifier modifier = TransactionModifier::None;
    BeginLocking locking = BeginLocking::None;
    std::vector<TransactionMode> modes;
    TransactionChain chain = TransactionChain::None;
    bool savepoint_keyword = false;  // ROLLBACK TO SAVEPOINT, RELEASE SAVEPOINT
    std::optional<Ident> savepoint;  // ROLLBACK TO, SAVEPOINT, RELEASE
    Box<Expr> snapshot;              // SET TRANSACTION SNAPSHOT 'id'
    QUARN_SQL_MEMBERS(kind, modifier, locking, modes, chain, savepoint_keyword, savepoint, snapshot)
    bool operator==(const Transaction&) const = default;
};

// `SHOW ...`: a listing (`SHOW [TERSE|FULL|...] TABLES [IN SCHEMA s] [LIKE 'p']
// [STARTS WITH 's'] [LIMIT n [FROM 'x']]`), `SHOW CREATE TABLE name`, or a
// setting (`SHOW search_path`, `SHOW TIME ZONE`, DuckDB's `SHOW orders`).
enum class ShowKind : std::uint8_t { Objects, Create, Variable };

// Words before the object kind of a listing: SHOW TERSE TABLES, SHOW ALL
// TABLES, SHOW MATERIALIZED VIEWS, SHOW USER FUNCTIONS, SHOW FILE FORMATS, ...
enum class ShowModifier : std::uint8_t {
    Terse,
    Full,
    Extended,
    External,
    All,
    Materialized,
    User,
    Dynamic,
    Iceberg,
    File,
    Global,
    Session
};
template <>
struct Words<ShowModifier> {
    static constexpr std::string_view text[] = {"TERSE",   "FULL",         "EXTENDED", "EXTERNAL",
                                                "ALL",     "MATERIALIZED", "USER",     "DYNAMIC",
                                                "ICEBERG", "FILE",         "GLOBAL",   "SESSION"};
};

// The object kinds a listing names (any other word after SHOW is a setting),
// then those SHOW CREATE names.
enum class ShowObject : std::uint8_t {
    None,
    Tables,
    Columns,
    Databases,
    Schemas,
    Views,
    Functions,
    Objects,
    Stages,
    Formats,
    Warehouses,
    Roles,
    Users,
    Parameters,
    Variables,
    Status,
    Procedures,
    Sequences,
    Tasks,
    Streams,
    Pipes,
    Catalogs,
    Collation,
    Indexes,
    Table,
    View,
    Trigger,
    Function,
    Procedure,
    Event,
};
template <>
struct Words<ShowObject> {
    static constexpr std::string_view text[] = {
        "",          "TABLES",     "COLUMNS",   "DATABASES", "SCHEMAS",    "VIEWS",
        "FUNCTIONS", "OBJECTS",    "STAGES",    "FORMATS",   "WAREHOUSES", "ROLES",
        "USERS",     "PARAMETERS", "VARIABLES", "STATUS",    "PROCEDURES", "SEQUENCES",
        "TASKS",     "STREAMS",    "PIPES",     "CATALOGS",  "COLLATION",  "INDEXES",
        "TABLE",     "VIEW",       "TRIGGER",   "FUNCTION",  "PROCEDURE",  "EVENT"};
};
// The first object kind SHOW CREATE names; those before it are listings.
inline constexpr ShowObject kFirstShowCreateObject = ShowObject::Table;

enum class ShowInKeyword : std::uint8_t { In, From };
template <>
struct Words<ShowInKeyword> {
    static constexpr std::string_view text[] = {"IN", "FROM"};
};
enum class ShowParent : std::uint8_t { None, Account, Database, Schema, Table, View };
template <>
struct Words<ShowParent> {
    static constexpr std::string_view text[] = {"",       "ACCOUNT", "DATABASE",
                                                "SCHEMA", "TABLE",   "VIEW"};
};

// `IN SCHEMA analytics`, `FROM orders`, `IN ACCOUNT`
struct ShowIn {
    ShowInKeyword keyword = ShowInKeyword::In;
    ShowParent parent_type = ShowParent::None;
    std::optional<ObjectName> name;
    QUARN_SQL_MEMBERS(keyword, parent_type, name)
    bool operator==(const ShowIn&) const = default;
};

// NoKeyword: a bare pattern string, `SHOW TABLES 'ord%'`.
enum class ShowFilter : std::uint8_t { None, Like, ILike, Where, NoKeyword };
template <>
struct Words<ShowFilter> {
    static constexpr std::string_view text[] = {"", "LIKE", "ILIKE", "WHERE", ""};
};

struct Show {
    ShowKind kind = ShowKind::Objects;
    std::vector<ShowModifier> modifiers;   // Objects
    ShowObject object = ShowObject::None;  // Objects: TABLES, COLUMNS, ...; Create: TABLE, ...
    std::vector<ObjectName> names;         // Create: the object; Variable: the words of the name
    std::vector<ShowIn> in;
    bool filter_first = false;  // the filter was written before IN / FROM (Snowflake's order)
    ShowFilter filter_op = ShowFilter::None;
    Box<Expr> filter;
    Box<Expr> starts_with;
    Box<Expr> limit;
    Box<Expr> limit_from;
    // SHOW CREATE names the object it shows.
    const ObjectName* relation() const {
        return kind == ShowKind::Create && !names.empty() ? &names.front() : nullptr;
    }
    QUARN_SQL_MEMBERS(kind, modifiers, object, names, in, filter_first, filter_op, filter,
                      starts_with, limit, limit_from)
    bool operator==(const Show&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using SessionStatements =
    KindList<Explain, SetVariable, AlterSession, Use, Transaction, Show, Reset, Discard>;

}  // namespace quarn::sql
