#pragma once
// Internal: the parser's cursor, error helpers and grammar entry points, shared
// by parser.cpp (statements), parser_expr.cpp and parser_query.cpp.
// Tests: tests/cpp/sql/parser_test.cpp.

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sql/ast.hpp"
#include "sql/parser.hpp"
#include "sql/tokenizer.hpp"

namespace quarn::sql::detail {

// The tokens of `text` without white space and comments (for the parser).
SqlResult<std::vector<Token>> tokenize_without_trivia(std::string_view text, Dialect dialect);

// A token buffer kept per thread between parses: parsing many small texts then
// reuses one block instead of allocating and releasing a large one each time.
std::vector<Token>& spare_token_buffer();
inline constexpr std::size_t kSpareTokenCapacity = 1 << 14;

struct ParseFailure {
    SqlError error;
};

class Parser {
  public:
    // `tokens`: those of tokenize_without_trivia(text, d).
    Parser(std::vector<Token> tokens, Dialect d, std::string_view text);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    std::vector<Statement> parse_statements();
    Expr parse_single_expression();

    // ---- cursor
    const Token& peek(std::size_t k = 0) const {
        std::size_t j = i_ + k;
        return j < toks_.size() ? toks_[j] : toks_.back();
    }
    bool at_eof(std::size_t k = 0) const { return i_ + k >= toks_.size() - 1; }
    const Token& next() {
        const Token& t = toks_[i_];
        if (i_ < toks_.size() - 1) ++i_;
        return t;
    }
    // The end-of-input token has kind Other and no keyword, so only a test for
    // Other needs to rule it out.
    bool is(TokenKind k, std::size_t off = 0) const {
        return peek(off).kind == k && (k != TokenKind::Other || !at_eof(off));
    }
    // Only unquoted words carry a keyword.
    bool is_kw(Keyword k, std::size_t off = 0) const { return peek(off).keyword == k; }
    bool is_word(std::size_t off = 0) const { return is(TokenKind::Word, off); }
    bool word_is(std::string_view upper, std::size_t off = 0) const;  // unquoted word, any case
    bool accept(TokenKind k) {
        if (is(k)) {
            next();
            return true;
        }
        return false;
    }
    bool accept_kw(Keyword k) {
        if (is_kw(k)) {
            next();
            return true;
        }
        return false;
    }
    bool accept_word(std::string_view upper) {
        if (word_is(upper)) {
            next();
            return true;
        }
        return false;
    }
    void expect(TokenKind k, std::string_view what);
    void expect_kw(Keyword k);
    void expect_word(std::string_view upper);
    void expect_gt();  // '>' closing a type parameter list; splits '>>'
    // Goes back to token `pos` after a failed attempt, undoing the '>>' splits
    // that attempt made, so that the retry sees the tokens as written.
    void rewind(std::size_t pos);
    [[noreturn]] void expected(std::string_view what, const Token& found) const;
    [[noreturn]] void expected_here(std::string_view what) const { expected(what, peek()); }
    [[noreturn]] void fail_plain(std::string message) const;
    SourcePos pos_here() const {
        const Token& t = peek();
        return SourcePos{t.start.line, t.start.column};
    }
    bool adjacent(std::size_t off) const {  // token off starts where token off-1 ends
        return off > 0 ? peek(off - 1).end == peek(off).begin : true;
    }

    struct DepthGuard {
        explicit DepthGuard(Parser& p) : p_(p) {
            if (p_.depth_ <= 0)
                throw ParseFailure{
                    SqlError{SqlError::Kind::RecursionLimit, "recursion limit exceeded"}};
            --p_.depth_;
        }
        ~DepthGuard() { ++p_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        Parser& p_;
    };

    // ---- names and types (parser.cpp)
    Ident parse_identifier();
    Ident ident_of(const Token& t) const;
    ObjectName parse_object_name(bool table_name = false);
    std::vector<Ident> parse_paren_ident_list();
    DataType parse_data_type();
    std::string parse_data_type_text();

    // ---- expressions (parser_expr.cpp)
    Expr parse_expr() { return parse_subexpr(0); }
    Expr parse_subexpr(int precedence);
    Expr parse_prefix();
    Expr parse_prefix_word();
    Expr parse_word_as_identifier_expr();
    Expr parse_infix(Expr left, int precedence);
    int next_precedence() const;
    Expr parse_function_call(ObjectName name, SourcePos pos);
    void parse_function_args(Function& f);
    std::vector<FunctionArg> parse_table_function_args();
    FunctionArg parse_function_arg();
    std::optional<Over> parse_over();
    WindowSpec parse_window_spec_body();
    WindowFrame parse_window_frame();
    FrameBound parse_frame_bound();
    Expr parse_case(SourcePos pos);
    Expr parse_cast(CastKind kind, SourcePos pos);
    Expr parse_extract(SourcePos pos);
    Expr parse_interval(SourcePos pos);
    Expr parse_paren_expr(SourcePos pos);
    Expr parse_array_literal(SourcePos pos, bool keyword, std::string element_type);
    Expr parse_struct_literal(SourcePos pos);
    Expr parse_map_literal(SourcePos pos, bool keyword);
    Expr parse_lambda_or_expr();
    std::vector<OrderByItem> parse_order_by_items();
    OrderByItem parse_order_by_item();
    std::vector<Expr> parse_comma_exprs();
    bool peek_subquery_start(std::size_t off = 0) const;
    bool lambda_ahead() const;
    bool is_interval_unit(const Token& t) const;
    Literal literal_of(const Token& t) const;
    // A string token usable as a name: single-quoted, or double-quoted
    // (BigQuery) without quotes or backslashes inside.
    bool string_as_name(const Token& t) const {
        if (t.kind != TokenKind::String) return false;
        if (t.text[0] == '\'')  // not a triple-quoted string
            return !(f_.triple_quoted_strings && t.text.size() >= 6 &&
                     t.text.substr(0, 3) == "'''");
        return t.text[0] == '"' && t.raw_value().find_first_of("\"\\") == std::string_view::npos &&
               !(f_.triple_quoted_strings && t.text.size() >= 6 && t.text.substr(0, 3) == "\"\"\"");
    }

    // ---- queries (parser_query.cpp)
    Query parse_query();
    Box<SetExpr> parse_query_body(int precedence);
    Box<SetExpr> parse_query_primary();
    Select parse_select(bool from_first);
    void parse_select_tail(Select& s);
    SelectItem parse_select_item();
    Box<WildcardOptions> parse_wildcard_options();
    std::vector<TableWithJoins> parse_from_list();
    TableWithJoins parse_table_and_joins();
    TableFactor parse_table_factor();
    TableFactor parse_table_factor_suffixes(TableFactor t);
    std::optional<TableAlias> parse_table_alias();
    std::optional<TableSample> parse_table_sample();
    bool parse_join(std::vector<Join>& joins);
    GroupBy parse_group_by();
    Expr parse_group_by_item();
    std::optional<OrderBy> parse_query_order_by();
    void parse_limit_offset(Query& q);
    Values parse_values();
    Cte parse_cte();
    PipeOperator parse_pipe_operator();
    bool can_be_column_alias(const Token& t) const;
    bool can_be_table_alias(const Token& t) const;
    std::vector<ExprWithAlias> parse_expr_with_alias_list();

    // ---- statements (parser.cpp)
    Statement parse_statement();
    Statement parse_insert(SourcePos pos);
    Statement parse_update(SourcePos pos);
    Statement parse_delete(SourcePos pos);
    Statement parse_merge(SourcePos pos);
    Statement parse_create(SourcePos pos);
    Statement parse_explain(SourcePos pos, bool describe);
    Statement parse_set(SourcePos pos);
    Statement parse_begin(SourcePos pos);
    Statement parse_declare(SourcePos pos);
    Statement parse_drop(SourcePos pos);
    // SHOW, COPY, CREATE FUNCTION / MACRO (parser_utility.cpp)
    Statement parse_show(SourcePos pos);
    ShowIn parse_show_in();
    Expr parse_show_pattern();
    Statement parse_copy(SourcePos pos);
    CopyEndpoint parse_copy_location(bool columns);
    std::string parse_stage_text();
    void parse_copy_options(Copy& c);
    void parse_copy_option_value(CopyOption& o);
    Statement parse_create_function(SourcePos pos, bool or_replace, std::string modifier,
                                    bool secure);
    std::vector<Assignment> parse_assignments();
    Assignment parse_assignment();
    std::vector<SqlOption> parse_options_list();
    std::vector<SelectItem> parse_returning();

    std::vector<Token> toks_;  // without trivia; the last one is the end of input
    std::size_t i_ = 0;
    // Tokens split by expect_gt, with their original form, in the order split.
    std::vector<std::pair<std::size_t, Token>> splits_;
    int depth_ = kRecursionLimit;
    int no_colon_ = 0;  // > 0: a ':' ends the expression (slices, map keys, lambdas)
    int no_and_ = 0;    // > 0: AND ends the expression (BETWEEN frame bounds)
    Dialect dialect_;
    const DialectFeatures& f_;
    std::string_view text_;
    // Token positions where a keyword-led expression already failed, with the
    // error, so that retries as an identifier never repeat the work.
    std::unordered_map<std::size_t, SqlError> failed_special_;
    std::unordered_set<std::size_t> failed_derived_;
};

// Precedences (as the widely used Rust SQL parser sets them).
inline constexpr int kPrecOr = 5, kPrecAnd = 10, kPrecUnaryNot = 15, kPrecPgOther = 16,
                     kPrecIs = 17, kPrecLike = 19, kPrecBetween = 20, kPrecEq = 20, kPrecPipe = 21,
                     kPrecCaret = 22, kPrecAmpersand = 23, kPrecXor = 24, kPrecPlusMinus = 30,
                     kPrecMulDiv = 40, kPrecAtTz = 41, kPrecDoubleColon = 50, kPrecPeriod = 100;

bool iequals(std::string_view a, std::string_view b);
std::string upper(std::string_view s);
// Whether the word is one of the names, ASCII case ignored.
template <class Names>
bool one_of(std::string_view w, const Names& names) {
    for (std::string_view n : names)
        if (iequals(w, n)) return true;
    return false;
}
inline bool one_of(std::string_view w, std::initializer_list<std::string_view> names) {
    return one_of<std::initializer_list<std::string_view>>(w, names);
}

}  // namespace quarn::sql::detail
