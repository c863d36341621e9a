// CREATE FUNCTION and DuckDB's CREATE MACRO (after CREATE [OR REPLACE] [TEMP]
// [SECURE]): parameters, the characteristics in any order, and the body.
// Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/visitor_test.cpp.

#include <optional>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// DETERMINISTIC, IMMUTABLE, ...: the characteristics written as one word.
std::optional<FunctionCharacteristic> one_word_characteristic(const Parser& p) {
    // A quoted word is never a characteristic. Otherwise word_of decides which words count.
    if (!p.is_word() || p.peek().quote) return std::nullopt;
    return word_of<FunctionCharacteristic>(p.peek().text);
}

// `[RETURNS type] [[NOT] DETERMINISTIC] [LANGUAGE l] [REMOTE WITH CONNECTION c]
// [OPTIONS (...)] [AS body [OPTIONS (...)]]`, in this order, with a body unless
// the function is remote and one OPTIONS list at most.
void parse_ordered_clauses(Parser& p, CreateFunction& f) {
    // Each clause is optional and read once in this order. A clause out of place is left for the
    // caller, and AS then fails if it is still required.
    if (p.accept_word("RETURNS")) f.returns = parse_data_type(p);
    if (p.accept_word("DETERMINISTIC")) {
        f.characteristics.push_back(FunctionCharacteristic::Deterministic);
    } else if (p.is_kw(Keyword::NOT) && p.word_is("DETERMINISTIC", 1)) {
        p.next();
        p.next();
        f.characteristics.push_back(FunctionCharacteristic::NotDeterministic);
    }
    if (p.accept_word("LANGUAGE")) f.language = parse_name_or_string(p);
    // All three words must match before any is consumed.
    if (p.word_is("REMOTE") && p.is_kw(Keyword::WITH, 1) && p.word_is("CONNECTION", 2)) {
        for (int k = 0; k < 3; ++k) p.next();
        f.remote_connection = parse_object_name(p);
    }
    // options records whether OPTIONS came before the body, so a second list after the body is
    // read only when none came first.
    bool options = p.accept_kw(Keyword::OPTIONS);
    if (options) f.options = parse_options_list(p);
    // A remote function has no body, so AS is neither required nor read.
    if (f.remote_connection) return;
    p.expect_kw(Keyword::AS);
    f.body = Box<Expr>(parse_expr(p));
    if (!options && p.accept_kw(Keyword::OPTIONS)) f.options = parse_options_list(p);
}

}  // namespace

CreateFunction parse_create_function(Parser& p, const StatementHead& head) {
    CreateFunction f;
    // The cursor must be on a word that word_of maps to a FunctionKeyword. That word is consumed
    // here.
    f.keyword = *word_of<FunctionKeyword>(p.next().text);
    f.or_replace = head.or_replace;
    f.or_alter = head.or_alter;
    f.modifiers = head.modifiers;
    f.secure = head.secure;
    // DuckDB's macros (also written CREATE FUNCTION there) take untyped
    // parameters with `:=` defaults and an expression or `TABLE query` body.
    bool macro = f.keyword == FunctionKeyword::Macro || p.features().function_is_macro;
    // For a macro, IF NOT EXISTS is not read, so an IF would be parsed as the start of the name.
    if (!macro && p.is_kw(Keyword::IF) && p.is_kw(Keyword::NOT, 1) && p.is_kw(Keyword::EXISTS, 2)) {
        p.next();
        p.next();
        p.next();
        f.if_not_exists = true;
    }
    f.name = parse_object_name(p, true);
    p.expect(TokenKind::LParen, "(");
    if (!p.is(TokenKind::RParen)) {
        do {
            FunctionParam param;
            param.name = parse_identifier(p);
            if (macro) {
                // A macro parameter has no type, only an optional `:=` default.
                if (p.accept(TokenKind::Assign)) param.default_value = Box<Expr>(parse_expr(p));
            } else {
                // `ANY TYPE` is consumed as two words and stored as that text rather than parsed
                // as a type.
                if (p.word_is("ANY") && p.word_is("TYPE", 1)) {  // BigQuery templated parameter
                    p.next();
                    p.next();
                    param.type = DataType{"ANY TYPE"};
                } else {
                    param.type = parse_data_type(p);
                }
                // DEFAULT always introduces a default. `=` does so only in dialects with
                // ordered_function_clauses.
                if (p.accept_kw(Keyword::DEFAULT) ||
                    (p.features().ordered_function_clauses && p.accept(TokenKind::Eq)))
                    param.default_value = Box<Expr>(parse_expr(p));
            }
            f.params.push_back(std::move(param));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    if (macro) {
        p.expect_kw(Keyword::AS);
        // A body starting with TABLE is a query. Anything else is an expression.
        if (p.accept_kw(Keyword::TABLE))
            f.table_body = Box<Query>(parse_query(p));
        else
            f.body = Box<Expr>(parse_expr(p));
        return f;
    }
    if (p.features().ordered_function_clauses) {
        parse_ordered_clauses(p, f);
        return f;
    }
    // The characteristics may stand before or after the body.
    for (;;) {
        // RETURNS NULL ON is excluded here so that RETURNS NULL ON NULL INPUT reaches its own
        // branch below.
        if (p.word_is("RETURNS") && !(p.is_kw(Keyword::NULL_, 1) && p.is_kw(Keyword::ON, 2)) &&
            !f.returns) {
            p.next();
            f.returns = parse_data_type(p);
        } else if (p.word_is("LANGUAGE") && !f.language) {
            p.next();
            f.language = parse_identifier(p);
        } else if (p.is_kw(Keyword::NOT) && p.word_is("DETERMINISTIC", 1)) {
            p.next();
            p.next();
            f.characteristics.push_back(FunctionCharacteristic::NotDeterministic);
        } else if (std::optional<FunctionCharacteristic> flag = one_word_characteristic(p)) {
            p.next();
            f.characteristics.push_back(*flag);
        } else if (p.word_is("CALLED") && p.is_kw(Keyword::ON, 1) && p.is_kw(Keyword::NULL_, 2) &&
                   p.word_is("INPUT", 3)) {
            for (int k = 0; k < 4; ++k) p.next();
            f.characteristics.push_back(FunctionCharacteristic::CalledOnNullInput);
        } else if (p.word_is("RETURNS") && p.is_kw(Keyword::NULL_, 1) && p.is_kw(Keyword::ON, 2) &&
                   p.is_kw(Keyword::NULL_, 3) && p.word_is("INPUT", 4)) {
            for (int k = 0; k < 5; ++k) p.next();
            f.characteristics.push_back(FunctionCharacteristic::ReturnsNullOnNullInput);
        } else if (p.is_kw(Keyword::OPTIONS) && p.is(TokenKind::LParen, 1) && f.options.empty()) {
            p.next();
            f.options = parse_options_list(p);
        } else if (p.is_word() && !p.is_kw(Keyword::AS) && p.is(TokenKind::Eq, 1)) {
            // Snowflake: HANDLER = 'h', RUNTIME_VERSION = '3.11', COMMENT = '...'
            SqlOption o;
            o.name = option_name(parse_identifier(p));
            p.next();
            o.value = parse_expr(p);
            f.properties.push_back(std::move(o));
        } else if (p.is_kw(Keyword::AS) && !f.body) {
            p.next();
            f.body = Box<Expr>(parse_expr(p));
        } else if (p.word_is("RETURN") && !f.body) {
            p.next();
            f.return_keyword = true;
            f.body = Box<Expr>(parse_expr(p));
        } else {
            break;
        }
    }
    // Whether written with AS or RETURN, a body is required.
    if (!f.body) p.expected_here("AS");
    return f;
}

}  // namespace quarn::sql::detail
