// The order tiebreak on arbitrary text in each dialect. Besides crashes and
// sanitizer findings it checks the shape of every result and, for a rewrite,
// that the new text is the old one with one insertion that parses back to the
// same query with only ORDER BY items added.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sql/sql.hpp"
#include "tiebreak/tiebreak.hpp"

namespace {

using quarn::tiebreak::TiebreakResult;

[[noreturn]] void fail(const char* what, std::string_view sql) {
    std::fprintf(stderr, "tiebreak invariant broken: %s\n--- sql ---\n%.*s\n", what,
                 static_cast<int>(sql.size()), sql.data());
    std::abort();
}

const quarn::sql::Query* single_query(
    const quarn::sql::SqlResult<std::vector<quarn::sql::Statement>>& parsed) {
    if (!parsed || parsed->size() != 1) return nullptr;
    return parsed->front().query();
}

void check_shape(const TiebreakResult& r, std::string_view sql) {
    using namespace quarn::tiebreak;
    if (r.sql) {
        if (r.reason) fail("rewrite with a reason", sql);
        if (r.added.empty()) fail("rewrite without added names", sql);
        return;
    }
    if (!r.added.empty()) fail("added names without a rewrite", sql);
    if (!r.reason) return;
    const std::string_view reason = *r.reason;
    if (reason == kSetOperationReason) {
        if (!r.keys.empty()) fail("keys with the set operation reason", sql);
    } else if (reason != kWildcardReason && reason != kRewriteReason) {
        fail("unknown reason", sql);
    }
}

void check_rewrite(const TiebreakResult& r, std::string_view sql, quarn::sql::Dialect dialect) {
    const std::string& text = *r.sql;
    // One insertion: a common prefix and a common suffix cover the old text.
    if (text.size() <= sql.size()) fail("rewrite not longer", sql);
    std::size_t prefix = 0;
    while (prefix < sql.size() && text[prefix] == sql[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < sql.size() && text[text.size() - 1 - suffix] == sql[sql.size() - 1 - suffix]) {
        ++suffix;
    }
    if (prefix + suffix < sql.size()) fail("rewrite changed more than one place", sql);

    auto old_parse = quarn::sql::parse_sql(sql, dialect);
    auto new_parse = quarn::sql::parse_sql(text, dialect);
    const quarn::sql::Query* old_query = single_query(old_parse);
    const quarn::sql::Query* new_query = single_query(new_parse);
    if (old_query == nullptr || new_query == nullptr) fail("rewrite is not one query", sql);
    if (!old_query->order_by || !new_query->order_by) fail("ORDER BY lost", sql);
    const auto& old_items = old_query->order_by->items;
    const auto& new_items = new_query->order_by->items;
    if (new_items.size() != old_items.size() + r.added.size()) fail("wrong item count", sql);
    for (std::size_t i = 0; i < new_items.size(); ++i) {
        if (i < old_items.size() ? !(old_items[i] == new_items[i])
                                 : new_items[i].direction != quarn::sql::OrderDirection::None) {
            fail("ORDER BY items differ", sql);
        }
    }
    // Nothing but the ORDER BY differs: whole-query equality on copies whose
    // ORDER BYs are dropped.
    quarn::sql::Query old_copy = *old_query;
    quarn::sql::Query new_copy = *new_query;
    old_copy.order_by.reset();
    new_copy.order_by.reset();
    if (!(old_copy == new_copy)) fail("query changed outside its ORDER BY", sql);
    if (old_query->is_limited() != r.limited) fail("limited differs", sql);
}

struct NamedDialect {
    const char* name;
    quarn::sql::Dialect dialect;
};
const NamedDialect kDialects[] = {{"generic", quarn::sql::Dialect::Generic},
                                  {"DuckDB", quarn::sql::Dialect::DuckDb},
                                  {"bigquery", quarn::sql::Dialect::BigQuery},
                                  {"SNOWFLAKE", quarn::sql::Dialect::Snowflake}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const NamedDialect& dialect = kDialects[data[0] & 3];
    const std::string_view sql(reinterpret_cast<const char*>(data + 1), size - 1);
    const TiebreakResult r = quarn::tiebreak::order_tiebreak(sql, dialect.name);
    check_shape(r, sql);
    if (r.sql) check_rewrite(r, sql, dialect.dialect);
    return 0;
}
