// Deep trees: a 100,000-term OR chain parses, is visited, rendered, compared,
// copied and destroyed without exhausting the stack, on the main thread and on
// a thread with a 256 KiB stack; data types nest 100,000 deep; exceptions
// cross stack segments.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <stdexcept>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

std::string or_chain(int n) {
    std::string s = "SELECT 1 WHERE ";
    s.reserve(static_cast<std::size_t>(n) * 12);
    for (int i = 0; i < n; ++i) {
        if (i) s += " OR ";
        s += "a";
        s += std::to_string(i);
        s += " = 1";
    }
    return s;
}

struct Counter : Visitor {
    long exprs = 0;
    VisitControl pre_expr(const Expr&) override {
        ++exprs;
        return VisitControl::Continue;
    }
};

void exercise(int n) {
    std::string sql = or_chain(n);
    auto r = parse_sql(sql, Dialect::Generic);
    ASSERT_TRUE(r.ok()) << r.error().text();
    Counter c;
    visit(r.value()[0], c);
    EXPECT_EQ(c.exprs, 4L * n);  // literal 1, n comparisons (3 nodes each), n - 1 ORs
    std::string text = to_sql(r.value());
    EXPECT_EQ(text, sql);
    auto copy = r.value();
    EXPECT_TRUE(copy == r.value());
    auto other = parse_sql(text, Dialect::Generic);
    ASSERT_TRUE(other.ok());
    EXPECT_TRUE(other.value() == r.value());
}

TEST(Deep, OrChainOnMainThread) { exercise(100000); }

TEST(Deep, OrChainOnSmallThread) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t th;
    bool failed = true;
    auto body = [](void* p) -> void* {
        exercise(100000);
        *static_cast<bool*>(p) = ::testing::Test::HasFailure();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&th, &attr, body, &failed), 0);
    pthread_join(th, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_FALSE(failed);
}

TEST(Deep, OtherLongChains) {
    std::string plus = "SELECT 0";
    for (int i = 0; i < 50000; ++i) plus += " + x";
    EXPECT_EQ(testing::round_trip(plus, Dialect::DuckDb), plus);
    std::string uni = "SELECT 1";
    for (int i = 0; i < 20000; ++i) uni += " UNION ALL SELECT 1";
    EXPECT_EQ(testing::round_trip(uni, Dialect::Generic), uni);
    std::string joins = "SELECT * FROM t0";
    for (int i = 1; i < 5000; ++i) joins += " JOIN t" + std::to_string(i) + " ON a = b";
    EXPECT_EQ(testing::round_trip(joins, Dialect::Snowflake), joins);
}

TEST(Deep, NestedDataTypes) {
    // Types nest as deep as they are written, with no depth limit (as the
    // reference parser reads them): 100,000 levels read without exhausting the
    // stack.
    const int n = 100000;
    std::string array = "SELECT CAST(x AS ";
    for (int i = 0; i < n; ++i) array += "ARRAY<";
    array += "INT";
    for (int i = 0; i < n; ++i) array += ">";
    array += ")";
    EXPECT_EQ(testing::round_trip(array, Dialect::BigQuery), array);
    std::string params = "SELECT CAST(x AS ";
    for (int i = 0; i < n; ++i) params += "DECIMAL(";
    params += "1";
    for (int i = 0; i < n; ++i) params += ")";
    params += ")";
    EXPECT_EQ(testing::round_trip(params, Dialect::Generic), params);
}

TEST(Deep, ExceptionsCrossSegments) {
    // Recurse far enough to need several segments, then throw from the bottom.
    std::function<int(int)> down = [&](int k) -> int {
        return with_stack([&]() -> int {
            volatile char pad[512];
            pad[0] = static_cast<char>(k);
            if (k == 0) throw std::runtime_error("bottom");
            return down(k - 1) + pad[0] * 0;
        });
    };
    EXPECT_THROW(down(20000), std::runtime_error);
    EXPECT_EQ(with_stack([] { return 7; }), 7);
}

}  // namespace
}  // namespace quarn::sql
