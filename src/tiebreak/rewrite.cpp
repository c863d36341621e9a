// Writing the new ORDER BY terms into the query's own text, and the re-parse
// check that accepts the result.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.hpp"
#include "sql/members.hpp"
#include "sql/parser.hpp"
#include "sql/render.hpp"
#include "sql/tokenizer.hpp"
#include "tiebreak/tiebreak.hpp"

namespace quarn::tiebreak {
namespace {

bool stops_the_list(const sql::Token& token) {
    return token.is_keyword(sql::Keyword::LIMIT) || token.is_keyword(sql::Keyword::OFFSET) ||
           token.is_keyword(sql::Keyword::FETCH) || token.is_keyword(sql::Keyword::FOR);
}

// The position just after the last token of the ORDER BY list that begins with
// tokens[first]. The walk is on tokens, not on the grammar: brackets nest, and
// at the outer level a closing bracket, a semicolon or one of the keywords that
// may follow the list ends it. Whatever the walk takes in is checked later by
// parsing the new text again.
std::optional<sql::Location> list_end(const std::vector<sql::Token>& tokens, std::size_t first) {
    std::optional<sql::Location> end;
    std::size_t depth = 0;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const sql::Token& token = tokens[i];
        if (token.is_trivia()) continue;
        switch (token.kind) {
            case sql::TokenKind::LParen:
            case sql::TokenKind::LBracket:
                ++depth;
                break;
            case sql::TokenKind::RParen:
            case sql::TokenKind::RBracket:
                if (depth == 0) return end;
                --depth;
                break;
            case sql::TokenKind::Semicolon:
                if (depth == 0) return end;
                break;
            case sql::TokenKind::Word:
                if (depth == 0 && stops_the_list(token)) return end;
                break;
            default:
                break;
        }
        end = token.stop;
    }
    return end;
}

// The byte offset of a line and column in `text`: where the character at that
// position begins, or the text's length for the position just after its last
// character. Counted the way the tokenizer counts: a line feed starts a new
// line, every other character (a carriage return too) takes one column, and a
// character begins at every byte that is not a UTF-8 continuation byte.
std::optional<std::size_t> byte_offset(std::string_view text, sql::Location at) {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    for (std::size_t pos = 0;; ++pos) {
        const bool at_end = pos == text.size();
        const bool starts_char = at_end || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
        if (starts_char && line == at.line && column == at.column) return pos;
        if (at_end || line > at.line) return std::nullopt;
        if (text[pos] == '\n') {
            ++line;
            column = 1;
        } else if (starts_char) {
            ++column;
        }
    }
}

}  // namespace

std::optional<std::string> insert_order_terms(std::string_view sql, sql::Dialect dialect,
                                              sql::Location first_expr,
                                              const std::vector<std::string>& terms) {
    auto tokens = sql::tokenize(sql, dialect);
    if (!tokens) return std::nullopt;

    std::size_t first = 0;
    while (first < tokens->size() && (*tokens)[first].start != first_expr) ++first;
    if (first == tokens->size()) return std::nullopt;

    const std::optional<sql::Location> end = list_end(*tokens, first);
    if (!end) return std::nullopt;
    const std::optional<std::size_t> offset = byte_offset(sql, *end);
    if (!offset) return std::nullopt;

    std::size_t added = 0;
    for (const std::string& term : terms) added += 2 + term.size();
    std::string out;
    out.reserve(sql.size() + added);
    out.append(sql.substr(0, *offset));
    for (const std::string& term : terms) {
        out.append(", ");
        out.append(term);
    }
    out.append(sql.substr(*offset));
    return out;
}

std::optional<std::string> insert_order_terms(std::string_view sql, std::string_view dialect,
                                              sql::Location first_expr,
                                              const std::vector<std::string>& terms) {
    return insert_order_terms(sql, sql::dialect_from_name(dialect), first_expr, terms);
}

std::optional<std::string> accept_rewrite(std::optional<std::string> text, sql::Dialect dialect,
                                          const sql::Query& old_query,
                                          const std::vector<std::string>& terms) {
    if (!text) return std::nullopt;
    auto statements = sql::parse_sql(*text, dialect);
    if (!statements || statements->size() != 1) return std::nullopt;
    const sql::Query* new_query = statements->front().query();
    if (new_query == nullptr || !new_query->order_by || new_query->order_by->all) {
        return std::nullopt;
    }
    if (!same_query_with_keys(old_query, *new_query, terms)) return std::nullopt;
    return text;
}

std::optional<std::string> accept_rewrite(std::optional<std::string> text, std::string_view dialect,
                                          const sql::Query& old_query,
                                          const std::vector<std::string>& terms) {
    return accept_rewrite(std::move(text), sql::dialect_from_name(dialect), old_query, terms);
}

bool same_query_with_keys(const sql::Query& old_query, const sql::Query& new_query,
                          const std::vector<std::string>& terms) {
    if (!old_query.order_by || !new_query.order_by) return false;
    const sql::OrderBy& old_order = *old_query.order_by;
    const sql::OrderBy& new_order = *new_query.order_by;
    if (old_order.all || new_order.all) return false;

    const std::size_t kept = old_order.items.size();
    if (new_order.items.size() != kept + terms.size()) return false;
    for (std::size_t i = 0; i < kept; ++i) {
        if (!(old_order.items[i] == new_order.items[i])) return false;
    }
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const sql::OrderByItem& item = new_order.items[kept + i];
        if (item.direction != sql::OrderDirection::None) return false;
        if (sql::to_sql(item.expr) != terms[i]) return false;
    }
    // Every member but the ORDER BY, from the query's own list of its members
    // (so a member added to Query is compared too; positions never differ).
    return sql::equal_except(old_query, new_query, &sql::Query::order_by);
}

}  // namespace quarn::tiebreak
