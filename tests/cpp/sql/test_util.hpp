#pragma once
// Helpers shared by the SQL engine's tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/sql.hpp"

namespace quarn::sql::testing {

inline std::vector<Statement> parse_ok(std::string_view sql, Dialect d = Dialect::Generic) {
    auto r = parse_sql(sql, d);
    EXPECT_TRUE(r.ok()) << sql << "\n" << (r.ok() ? "" : r.error().text());
    return r.ok() ? std::move(r.value()) : std::vector<Statement>{};
}

inline std::string parse_err(std::string_view sql, Dialect d = Dialect::Generic) {
    auto r = parse_sql(sql, d);
    EXPECT_FALSE(r.ok()) << sql;
    return r.ok() ? std::string("(accepted)") : r.error().text();
}

// Parses, renders, re-parses the rendering and checks that the trees are equal
// and the rendering is stable; returns the rendering.
inline std::string round_trip(std::string_view sql, Dialect d) {
    auto first = parse_sql(sql, d);
    if (!first.ok()) {
        ADD_FAILURE() << sql << "\n" << first.error().text();
        return "";
    }
    std::string text = to_sql(first.value());
    auto second = parse_sql(text, d);
    if (!second.ok()) {
        ADD_FAILURE() << "rendering does not parse: " << text << "\n" << second.error().text();
        return text;
    }
    EXPECT_TRUE(first.value() == second.value()) << "re-parse differs: " << sql << "\n" << text;
    EXPECT_EQ(to_sql(second.value()), text) << sql;
    return text;
}

// Dialect masks of the table-driven tests: a row names the dialects it holds
// for; bit k stands for kDialects[k].
namespace dialect_masks {
inline constexpr unsigned G = 1, D = 2, B = 4, S = 8, ALL = 15;
inline constexpr Dialect kDialects[] = {Dialect::Generic, Dialect::DuckDb, Dialect::BigQuery,
                                        Dialect::Snowflake};
}  // namespace dialect_masks

// Runs check(dialect) for each dialect of `mask`, traced with the dialect and the text.
template <class Check>
void for_each_dialect(unsigned mask, const char* sql, Check check) {
    for (int k = 0; k < 4; ++k) {
        if (!(mask & (1u << k))) continue;
        SCOPED_TRACE(std::string(dialect_name(dialect_masks::kDialects[k])) + ": " + sql);
        check(dialect_masks::kDialects[k]);
    }
}

// A round-trip row: in each dialect of `mask` the text round-trips.
inline void round_trip_in(unsigned mask, const char* sql) {
    for_each_dialect(mask, sql, [&](Dialect d) { round_trip(sql, d); });
}

// A round-trip row whose rendering is also checked: `rendering`, or the text
// itself when it is null.
inline void expect_rendering_in(unsigned mask, const char* sql, const char* rendering) {
    for_each_dialect(
        mask, sql, [&](Dialect d) { EXPECT_EQ(round_trip(sql, d), rendering ? rendering : sql); });
}

// An error row: in each dialect of `mask` the text is refused with `text`.
inline void expect_error_in(unsigned mask, const char* sql, const char* text) {
    for_each_dialect(mask, sql, [&](Dialect d) {
        EXPECT_EQ(parse_err(sql, d), std::string("sql parser error: ") + text);
    });
}

}  // namespace quarn::sql::testing
