// The analysis half of the order tiebreak: which SELECT items the ORDER BY
// already uses, the names it sorts by, and the terms that make the order total.

#include "tiebreak/tiebreak.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sql/parser.hpp"
#include "sql/render.hpp"
#include "text/text.hpp"

namespace quarn::tiebreak {
namespace {

// An item without an alias, or with exactly one.
const sql::Expr* plain_or_aliased_expr(const sql::SelectItem& item) {
    // Each as<> yields null for any other kind of item, so wildcards and other item forms give
    // null.
    if (const auto* unnamed = item.as<sql::UnnamedItem>()) return &unnamed->expr;
    if (const auto* aliased = item.as<sql::AliasedItem>()) return &aliased->expr;
    return nullptr;
}

// A position reference written as digits, optionally after one "+", whose
// value fits in 64 bits: n gives position n - 1; 0 and anything else give none.
std::optional<Position> position_reference(std::string_view digits) {
    // One leading plus is allowed, so "+2" is read like "2".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit stays within 64 bits exactly when value <= (UINT64_MAX - digit) / 10,
        // so "18446744073709551616" is rejected.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // Positions start at one in SQL, so "3" gives index 2 and "0" gives none.
    if (value == 0) return std::nullopt;
    return value - 1;
}

using Positions = std::vector<std::optional<Position>>;

// position_of for every ORDER BY expression at once, in one pass over the
// SELECT list: the lookup keys are the ORDER BY's rendered texts and bare
// identifiers, each item is rendered at most once, and the pass stops as soon
// as every key has found its first position. Linear in both lists.
Positions positions_of(const std::vector<const sql::Expr*>& order_exprs,
                       const std::vector<sql::SelectItem>& items, const Outputs& outputs) {
    Positions positions(order_exprs.size());
    // A key records the earliest SELECT index that matched it. ORDER BY expressions that render
    // alike share one entry through operator[].
    struct Key {
        std::optional<std::size_t> first;
    };
    std::unordered_map<std::string, Key> by_text;
    std::unordered_map<std::string, Key> by_name;  // folded to ASCII lower case
    std::vector<std::pair<Key*, Key*>> keys_of(order_exprs.size(), {nullptr, nullptr});
    for (std::size_t j = 0; j < order_exprs.size(); ++j) {
        const sql::Expr& expr = *order_exprs[j];
        // A numeric literal is never looked up by its text, so ORDER BY 1 cannot match a SELECT
        // item written as 1.
        if (const sql::Literal* literal = expr.as<sql::Literal>();
            literal != nullptr && literal->kind == sql::LiteralKind::Number) {
            // A position reference, and nothing else.
            positions[j] = position_reference(literal->text);
            continue;
        }
        // These pointers stay valid while later keys are inserted, because rehashing an
        // unordered_map does not move its elements.
        keys_of[j].first = &by_text[sql::to_sql(expr)];
        if (const sql::Ident* ident = expr.as<sql::Ident>()) {
            keys_of[j].second = &by_name[text::ascii_lower(ident->value)];
        }
    }

    // Counts the distinct keys, and the scan stops as soon as each one has its position.
    std::size_t unresolved = by_text.size() + by_name.size();
    const std::size_t count = std::min(items.size(), outputs.size());
    for (std::size_t i = 0; i < count && unresolved > 0; ++i) {
        // Rendering a SELECT item is skipped entirely when no ORDER BY expression needs a text
        // match.
        const sql::Expr* item_expr = by_text.empty() ? nullptr : plain_or_aliased_expr(items[i]);
        if (item_expr != nullptr) {
            auto it = by_text.find(sql::to_sql(*item_expr));
            // Only the first match is kept, so later duplicate items do not move a key.
            if (it != by_text.end() && !it->second.first) {
                it->second.first = i;
                --unresolved;
            }
        }
        // Output names are compared with ASCII case folded, so ORDER BY Total finds the alias
        // total.
        if (!by_name.empty() && outputs[i]) {
            auto it = by_name.find(text::ascii_lower(*outputs[i]));
            if (it != by_name.end() && !it->second.first) {
                it->second.first = i;
                --unresolved;
            }
        }
    }

    for (std::size_t j = 0; j < order_exprs.size(); ++j) {
        const auto [text_key, name_key] = keys_of[j];
        if (text_key == nullptr) continue;
        std::optional<std::size_t> found = text_key->first;
        // The earlier of the text match and the name match wins. For SELECT b AS a, a ORDER BY a,
        // the text matches index 1 and the name matches index 0, so the result is 0.
        if (name_key != nullptr && name_key->first && (!found || *name_key->first < *found)) {
            found = name_key->first;
        }
        if (found) positions[j] = static_cast<Position>(*found);
    }
    return positions;
}

bool has_wildcard(const std::vector<sql::SelectItem>& items) {
    for (const sql::SelectItem& item : items) {
        if (item.is_wildcard()) return true;
    }
    return false;
}

// Returns the output column names the ORDER BY sorts by, or an empty vector when any of them
// cannot be named.
std::vector<std::string> key_columns(const std::vector<const sql::Expr*>& order_exprs,
                                     const std::vector<sql::SelectItem>& items,
                                     const Outputs& outputs, const Positions& positions) {
    std::vector<std::string> keys;
    const bool wildcard = has_wildcard(items);
    for (std::size_t j = 0; j < order_exprs.size(); ++j) {
        if (const std::optional<Position> p = positions[j]) {
            // A position past either list, or pointing at an item without an output name, makes
            // the whole answer unknown.
            if (*p >= items.size() || *p >= outputs.size() || !outputs[*p]) return {};
            keys.push_back(*outputs[*p]);
            continue;
        }
        // An unresolved expression can only name a column behind the wildcard. Then t.x gives x,
        // and any other expression gives up.
        if (!wildcard) return {};
        const sql::Expr& expr = *order_exprs[j];
        if (const sql::Ident* ident = expr.as<sql::Ident>()) {
            keys.push_back(ident->value);
        } else if (const sql::CompoundIdentifier* compound = expr.as<sql::CompoundIdentifier>();
                   compound != nullptr && !compound->parts.empty()) {
            keys.push_back(compound->parts.back().value);
        } else {
            return {};
        }
    }
    return keys;
}

std::vector<Position> used_positions(const Positions& positions) {
    std::vector<Position> used;
    for (const std::optional<Position>& p : positions) {
        if (p) used.push_back(*p);
    }
    return used;
}

// What the ORDER BY gains for the item at position p: an identifier as
// written, an alias as written (quotes kept), else the position itself.
std::string order_term(const sql::SelectItem& item, std::size_t p) {
    // For SELECT a, t.b, c + 1 AS s, c + 2 the terms are "a", "t.b", "s" and "4".
    if (const auto* unnamed = item.as<sql::UnnamedItem>();
        unnamed != nullptr &&
        (unnamed->expr.is<sql::Ident>() || unnamed->expr.is<sql::CompoundIdentifier>())) {
        return sql::to_sql(unnamed->expr);
    }
    if (const auto* aliased = item.as<sql::AliasedItem>()) return sql::to_sql(aliased->alias);
    return std::to_string(p + 1);
}

}  // namespace

// Gives the alias, else a bare identifier, else the last part of a compound identifier. Any other
// expression has no name.
std::optional<std::string> output_name(const sql::SelectItem& item) {
    if (const auto* aliased = item.as<sql::AliasedItem>()) return aliased->alias.value;
    if (const auto* unnamed = item.as<sql::UnnamedItem>()) {
        if (const sql::Ident* ident = unnamed->expr.as<sql::Ident>()) return ident->value;
        if (const sql::CompoundIdentifier* compound = unnamed->expr.as<sql::CompoundIdentifier>();
            compound != nullptr && !compound->parts.empty()) {
            return compound->parts.back().value;
        }
    }
    return std::nullopt;
}

std::optional<Position> position_of(const sql::Expr& expr,
                                    const std::vector<sql::SelectItem>& items,
                                    const Outputs& outputs) {
    return positions_of({&expr}, items, outputs).front();
}

std::vector<std::string> key_columns(const std::vector<const sql::Expr*>& order_exprs,
                                     const std::vector<sql::SelectItem>& items,
                                     const Outputs& outputs) {
    return key_columns(order_exprs, items, outputs, positions_of(order_exprs, items, outputs));
}

std::vector<Position> used_positions(const std::vector<const sql::Expr*>& order_exprs,
                                     const std::vector<sql::SelectItem>& items,
                                     const Outputs& outputs) {
    return used_positions(positions_of(order_exprs, items, outputs));
}

// Parses one statement, finds which SELECT items the ORDER BY leaves unused, appends them as ORDER
// BY terms in the original text, and keeps the new text only after accept_rewrite has re-parsed
// and compared it.
TiebreakResult order_tiebreak(std::string_view sql, std::string_view dialect) {
    TiebreakResult result;

    // The dialect is looked up once for the parse, the rewrite and its check.
    const sql::Dialect sql_dialect = sql::dialect_from_name(dialect);
    auto statements = sql::parse_sql(sql, sql_dialect);
    // A failed parse, several statements, a non-query, ORDER BY ALL or an empty list all return
    // the default result with no reason.
    if (!statements || statements->size() != 1) return result;
    const sql::Query* query = statements->front().query();
    if (query == nullptr || !query->order_by || query->order_by->all ||
        query->order_by->items.empty()) {
        return result;
    }

    // Set before the set-operation and wildcard exits, so those results report it too.
    result.limited = query->is_limited();

    const sql::Select* select = query->select();
    if (select == nullptr) {
        result.reason = std::string(kSetOperationReason);
        return result;
    }
    const std::vector<sql::SelectItem>& items = select->items;

    Outputs outputs;
    outputs.reserve(items.size());
    for (const sql::SelectItem& item : items) outputs.push_back(output_name(item));

    std::vector<const sql::Expr*> order_exprs;
    order_exprs.reserve(query->order_by->items.size());
    for (const sql::OrderByItem& item : query->order_by->items) order_exprs.push_back(&item.expr);

    const Positions positions = positions_of(order_exprs, items, outputs);
    // Computed before the wildcard exit, so a query with a wildcard still reports its sort keys.
    result.keys = key_columns(order_exprs, items, outputs, positions);

    if (has_wildcard(items)) {
        result.reason = std::string(kWildcardReason);
        return result;
    }

    std::vector<bool> used(items.size(), false);
    for (Position p : used_positions(positions)) {
        // A position reference past the SELECT list, such as ORDER BY 9 with three items, marks
        // nothing.
        if (p < used.size()) used[p] = true;
    }

    std::vector<std::string> terms;
    std::vector<std::string> names;
    // Unused items are added in SELECT order. An unnamed item is reported as "column N", where N
    // starts at one.
    for (std::size_t p = 0; p < items.size(); ++p) {
        if (used[p]) continue;
        terms.push_back(order_term(items[p], p));
        names.push_back(outputs[p] ? *outputs[p] : "column " + std::to_string(p + 1));
    }
    // The ORDER BY already covers every item, so nothing is rewritten and no reason is given.
    if (terms.empty()) return result;

    // The tokenizer's location of the first ORDER BY expression is how insert_order_terms finds
    // the list in the text.
    const sql::Location first_expr = order_exprs.front()->start();
    std::optional<std::string> rewritten = accept_rewrite(
        insert_order_terms(sql, sql_dialect, first_expr, terms), sql_dialect, *query, terms);
    if (!rewritten) {
        result.reason = std::string(kRewriteReason);
        return result;
    }
    result.sql = std::move(rewritten);
    result.added = std::move(names);
    return result;
}

}  // namespace quarn::tiebreak
