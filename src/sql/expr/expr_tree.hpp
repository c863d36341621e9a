#pragma once
// The expression nodes: Expr and its kinds (names, literals, operators,
// predicates, subqueries, CASE, CAST, INTERVAL, function calls with windows,
// literals of arrays, maps and structs), the wildcard used as an argument, and
// the `name = value` options statements take. Large kinds are boxed to keep
// Expr small.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sql/box.hpp"
#include "sql/chain_link.hpp"
#include "sql/expr/name_tree.hpp"
#include "sql/location.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct Expr;
struct Query;
struct WildcardOptions;

// Two or more names joined by dots: `t.amount`, `schema.table.column`.
struct CompoundIdentifier {
    std::vector<Ident> parts;
    QUARN_SQL_MEMBERS(parts)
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
    QUARN_SQL_MEMBERS(kind, text)
    bool operator==(const Literal&) const = default;
};

// A placeholder or variable: `?`, `$1`, `:name`, `@name`, `@@name`, `$name`.
struct Placeholder {
    std::string text;
    QUARN_SQL_MEMBERS(text)
    bool operator==(const Placeholder&) const = default;
};

// ConnectByRoot: Snowflake's `CONNECT_BY_ROOT expr`, only as a whole SELECT item.
enum class UnaryOperator : std::uint8_t {
    Plus,
    Minus,
    Not,
    BitwiseNot,     // ~
    Prior,          // PRIOR x, inside CONNECT BY
    ConnectByRoot,  // CONNECT_BY_ROOT x
};

struct UnaryOp {
    UnaryOperator op = UnaryOperator::Not;
    Box<Expr> expr;
    QUARN_SQL_MEMBERS(op, expr)
    bool operator==(const UnaryOp&) const = default;
};

// The token, text and precedence of each operator are in one table
// (expr/binary_operators.hpp).
enum class BinaryOperator : std::uint8_t {
    Plus,
    Minus,
    Multiply,
    Divide,
    Modulo,
    IntegerDivide /* // */,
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
    StartsWith /* ^@ */,
    HashMinus /* #- */,
    AtQuestion /* @? */,
    RegexMatch /* ~ */,
    RegexIMatch /* ~* */,
    RegexNotMatch /* !~ */,
    RegexNotIMatch /* !~* */,
    LikeMatch /* ~~ */,
    ILikeMatch /* ~~* */,
    NotLikeMatch /* !~~ */,
    NotILikeMatch /* !~~* */,
    Overlaps /* (a, b) OVERLAPS (c, d) */,
    Assignment /* := as a function argument where it is not a name (BigQuery, Snowflake) */,
};
std::string_view binary_operator_text(BinaryOperator op);

struct BinaryOp {
    Box<Expr> left;
    BinaryOperator op = BinaryOperator::Plus;
    Box<Expr> right;
    QUARN_SQL_MEMBERS(left, op, right)
    bool operator==(const BinaryOp&) const = default;
};

enum class IsKind : std::uint8_t {
    Null,
    True,
    False,
    Unknown,
    Normalized,
    NfcNormalized,
    NfdNormalized,
    NfkcNormalized,
    NfkdNormalized
};
template <>
struct Words<IsKind> {
    static constexpr std::string_view text[] = {
        "NULL",           "TRUE",           "FALSE",           "UNKNOWN",        "NORMALIZED",
        "NFC NORMALIZED", "NFD NORMALIZED", "NFKC NORMALIZED", "NFKD NORMALIZED"};
};

// `x IS [NOT] NULL|TRUE|FALSE|UNKNOWN`, `x IS [NOT] [NFC|NFD|NFKC|NFKD]
// NORMALIZED` (also `x NOT NULL` and DuckDB's `x NOTNULL`, `x ISNULL`).
struct IsCheck {
    Box<Expr> expr;
    IsKind kind = IsKind::Null;
    bool negated = false;
    QUARN_SQL_MEMBERS(expr, kind, negated)
    bool operator==(const IsCheck&) const = default;
};

// `a IS [NOT] DISTINCT FROM b`
struct IsDistinctFrom {
    Box<Expr> left;
    bool negated = false;
    Box<Expr> right;
    QUARN_SQL_MEMBERS(left, negated, right)
    bool operator==(const IsDistinctFrom&) const = default;
};

// `x [NOT] BETWEEN low AND high`
struct Between {
    Box<Expr> expr;
    bool negated = false;
    Box<Expr> low;
    Box<Expr> high;
    QUARN_SQL_MEMBERS(expr, negated, low, high)
    bool operator==(const Between&) const = default;
};

// `x [NOT] IN (a, b, c)`
struct InList {
    Box<Expr> expr;
    bool negated = false;
    std::vector<Expr> list;
    QUARN_SQL_MEMBERS(expr, negated, list)
    bool operator==(const InList&) const = default;
};

// `x [NOT] IN (SELECT ...)`
struct InSubquery {
    Box<Expr> expr;
    bool negated = false;
    Box<Query> subquery;
    QUARN_SQL_MEMBERS(expr, negated, subquery)
    bool operator==(const InSubquery&) const = default;
};

// `x [NOT] IN UNNEST(array)` (BigQuery)
struct InUnnest {
    Box<Expr> expr;
    bool negated = false;
    Box<Expr> array;
    QUARN_SQL_MEMBERS(expr, negated, array)
    bool operator==(const InUnnest&) const = default;
};

enum class LikeKind : std::uint8_t { Like, ILike, SimilarTo, RLike, Regexp };
template <>
struct Words<LikeKind> {
    static constexpr std::string_view text[] = {"LIKE", "ILIKE", "SIMILAR TO", "RLIKE", "REGEXP"};
};
enum class Quantifier : std::uint8_t { None, Any, All, Some };
template <>
struct Words<Quantifier> {
    static constexpr std::string_view text[] = {"", "ANY", "ALL", "SOME"};
};

// `x [NOT] LIKE|ILIKE|SIMILAR TO|RLIKE|REGEXP [ANY|ALL] pattern [ESCAPE e]`
struct Like {
    Box<Expr> expr;
    LikeKind kind = LikeKind::Like;
    bool negated = false;
    Quantifier quantifier = Quantifier::None;
    Box<Expr> pattern;
    Box<Expr> escape;
    QUARN_SQL_MEMBERS(expr, kind, negated, quantifier, pattern, escape)
    bool operator==(const Like&) const = default;
};

// `x > ALL (SELECT ...)`, `x = ANY (...)`
struct AnyAll {
    Box<Expr> left;
    BinaryOperator op = BinaryOperator::Eq;
    Quantifier quantifier = Quantifier::Any;
    Box<Expr> right;  // a Subquery, a Nested or a Tuple
    QUARN_SQL_MEMBERS(left, op, quantifier, right)
    bool operator==(const AnyAll&) const = default;
};

// `EXTRACT(field FROM expr)`; field as written, upper-cased ("YEAR",
// "WEEK(MONDAY)"), or a string literal.
struct Extract {
    std::string field;
    Box<Expr> expr;
    QUARN_SQL_MEMBERS(field, expr)
    bool operator==(const Extract&) const = default;
};

// `(expr)`: parentheses as written.
struct Nested {
    Box<Expr> expr;
    QUARN_SQL_MEMBERS(expr)
    bool operator==(const Nested&) const = default;
};

// `(a, b)` and `()`
struct Tuple {
    std::vector<Expr> items;
    QUARN_SQL_MEMBERS(items)
    bool operator==(const Tuple&) const = default;
};

// `[1, 2]`, `ARRAY[1, 2]`, `ARRAY<INT64>[1, 2]`
struct Array {
    bool keyword = false;      // written with ARRAY
    std::string element_type;  // "INT64" for ARRAY<INT64>[...], else empty
    std::vector<Expr> items;
    QUARN_SQL_MEMBERS(keyword, element_type, items)
    bool operator==(const Array&) const = default;
};

// `(SELECT ...)` used as a value
struct Subquery {
    Box<Query> query;
    QUARN_SQL_MEMBERS(query)
    bool operator==(const Subquery&) const = default;
};

// `[NOT] EXISTS (SELECT ...)`
struct Exists {
    bool negated = false;
    Box<Query> query;
    QUARN_SQL_MEMBERS(negated, query)
    bool operator==(const Exists&) const = default;
};

// `expr COLLATE name`
struct Collate {
    Box<Expr> expr;
    ObjectName collation;
    QUARN_SQL_MEMBERS(expr, collation)
    bool operator==(const Collate&) const = default;
};

// `expr AT TIME ZONE zone`
struct AtTimeZone {
    Box<Expr> expr;
    Box<Expr> zone;
    QUARN_SQL_MEMBERS(expr, zone)
    bool operator==(const AtTimeZone&) const = default;
};

// One step of a compound access: `.field`, `[index]` or `[lower:upper:stride]`.
enum class AccessKind : std::uint8_t { Field, Index, Slice };

struct Access {
    AccessKind kind = AccessKind::Field;
    // Field: the field, an identifier expression; Index: the index; Slice: the
    // lower bound, null when omitted.
    Box<Expr> value;
    Box<Expr> upper;   // Slice only, null when omitted
    Box<Expr> stride;  // Slice only, null when omitted
    QUARN_SQL_MEMBERS(kind, value, upper, stride)
    bool operator==(const Access&) const = default;
};

// A value and the fields and elements read from it, in order: `xs[2].g1.g2`,
// `f(x).y`, `(x).y`, `STRUCT(1 AS p).p`, and (outside Snowflake) a dotted
// name followed by a subscript, `p.q.r[2]`, whose first name is the root and
// whose other names are fields. Every field is an identifier expression, so
// each counts as a column, as the root does when it is a name.
struct CompoundAccess {
    Box<Expr> root;
    std::vector<Access> chain;
    QUARN_SQL_MEMBERS(root, chain)
    bool operator==(const CompoundAccess&) const = default;
};

// One step of a semi-structured path: `:key` or `.key` (the key as written,
// quotes included) or `[index]`.
struct PathStep {
    bool bracket = false;
    std::string key;  // not bracket
    Box<Expr> index;  // bracket
    QUARN_SQL_MEMBERS(bracket, key, index)
    bool operator==(const PathStep&) const = default;
};

// A semi-structured path: `payload:user.id`, `v:items[i].sku`,
// `e.payload:"Customer Name"`, and in Snowflake every subscript, `v[0].a`
// (Snowflake reads `[` as the start of a path). A path that starts with a
// colon has a key as its first step; a new colon starts a new path on this
// one. Bracket indexes are expressions; keys are not.
struct JsonPath {
    Box<Expr> expr;
    std::vector<PathStep> path;
    QUARN_SQL_MEMBERS(expr, path)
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
    QUARN_SQL_MEMBERS(params, param_types, parens, keyword, body)
    bool operator==(const Lambda&) const = default;
};

// A wildcard used as an expression: the argument of `count(*)`, `COLUMNS(*)`,
// `t.*` inside a function. (A wildcard SELECT item is a WildcardItem.)
struct Wildcard {
    ObjectName qualifier;  // empty for a lone *
    Box<WildcardOptions> options;
    QUARN_SQL_MEMBERS(qualifier, options)
    bool operator==(const Wildcard&) const = default;
};

enum class GroupingKind : std::uint8_t { Rollup, Cube, GroupingSets };
template <>
struct Words<GroupingKind> {
    static constexpr std::string_view text[] = {"ROLLUP", "CUBE", "GROUPING SETS"};
};

// `ROLLUP (a, b)`, `CUBE (a, b)`, `GROUPING SETS ((a), (b), ())` in GROUP BY.
struct GroupingSet {
    GroupingKind kind = GroupingKind::Rollup;
    std::vector<Expr> items;
    QUARN_SQL_MEMBERS(kind, items)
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
struct CeilFloor;
struct Convert;

// One expression with its start position (line and column of its first token).
struct Expr {
    SourcePos pos;
    std::variant<Ident, CompoundIdentifier, Literal, Placeholder, UnaryOp, BinaryOp, IsCheck,
                 IsDistinctFrom, Between, InList, InSubquery, InUnnest, Like, AnyAll, Extract,
                 Nested, Tuple, Box<Array>, Subquery, Exists, Collate, AtTimeZone, CompoundAccess,
                 JsonPath, Box<Lambda>, Wildcard, GroupingSet, Box<Case>, Box<MapLiteral>,
                 Box<TypedString>, Box<Cast>, Box<Interval>, Box<Function>, Box<StructLiteral>,
                 Box<ListComprehension>, Box<SpecialFunction>, Box<CeilFloor>, Box<Convert>>
        node;

    Location start() const { return pos.location(); }
    bool is_numeric_literal() const {
        auto* l = as<Literal>();
        return l && l->kind == LiteralKind::Number;
    }
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(pos, node)
    bool operator==(const Expr&) const = default;
};

// Left-deep chains of expressions, followed in a loop by every walk: operator
// chains (`a AND b AND c`, `x + 1 + 2`) and paths
// (`v:a:b`), each through its left operand.
template <>
struct ChainLink<Expr> : ChainVia<Expr, &BinaryOp::left, &JsonPath::expr> {};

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
    QUARN_SQL_MEMBERS(condition, result)
    bool operator==(const CaseWhen&) const = default;
};

// `CASE [operand] WHEN c THEN r ... [ELSE e] END`
struct Case {
    Box<Expr> operand;
    std::vector<CaseWhen> whens;
    Box<Expr> else_result;
    QUARN_SQL_MEMBERS(operand, whens, else_result)
    bool operator==(const Case&) const = default;
};

struct MapEntry {
    std::optional<Expr> key;  // MAP's key
    Expr value;
    std::string key_text;  // the brace literal's key
    QUARN_SQL_MEMBERS(key, value, key_text)
    bool operator==(const MapEntry&) const = default;
};

// `MAP {'a': 1}`, whose keys are expressions, and the brace literal
// `{'a': 1, b: 2}` (DuckDB struct, Snowflake object), whose keys are names or
// strings: `key_text` holds each as written.
struct MapLiteral {
    bool map_keyword = false;
    std::vector<MapEntry> entries;
    QUARN_SQL_MEMBERS(map_keyword, entries)
    bool operator==(const MapLiteral&) const = default;
};

// `DATE '2024-01-31'`, `TIMESTAMP '...'`, `JSON '{}'`; in braces (`odbc`):
// `{d '2024-01-31'}`, `{t '10:00'}`, `{ts '...'}` (type DATE, TIME, TIMESTAMP).
struct TypedString {
    DataType type;
    Literal value;
    bool odbc = false;
    QUARN_SQL_MEMBERS(type, value, odbc)
    bool operator==(const TypedString&) const = default;
};

enum class CastKind : std::uint8_t { Cast, TryCast, SafeCast, DoubleColon };
template <>
struct Words<CastKind> {
    static constexpr std::string_view text[] = {"CAST", "TRY_CAST", "SAFE_CAST", "::"};
};

// `CAST(x AS T [FORMAT f])`, `TRY_CAST(...)`, `SAFE_CAST(...)`, `x::T`
struct Cast {
    CastKind kind = CastKind::Cast;
    Expr expr;
    DataType type;
    Box<Expr> format;
    QUARN_SQL_MEMBERS(kind, expr, type, format)
    bool operator==(const Cast&) const = default;
};

// The units of INTERVAL, each spelling kept as written (DAY and DAYS differ).
enum class IntervalUnit : std::uint8_t {
    None,
    Year,
    Years,
    Quarter,
    Quarters,
    Month,
    Months,
    Week,
    Weeks,
    Day,
    Days,
    Hour,
    Hours,
    Minute,
    Minutes,
    Second,
    Seconds,
    Millisecond,
    Milliseconds,
    Microsecond,
    Microseconds,
    Nanosecond,
    Nanoseconds,
    Millennium,
    Century,
    Decade,
    DayOfWeek,
    DayOfYear,
    IsoWeek,
    IsoYear,
    Epoch,
    Dow,
    Doy,
};
template <>
struct Words<IntervalUnit> {
    static constexpr std::string_view text[] = {"",
                                                "YEAR",
                                                "YEARS",
                                                "QUARTER",
                                                "QUARTERS",
                                                "MONTH",
                                                "MONTHS",
                                                "WEEK",
                                                "WEEKS",
                                                "DAY",
                                                "DAYS",
                                                "HOUR",
                                                "HOURS",
                                                "MINUTE",
                                                "MINUTES",
                                                "SECOND",
                                                "SECONDS",
                                                "MILLISECOND",
                                                "MILLISECONDS",
                                                "MICROSECOND",
                                                "MICROSECONDS",
                                                "NANOSECOND",
                                                "NANOSECONDS",
                                                "MILLENNIUM",
                                                "CENTURY",
                                                "DECADE",
                                                "DAYOFWEEK",
                                                "DAYOFYEAR",
                                                "ISOWEEK",
                                                "ISOYEAR",
                                                "EPOCH",
                                                "DOW",
                                                "DOY"};
};

// `INTERVAL '7' DAY`, `INTERVAL 3 HOURS`, `INTERVAL '7 days'`,
// `INTERVAL '1-6' YEAR TO MONTH`, `INTERVAL '7' DAY (3)`,
// `INTERVAL '2.5' SECOND (3, 2)`, `INTERVAL '1 2' DAY TO SECOND (3)`.
struct Interval {
    Expr value;
    IntervalUnit leading_unit = IntervalUnit::None;
    std::string leading_precision;                // the digits in `DAY (3)`, else empty
    IntervalUnit last_unit = IntervalUnit::None;  // YEAR TO MONTH: Month
    std::string fractional_precision;             // `SECOND (3, 2)`: 2; `TO SECOND (2)`: 2
    QUARN_SQL_MEMBERS(value, leading_unit, leading_precision, last_unit, fractional_precision)
    bool operator==(const Interval&) const = default;
};

enum class SetQuantifier : std::uint8_t { None, All, Distinct, ByName, AllByName, DistinctByName };
template <>
struct Words<SetQuantifier> {
    static constexpr std::string_view text[] = {"",        "ALL",         "DISTINCT",
                                                "BY NAME", "ALL BY NAME", "DISTINCT BY NAME"};
};
enum class NullTreatment : std::uint8_t { None, IgnoreNulls, RespectNulls };
template <>
struct Words<NullTreatment> {
    static constexpr std::string_view text[] = {"", "IGNORE NULLS", "RESPECT NULLS"};
};
enum class ArgOperator : std::uint8_t { None, FatArrow /* => */, Assign /* := */, Equals /* = */ };

// One argument of a function call: positional or named (`name => value`).
struct FunctionArg {
    std::optional<Ident> name;
    ArgOperator op = ArgOperator::None;
    Expr value;
    QUARN_SQL_MEMBERS(name, op, value)
    bool operator==(const FunctionArg&) const = default;
};

enum class FrameUnits : std::uint8_t { Rows, Range, Groups };
template <>
struct Words<FrameUnits> {
    static constexpr std::string_view text[] = {"ROWS", "RANGE", "GROUPS"};
};
enum class FrameBoundKind : std::uint8_t {
    CurrentRow,
    UnboundedPreceding,
    UnboundedFollowing,
    Preceding,
    Following
};
enum class FrameExclusion : std::uint8_t { None, CurrentRow, Group, Ties, NoOthers };
template <>
struct Words<FrameExclusion> {
    static constexpr std::string_view text[] = {"", "CURRENT ROW", "GROUP", "TIES", "NO OTHERS"};
};

struct FrameBound {
    FrameBoundKind kind = FrameBoundKind::CurrentRow;
    Box<Expr> value;  // Preceding / Following
    QUARN_SQL_MEMBERS(kind, value)
    bool operator==(const FrameBound&) const = default;
};

struct WindowFrame {
    FrameUnits units = FrameUnits::Rows;
    bool between = false;
    FrameBound start;
    FrameBound end;  // between only
    FrameExclusion exclusion = FrameExclusion::None;
    QUARN_SQL_MEMBERS(units, between, start, end, exclusion)
    bool operator==(const WindowFrame&) const = default;
};

enum class OrderDirection : std::uint8_t { None, Asc, Desc, Using };
enum class NullsOrder : std::uint8_t { None, First, Last };
template <>
struct Words<NullsOrder> {
    static constexpr std::string_view text[] = {"", "NULLS FIRST", "NULLS LAST"};
};

// One ORDER BY item: `expr [ASC|DESC|USING op] [NULLS FIRST|LAST]`.
struct OrderByItem {
    Expr expr;
    OrderDirection direction = OrderDirection::None;
    std::string using_operator;  // USING only: the operator as written
    NullsOrder nulls = NullsOrder::None;
    QUARN_SQL_MEMBERS(expr, direction, using_operator, nulls)
    bool operator==(const OrderByItem&) const = default;
};

// `(base PARTITION BY ... ORDER BY ... frame)`
struct WindowSpec {
    std::optional<Ident> base;
    std::vector<Expr> partition_by;
    std::vector<OrderByItem> order_by;
    std::optional<WindowFrame> frame;
    QUARN_SQL_MEMBERS(base, partition_by, order_by, frame)
    bool operator==(const WindowSpec&) const = default;
};

// `OVER w` (name set) or `OVER (...)` (spec set).
struct Over {
    std::optional<Ident> name;
    std::optional<WindowSpec> spec;
    QUARN_SQL_MEMBERS(name, spec)
    bool operator==(const Over&) const = default;
};

// `HAVING MIN|MAX x` inside ANY_VALUE(...): the row whose x is least / greatest.
enum class HavingBound : std::uint8_t { None, Min, Max };
template <>
struct Words<HavingBound> {
    static constexpr std::string_view text[] = {"", "MIN", "MAX"};
};

// `ON OVERFLOW ERROR`, `ON OVERFLOW TRUNCATE ['filler'] WITH|WITHOUT COUNT`
// inside LISTAGG(...).
struct OnOverflow {
    bool truncate = false;
    std::optional<Literal> filler;
    bool with_count = false;
    QUARN_SQL_MEMBERS(truncate, filler, with_count)
    bool operator==(const OnOverflow&) const = default;
};

struct Function {
    ObjectName name;
    bool odbc = false;       // written in braces: `{fn ucase(x)}`
    bool has_parens = true;  // false: `CURRENT_TIMESTAMP` without parentheses
    SetQuantifier quantifier = SetQuantifier::None;  // count(DISTINCT x): Distinct; ALL: All
    Box<Query> subquery;                             // `ARRAY(SELECT ...)`: set, args empty
    std::vector<FunctionArg> args;
    NullTreatment args_nulls = NullTreatment::None;  // `array_agg(x IGNORE NULLS)`
    std::vector<OrderByItem> order_by;               // `string_agg(x, ',' ORDER BY x)`
    Box<Expr> limit;                                 // `array_agg(x LIMIT 5)`
    HavingBound having_bound = HavingBound::None;    // `any_value(x HAVING MAX y)`
    Box<Expr> having;                                //   y
    std::optional<OnOverflow> on_overflow;           // `listagg(x, ',' ON OVERFLOW ...)`
    std::vector<OrderByItem> within_group;           // `WITHIN GROUP (ORDER BY ...)`
    Box<Expr> filter;                                // `FILTER (WHERE ...)`
    NullTreatment nulls = NullTreatment::None;       // `last_value(x) IGNORE NULLS OVER ...`
    Box<Over> over;                                  // null without OVER
    QUARN_SQL_MEMBERS(name, odbc, has_parens, quantifier, subquery, args, args_nulls, order_by,
                      limit, having_bound, having, on_overflow, within_group, filter, nulls, over)
    bool operator==(const Function&) const = default;
};

struct StructField {
    Expr value;
    std::optional<Ident> name;
    QUARN_SQL_MEMBERS(value, name)
    bool operator==(const StructField&) const = default;
};

// BigQuery `STRUCT(1 AS id, 'Ada' AS name)`, `STRUCT<id INT64, name STRING>(1, 'Ada')`.
struct StructLiteral {
    std::string field_types;  // "id INT64, name STRING" for the typed form, else empty
    std::vector<StructField> fields;
    QUARN_SQL_MEMBERS(field_types, fields)
    bool operator==(const StructLiteral&) const = default;
};

// DuckDB `[expr FOR x IN list IF cond]`
struct ListComprehension {
    Expr element;
    Ident variable;
    Expr list;
    Box<Expr> condition;
    QUARN_SQL_MEMBERS(element, variable, list, condition)
    bool operator==(const ListComprehension&) const = default;
};

enum class SpecialFunctionName : std::uint8_t { Position, Substring, Substr, Trim, Overlay };
template <>
struct Words<SpecialFunctionName> {
    static constexpr std::string_view text[] = {"POSITION", "SUBSTRING", "SUBSTR", "TRIM",
                                                "OVERLAY"};
};
enum class TrimSide : std::uint8_t { None, Both, Leading, Trailing };
template <>
struct Words<TrimSide> {
    static constexpr std::string_view text[] = {"", "BOTH", "LEADING", "TRAILING"};
};
// The keyword before an argument of a special function (none for the first).
enum class ArgumentKeyword : std::uint8_t { None, In, From, For, Placing };
template <>
struct Words<ArgumentKeyword> {
    static constexpr std::string_view text[] = {"", "IN", "FROM", "FOR", "PLACING"};
};

// Functions with keyword-separated arguments: `SUBSTRING(x FROM 2 FOR 3)`,
// `POSITION('@' IN email)`, `TRIM(BOTH ' ' FROM name)`,
// `OVERLAY(x PLACING 'ab' FROM 2 [FOR 3])`.
struct SpecialFunction {
    SpecialFunctionName name = SpecialFunctionName::Position;
    TrimSide trim_where = TrimSide::None;  // TRIM only
    struct Part {
        ArgumentKeyword keyword = ArgumentKeyword::None;
        Expr value;
        QUARN_SQL_MEMBERS(keyword, value)
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;
    QUARN_SQL_MEMBERS(name, trim_where, parts)
    bool operator==(const SpecialFunction&) const = default;
};

// `CEIL(x)`, `CEIL(x TO HOUR)`, `FLOOR(x, 2)`: rounding, to a date/time field
// or to a number of decimals. (Other argument lists make a plain function call.)
struct CeilFloor {
    bool floor = false;
    Expr expr;
    std::string field;             // the field after TO, as `EXTRACT` keeps it; else empty
    std::optional<Literal> scale;  // the number after the comma
    QUARN_SQL_MEMBERS(floor, expr, field, scale)
    bool operator==(const CeilFloor&) const = default;
};

// `CONVERT(x, type)` and `CONVERT(x USING charset)`, value first; TRY_CONVERT
// where it is more than a call. The type is not an expression, so no name in
// it is a column.
struct Convert {
    bool is_try = false;
    Expr expr;
    std::optional<DataType> type;  // absent for USING
    ObjectName charset;            // the name after USING
    QUARN_SQL_MEMBERS(is_try, expr, type, charset)
    bool operator==(const Convert&) const = default;
};

// ---------------------------------------------------------------------------
// Wildcard options (of a wildcard argument and of a wildcard SELECT item).

struct ReplaceItem {
    Expr expr;
    Ident name;
    QUARN_SQL_MEMBERS(expr, name)
    bool operator==(const ReplaceItem&) const = default;
};

struct RenameItem {
    Ident from;
    Ident to;
    QUARN_SQL_MEMBERS(from, to)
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
    QUARN_SQL_MEMBERS(ilike, has_exclude, exclude_parens, exclude, has_except, except, has_replace,
                      replace, has_rename, rename_parens, rename)
    bool operator==(const WildcardOptions&) const = default;
};

// ---------------------------------------------------------------------------
// `name = value`: an option of OPTIONS (...), ALTER SESSION SET, Snowflake's
// function properties.
struct SqlOption {
    Ident name;
    Expr value;
    QUARN_SQL_MEMBERS(name, value)
    bool operator==(const SqlOption&) const = default;
};

}  // namespace quarn::sql
