#pragma once
// The statements that move data in and out: COPY and Snowflake's COPY INTO,
// UNLOAD, BigQuery's EXPORT DATA, and Snowflake's LIST / REMOVE of a stage.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/expr/name_tree.hpp"
#include "sql/members.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/words.hpp"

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

// `UNLOAD ('query text' | (query)) TO target [IAM_ROLE DEFAULT|'arn'] [WITH (k = v, ...)]
// [option ...]`. The options (HEADER, GZIP, FORMAT AS PARQUET, PARTITION BY (a)
// INCLUDE, MAXFILESIZE 10 MB, ...) hold no expression: each is kept as its
// words, keywords upper-cased and names and strings as written.
struct Unload {
    std::optional<Literal> query_text;  // UNLOAD ('SELECT ...'): the query as a string
    Box<Query> query;                   // UNLOAD (SELECT ...)
    Ident target;                       // TO 's3://bucket/prefix/' (a string or a name)
    std::string iam_role;               // right after TO: DEFAULT or the role as written
    std::vector<SqlOption> with;        // WITH (k = v, ...)
    std::vector<std::string> options;
    QUARN_SQL_MEMBERS(query_text, query, target, iam_role, with, options)
    bool operator==(const Unload&) const = default;
};

// `EXPORT DATA [WITH CONNECTION c] OPTIONS (k = v, ...) AS query` (BigQuery's
// form, read in every dialect).
struct ExportData {
    std::optional<ObjectName> connection;
    std::vector<SqlOption> options;
    Query query;
    QUARN_SQL_MEMBERS(connection, options, query)
    bool operator==(const ExportData&) const = default;
};

enum class StageCommand : std::uint8_t { List, Ls, Remove, Rm };
template <>
struct Words<StageCommand> {
    static constexpr std::string_view text[] = {"LIST", "LS", "REMOVE", "RM"};
};

// Snowflake's `LIST|LS|REMOVE|RM @stage[/path] [PATTERN = 'regex']`; the
// location is a stage (`@s/p/`, `@~/p`, `@%t`, kept as written), a string or
// a name.
struct StageFiles {
    StageCommand command = StageCommand::List;
    std::string location;
    std::optional<std::string> pattern;  // as written
    QUARN_SQL_MEMBERS(command, location, pattern)
    bool operator==(const StageFiles&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using MovementStatements = KindList<Copy, Unload, ExportData, StageFiles>;

}  // namespace quarn::sql
