#pragma once
// The procedural statements: BEGIN ... END blocks with their exception
// handlers, IF and CASE statements, DECLARE (variables, cursors, result sets,
// exceptions), cursors (OPEN, CLOSE, FETCH), CALL, EXECUTE / EXEC, RAISE,
// RETURN and ASSERT.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/box.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

struct Statement;
struct Query;

// ---------------------------------------------------------------------------
// Blocks and branches

// `WHEN name [OR name ...] THEN stmt; ...` of a block's EXCEPTION section.
struct ExceptionHandler {
    std::vector<Ident> conditions;
    std::vector<Statement> statements;
    QUARN_SQL_MEMBERS(conditions, statements)
    bool operator==(const ExceptionHandler&) const = default;
};

// A procedural block: `BEGIN stmt; ... [EXCEPTION WHEN ... THEN stmt; ...] END`
// (BigQuery, Snowflake).
struct Block {
    std::vector<Statement> statements;
    bool has_exception = false;  // EXCEPTION was written (its handlers may be none)
    std::vector<ExceptionHandler> handlers;
    QUARN_SQL_MEMBERS(statements, has_exception, handlers)
    bool operator==(const Block&) const = default;
};

// The statements of a branch: `stmt; stmt; ...`, or `BEGIN stmt; ... END`.
struct StatementSequence {
    bool begin_end = false;
    std::vector<Statement> statements;
    QUARN_SQL_MEMBERS(begin_end, statements)
    bool operator==(const StatementSequence&) const = default;
};

// `cond THEN stmts` of IF / ELSEIF, `value THEN stmts` of a CASE statement's WHEN.
struct ConditionalBranch {
    Expr condition;
    StatementSequence body;
    QUARN_SQL_MEMBERS(condition, body)
    bool operator==(const ConditionalBranch&) const = default;
};

// `IF cond THEN stmts [ELSEIF cond THEN stmts ...] [ELSE stmts] END IF`
struct If {
    std::vector<ConditionalBranch> branches;  // IF, then each ELSEIF
    std::optional<StatementSequence> else_body;
    QUARN_SQL_MEMBERS(branches, else_body)
    bool operator==(const If&) const = default;
};

// `CASE [subject] WHEN v THEN stmts ... [ELSE stmts] END [CASE]`
struct CaseStatement {
    Box<Expr> subject;
    std::vector<ConditionalBranch> whens;
    std::optional<StatementSequence> else_body;
    bool end_case = false;  // closed by END CASE rather than END
    QUARN_SQL_MEMBERS(subject, whens, else_body, end_case)
    bool operator==(const CaseStatement&) const = default;
};

// ---------------------------------------------------------------------------
// DECLARE

// What a declaration declares: a variable (of a type, or of the value
// assigned), a cursor, a Snowflake RESULTSET or EXCEPTION.
enum class DeclareKind : std::uint8_t { Variable, Cursor, ResultSet, Exception };
// How its value is given: `DEFAULT v`, `:= v`, or a cursor's `FOR query|v`.
enum class DeclareAssign : std::uint8_t { None, Default, ColonEquals, For };
enum class CursorSensitivity : std::uint8_t { None, Insensitive, Asensitive };
template <>
struct Words<CursorSensitivity> {
    static constexpr std::string_view text[] = {"", "INSENSITIVE", "ASENSITIVE"};
};
enum class CursorScroll : std::uint8_t { None, Scroll, NoScroll };
template <>
struct Words<CursorScroll> {
    static constexpr std::string_view text[] = {"", "SCROLL", "NO SCROLL"};
};
enum class CursorHold : std::uint8_t { None, WithHold, WithoutHold };
template <>
struct Words<CursorHold> {
    static constexpr std::string_view text[] = {"", "WITH HOLD", "WITHOUT HOLD"};
};

// One declaration. BigQuery: `name [, ...] [type] [DEFAULT v]`. Snowflake:
// `name [type] [DEFAULT|:= v]`, `name CURSOR FOR query|v`, `name RESULTSET
// [DEFAULT|:= v]`, `name EXCEPTION [(code, 'message')]`. Generic and DuckDB
// (cursors only): `name [BINARY] [INSENSITIVE|ASENSITIVE] [[NO] SCROLL] CURSOR
// [WITH|WITHOUT HOLD] FOR query`.
struct Declaration {
    std::vector<Ident> names;
    DeclareKind kind = DeclareKind::Variable;
    std::optional<DataType> type;
    bool binary = false;
    CursorSensitivity sensitivity = CursorSensitivity::None;
    CursorScroll scroll = CursorScroll::None;
    CursorHold hold = CursorHold::None;
    DeclareAssign assign = DeclareAssign::None;
    Box<Expr> value;       // the value assigned, FOR's value, an exception's (code, 'message')
    Box<Query> for_query;  // a cursor's FOR query
    QUARN_SQL_MEMBERS(names, kind, type, binary, sensitivity, scroll, hold, assign, value,
                      for_query)
    bool operator==(const Declaration&) const = default;
};

// `DECLARE declaration [; declaration ...]` (Snowflake lists several, each
// after a semicolon).
struct Declare {
    std::vector<Declaration> declarations;
    QUARN_SQL_MEMBERS(declarations)
    bool operator==(const Declare&) const = default;
};

// ---------------------------------------------------------------------------
// Cursors

// `OPEN name`
struct OpenCursor {
    Ident name;
    QUARN_SQL_MEMBERS(name)
    bool operator==(const OpenCursor&) const = default;
};

// `CLOSE name`, `CLOSE ALL` (no name)
struct CloseCursor {
    std::optional<Ident> name;
    QUARN_SQL_MEMBERS(name)
    bool operator==(const CloseCursor&) const = default;
};

// Where FETCH moves: `n`, `NEXT`, `PRIOR`, `FIRST`, `LAST`, `ABSOLUTE n`,
// `RELATIVE n`, `ALL`, `FORWARD n`, `FORWARD ALL`, `BACKWARD n`, `BACKWARD ALL`.
enum class FetchDirection : std::uint8_t {
    Count,
    Next,
    Prior,
    First,
    Last,
    Absolute,
    Relative,
    All,
    Forward,
    ForwardAll,
    Backward,
    BackwardAll
};
template <>
struct Words<FetchDirection> {
    static constexpr std::string_view text[] = {
        "",         "NEXT", "PRIOR",   "FIRST",       "LAST",     "ABSOLUTE",
        "RELATIVE", "ALL",  "FORWARD", "FORWARD ALL", "BACKWARD", "BACKWARD ALL"};
};

// `FETCH direction FROM|IN name [INTO target]`
struct FetchCursor {
    FetchDirection direction = FetchDirection::Next;
    Box<Expr> count;  // the number of Count, ABSOLUTE, RELATIVE, FORWARD n, BACKWARD n
    bool in = false;  // IN rather than FROM
    Ident name;
    std::optional<ObjectName> into;
    QUARN_SQL_MEMBERS(direction, count, in, name, into)
    bool operator==(const FetchCursor&) const = default;
};

// ---------------------------------------------------------------------------
// Calls and control

// `CALL proc(args)`
struct Call {
    Expr function;
    QUARN_SQL_MEMBERS(function)
    bool operator==(const Call&) const = default;
};

// `expr [AS name]` of EXECUTE ... USING.
struct ExecuteUsing {
    Expr value;
    std::optional<Ident> alias;
    QUARN_SQL_MEMBERS(value, alias)
    bool operator==(const ExecuteUsing&) const = default;
};

// `EXECUTE IMMEDIATE sql [INTO v, ...] [USING e [AS n], ...]` (BigQuery,
// Snowflake) and `EXEC|EXECUTE name [(]args[)] [OUTPUT] [DEFAULT] [INTO v, ...]
// [USING e [AS n], ...]` (a procedure or a prepared statement).
struct Execute {
    bool exec_keyword = false;  // EXEC rather than EXECUTE
    bool immediate = false;     // IMMEDIATE, and then no name
    ObjectName name;
    bool parentheses = false;
    std::vector<Expr> arguments;
    bool output = false;
    bool default_ = false;
    std::vector<Ident> into;
    std::vector<ExecuteUsing> using_;
    QUARN_SQL_MEMBERS(exec_keyword, immediate, name, parentheses, arguments, output, default_, into,
                      using_)
    bool operator==(const Execute&) const = default;
};

// `RAISE`, `RAISE value`, `RAISE USING MESSAGE = value`
struct Raise {
    bool using_message = false;
    Box<Expr> value;
    QUARN_SQL_MEMBERS(using_message, value)
    bool operator==(const Raise&) const = default;
};

// `RETURN [value]`
struct Return {
    Box<Expr> value;
    QUARN_SQL_MEMBERS(value)
    bool operator==(const Return&) const = default;
};

// `ASSERT condition [AS message]`
struct Assert {
    Expr condition;
    Box<Expr> message;
    QUARN_SQL_MEMBERS(condition, message)
    bool operator==(const Assert&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using ProceduralStatements = KindList<Block, If, CaseStatement, Declare, OpenCursor, CloseCursor,
                                      FetchCursor, Call, Execute, Raise, Return, Assert>;

}  // namespace quarn::sql
