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

}  // namespace quarn::sql::testing
