#pragma once
// The CREATE statements of objects other than tables, views and functions:
// schemas, databases, roles, users, indexes and types, and the option lists they write:
// Snowflake-style `NAME = value` lists and `WITH TAG (...)`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// The words between CREATE [OR REPLACE] and the object kind, in the order
// written (`CREATE LOCAL TEMPORARY TABLE`).
// PERSISTENT is DuckDB's.
enum class CreateModifier : std::uint8_t {
    Temporary,
    Temp,
    Transient,
    Volatile,
    Local,
    Global,
    Persistent
};
template <>
struct Words<CreateModifier> {
    static constexpr std::string_view text[] = {"TEMPORARY", "TEMP",   "TRANSIENT", "VOLATILE",
                                                "LOCAL",     "GLOBAL", "PERSISTENT"};
};

// One option of a list `NAME = value ...`: a value (a literal or a word, as
// written), a list of values `(v, ...)`, or a nested list `(NAME = value ...)`.
enum class UserOptionForm : std::uint8_t { Value, List, Nested };
struct UserOption {
    Ident name;
    UserOptionForm form = UserOptionForm::Value;
    std::vector<std::string> values;  // Value: one; List: each, as written
    std::vector<UserOption> options;  // Nested
    QUARN_SQL_MEMBERS(name, form, values, options)
    bool operator==(const UserOption&) const = default;
};

// `tag_name = 'value'` of `WITH TAG (...)`.
struct Tag {
    Ident name;
    std::string value;  // as written
    QUARN_SQL_MEMBERS(name, value)
    bool operator==(const Tag&) const = default;
};

// `CREATE SCHEMA [IF NOT EXISTS] {name | name AUTHORIZATION owner |
// AUTHORIZATION owner} [DEFAULT COLLATE c] [WITH (...)] [OPTIONS (...)]
// [CLONE other]`
struct CreateSchema {
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    std::optional<ObjectName> name;
    std::optional<Ident> authorization;
    Box<Expr> default_collate;
    std::optional<std::vector<SqlOption>> with;
    std::optional<std::vector<SqlOption>> options;
    std::optional<ObjectName> clone;
    QUARN_SQL_MEMBERS(or_alter, modifiers, if_not_exists, name, authorization, default_collate,
                      with, options, clone)
    bool operator==(const CreateSchema&) const = default;
};

// `CREATE DATABASE [IF NOT EXISTS] name [LOCATION x] [MANAGEDLOCATION y]
// [CLONE other]`
struct CreateDatabase {
    bool or_replace = false;
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    ObjectName name;
    std::optional<std::string> location;  // as written
    std::optional<std::string> managed_location;
    std::optional<ObjectName> clone;
    QUARN_SQL_MEMBERS(or_replace, or_alter, modifiers, if_not_exists, name, location,
                      managed_location, clone)
    bool operator==(const CreateDatabase&) const = default;
};

// `CREATE ROLE [IF NOT EXISTS] name, ... [WITH]`
struct CreateRole {
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    std::vector<ObjectName> names;
    bool with = false;
    QUARN_SQL_MEMBERS(or_alter, modifiers, if_not_exists, names, with)
    bool operator==(const CreateRole&) const = default;
};

// `CREATE [OR REPLACE] USER [IF NOT EXISTS] name [NAME = value ...]
// [[WITH] TAG (name = 'value', ...)]`
struct CreateUser {
    bool or_replace = false;
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool if_not_exists = false;
    Ident name;
    std::vector<UserOption> options;
    bool with_tag_keyword = false;  // WITH before TAG
    std::optional<std::vector<Tag>> tags;
    QUARN_SQL_MEMBERS(or_replace, or_alter, modifiers, if_not_exists, name, options,
                      with_tag_keyword, tags)
    bool operator==(const CreateUser&) const = default;
};

// `NULLS [NOT] DISTINCT` of a unique index.
enum class NullsDistinct : std::uint8_t { None, Distinct, NotDistinct };
template <>
struct Words<NullsDistinct> {
    static constexpr std::string_view text[] = {"", "NULLS DISTINCT", "NULLS NOT DISTINCT"};
};

// `CREATE [UNIQUE] INDEX [CONCURRENTLY] [IF NOT EXISTS] [name] ON table
// [USING method] (key, ...) [USING method] [INCLUDE (column, ...)]
// [NULLS [NOT] DISTINCT] [WHERE condition]`
struct CreateIndex {
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool unique = false;
    bool concurrently = false;
    bool if_not_exists = false;
    std::optional<ObjectName> name;
    ObjectName table;
    std::optional<Ident> method;  // USING method
    bool method_after_keys = false;
    std::vector<OrderByItem> keys;
    std::vector<Ident> include;
    NullsDistinct nulls = NullsDistinct::None;
    Box<Expr> where;
    const ObjectName* relation() const { return &table; }
    QUARN_SQL_MEMBERS(or_alter, modifiers, unique, concurrently, if_not_exists, name, table, method,
                      method_after_keys, keys, include, nulls, where)
    bool operator==(const CreateIndex&) const = default;
};

// An attribute of a composite type: `name type [COLLATE collation]`.
struct TypeAttribute {
    Ident name;
    DataType type;
    std::optional<ObjectName> collate;
    QUARN_SQL_MEMBERS(name, type, collate)
    bool operator==(const TypeAttribute&) const = default;
};

enum class TypeForm : std::uint8_t { None, Composite, Enum };

// `CREATE TYPE name [AS (attribute, ...) | AS ENUM (label, ...)]`
struct CreateType {
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    ObjectName name;
    TypeForm form = TypeForm::None;
    std::vector<TypeAttribute> attributes;  // Composite
    std::vector<std::string> labels;        // Enum: each label as written
    QUARN_SQL_MEMBERS(or_alter, modifiers, name, form, attributes, labels)
    bool operator==(const CreateType&) const = default;
};

}  // namespace quarn::sql
