#pragma once
// The SQL half of a chart query: the dialect a name selects, and the facts the
// chart needs from its query (ordering, column identifiers, wildcard), read
// from one parse of a private copy in which dbt ref/source calls are replaced.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/visitor.hpp"

namespace quarn::vistrel {

// The dialect of a name, compared ignoring ASCII case and nothing else:
// "duckdb", "bigquery" and "snowflake" select theirs, every other name
// (misspelt, padded, empty, another database) the generic dialect
// (sql::dialect_from_name, the one mapping from names).
sql::Dialect sql_dialect(std::string_view dialect);

// The four facts of read_sql. When the SQL does not parse only the warning is
// set and the three facts stay false / empty.
struct SqlFacts {
    bool has_order_by = false;
    std::optional<std::string> sql_warning;
    std::vector<std::string> sql_columns;  // ascending bytewise, no repeats
    bool sql_selects_star = false;
};

// Never fails: SQL that does not parse gives a warning naming `dialect` as
// the caller wrote it.
SqlFacts read_sql(std::string_view sql, std::string_view dialect);

// The warning for SQL that did not parse: `dialect` exactly as given, and the
// parser's error text with every leading "sql parser error: " removed.
std::string sql_warning_text(std::string_view dialect, std::string_view parser_error);

// The visitor with which read_sql walks every parsed statement: it collects
// identifiers (the last name of a compound identifier), lower-cased, and notes
// a query whose plain SELECT lists a wildcard. Both fields only grow, so
// visiting a node twice changes nothing.
class ColumnCollector final : public sql::Visitor {
  public:
    std::set<std::string> columns;  // std::string orders bytewise (as unsigned bytes)
    bool selects_star = false;

    sql::VisitControl pre_expr(const sql::Expr& expr) override;
    sql::VisitControl pre_query(const sql::Query& query) override;

  private:
    // The MAX of a `VARCHAR(MAX)` written where a value stands (SQL Server's
    // `TRY_CONVERT(VARCHAR(MAX), x)`): a length, not a column. The argument is
    // the next expression visited after its call.
    const sql::Expr* length_word_ = nullptr;
};

}  // namespace quarn::vistrel
