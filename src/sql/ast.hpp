#pragma once
// The syntax tree of the SQL engine: identifiers and names, expressions,
// queries (WITH, set operations, SELECT, FROM, ORDER BY, limits) and
// statements. Every node has a defaulted operator==; source positions are
// SourcePos values, which always compare equal, so equality is structural and
// ignores positions. Recursion goes through Box<T>, a nullable deep-copying
// owner whose copy, comparison and destruction run under the stack guard.
//
// Nodes with many kinds hold a std::variant; use as<T>() / is<T>() to read a
// kind whether it is stored inline or in a Box.

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "sql/location.hpp"
#include "sql/node_pool.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql {

// ---------------------------------------------------------------------------
// Box: a nullable, deep-copying owner of a T (T may be incomplete where a Box
// member is declared).
template <class T>
class Box {
  public:
    Box() = default;
    Box(std::nullptr_t) {}
    Box(T value);
    Box(const Box& other);
    Box(Box&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Box& operator=(const Box& other);
    Box& operator=(Box&& other) noexcept;
    ~Box();

    explicit operator bool() const { return p_ != nullptr; }
    bool has_value() const { return p_ != nullptr; }  // as std::optional
    T& value() { return *p_; }
    const T& value() const { return *p_; }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_; }
    const T* operator->() const { return p_; }
    T* get() { return p_; }
    const T* get() const { return p_; }
    void reset();

    // Both empty, or both set with equal contents.
    bool operator==(const Box& other) const;

  private:
    T* p_ = nullptr;
};

namespace detail {
template <class T, class Variant>
struct variant_has;
template <class T, class... Ts>
struct variant_has<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

template <class T, class Variant>
const T* variant_as(const Variant& v) {
    if constexpr (variant_has<T, Variant>::value) {
        return std::get_if<T>(&v);
    } else {
        static_assert(variant_has<Box<T>, Variant>::value, "not a kind of this node");
        const Box<T>* b = std::get_if<Box<T>>(&v);
        return b ? b->get() : nullptr;
    }
}
}  // namespace detail

#define QUARN_SQL_KIND_ACCESSORS                            \
    template <class T>                                      \
    const T* as() const {                                   \
        return detail::variant_as<T>(node);                 \
    }                                                       \
    template <class T>                                      \
    T* as() {                                               \
        return const_cast<T*>(detail::variant_as<T>(node)); \
    }                                                       \
    template <class T>                                      \
    bool is() const {                                       \
        return as<T>() != nullptr;                          \
    }

struct Expr;
struct Query;
struct Statement;
struct SetExpr;
struct Select;
struct OrderByItem;
struct FunctionArg;
struct WindowSpec;
struct WildcardOptions;
struct TableWithJoins;
struct TableFactor;

// ---------------------------------------------------------------------------
// Names.

// One name. `value` is the text without its delimiting quotes (doubled quotes
// undone); `quote` is 0 for an unquoted name, else the opening quote character
// ('"', '`', or '\'' for a string used as a name).
struct Ident {
    std::string value;
    char quote = 0;
    SourcePos pos;
    bool operator==(const Ident&) const = default;
};

// A dotted name such as `analytics.marts.orders` (one part or more).
struct ObjectName {
    std::vector<Ident> parts;
    bool operator==(const ObjectName&) const = default;
};

// A data type as written, normalised: unquoted words upper-cased, single
// spaces, parameters and nested types rendered canonically, e.g. "DECIMAL(18, 2)",
// "ARRAY<STRING>", "STRUCT<a INT64, b STRING>", "INTEGER[]",
// "TIMESTAMP WITH TIME ZONE".
struct DataType {
    std::string text;
    bool operator==(const DataType&) const = default;
};

// ---------------------------------------------------------------------------
// Expressions that are stored inline in Expr::node.

// Two or more names joined by dots: `t.amount`, `schema.table.column`.
struct CompoundIdentifier {
    std::vector<Ident> parts;
    bool operator==(const CompoundIdentifier&) const = default;
};

enum class LiteralKind : std::uint8_t { Number, String, Boolean, Null };

// A literal, kept as written. Number: the digits as written ("1.50", "1e3",
// "0x1F"); String: the whole token including any prefix and its quotes
// ("'it''s'", "E'a\\tb'", "$$x$$", "r'\\d'"); Boolean: "TRUE"/"FALSE";
// Null: "NULL" (upper-cased for the last two).
struct Literal {
    LiteralKind kind = LiteralKind::Number;
    std::string text;
    bool operator==(const Literal&) const = default;
};

// A placeholder or variable: `?`, `$1`, `:name`, `@name`, `@@name`, `$name`.
struct Placeholder {
    std::string text;
    bool operator==(const Placeholder&) const = default;
};

enum class UnaryOperator : std::uint8_t { Plus, Minus, Not, BitwiseNot /* ~ */ };

struct UnaryOp {
    UnaryOperator op = UnaryOperator::Not;
    Box<Expr> expr;
    bool operator==(const UnaryOp&) const = default;
};

enum class BinaryOperator : std::uint8_t {
    Plus,
    Minus,
    Multiply,
    Divide,
    Modulo,
    IntegerDivide /* // */,
    DivKeyword /* DIV */,
    Power /* ** */,
    Caret /* ^ */,
    StringConcat,
    Eq,
    DoubleEq,
    NotEq /* <> */,
    BangEq /* != */,
    Lt,
    Gt,
    LtEq,
    GtEq,
    Spaceship,
    And,
    Or,
    Xor,
    BitwiseAnd,
    BitwiseOr,
    ShiftLeft,
    ShiftRight,
    Arrow /* -> */,
    LongArrow /* ->> */,
    HashArrow /* #> */,
    HashLongArrow /* #>> */,
    AtArrow /* @> */,
    ArrowAt /* <@ */,
    AtAt /* @@ */,
    Overlap /* && */,
    Question /* ? */,
    QuestionAnd /* ?& */,
    QuestionPipe /* ?| */,
    RegexMatch /* ~ */,
    RegexIMatch /* ~* */,
    RegexNotMatch /* !~ */,
    RegexNotIMatch /* !~* */,
    LikeMatch /* ~~ */,
    ILikeMatch /* ~~* */,
    NotLikeMatch /* !~~ */,
    NotILikeMatch /* !~~* */,
};
std::string_view binary_operator_text(BinaryOperator op);

struct BinaryOp {
    Box<Expr> left;
    BinaryOperator op = BinaryOperator::Plus;
    Box<Expr> right;
    bool operator==(const BinaryOp&) const = default;
};

enum class IsKind : std::uint8_t { Null, True, False, Unknown };

// `x IS [NOT] NULL|TRUE|FALSE|UNKNOWN` (also DuckDB's `x NOTNULL`, `x ISNULL`).
struct IsCheck {
    Box<Expr> expr;
    IsKind kind = IsKind::Null;
    bool negated = false;
    bool operator==(const IsCheck&) const = default;
};

// `a IS [NOT] DISTINCT FROM b`
struct IsDistinctFrom {
    Box<Expr> left;
    bool negated = false;
    Box<Expr> right;
    bool operator==(const IsDistinctFrom&) const = default;
};

// `x [NOT] BETWEEN low AND high`
struct Between {
    Box<Expr> expr;
    bool negated = false;
    Box<Expr> low;
    Box<Expr> high;
    bool operator==(const Between&) const = default;
};

// `x [NOT] IN (a, b, c)`
struct InList {
    Box<Expr> expr;
    bool negated = false;
    std::vector<Expr> list;
    bool operator==(const InList&) const = default;
};

// `x [NOT] IN (SELECT ...)`
struct InSubquery {
    Box<Expr> expr;
    bool negated = false;
    Box<Query> subquery;
    bool operator==(const InSubquery&) const = default;
};

// `x [NOT] IN UNNEST(array)` (BigQuery)
struct InUnnest {
    Box<Expr> expr;
    bool negated = false;
    Box<Expr> array;
    bool operator==(const InUnnest&) const = default;
};

enum class LikeKind : std::uint8_t { Like, ILike, SimilarTo, RLike, Regexp };
enum class Quantifier : std::uint8_t { None, Any, All, Some };

// `x [NOT] LIKE|ILIKE|SIMILAR TO|RLIKE|REGEXP [ANY|ALL] pattern [ESCAPE e]`
struct Like {
    Box<Expr> expr;
    LikeKind kind = LikeKind::Like;
    bool negated = false;
    Quantifier quantifier = Quantifier::None;
    Box<Expr> pattern;
    Box<Expr> escape;
    bool operator==(const Like&) const = default;
};

// `x > ALL (SELECT ...)`, `x = ANY (...)`
struct AnyAll {
    Box<Expr> left;
    BinaryOperator op = BinaryOperator::Eq;
    Quantifier quantifier = Quantifier::Any;
    Box<Expr> right;  // a Subquery, a Nested or a Tuple
    bool operator==(const AnyAll&) const = default;
};

// `EXTRACT(field FROM expr)`; field as written, upper-cased ("YEAR", "WEEK(MONDAY)").
struct Extract {
    std::string field;
    Box<Expr> expr;
    bool operator==(const Extract&) const = default;
};

// `(expr)`: parentheses as written.
struct Nested {
    Box<Expr> expr;
    bool operator==(const Nested&) const = default;
};

// `(a, b)` and `()`
struct Tuple {
    std::vector<Expr> items;
    bool operator==(const Tuple&) const = default;
};

// `[1, 2]`, `ARRAY[1, 2]`, `ARRAY<INT64>[1, 2]`
struct Array {
    bool keyword = false;      // written with ARRAY
    std::string element_type;  // "INT64" for ARRAY<INT64>[...], else empty
    std::vector<Expr> items;
    bool operator==(const Array&) const = default;
};

// `(SELECT ...)` used as a value
struct Subquery {
    Box<Query> query;
    bool operator==(const Subquery&) const = default;
};

// `[NOT] EXISTS (SELECT ...)`
struct Exists {
    bool negated = false;
    Box<Query> query;
    bool operator==(const Exists&) const = default;
};

// `expr COLLATE name`
struct Collate {
    Box<Expr> expr;
    ObjectName collation;
    bool operator==(const Collate&) const = default;
};

// `expr AT TIME ZONE zone`
struct AtTimeZone {
    Box<Expr> expr;
    Box<Expr> zone;
    bool operator==(const AtTimeZone&) const = default;
};

// `expr[index]`, `expr[lo:hi]`, `expr[lo:hi:step]` (each slice bound optional).
struct Subscript {
    Box<Expr> expr;
    bool slice = false;
    Box<Expr> index;   // the index, or the slice's lower bound
    Box<Expr> upper;   // slice only
    Box<Expr> stride;  // slice only
    bool operator==(const Subscript&) const = default;
};

// `(expr).field`, `f(x).field`, `arr[1].field`: fields of a value that is not
// a plain name.
struct FieldAccess {
    Box<Expr> expr;
    std::vector<Ident> fields;
    bool operator==(const FieldAccess&) const = default;
};

// Snowflake's semi-structured path: `payload:user.id`, `v:items[0].sku`,
// `e.payload:"Customer Name"`. `path` is the text after the colon as written,
// without white space.
struct JsonPath {
    Box<Expr> expr;
    std::string path;
    bool operator==(const JsonPath&) const = default;
};

// `x -> x + 1`, `(acc, x) -> acc + x`, `lambda x: x > 1` (DuckDB),
// `p NUMBER -> p * 2` (Snowflake, typed parameters).
struct Lambda {
    std::vector<Ident> params;
    std::vector<std::string> param_types;  // empty, or one type per parameter
    bool parens = false;
    bool keyword = false;  // DuckDB's `lambda x: body`
    Box<Expr> body;
    bool operator==(const Lambda&) const = default;
};

// A wildcard used as an expression: the argument of `count(*)`, `COLUMNS(*)`,
// `t.*` inside a function. (A wildcard SELECT item is a SelectItem.)
struct Wildcard {
    ObjectName qualifier;  // empty for a lone *
    Box<WildcardOptions> options;
    bool operator==(const Wildcard&) const = default;
};

enum class GroupingKind : std::uint8_t { Rollup, Cube, GroupingSets };

// `ROLLUP (a, b)`, `CUBE (a, b)`, `GROUPING SETS ((a), (b), ())` in GROUP BY.
struct GroupingSet {
    GroupingKind kind = GroupingKind::Rollup;
    std::vector<Expr> items;
    bool operator==(const GroupingSet&) const = default;
};

// Expressions stored in a Box (they are larger than the inline ones).
struct Case;
struct MapLiteral;
struct TypedString;
struct Cast;
struct Interval;
struct Function;
struct StructLiteral;
struct ListComprehension;
struct SpecialFunction;

// One expression with its start position (line and column of its first token).
struct Expr {
    SourcePos pos;
    std::variant<Ident, CompoundIdentifier, Literal, Placeholder, UnaryOp, BinaryOp, IsCheck,
                 IsDistinctFrom, Between, InList, InSubquery, InUnnest, Like, AnyAll, Extract,
                 Nested, Tuple, Box<Array>, Subquery, Exists, Collate, AtTimeZone, Subscript,
                 JsonPath, Box<Lambda>, Wildcard, GroupingSet, Box<Case>, Box<MapLiteral>,
                 Box<TypedString>, Box<Cast>, Box<Interval>, Box<Function>, Box<FieldAccess>,
                 Box<StructLiteral>, Box<ListComprehension>, Box<SpecialFunction>>
        node;

    Location start() const { return pos.location(); }
    bool is_numeric_literal() const {
        auto* l = as<Literal>();
        return l && l->kind == LiteralKind::Number;
    }
    QUARN_SQL_KIND_ACCESSORS
    bool operator==(const Expr&) const = default;
};

template <class T>
Expr make_expr(T node, SourcePos pos = {}) {
    Expr e;
    e.pos = pos;
    if constexpr (detail::variant_has<T, decltype(Expr::node)>::value)
        e.node = std::move(node);
    else
        e.node = Box<T>(std::move(node));
    return e;
}

struct CaseWhen {
    Expr condition;
    Expr result;
    bool operator==(const CaseWhen&) const = default;
};

// `CASE [operand] WHEN c THEN r ... [ELSE e] END`
struct Case {
    Box<Expr> operand;
    std::vector<CaseWhen> whens;
    Box<Expr> else_result;
    bool operator==(const Case&) const = default;
};

struct MapEntry {
    Expr key;
    Expr value;
    bool operator==(const MapEntry&) const = default;
};

// `{'a': 1, 'b': 2}` (DuckDB struct, Snowflake object) and `MAP {'a': 1}`.
struct MapLiteral {
    bool map_keyword = false;
    std::vector<MapEntry> entries;
    bool operator==(const MapLiteral&) const = default;
};

// `DATE '2024-01-31'`, `TIMESTAMP '...'`, `JSON '{}'`
struct TypedString {
    DataType type;
    Literal value;
    bool operator==(const TypedString&) const = default;
};

enum class CastKind : std::uint8_t { Cast, TryCast, SafeCast, DoubleColon };

// `CAST(x AS T [FORMAT f])`, `TRY_CAST(...)`, `SAFE_CAST(...)`, `x::T`
struct Cast {
    CastKind kind = CastKind::Cast;
    Expr expr;
    DataType type;
    Box<Expr> format;
    bool operator==(const Cast&) const = default;
};

// `INTERVAL '7' DAY`, `INTERVAL 3 HOURS`, `INTERVAL '7 days'`,
// `INTERVAL '1-6' YEAR TO MONTH`. Units upper-cased as written.
struct Interval {
    Expr value;
    std::string leading_unit;  // empty when absent
    std::string last_unit;     // YEAR TO MONTH: "MONTH"
    bool operator==(const Interval&) const = default;
};

enum class SetQuantifier : std::uint8_t { None, All, Distinct, ByName, AllByName, DistinctByName };
enum class NullTreatment : std::uint8_t { None, IgnoreNulls, RespectNulls };
enum class ArgOperator : std::uint8_t { None, FatArrow /* => */, Assign /* := */, Equals /* = */ };

// One argument of a function call: positional or named (`name => value`).
struct FunctionArg {
    std::optional<Ident> name;
    ArgOperator op = ArgOperator::None;
    Expr value;
    bool operator==(const FunctionArg&) const = default;
};

enum class FrameUnits : std::uint8_t { Rows, Range, Groups };
enum class FrameBoundKind : std::uint8_t {
    CurrentRow,
    UnboundedPreceding,
    UnboundedFollowing,
    Preceding,
    Following
};
enum class FrameExclusion : std::uint8_t { None, CurrentRow, Group, Ties, NoOthers };

struct FrameBound {
    FrameBoundKind kind = FrameBoundKind::CurrentRow;
    Box<Expr> value;  // Preceding / Following
    bool operator==(const FrameBound&) const = default;
};

struct WindowFrame {
    FrameUnits units = FrameUnits::Rows;
    bool between = false;
    FrameBound start;
    FrameBound end;  // between only
    FrameExclusion exclusion = FrameExclusion::None;
    bool operator==(const WindowFrame&) const = default;
};

enum class OrderDirection : std::uint8_t { None, Asc, Desc, Using };
enum class NullsOrder : std::uint8_t { None, First, Last };

// One ORDER BY item: `expr [ASC|DESC|USING op] [NULLS FIRST|LAST]`.
struct OrderByItem {
    Expr expr;
    OrderDirection direction = OrderDirection::None;
    std::string using_operator;  // USING only
    NullsOrder nulls = NullsOrder::None;
    bool operator==(const OrderByItem&) const = default;
};

// `(base PARTITION BY ... ORDER BY ... frame)`
struct WindowSpec {
    std::optional<Ident> base;
    std::vector<Expr> partition_by;
    std::vector<OrderByItem> order_by;
    std::optional<WindowFrame> frame;
    bool operator==(const WindowSpec&) const = default;
};

// `OVER w` (name set) or `OVER (...)` (spec set).
struct Over {
    std::optional<Ident> name;
    std::optional<WindowSpec> spec;
    bool operator==(const Over&) const = default;
};

struct Function {
    ObjectName name;
    bool has_parens = true;  // false: `CURRENT_TIMESTAMP` without parentheses
    SetQuantifier quantifier = SetQuantifier::None;  // count(DISTINCT x): Distinct; ALL: All
    std::vector<FunctionArg> args;
    Box<Query> subquery;                             // `ARRAY(SELECT ...)`: set, args empty
    NullTreatment args_nulls = NullTreatment::None;  // `array_agg(x IGNORE NULLS)`
    std::vector<OrderByItem> order_by;               // `string_agg(x, ',' ORDER BY x)`
    Box<Expr> limit;                                 // `array_agg(x LIMIT 5)`
    std::vector<OrderByItem> within_group;           // `WITHIN GROUP (ORDER BY ...)`
    Box<Expr> filter;                                // `FILTER (WHERE ...)`
    NullTreatment nulls = NullTreatment::None;       // `last_value(x) IGNORE NULLS OVER ...`
    Box<Over> over;                                  // null without OVER
    bool operator==(const Function&) const = default;
};

struct StructField {
    Expr value;
    std::optional<Ident> name;
    bool operator==(const StructField&) const = default;
};

// BigQuery `STRUCT(1 AS id, 'Ada' AS name)`, `STRUCT<id INT64, name STRING>(1, 'Ada')`.
struct StructLiteral {
    std::string field_types;  // "id INT64, name STRING" for the typed form, else empty
    std::vector<StructField> fields;
    bool operator==(const StructLiteral&) const = default;
};

// DuckDB `[expr FOR x IN list IF cond]`
struct ListComprehension {
    Expr element;
    Ident variable;
    Expr list;
    Box<Expr> condition;
    bool operator==(const ListComprehension&) const = default;
};

// Functions with keyword-separated arguments: `SUBSTRING(x FROM 2 FOR 3)`,
// `POSITION('@' IN email)`, `TRIM(BOTH ' ' FROM name)`. `name` upper-cased;
// each part is a keyword (empty for the first) and an expression.
struct SpecialFunction {
    std::string name;
    std::string trim_where;  // TRIM only: "BOTH", "LEADING", "TRAILING" or empty
    struct Part {
        std::string keyword;
        Expr value;
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;
    bool operator==(const SpecialFunction&) const = default;
};

// ---------------------------------------------------------------------------
// SELECT items and wildcard options.

struct ReplaceItem {
    Expr expr;
    Ident name;
    bool operator==(const ReplaceItem&) const = default;
};

struct RenameItem {
    Ident from;
    Ident to;
    bool operator==(const RenameItem&) const = default;
};

// `* ILIKE 'p' EXCLUDE (a) EXCEPT (b) REPLACE (x AS y) RENAME (a AS b)`.
struct WildcardOptions {
    std::optional<Literal> ilike;
    bool has_exclude = false;
    bool exclude_parens = false;
    std::vector<ObjectName> exclude;
    bool has_except = false;
    std::vector<Ident> except;
    bool has_replace = false;
    std::vector<ReplaceItem> replace;
    bool has_rename = false;
    bool rename_parens = false;
    std::vector<RenameItem> rename;
    bool operator==(const WildcardOptions&) const = default;
};

enum class SelectItemKind : std::uint8_t {
    UnnamedExpr,        // `amount`
    ExprWithAlias,      // `amount AS total`, `amount total`
    ExprWithAliases,    // `f(x) AS (a, b)`
    Wildcard,           // `*`
    QualifiedWildcard,  // `t.*`, `s.t.*`
};

struct SelectItem {
    SelectItemKind kind = SelectItemKind::UnnamedExpr;
    Expr expr;                     // the three expression kinds
    Ident alias;                   // ExprWithAlias
    std::vector<Ident> aliases;    // ExprWithAliases
    ObjectName qualifier;          // QualifiedWildcard: the names before `.*`
    Box<WildcardOptions> options;  // the two wildcard kinds, when options are written
    bool is_wildcard() const {
        return kind == SelectItemKind::Wildcard || kind == SelectItemKind::QualifiedWildcard;
    }
    bool operator==(const SelectItem&) const = default;
};

// ---------------------------------------------------------------------------
// FROM.

// `AS name (col, ...)`
struct TableAlias {
    Ident name;
    std::vector<Ident> columns;
    bool operator==(const TableAlias&) const = default;
};

// `TABLESAMPLE BERNOULLI (5) REPEATABLE (42)`, `SAMPLE (10)`, `USING SAMPLE 10%`.
struct TableSample {
    std::string keyword;  // "TABLESAMPLE", "SAMPLE", "USING SAMPLE"
    std::string method;   // "SYSTEM", "BERNOULLI", "ROW", "BLOCK", "RESERVOIR" or empty
    bool parens = false;
    Box<Expr> quantity;
    std::string unit;          // "PERCENT", "ROWS", "%" or empty
    std::string seed_keyword;  // "REPEATABLE", "SEED" or empty
    Box<Expr> seed;
    bool operator==(const TableSample&) const = default;
};

// Time travel: `AT (TIMESTAMP => expr)`, `BEFORE (STATEMENT => '...')`,
// `FOR SYSTEM_TIME AS OF expr`.
struct TableVersion {
    std::string keyword;  // "AT", "BEFORE" or "FOR SYSTEM_TIME AS OF"
    std::string kind;     // "TIMESTAMP", "OFFSET", "STATEMENT", "VERSION", ... (AT / BEFORE)
    Expr value;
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
    bool operator==(const NamedTable&) const = default;
};

// `(SELECT ...) AS alias`, `LATERAL (SELECT ...)`, Snowflake's bare `VALUES (...)`.
struct DerivedTable {
    bool lateral = false;
    bool parens = true;  // false: Snowflake `FROM VALUES (1), (2)`
    Box<Query> subquery;
    std::optional<TableAlias> alias;
    Box<TableSample> sample;  // null when absent
    bool operator==(const DerivedTable&) const = default;
};

// `TABLE(GENERATOR(ROWCOUNT => 100))` (Snowflake): a function call used as a table.
struct TableFunction {
    bool lateral = false;
    Expr expr;
    std::optional<TableAlias> alias;
    bool operator==(const TableFunction&) const = default;
};

// `UNNEST(a) AS x WITH OFFSET AS pos`
struct UnnestTable {
    std::vector<Expr> exprs;
    std::optional<TableAlias> alias;
    bool with_ordinality = false;
    bool with_offset = false;
    std::optional<Ident> offset_alias;
    bool operator==(const UnnestTable&) const = default;
};

// `(a JOIN b ON ...) AS alias`
struct NestedJoin {
    Box<TableWithJoins> inner;
    std::optional<TableAlias> alias;
    bool operator==(const NestedJoin&) const = default;
};

struct ExprWithAlias {
    Expr expr;
    std::optional<Ident> alias;
    bool operator==(const ExprWithAlias&) const = default;
};

// `t PIVOT (agg [AS a], ... FOR col IN (v [AS a], ... | ANY [ORDER BY ...] | SELECT ...)) AS p`
struct Pivot {
    Box<TableFactor> table;
    std::vector<ExprWithAlias> aggregates;
    std::vector<Expr> for_columns;
    bool in_any = false;
    std::vector<OrderByItem> any_order_by;
    Box<Query> in_subquery;
    std::vector<ExprWithAlias> in_values;
    Box<Expr> default_on_null;
    std::optional<TableAlias> alias;
    bool operator==(const Pivot&) const = default;
};

enum class NullInclusion : std::uint8_t { None, IncludeNulls, ExcludeNulls };

// `t UNPIVOT [INCLUDE|EXCLUDE NULLS] (value FOR name IN (cols)) AS u`
struct Unpivot {
    Box<TableFactor> table;
    NullInclusion nulls = NullInclusion::None;
    std::vector<Ident> value;  // one name, or several in parentheses
    Ident name;
    std::vector<ExprWithAlias> columns;
    std::optional<TableAlias> alias;
    bool operator==(const Unpivot&) const = default;
};

struct TableFactor {
    SourcePos pos;
    std::variant<NamedTable, Box<DerivedTable>, Box<TableFunction>, Box<UnnestTable>,
                 Box<NestedJoin>, Box<Pivot>, Box<Unpivot>>
        node;
    QUARN_SQL_KIND_ACCESSORS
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

struct Join {
    TableFactor relation;
    JoinKind kind = JoinKind::Inner;
    bool natural = false;
    Box<Expr> on;
    bool has_using = false;
    std::vector<ObjectName> using_columns;
    Box<Expr> match_condition;  // Snowflake ASOF JOIN ... MATCH_CONDITION (...)
    bool operator==(const Join&) const = default;
};

struct TableWithJoins {
    TableFactor relation;
    std::vector<Join> joins;
    bool operator==(const TableWithJoins&) const = default;
};

// ---------------------------------------------------------------------------
// SELECT, set operations, queries.

enum class DistinctKind : std::uint8_t { None, All, Distinct, DistinctOn };
enum class ValueTableMode : std::uint8_t { None, AsStruct, AsValue };

struct GroupBy {
    bool all = false;         // GROUP BY ALL
    std::vector<Expr> exprs;  // may hold GroupingSet expressions
    bool operator==(const GroupBy&) const = default;
};

struct NamedWindow {
    Ident name;
    WindowSpec spec;
    bool operator==(const NamedWindow&) const = default;
};

struct Top {
    Box<Expr> quantity;
    bool parens = false;
    bool percent = false;
    bool with_ties = false;
    bool operator==(const Top&) const = default;
};

struct Select {
    SourcePos pos;
    DistinctKind distinct = DistinctKind::None;
    std::vector<Expr> distinct_on;
    std::optional<Top> top;
    ValueTableMode value_table_mode = ValueTableMode::None;
    std::vector<SelectItem> items;
    bool from_first = false;  // DuckDB `FROM t SELECT ...` / `FROM t`
    std::vector<TableWithJoins> from;
    Box<Expr> where;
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
    bool operator==(const Select&) const = default;
};

enum class SetOperator : std::uint8_t { Union, Except, Intersect, Minus };

struct SetOperation {
    Box<SetExpr> left;
    SetOperator op = SetOperator::Union;
    SetQuantifier quantifier = SetQuantifier::None;
    Box<SetExpr> right;
    bool operator==(const SetOperation&) const = default;
};

// `VALUES (1, 'a'), (2, 'b')`
struct Values {
    bool row_keyword = false;  // VALUES ROW(...), ...
    std::vector<std::vector<Expr>> rows;
    bool operator==(const Values&) const = default;
};

// `TABLE name` as a query body.
struct TableRef {
    ObjectName name;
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
    bool operator==(const SetExpr&) const = default;
};

struct Cte {
    Ident name;
    std::vector<Ident> columns;
    std::optional<bool> materialized;  // AS [NOT] MATERIALIZED
    Box<Query> query;
    bool operator==(const Cte&) const = default;
};

struct With {
    bool recursive = false;
    std::vector<Cte> ctes;
    bool operator==(const With&) const = default;
};

// A query's own ORDER BY: a list of items, or ALL (with its options).
struct OrderBy {
    bool all = false;
    std::vector<OrderByItem> items;  // empty for ALL
    OrderDirection all_direction = OrderDirection::None;
    NullsOrder all_nulls = NullsOrder::None;
    bool operator==(const OrderBy&) const = default;
};

enum class OffsetRows : std::uint8_t { None, Row, Rows };

struct Offset {
    Expr value;
    OffsetRows rows = OffsetRows::None;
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
    bool operator==(const LimitClause&) const = default;
};

// `FETCH {FIRST|NEXT} [n] [PERCENT] {ROW|ROWS} {ONLY|WITH TIES}`
struct Fetch {
    bool next = false;
    Box<Expr> quantity;
    bool percent = false;
    bool with_ties = false;
    bool operator==(const Fetch&) const = default;
};

enum class LockStrength : std::uint8_t { Update, Share };
enum class LockWait : std::uint8_t { None, NoWait, SkipLocked };

// `FOR UPDATE [OF t] [NOWAIT|SKIP LOCKED]`, `FOR SHARE`
struct LockClause {
    LockStrength strength = LockStrength::Update;
    std::vector<ObjectName> of;
    LockWait wait = LockWait::None;
    bool operator==(const LockClause&) const = default;
};

// `SETTINGS name = value, ...` (ClickHouse-style query settings)
struct Setting {
    Ident name;
    Expr value;
    bool operator==(const Setting&) const = default;
};

// One pipe operator after a query (BigQuery pipe syntax): `|> WHERE x`,
// `|> SELECT a, b`, `|> EXTEND x AS y`, `|> AGGREGATE sum(x) AS s GROUP BY k`,
// `|> ORDER BY a`, `|> LIMIT n [OFFSET m]`, `|> AS alias`, `|> JOIN t ON ...`,
// `|> DROP a, b`, `|> RENAME a AS b`, `|> DISTINCT`.
struct PipeOperator {
    std::string keyword;                // "WHERE", "SELECT", "EXTEND", "AGGREGATE", "ORDER BY", ...
    std::vector<SelectItem> items;      // SELECT, EXTEND, AGGREGATE, SET
    std::vector<Expr> group_by;         // AGGREGATE ... GROUP BY
    std::vector<OrderByItem> order_by;  // ORDER BY
    Box<Expr> expr;                     // WHERE condition, LIMIT count
    Box<Expr> offset;                   // LIMIT ... OFFSET
    std::vector<Ident> names;           // AS alias, DROP names
    std::vector<RenameItem> renames;    // RENAME
    std::vector<Join> joins;            // JOIN (one join)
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
    std::vector<Setting> settings;
    std::vector<PipeOperator> pipes;  // BigQuery `|>` operators, in order

    // The body as a plain SELECT, or null.
    const Select* select() const { return body ? body->as<Select>() : nullptr; }
    bool has_order_by() const { return order_by.has_value(); }
    // LIMIT or OFFSET (any form) or FETCH.
    bool is_limited() const { return limit.has_value() || fetch.has_value(); }
    bool operator==(const Query&) const = default;
};

// ---------------------------------------------------------------------------
// Statements.

struct Assignment {
    std::vector<ObjectName> targets;  // one target, or several for `(a, b) = ...`
    bool tuple = false;
    Expr value;
    bool operator==(const Assignment&) const = default;
};

enum class InsertOr : std::uint8_t { None, Replace, Ignore };

struct Insert {
    InsertOr or_ = InsertOr::None;
    bool overwrite = false;
    bool into = true;
    bool table_keyword = false;
    ObjectName table;
    std::optional<TableAlias> alias;
    std::vector<Ident> columns;
    Box<Query> source;  // VALUES, SELECT or a parenthesised query; null for DEFAULT VALUES
    bool default_values = false;
    std::vector<SelectItem> returning;
    bool operator==(const Insert&) const = default;
};

struct Update {
    TableWithJoins table;
    std::vector<Assignment> assignments;
    std::vector<TableWithJoins> from;
    Box<Expr> where;
    std::vector<SelectItem> returning;
    bool operator==(const Update&) const = default;
};

struct Delete {
    bool from_keyword = true;
    std::vector<TableWithJoins> from;
    std::vector<TableWithJoins> using_;
    Box<Expr> where;
    std::vector<OrderByItem> order_by;
    Box<Expr> limit;
    std::vector<SelectItem> returning;
    bool operator==(const Delete&) const = default;
};

enum class MergeMatch : std::uint8_t {
    Matched,
    NotMatched,
    NotMatchedByTarget,
    NotMatchedBySource
};
enum class MergeActionKind : std::uint8_t { Update, Delete, Insert, InsertRow, InsertDefault };

struct MergeClause {
    MergeMatch match = MergeMatch::Matched;
    Box<Expr> predicate;
    MergeActionKind action = MergeActionKind::Delete;
    std::vector<Assignment> assignments;  // Update
    std::vector<Ident> columns;           // Insert
    std::vector<Expr> values;             // Insert
    bool operator==(const MergeClause&) const = default;
};

struct Merge {
    bool into = true;
    TableFactor target;
    TableFactor source;
    Expr on;
    std::vector<MergeClause> clauses;
    bool operator==(const Merge&) const = default;
};

// `name = value` in OPTIONS (...), ALTER SESSION SET ...
struct SqlOption {
    Ident name;
    Expr value;
    bool operator==(const SqlOption&) const = default;
};

struct ColumnDef {
    Ident name;
    DataType type;
    std::string constraints;  // the rest of the definition, normalised (e.g. "NOT NULL")
    bool operator==(const ColumnDef&) const = default;
};

struct CreateTable {
    bool or_replace = false;
    std::string modifier;  // "TEMPORARY", "TEMP", "TRANSIENT", ... or empty
    bool if_not_exists = false;
    ObjectName name;
    std::vector<ColumnDef> columns;
    bool copy_grants = false;
    std::vector<SqlOption> options;  // OPTIONS (...)
    Box<Expr> partition_by;
    bool cluster_parens = false;
    std::vector<Expr> cluster_by;
    Box<Query> query;                // AS query
    std::optional<ObjectName> like;  // LIKE other / CLONE other
    bool clone = false;
    bool operator==(const CreateTable&) const = default;
};

struct CreateView {
    bool or_replace = false;
    bool secure = false;
    bool materialized = false;
    std::string modifier;  // "TEMPORARY", "TEMP" or empty
    bool if_not_exists = false;
    ObjectName name;
    std::vector<Ident> columns;
    bool copy_grants = false;
    std::vector<SqlOption> options;
    Box<Query> query;
    bool operator==(const CreateView&) const = default;
};

struct Explain {
    bool describe = false;  // written DESCRIBE / DESC
    bool analyze = false;
    bool verbose = false;
    std::string format;  // USING TEXT / FORMAT JSON ... as written, upper-cased
    Box<Statement> statement;
    bool operator==(const Explain&) const = default;
};

// `SET x = 1`, `SET (a, b) = (1, 2)`, `SET x TO 1`, `SET LOCAL x = 1`
struct SetVariable {
    std::string scope;  // "LOCAL", "SESSION", "GLOBAL" or empty
    std::vector<ObjectName> names;
    bool parens = false;
    std::vector<Expr> values;
    bool operator==(const SetVariable&) const = default;
};

// `ALTER SESSION SET name = value ...` / `ALTER SESSION UNSET name` (Snowflake)
struct AlterSession {
    bool unset = false;
    std::vector<SqlOption> options;
    std::vector<Ident> names;  // UNSET
    bool operator==(const AlterSession&) const = default;
};

// `USE [WAREHOUSE|SCHEMA|DATABASE|ROLE] name`
struct Use {
    std::string kind;
    ObjectName name;
    bool operator==(const Use&) const = default;
};

enum class TransactionKind : std::uint8_t { Begin, Start, Commit, Rollback };

// `BEGIN [TRANSACTION|WORK]`, `START TRANSACTION`, `COMMIT`, `ROLLBACK`
struct Transaction {
    TransactionKind kind = TransactionKind::Begin;
    std::string modifier;  // "TRANSACTION", "WORK" or empty
    bool operator==(const Transaction&) const = default;
};

// A procedural block: `BEGIN stmt; ... END`
struct Block {
    std::vector<Statement> statements;
    bool operator==(const Block&) const = default;
};

// `DECLARE name [, ...] [type] [DEFAULT expr]` (BigQuery, Snowflake)
struct Declare {
    std::vector<Ident> names;
    std::optional<DataType> type;
    Box<Expr> default_value;
    bool operator==(const Declare&) const = default;
};

// `DROP TABLE|VIEW|SCHEMA ... [IF EXISTS] name, ... [CASCADE|RESTRICT]`
struct Drop {
    std::string object_type;  // "TABLE", "VIEW", "MATERIALIZED VIEW", "SCHEMA", ...
    bool if_exists = false;
    std::vector<ObjectName> names;
    std::string behavior;  // "CASCADE", "RESTRICT" or empty
    bool operator==(const Drop&) const = default;
};

// `TRUNCATE [TABLE] [IF EXISTS] name`
struct Truncate {
    bool table_keyword = false;
    bool if_exists = false;
    ObjectName name;
    bool operator==(const Truncate&) const = default;
};

// `CALL proc(args)`
struct Call {
    Expr function;
    bool operator==(const Call&) const = default;
};

// `SHOW ...`: a listing (`SHOW [TERSE|FULL|...] TABLES [IN SCHEMA s] [LIKE 'p']
// [STARTS WITH 's'] [LIMIT n [FROM 'x']]`), `SHOW CREATE TABLE name`, or a
// setting (`SHOW search_path`, `SHOW TIME ZONE`, DuckDB's `SHOW orders`).
enum class ShowKind : std::uint8_t { Objects, Create, Variable };

// `IN SCHEMA analytics`, `FROM orders`, `IN ACCOUNT`
struct ShowIn {
    std::string keyword;      // "IN" or "FROM"
    std::string parent_type;  // "ACCOUNT", "DATABASE", "SCHEMA", "TABLE", "VIEW" or empty
    std::optional<ObjectName> name;
    bool operator==(const ShowIn&) const = default;
};

struct Show {
    ShowKind kind = ShowKind::Objects;
    std::vector<std::string> modifiers;  // Objects: "TERSE", "FULL", "ALL", "MATERIALIZED", ...
    std::string object;                  // Objects: "TABLES", "COLUMNS", ...; Create: "TABLE", ...
    std::vector<ObjectName> names;       // Create: the object; Variable: the words of the name
    std::vector<ShowIn> in;
    bool filter_first = false;  // the filter was written before IN / FROM (Snowflake's order)
    std::string filter_op;      // "LIKE", "ILIKE", "WHERE" or empty
    Box<Expr> filter;
    Box<Expr> starts_with;
    Box<Expr> limit;
    Box<Expr> limit_from;
    bool operator==(const Show&) const = default;
};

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
    bool operator==(const Copy&) const = default;
};

// A parameter of CREATE FUNCTION (`x INT64`, `a NUMBER DEFAULT 1`) or of a
// DuckDB macro (`a`, `b := 5`): macro parameters have no type.
struct FunctionParam {
    Ident name;
    std::optional<DataType> type;
    Box<Expr> default_value;
    bool operator==(const FunctionParam&) const = default;
};

// `CREATE [OR REPLACE] [TEMP] FUNCTION name(params) [RETURNS type] [LANGUAGE l]
// [...] AS body`, and DuckDB's `CREATE MACRO name(params) AS expr` /
// `AS TABLE query` (DuckDB reads CREATE FUNCTION as a macro too).
struct CreateFunction {
    std::string keyword;  // "FUNCTION" or "MACRO"
    bool or_replace = false;
    std::string modifier;  // "TEMP", "TEMPORARY" or empty
    bool secure = false;
    bool if_not_exists = false;
    ObjectName name;
    std::vector<FunctionParam> params;
    std::optional<DataType> returns;
    std::optional<Ident> language;
    std::vector<std::string> characteristics;  // "DETERMINISTIC", "IMMUTABLE", ... as written
    std::vector<SqlOption> properties;         // Snowflake's `HANDLER = 'h'`, `COMMENT = '...'`
    std::vector<SqlOption> options;            // OPTIONS (...)
    bool return_keyword = false;               // body written `RETURN expr`, not `AS expr`
    Box<Expr> body;                            // `AS (x + 1)`, `AS 'js code'`, macro expression
    Box<Query> table_body;                     // macro `AS TABLE query`
    bool operator==(const CreateFunction&) const = default;
};

struct Statement {
    SourcePos pos;
    std::variant<Query, Insert, Update, Delete, Merge, CreateTable, CreateView, Explain,
                 SetVariable, AlterSession, Use, Transaction, Block, Declare, Drop, Truncate, Call,
                 Show, Copy, CreateFunction>
        node;
    const Query* query() const { return std::get_if<Query>(&node); }
    QUARN_SQL_KIND_ACCESSORS
    bool operator==(const Statement&) const = default;
};

// ---------------------------------------------------------------------------
// Box members (copy, comparison and destruction under the stack guard).

template <class T>
Box<T>::Box(T value) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* m = detail::node_allocate(sizeof(T));
    try {
        p_ = new (m) T(std::move(value));
    } catch (...) {
        detail::node_release(m, sizeof(T));
        throw;
    }
}

template <class T>
Box<T>::Box(const Box& other) {
    if (other.p_)
        p_ = with_stack([&] {
            void* m = detail::node_allocate(sizeof(T));
            try {
                return new (m) T(*other.p_);
            } catch (...) {
                detail::node_release(m, sizeof(T));
                throw;
            }
        });
}

template <class T>
Box<T>& Box<T>::operator=(const Box& other) {
    if (this != &other) {
        Box copy(other);
        *this = std::move(copy);
    }
    return *this;
}

template <class T>
Box<T>& Box<T>::operator=(Box&& other) noexcept {
    if (this != &other) {
        reset();
        p_ = other.p_;
        other.p_ = nullptr;
    }
    return *this;
}

template <class T>
void Box<T>::reset() {
    if (T* p = p_) {
        p_ = nullptr;
        with_stack([p] {
            p->~T();
            detail::node_release(p, sizeof(T));
        });
    }
}

template <class T>
Box<T>::~Box() {
    reset();
}

template <class T>
bool Box<T>::operator==(const Box& other) const {
    if (!p_ || !other.p_) return p_ == other.p_;
    if (p_ == other.p_) return true;
    return with_stack([&] { return *p_ == *other.p_; });
}

}  // namespace quarn::sql
