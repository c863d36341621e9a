#pragma once
// The query nodes: Query (WITH, body, ORDER BY, LIMIT / OFFSET / FETCH,
// locking clauses, settings, pipe operators), the bodies (SELECT, set
// operations, VALUES, TABLE name, DuckDB's PIVOT / UNPIVOT statements),
// SELECT items, and FROM with its joins and table factors.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sql/box.hpp"
#include "sql/chain_link.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/location.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct Statement;
struct SetExpr;
struct TableFactor;
struct TableWithJoins;

// ---------------------------------------------------------------------------
// SELECT items: an expression (`amount`), an expression with an alias
// (`amount AS total`, `amount total`), with several (`f(x) AS (a, b)`), or a
// wildcard (`*`, `t.*`, with options).

struct UnnamedItem {
    Expr expr;
    QUARN_SQL_MEMBERS(expr)
    bool operator==(const UnnamedItem&) const = default;
};

struct AliasedItem {
    Expr expr;
    Ident alias;
    QUARN_SQL_MEMBERS(expr, alias)
    bool operator==(const AliasedItem&) const = default;
};

struct MultiAliasedItem {
    Expr expr;
    std::vector<Ident> aliases;
    QUARN_SQL_MEMBERS(expr, aliases)
    bool operator==(const MultiAliasedItem&) const = default;
};

struct WildcardItem {
    ObjectName qualifier;          // the names before `.*`; empty for a lone `*`
    Box<Expr> value;               // BigQuery, Snowflake: the expression before `.*`
                                   // when it is not a name: `f(x).*`, `(a - b).*`
    Box<WildcardOptions> options;  // when options are written
    QUARN_SQL_MEMBERS(qualifier, value, options)
    bool operator==(const WildcardItem&) const = default;
};

struct SelectItem {
    std::variant<UnnamedItem, AliasedItem, MultiAliasedItem, WildcardItem> node;

    bool is_wildcard() const { return is<WildcardItem>(); }
    // The item's expression; null for a wildcard.
    const Expr* expr() const {
        return std::visit(
            [](const auto& item) -> const Expr* {
                if constexpr (requires { item.expr; })
                    return &item.expr;
                else
                    return nullptr;
            },
            node);
    }
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(node)
    bool operator==(const SelectItem&) const = default;
};

// ---------------------------------------------------------------------------
// FROM.

// `AS name (col, ...)`
struct TableAlias {
    Ident name;
    std::vector<Ident> columns;
    QUARN_SQL_MEMBERS(name, columns)
    bool operator==(const TableAlias&) const = default;
};

enum class SampleKeyword : std::uint8_t { TableSample, Sample, UsingSample };
template <>
struct Words<SampleKeyword> {
    static constexpr std::string_view text[] = {"TABLESAMPLE", "SAMPLE", "USING SAMPLE"};
};
enum class SampleMethod : std::uint8_t { None, System, Bernoulli, Row, Block, Reservoir };
template <>
struct Words<SampleMethod> {
    static constexpr std::string_view text[] = {"",    "SYSTEM", "BERNOULLI",
                                                "ROW", "BLOCK",  "RESERVOIR"};
};
enum class SampleUnit : std::uint8_t { None, Percent, Rows, PercentSign };
template <>
struct Words<SampleUnit> {
    static constexpr std::string_view text[] = {"", "PERCENT", "ROWS", "%"};
};
enum class SampleSeed : std::uint8_t { None, Repeatable, Seed };
template <>
struct Words<SampleSeed> {
    static constexpr std::string_view text[] = {"", "REPEATABLE", "SEED"};
};

// `TABLESAMPLE BERNOULLI (5) REPEATABLE (42)`, `SAMPLE (10)`, `USING SAMPLE 10%`.
struct TableSample {
    SampleKeyword keyword = SampleKeyword::TableSample;
    SampleMethod method = SampleMethod::None;
    bool parens = false;
    Box<Expr> quantity;
    SampleUnit unit = SampleUnit::None;
    SampleSeed seed_keyword = SampleSeed::None;
    Box<Expr> seed;
    QUARN_SQL_MEMBERS(keyword, method, parens, quantity, unit, seed_keyword, seed)
    bool operator==(const TableSample&) const = default;
};

enum class VersionKeyword : std::uint8_t { At, Before, ForSystemTimeAsOf };
template <>
struct Words<VersionKeyword> {
    static constexpr std::string_view text[] = {"AT", "BEFORE", "FOR SYSTEM_TIME AS OF"};
};

// Time travel: `AT (TIMESTAMP => expr)`, `BEFORE (STATEMENT => '...')`,
// `FOR SYSTEM_TIME AS OF expr`.
struct TableVersion {
    VersionKeyword keyword = VersionKeyword::At;
    std::string kind;  // AT / BEFORE: the word before `=>` ("TIMESTAMP", "OFFSET", ...)
    Expr value;
    QUARN_SQL_MEMBERS(keyword, kind, value)
    bool operator==(const TableVersion&) const = default;
};

// A named table, or a table function called by name: `orders`,
// `read_parquet('x')`, `LATERAL FLATTEN(input => v)`, `'data.parquet'`,
// `@stage/path` (Snowflake stages: one unquoted part, as written).
struct NamedTable {
    ObjectName name;
    bool lateral = false;
    std::optional<std::vector<FunctionArg>> args;  // set for a table function
    Box<TableVersion> version;                     // null when absent
    std::optional<TableAlias> alias;
    Box<TableSample> sample;  // null when absent
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(name, lateral, args, version, alias, sample)
    bool operator==(const NamedTable&) const = default;
};

// `(SELECT ...) AS alias`, `LATERAL (SELECT ...)`, Snowflake's bare `VALUES (...)`.
struct DerivedTable {
    bool lateral = false;
    bool parens = true;  // false: Snowflake `FROM VALUES (1), (2)`
    Box<Query> subquery;
    std::optional<TableAlias> alias;
    Box<TableSample> sample;  // null when absent
    QUARN_SQL_MEMBERS(lateral, parens, subquery, alias, sample)
    bool operator==(const DerivedTable&) const = default;
};

// `TABLE(GENERATOR(ROWCOUNT => 100))` (Snowflake): a function call used as a table.
struct TableFunction {
    bool lateral = false;
    Expr expr;
    std::optional<TableAlias> alias;
    QUARN_SQL_MEMBERS(lateral, expr, alias)
    bool operator==(const TableFunction&) const = default;
};

// `UNNEST(a) AS x WITH OFFSET AS pos`
struct UnnestTable {
    std::vector<Expr> exprs;
    std::optional<TableAlias> alias;
    bool with_ordinality = false;
    bool with_offset = false;
    std::optional<Ident> offset_alias;
    QUARN_SQL_MEMBERS(exprs, alias, with_ordinality, with_offset, offset_alias)
    bool operator==(const UnnestTable&) const = default;
};

// `(a JOIN b ON ...) AS alias`
struct NestedJoin {
    Box<TableWithJoins> inner;
    std::optional<TableAlias> alias;
    QUARN_SQL_MEMBERS(inner, alias)
    bool operator==(const NestedJoin&) const = default;
};

struct ExprWithAlias {
    Expr expr;
    std::optional<Ident> alias;
    QUARN_SQL_MEMBERS(expr, alias)
    bool operator==(const ExprWithAlias&) const = default;
};

// `t PIVOT (agg [AS a], ... FOR col IN (v [AS a], ... | ANY [ORDER BY ...] | SELECT ...)) AS p`
struct Pivot {
    Box<TableFactor> table;
    std::vector<ExprWithAlias> aggregates;
    std::vector<Expr> for_columns;
    bool in_any = false;
    std::vector<OrderByItem> any_order_by;
    std::vector<ExprWithAlias> in_values;
    Box<Expr> default_on_null;
    Box<Query> in_subquery;
    std::optional<TableAlias> alias;
    QUARN_SQL_MEMBERS(table, aggregates, for_columns, in_any, any_order_by, in_values,
                      default_on_null, in_subquery, alias)
    bool operator==(const Pivot&) const = default;
};

enum class NullInclusion : std::uint8_t { None, IncludeNulls, ExcludeNulls };
template <>
struct Words<NullInclusion> {
    static constexpr std::string_view text[] = {"", "INCLUDE NULLS", "EXCLUDE NULLS"};
};

// `t UNPIVOT [INCLUDE|EXCLUDE NULLS] (value FOR name IN (cols)) AS u`
struct Unpivot {
    Box<TableFactor> table;
    NullInclusion nulls = NullInclusion::None;
    Box<Expr> value;  // any expression: a column, or a tuple of them `(lo, hi)`
    Ident name;
    std::vector<ExprWithAlias> columns;
    std::optional<TableAlias> alias;
    QUARN_SQL_MEMBERS(table, nulls, value, name, columns, alias)
    bool operator==(const Unpivot&) const = default;
};

// Snowflake's `SEMANTIC_VIEW(name [DIMENSIONS e, ...] [METRICS e, ...] [FACTS e, ...]
// [WHERE cond]) [AS alias]`; the clauses in any order, each at most once, an item
// may be `*` or `x.*` (a Wildcard expression).
struct SemanticView {
    ObjectName name;
    std::vector<Expr> dimensions;
    std::vector<Expr> metrics;
    std::vector<Expr> facts;
    Box<Expr> where;
    std::optional<TableAlias> alias;
    QUARN_SQL_MEMBERS(name, dimensions, metrics, facts, where, alias)
    bool operator==(const SemanticView&) const = default;
};

struct TableFactor {
    SourcePos pos;
    std::variant<NamedTable, Box<DerivedTable>, Box<TableFunction>, Box<UnnestTable>,
                 Box<NestedJoin>, Box<Pivot>, Box<Unpivot>, Box<SemanticView>>
        node;
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(pos, node)
    bool operator==(const TableFactor&) const = default;
};

enum class JoinKind : std::uint8_t {
    Inner,
    Left,
    Right,
    Full,
    Cross,
    Semi,
    Anti,
    LeftSemi,
    LeftAnti,
    RightSemi,
    RightAnti,
    Positional,
    AsOf,
    LeftAsOf,
    CrossApply,
    OuterApply,
};
template <>
struct Words<JoinKind> {
    static constexpr std::string_view text[] = {
        "JOIN",           "LEFT JOIN",       "RIGHT JOIN",      "FULL JOIN",
        "CROSS JOIN",     "SEMI JOIN",       "ANTI JOIN",       "LEFT SEMI JOIN",
        "LEFT ANTI JOIN", "RIGHT SEMI JOIN", "RIGHT ANTI JOIN", "POSITIONAL JOIN",
        "ASOF JOIN",      "ASOF LEFT JOIN",  "CROSS APPLY",     "OUTER APPLY"};
};

struct Join {
    TableFactor relation;
    JoinKind kind = JoinKind::Inner;
    bool natural = false;
    Box<Expr> match_condition;  // Snowflake ASOF JOIN ... MATCH_CONDITION (...)
    Box<Expr> on;
    bool has_using = false;
    std::vector<ObjectName> using_columns;
    QUARN_SQL_MEMBERS(relation, kind, natural, match_condition, on, has_using, using_columns)
    bool operator==(const Join&) const = default;
};

struct TableWithJoins {
    TableFactor relation;
    std::vector<Join> joins;
    QUARN_SQL_MEMBERS(relation, joins)
    bool operator==(const TableWithJoins&) const = default;
};

// ---------------------------------------------------------------------------
// SELECT, set operations, query bodies.

enum class DistinctKind : std::uint8_t { None, All, Distinct, DistinctOn };
enum class ValueTableMode : std::uint8_t { None, AsStruct, AsValue };
template <>
struct Words<ValueTableMode> {
    static constexpr std::string_view text[] = {"", "AS STRUCT", "AS VALUE"};
};

// GROUP BY ... WITH ROLLUP | WITH CUBE | WITH TOTALS
enum class GroupByModifier : std::uint8_t { Rollup, Cube, Totals };
template <>
struct Words<GroupByModifier> {
    static constexpr std::string_view text[] = {"WITH ROLLUP", "WITH CUBE", "WITH TOTALS"};
};

struct GroupBy {
    bool all = false;         // GROUP BY ALL
    std::vector<Expr> exprs;  // may hold GroupingSet expressions
    std::vector<GroupByModifier> modifiers;
    // `GROUP BY a, b GROUPING SETS (...)`: a GroupingSet after the list, no comma.
    Box<Expr> grouping_sets;
    QUARN_SQL_MEMBERS(all, exprs, modifiers, grouping_sets)
    bool operator==(const GroupBy&) const = default;
};

// SELECT ... INTO [TEMPORARY] [UNLOGGED] [TABLE] name
struct SelectInto {
    bool temporary = false;
    bool unlogged = false;
    bool table = false;
    ObjectName name;
    QUARN_SQL_MEMBERS(temporary, unlogged, table, name)
    bool operator==(const SelectInto&) const = default;
};

// Hierarchical queries: `START WITH cond` and `CONNECT BY [NOCYCLE] cond, ...`,
// in the order and number written.
enum class HierarchyKind : std::uint8_t { StartWith, ConnectBy };
struct HierarchyClause {
    HierarchyKind kind = HierarchyKind::ConnectBy;
    bool nocycle = false;
    std::vector<Expr> conditions;  // one for START WITH
    QUARN_SQL_MEMBERS(kind, nocycle, conditions)
    bool operator==(const HierarchyClause&) const = default;
};

struct NamedWindow {
    Ident name;
    WindowSpec spec;
    QUARN_SQL_MEMBERS(name, spec)
    bool operator==(const NamedWindow&) const = default;
};

struct Top {
    Box<Expr> quantity;
    bool parens = false;
    bool percent = false;
    bool with_ties = false;
    QUARN_SQL_MEMBERS(quantity, parens, percent, with_ties)
    bool operator==(const Top&) const = default;
};

struct Select {
    SourcePos pos;
    DistinctKind distinct = DistinctKind::None;
    std::vector<Expr> distinct_on;
    std::optional<Top> top;
    ValueTableMode value_table_mode = ValueTableMode::None;
    std::vector<SelectItem> items;
    std::optional<SelectInto> into;
    bool from_first = false;  // DuckDB `FROM t SELECT ...` / `FROM t`
    std::vector<TableWithJoins> from;
    Box<Expr> where;
    std::vector<HierarchyClause> hierarchy;
    std::optional<GroupBy> group_by;
    Box<Expr> having;
    std::vector<NamedWindow> windows;
    Box<Expr> qualify;
    bool window_before_qualify = false;
    bool has_wildcard_item() const {
        for (const auto& i : items)
            if (i.is_wildcard()) return true;
        return false;
    }
    QUARN_SQL_MEMBERS(pos, distinct, distinct_on, top, value_table_mode, items, into, from_first,
                      from, where, hierarchy, group_by, having, windows, qualify,
                      window_before_qualify)
    bool operator==(const Select&) const = default;
};

enum class SetOperator : std::uint8_t { Union, Except, Intersect, Minus };
template <>
struct Words<SetOperator> {
    static constexpr std::string_view text[] = {"UNION", "EXCEPT", "INTERSECT", "MINUS"};
};

struct SetOperation {
    Box<SetExpr> left;
    SetOperator op = SetOperator::Union;
    SetQuantifier quantifier = SetQuantifier::None;
    Box<SetExpr> right;
    QUARN_SQL_MEMBERS(left, op, quantifier, right)
    bool operator==(const SetOperation&) const = default;
};

// `VALUES (1, 'a'), (2, 'b')`
struct Values {
    bool row_keyword = false;  // VALUES ROW(...), ...
    std::vector<std::vector<Expr>> rows;
    QUARN_SQL_MEMBERS(row_keyword, rows)
    bool operator==(const Values&) const = default;
};

// `TABLE name` as a query body.
struct TableRef {
    ObjectName name;
    const ObjectName* relation() const { return &name; }
    QUARN_SQL_MEMBERS(name)
    bool operator==(const TableRef&) const = default;
};

// DuckDB's PIVOT and UNPIVOT statements used as a query body:
// `PIVOT t ON month USING sum(amount) GROUP BY region`,
// `UNPIVOT t ON q1, q2 INTO NAME quarter VALUE sales`.
struct PivotStatement {
    bool unpivot = false;
    TableFactor source;
    std::vector<ExprWithAlias> on;
    std::vector<ExprWithAlias> using_;  // PIVOT: the aggregates
    std::vector<Expr> group_by;         // PIVOT
    Ident name;                         // UNPIVOT: INTO NAME name
    std::vector<Ident> values;          // UNPIVOT: VALUE v, ...
    QUARN_SQL_MEMBERS(unpivot, source, on, using_, group_by, name, values)
    bool operator==(const PivotStatement&) const = default;
};

// A query body: a plain SELECT, a set operation, VALUES, a parenthesised query,
// a TABLE reference, a data-changing statement (INSERT, UPDATE, DELETE, MERGE)
// or a DuckDB PIVOT / UNPIVOT statement.
struct SetExpr {
    std::variant<Box<Select>, SetOperation, Values, Box<Query>, TableRef, Box<Statement>,
                 Box<PivotStatement>>
        node;
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(node)
    bool operator==(const SetExpr&) const = default;
};

// Chains of set operations (`SELECT 1 UNION ALL SELECT 2 UNION ALL ...`) are
// left-deep: every walk follows them in a loop through the left operand.
template <>
struct ChainLink<SetExpr> : ChainVia<SetExpr, &SetOperation::left> {};

// ---------------------------------------------------------------------------
// The clauses of a query around its body.

struct Cte {
    Ident name;
    std::vector<Ident> columns;
    std::optional<bool> materialized;  // AS [NOT] MATERIALIZED
    Box<Query> query;
    QUARN_SQL_MEMBERS(name, columns, materialized, query)
    bool operator==(const Cte&) const = default;
};

struct With {
    bool recursive = false;
    std::vector<Cte> ctes;
    QUARN_SQL_MEMBERS(recursive, ctes)
    bool operator==(const With&) const = default;
};

// A query's own ORDER BY: a list of items, or ALL (with its options).
struct OrderBy {
    bool all = false;
    std::vector<OrderByItem> items;  // empty for ALL
    OrderDirection all_direction = OrderDirection::None;
    NullsOrder all_nulls = NullsOrder::None;
    QUARN_SQL_MEMBERS(all, items, all_direction, all_nulls)
    bool operator==(const OrderBy&) const = default;
};

enum class OffsetRows : std::uint8_t { None, Row, Rows };
template <>
struct Words<OffsetRows> {
    static constexpr std::string_view text[] = {"", "ROW", "ROWS"};
};

struct Offset {
    Expr value;
    OffsetRows rows = OffsetRows::None;
    QUARN_SQL_MEMBERS(value, rows)
    bool operator==(const Offset&) const = default;
};

// LIMIT and OFFSET in each accepted form: `LIMIT n`, `LIMIT n OFFSET m`,
// `OFFSET m [ROWS] [LIMIT n]`, `LIMIT m, n` (comma form: offset first),
// `LIMIT ALL`, `LIMIT 10%` (DuckDB).
struct LimitClause {
    Box<Expr> limit;
    bool limit_all = false;
    bool percent = false;
    std::optional<Offset> offset;
    bool offset_first = false;  // OFFSET written before LIMIT
    bool comma_form = false;    // LIMIT offset, limit
    QUARN_SQL_MEMBERS(limit, limit_all, percent, offset, offset_first, comma_form)
    bool operator==(const LimitClause&) const = default;
};

// `FETCH {FIRST|NEXT} [n] [PERCENT] {ROW|ROWS} {ONLY|WITH TIES}`
struct Fetch {
    bool next = false;
    Box<Expr> quantity;
    bool percent = false;
    bool with_ties = false;
    QUARN_SQL_MEMBERS(next, quantity, percent, with_ties)
    bool operator==(const Fetch&) const = default;
};

enum class LockStrength : std::uint8_t { Update, Share };
template <>
struct Words<LockStrength> {
    static constexpr std::string_view text[] = {"UPDATE", "SHARE"};
};
enum class LockWait : std::uint8_t { None, NoWait, SkipLocked };
template <>
struct Words<LockWait> {
    static constexpr std::string_view text[] = {"", "NOWAIT", "SKIP LOCKED"};
};

// `FOR UPDATE [OF t] [NOWAIT|SKIP LOCKED]`, `FOR SHARE`
struct LockClause {
    LockStrength strength = LockStrength::Update;
    std::vector<ObjectName> of;
    LockWait wait = LockWait::None;
    QUARN_SQL_MEMBERS(strength, of, wait)
    bool operator==(const LockClause&) const = default;
};

// `FOR XML mode [, option ...]`, `FOR JSON mode [, option ...]`, `FOR BROWSE`
// (MSSQL): how the rows are returned.
enum class ForClauseKind : std::uint8_t { Xml, Json, Browse };
struct ForClause {
    ForClauseKind kind = ForClauseKind::Xml;
    std::string mode;       // RAW, AUTO, EXPLICIT, PATH (upper case)
    bool has_name = false;  // RAW('row') / PATH('row')
    std::string name;
    // ELEMENTS, BINARY BASE64, TYPE, INCLUDE_NULL_VALUES, WITHOUT_ARRAY_WRAPPER,
    // ROOT (with root_name), upper case, in the order written.
    std::vector<std::string> options;
    std::string root_name;
    QUARN_SQL_MEMBERS(kind, mode, has_name, name, options, root_name)
    bool operator==(const ForClause&) const = default;
};

// `SETTINGS name = value, ...` (ClickHouse-style query settings)
struct Setting {
    Ident name;
    Expr value;
    QUARN_SQL_MEMBERS(name, value)
    bool operator==(const Setting&) const = default;
};

// ---------------------------------------------------------------------------
// Pipe operators after a query (BigQuery pipe syntax), one struct per kind.

struct PipeWhere {  // `|> WHERE x`
    Expr condition;
    QUARN_SQL_MEMBERS(condition)
    bool operator==(const PipeWhere&) const = default;
};
struct PipeSelect {  // `|> SELECT a, b`
    std::vector<SelectItem> items;
    QUARN_SQL_MEMBERS(items)
    bool operator==(const PipeSelect&) const = default;
};
struct PipeExtend {  // `|> EXTEND x AS y`
    std::vector<SelectItem> items;
    QUARN_SQL_MEMBERS(items)
    bool operator==(const PipeExtend&) const = default;
};
struct PipeSet {  // `|> SET x = y`
    std::vector<SelectItem> items;
    QUARN_SQL_MEMBERS(items)
    bool operator==(const PipeSet&) const = default;
};
// One item of `|> AGGREGATE` or of its GROUP BY: `expr [[AS] alias] [ASC|DESC]`.
struct PipeAggregateItem {
    Expr expr;
    std::optional<Ident> alias;
    OrderDirection direction = OrderDirection::None;
    QUARN_SQL_MEMBERS(expr, alias, direction)
    bool operator==(const PipeAggregateItem&) const = default;
};
struct PipeAggregate {  // `|> AGGREGATE sum(x) AS s GROUP BY k AS kk`
    std::vector<PipeAggregateItem> items;
    std::vector<PipeAggregateItem> group_by;
    QUARN_SQL_MEMBERS(items, group_by)
    bool operator==(const PipeAggregate&) const = default;
};
struct PipeOrderBy {  // `|> ORDER BY a`
    std::vector<OrderByItem> items;
    QUARN_SQL_MEMBERS(items)
    bool operator==(const PipeOrderBy&) const = default;
};
struct PipeLimit {  // `|> LIMIT n [OFFSET m]`
    Expr count;
    Box<Expr> offset;
    QUARN_SQL_MEMBERS(count, offset)
    bool operator==(const PipeLimit&) const = default;
};
struct PipeAs {  // `|> AS alias`
    Ident alias;
    QUARN_SQL_MEMBERS(alias)
    bool operator==(const PipeAs&) const = default;
};
struct PipeDrop {  // `|> DROP a, b`
    std::vector<Ident> names;
    QUARN_SQL_MEMBERS(names)
    bool operator==(const PipeDrop&) const = default;
};
struct PipeRename {  // `|> RENAME a AS b, ...`
    std::vector<RenameItem> renames;
    QUARN_SQL_MEMBERS(renames)
    bool operator==(const PipeRename&) const = default;
};
struct PipeDistinct {  // `|> DISTINCT`
    QUARN_SQL_MEMBERS()
    bool operator==(const PipeDistinct&) const = default;
};
struct PipeJoin {  // `|> JOIN t ON ...` (one join)
    Join join;
    QUARN_SQL_MEMBERS(join)
    bool operator==(const PipeJoin&) const = default;
};
struct PipeSetOperation {  // `|> UNION ALL (query), (query)`, `|> EXCEPT DISTINCT (query)`
    SetOperator op = SetOperator::Union;
    SetQuantifier quantifier = SetQuantifier::None;
    std::vector<Box<Query>> queries;
    QUARN_SQL_MEMBERS(op, quantifier, queries)
    bool operator==(const PipeSetOperation&) const = default;
};
struct PipeCall {  // `|> CALL fn(args) [[AS] alias]`
    Expr call;     // a Function
    std::optional<Ident> alias;
    QUARN_SQL_MEMBERS(call, alias)
    bool operator==(const PipeCall&) const = default;
};
struct PipeTableSample {  // `|> TABLESAMPLE SYSTEM (10 PERCENT)`
    Box<TableSample> sample;
    QUARN_SQL_MEMBERS(sample)
    bool operator==(const PipeTableSample&) const = default;
};
// `|> PIVOT(agg [AS a], ... FOR col IN (v [AS a], ... | ANY [ORDER BY ...] | query)) [[AS] p]`.
// The pivoted column is a name, not an expression (unlike a table's PIVOT).
struct PipePivot {
    std::vector<ExprWithAlias> aggregates;
    std::vector<Ident> value_column;  // `a.b`: its parts
    bool in_any = false;
    std::vector<OrderByItem> any_order_by;
    std::vector<ExprWithAlias> in_values;
    Box<Query> in_subquery;
    std::optional<Ident> alias;
    QUARN_SQL_MEMBERS(aggregates, value_column, in_any, any_order_by, in_values, in_subquery, alias)
    bool operator==(const PipePivot&) const = default;
};
// `|> UNPIVOT(value FOR name IN (col, ...)) [[AS] u]`: names only.
struct PipeUnpivot {
    Ident value;
    Ident name;
    std::vector<Ident> columns;
    std::optional<Ident> alias;
    QUARN_SQL_MEMBERS(value, name, columns, alias)
    bool operator==(const PipeUnpivot&) const = default;
};

struct PipeOperator {
    std::variant<PipeWhere, PipeSelect, PipeExtend, PipeSet, PipeAggregate, PipeOrderBy, PipeLimit,
                 PipeAs, PipeDrop, PipeRename, PipeDistinct, PipeJoin, PipeSetOperation, PipeCall,
                 PipeTableSample, PipePivot, PipeUnpivot>
        node;
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(node)
    bool operator==(const PipeOperator&) const = default;
};

struct Query {
    SourcePos pos;
    Box<With> with;
    Box<SetExpr> body;
    std::optional<OrderBy> order_by;
    std::optional<LimitClause> limit;
    std::optional<Fetch> fetch;
    std::vector<LockClause> locks;
    std::optional<ForClause> for_clause;
    std::vector<Setting> settings;
    std::vector<PipeOperator> pipes;  // BigQuery `|>` operators, in order

    // The body as a plain SELECT, or null.
    const Select* select() const { return body ? body->as<Select>() : nullptr; }
    bool has_order_by() const { return order_by.has_value(); }
    // LIMIT or OFFSET (any form) or FETCH.
    bool is_limited() const { return limit.has_value() || fetch.has_value(); }
    QUARN_SQL_MEMBERS(pos, with, body, order_by, limit, fetch, locks, for_clause, settings, pipes)
    bool operator==(const Query&) const = default;
};

// The statements of this family (a query is a statement of its own).
using QueryStatements = KindList<Query>;

}  // namespace quarn::sql
