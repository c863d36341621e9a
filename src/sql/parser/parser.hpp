#pragma once
// Internal: the parser every production works with. It holds the cursor over
// the tokens and their helpers, the error machinery, the depth guard, the
// scopes of its state flags and the memo tables of failed attempts; the
// productions themselves are free functions of their family (expr/, query/,
// dml/, ddl/, session/, procedural/, movement/) taking a Parser&, and a
// statement is found through the dispatch table (statement_table.cpp).
// Tests: tests/cpp/sql/parser_test.cpp.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/error.hpp"
#include "sql/location.hpp"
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

// What can end an expression early, each while a scope asks for it.
enum class ExpressionEnd : std::uint8_t {
    Colon,  // ':' (slice bounds, map keys, path indexes)
    And,    // AND (the start bound of BETWEEN ... AND in a window frame)
};

class Parser {
  public:
    // `tokens`: those of tokenize_without_trivia(text, d).
    Parser(std::vector<Token> tokens, Dialect d, std::string_view text);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    const DialectFeatures& features() const { return f_; }
    std::string_view text() const { return text_; }

    // ---- cursor
    // The cursor is read at every step of every production: always inlined.
    [[gnu::always_inline]] const Token& peek(std::size_t k = 0) const {
        std::size_t j = i_ + k;
        return j < toks_.size() ? toks_[j] : toks_.back();
    }
    [[gnu::always_inline]] bool at_eof(std::size_t k = 0) const {
        return i_ + k >= toks_.size() - 1;
    }
    [[gnu::always_inline]] const Token& next() {
        const Token& t = toks_[i_];
        if (i_ < toks_.size() - 1) ++i_;
        return t;
    }
    // The index of the next token, for rewind() and token_at().
    std::size_t position() const { return i_; }
    const Token& token_at(std::size_t index) const { return toks_[index]; }
    // The end-of-input token has kind Other and no keyword, so only a test for
    // Other needs to rule it out.
    [[gnu::always_inline]] bool is(TokenKind k, std::size_t off = 0) const {
        return peek(off).kind == k && (k != TokenKind::Other || !at_eof(off));
    }
    // Only unquoted words carry a keyword.
    [[gnu::always_inline]] bool is_kw(Keyword k, std::size_t off = 0) const {
        return peek(off).keyword == k;
    }
    [[gnu::always_inline]] bool is_word(std::size_t off = 0) const {
        return is(TokenKind::Word, off);
    }
    bool word_is(std::string_view upper, std::size_t off = 0) const;  // unquoted word, any case
    [[gnu::always_inline]] bool accept(TokenKind k) {
        if (is(k)) {
            next();
            return true;
        }
        return false;
    }
    [[gnu::always_inline]] bool accept_kw(Keyword k) {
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
    // True when the current token is the '>' left over from a ">>" that
    // expect_gt split.
    bool split_pending() const { return !splits_.empty() && splits_.back().first == i_; }
    // Goes back to token `pos` after a failed attempt, undoing the '>>' splits
    // that attempt made, so that the retry sees the tokens as written.
    void rewind(std::size_t pos);
    SourcePos pos_here() const {
        const Token& t = peek();
        return SourcePos{t.start.line, t.start.column};
    }
    bool adjacent(std::size_t off) const {  // token off starts where token off-1 ends
        return off > 0 ? peek(off - 1).end == peek(off).begin : true;
    }

    // ---- errors
    [[noreturn]] void expected(std::string_view what, const Token& found) const;
    [[noreturn]] void expected_here(std::string_view what) const { expected(what, peek()); }
    [[noreturn]] void fail_plain(std::string message) const;
    // A message in its own words, followed by the next token's position unless
    // the text has ended ("expected UPDATE, DELETE or INSERT ... at Line: 1, Column: 9").
    [[noreturn]] void fail_plain_here(std::string message) const;

    // ---- nesting depth: each recursive production takes one level while it runs.
    class DepthGuard {
      public:
        explicit DepthGuard(Parser& p) : p_(p) {
            if (p_.depth_ <= 0)
                throw ParseFailure{
                    SqlError{SqlError::Kind::RecursionLimit, "recursion limit exceeded"}};
            --p_.depth_;
        }
        ~DepthGuard() { ++p_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

      private:
        Parser& p_;
    };

    // ---- state flags. Each is set by a scope and restored when the scope
    // ends, whether it ends normally or by an exception, so that a retry after
    // a failed attempt starts from the state the attempt started from.
    class [[nodiscard]] EndScope {
      public:
        EndScope(const EndScope&) = delete;
        EndScope& operator=(const EndScope&) = delete;
        ~EndScope() { --p_.ends_[index_]; }

      private:
        friend class Parser;
        EndScope(Parser& p, ExpressionEnd e) : p_(p), index_(static_cast<std::size_t>(e)) {
            ++p_.ends_[index_];
        }
        Parser& p_;
        std::size_t index_;
    };
    // While the returned scope lives, `e` ends the expression being read.
    EndScope end_expressions_at(ExpressionEnd e) { return EndScope(*this, e); }
    // While the returned scope lives, `e` does not end expressions, whatever
    // the scopes around it ask (a path index inside a slice reads `:` as a path).
    class [[nodiscard]] SuspendScope {
      public:
        SuspendScope(const SuspendScope&) = delete;
        SuspendScope& operator=(const SuspendScope&) = delete;
        ~SuspendScope() { p_.ends_[index_] = saved_; }

      private:
        friend class Parser;
        SuspendScope(Parser& p, ExpressionEnd e)
            : p_(p), index_(static_cast<std::size_t>(e)), saved_(p.ends_[index_]) {
            p_.ends_[index_] = 0;
        }
        Parser& p_;
        std::size_t index_;
        int saved_;
    };
    SuspendScope continue_expressions_at(ExpressionEnd e) { return SuspendScope(*this, e); }
    bool ends_expression(ExpressionEnd e) const { return ends_[static_cast<std::size_t>(e)] > 0; }

    // While the returned scope lives, `PRIOR x` is an operator (the conditions
    // of CONNECT BY, and the queries inside them).
    class [[nodiscard]] PriorScope {
      public:
        explicit PriorScope(Parser& p) : p_(p) { ++p_.prior_scopes_; }
        PriorScope(const PriorScope&) = delete;
        PriorScope& operator=(const PriorScope&) = delete;
        ~PriorScope() { --p_.prior_scopes_; }

      private:
        Parser& p_;
    };
    bool reads_prior() const { return prior_scopes_ > 0; }

    // ---- memo tables: token positions where an attempt already failed, so
    // that retries never repeat the work.
    // A keyword-led expression (CASE, CAST, NOT, ...) and its error.
    const SqlError* special_failure(std::size_t pos) const {
        if (failed_special_.empty()) return nullptr;
        auto it = failed_special_.find(pos);
        return it == failed_special_.end() ? nullptr : &it->second;
    }
    void remember_special_failure(std::size_t pos, const SqlError& e) {
        failed_special_.emplace(pos, e);
    }
    // A parenthesis read as a derived table (then read as a nested join).
    bool derived_failed(std::size_t pos) const { return failed_derived_.count(pos) != 0; }
    void remember_derived_failure(std::size_t pos) { failed_derived_.insert(pos); }

  private:
    std::vector<Token> toks_;  // without trivia; the last one is the end of input
    std::size_t i_ = 0;
    // Tokens split by expect_gt, with their original form, in the order split.
    std::vector<std::pair<std::size_t, Token>> splits_;
    int depth_ = kRecursionLimit;
    int ends_[2] = {0, 0};  // per ExpressionEnd: the scopes that ask for it
    int prior_scopes_ = 0;
    const DialectFeatures& f_;
    std::string_view text_;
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
