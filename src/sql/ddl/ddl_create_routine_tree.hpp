#pragma once
// The CREATE statements of procedures, secrets, sequences and extensions.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/ddl/ddl_create_tree.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/procedural/procedural_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// How a procedure's parameter passes its value.
enum class ParamMode : std::uint8_t { None, In, Out, InOut };
template <>
struct Words<ParamMode> {
    static constexpr std::string_view text[] = {"", "IN", "OUT", "INOUT"};
};

// `[IN|OUT|INOUT] name type [= default]`
struct ProcedureParam {
    ParamMode mode = ParamMode::None;
    Ident name;
    DataType type;
    Box<Expr> default_value;
    QUARN_SQL_MEMBERS(mode, name, type, default_value)
    bool operator==(const ProcedureParam&) const = default;
};

// `CREATE [OR ALTER] PROCEDURE name [(params)] [LANGUAGE l] AS body`, the body
// `BEGIN stmt; ... END` or statements each ended by a semicolon.
struct CreateProcedure {
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    ObjectName name;
    std::optional<std::vector<ProcedureParam>> params;  // present when parentheses were written
    std::optional<Ident> language;
    StatementSequence body;
    QUARN_SQL_MEMBERS(or_alter, modifiers, name, params, language, body)
    bool operator==(const CreateProcedure&) const = default;
};

// `key value` of a secret's list; both are names or strings.
struct SecretOption {
    Ident key;
    Ident value;
    QUARN_SQL_MEMBERS(key, value)
    bool operator==(const SecretOption&) const = default;
};

// `CREATE [OR REPLACE] [PERSISTENT|TEMPORARY] SECRET [IF NOT EXISTS] [name]
// [IN storage] (TYPE t [, key value ...])`
struct CreateSecret {
    bool or_replace = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    std::optional<Ident> name;
    std::optional<Ident> storage;
    Ident type;
    std::vector<SecretOption> options;
    QUARN_SQL_MEMBERS(or_replace, modifiers, if_not_exists, name, storage, type, options)
    bool operator==(const CreateSecret&) const = default;
};

// The options of CREATE SEQUENCE, each in its one place of the order below.
enum class SequenceOptionKind : std::uint8_t {
    Increment,    // INCREMENT n
    IncrementBy,  // INCREMENT BY n
    MinValue,
    NoMinValue,
    MaxValue,
    NoMaxValue,
    Start,      // START n
    StartWith,  // START WITH n
    Cache,
    NoCycle,
    Cycle,
};
template <>
struct Words<SequenceOptionKind> {
    static constexpr std::string_view text[] = {
        "INCREMENT", "INCREMENT BY", "MINVALUE", "NO MINVALUE", "MAXVALUE", "NO MAXVALUE",
        "START",     "START WITH",   "CACHE",    "NO CYCLE",    "CYCLE"};
};
struct SequenceOption {
    SequenceOptionKind kind = SequenceOptionKind::Increment;
    Box<Expr> value;  // a number, signed or not; none for NO ... and CYCLE
    QUARN_SQL_MEMBERS(kind, value)
    bool operator==(const SequenceOption&) const = default;
};

// `CREATE [TEMPORARY] SEQUENCE [IF NOT EXISTS] name [AS type] [options]
// [OWNED BY column | NONE]`
struct CreateSequence {
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::optional<DataType> type;
    std::vector<SequenceOption> options;
    std::optional<ObjectName> owned_by;
    QUARN_SQL_MEMBERS(modifiers, if_not_exists, name, type, options, owned_by)
    bool operator==(const CreateSequence&) const = default;
};

// `CREATE EXTENSION [IF NOT EXISTS] name [WITH [SCHEMA s] [VERSION v] [CASCADE]]`
struct CreateExtension {
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    Ident name;
    bool with = false;
    std::optional<Ident> schema;
    std::optional<Ident> version;
    bool cascade = false;
    QUARN_SQL_MEMBERS(modifiers, if_not_exists, name, with, schema, version, cascade)
    bool operator==(const CreateExtension&) const = default;
};

// The statements of this part of the family, as kinds of Statement (tree.hpp).
using CreateRoutineStatements =
    KindList<CreateProcedure, CreateSecret, CreateSequence, CreateExtension>;

}  // namespace quarn::sql
