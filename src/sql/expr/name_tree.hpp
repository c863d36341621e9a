#pragma once
// Names and data types: the leaves every family of the tree uses.

#include <string>
#include <vector>

#include "sql/location.hpp"
#include "sql/members.hpp"

namespace quarn::sql {

// One name. `value` is the text without its delimiting quotes (doubled quotes
// undone); `quote` is 0 for an unquoted name, else the opening quote character
// ('"', '`', or '\'' for a string used as a name).
struct Ident {
    std::string value;
    char quote = 0;
    SourcePos pos;
    QUARN_SQL_MEMBERS(value, quote, pos)
    bool operator==(const Ident&) const = default;
};

// A dotted name such as `analytics.marts.orders` (one part or more).
struct ObjectName {
    std::vector<Ident> parts;
    QUARN_SQL_MEMBERS(parts)
    bool operator==(const ObjectName&) const = default;
};

// A data type as written, normalised: unquoted words upper-cased, single
// spaces, parameters and nested types rendered canonically, e.g. "DECIMAL(18, 2)",
// "ARRAY<STRING>", "STRUCT<a INT64, b STRING>", "INTEGER[]",
// "TIMESTAMP WITH TIME ZONE".
struct DataType {
    std::string text;
    QUARN_SQL_MEMBERS(text)
    bool operator==(const DataType&) const = default;
};

}  // namespace quarn::sql
