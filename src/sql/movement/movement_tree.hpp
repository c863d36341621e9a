#pragma once
// The statements that move data in and out: COPY and Snowflake's COPY INTO
// (later UNLOAD and stages).

#include <cstdint>
#include <string>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"

namespace quarn::sql {

// One option of COPY: `FORMAT csv` / `HEADER` (in parentheses, DuckDB and
// PostgreSQL), `CSV` / `DELIMITER ','` (PostgreSQL's bare options), or
// `ON_ERROR = CONTINUE` / `FILE_FORMAT = (TYPE = CSV SKIP_HEADER = 1)`
// (Snowflake).
struct CopyOption {
    Ident name;
    bool equals = false;  // written `name = value`
    Box<Expr> value;      // null for a flag and for a group
    bool is_group = false;
    std::vector<CopyOption> group;  // `name = (k = v ...)`
    QUARN_SQL_MEMBERS(name, equals, value, is_group, group)
    bool operator==(const CopyOption&) const = default;
};

enum class CopyEndpointKind : std::uint8_t { Table, Query, String, Stage, Word };

// What COPY reads or writes: a table with optional columns, a query in
// parentheses, a string ('out.csv', 's3://bucket/path/'), a Snowflake stage
// (`@stage/path/`, kept as written) or a word (`STDOUT`).
struct CopyEndpoint {
    CopyEndpointKind kind = CopyEndpointKind::Table;
    ObjectName table;            // Table
    std::vector<Ident> columns;  // Table
    Box<Query> query;            // Query
    std::string text;            // String (with its quotes), Stage, Word (rendered name)
    const ObjectName* relation() const {
        return kind == CopyEndpointKind::Table ? &table : nullptr;
    }
    QUARN_SQL_MEMBERS(kind, table, columns, query, text)
    bool operator==(const CopyEndpoint&) const = default;
};

// `COPY t TO 'f' (FORMAT csv)`, `COPY (SELECT ...) TO 'f'`, `COPY t FROM 'f'`,
// and Snowflake's `COPY INTO t FROM @stage ... FILE_FORMAT = (...)` /
// `COPY INTO @stage FROM (SELECT ...) ...`.
struct Copy {
    bool into = false;    // COPY INTO target FROM source (Snowflake)
    CopyEndpoint target;  // after COPY / COPY INTO
    bool to = false;      // COPY ... TO (else FROM)
    CopyEndpoint other;   // after TO / FROM
    Box<Expr> partition_by;
    bool with = false;    // WITH before the options
    bool parens = false;  // options in parentheses, separated by commas
    std::vector<CopyOption> options;
    QUARN_SQL_MEMBERS(into, target, to, other, partition_by, with, parens, options)
    bool operator==(const Copy&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using MovementStatements = KindList<Copy>;

}  // namespace quarn::sql
