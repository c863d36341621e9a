// Left-deep chains (operators, subscripts, paths, set operations) are
// destroyed, compared, copied, rendered and visited in a loop along their
// links: the walks must give what a recursive walk gives, a difference at any
// level of a chain must be seen, and the visitor's hooks must come in the
// same order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

struct ChainCase {
    const char* name;
    Dialect dialect;
    std::string head;  // the text before the chain
    std::string first;
    std::string link;  // repeated after `first`
    std::string odd;   // a link that differs from `link` in one member
};

std::string chain(const ChainCase& c, int n, int odd_at) {
    std::string s = c.head + c.first;
    for (int i = 0; i < n; ++i) s += i == odd_at ? c.odd : c.link;
    return s;
}

const ChainCase kChains[] = {
    {"subscripts", Dialect::DuckDb, "SELECT ", "a", "[1]", "[2]"},
    {"slices", Dialect::DuckDb, "SELECT ", "a", "[1:2]", "[1:3]"},
    {"paths", Dialect::Snowflake, "SELECT ", "v", ":b", ":c"},
    {"and chain", Dialect::Generic, "SELECT 1 WHERE ", "a", " AND a", " AND b"},
    {"operators", Dialect::Generic, "SELECT ", "x", " + 1", " - 1"},
    {"union chain", Dialect::Generic, "", "SELECT 1", " UNION ALL SELECT 1", " UNION SELECT 1"},
    {"mixed", Dialect::DuckDb, "SELECT ", "a", "[1] + b", "[1] * b"},
};

TEST(ChainWalk, DifferencesAtAnyLevelAreSeen) {
    constexpr int n = 3000;
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        const std::string plain = chain(c, n, -1);
        const auto tree = testing::parse_ok(plain, c.dialect);
        EXPECT_EQ(to_sql(tree), plain);
        auto copy = tree;
        EXPECT_TRUE(copy == tree);
        for (int odd_at : {0, n / 2, n - 1}) {
            const auto other = testing::parse_ok(chain(c, n, odd_at), c.dialect);
            EXPECT_FALSE(other == tree) << "difference at link " << odd_at;
            EXPECT_FALSE(tree == other) << "difference at link " << odd_at;
        }
        // A chain one link shorter differs too.
        EXPECT_FALSE(testing::parse_ok(chain(c, n - 1, -1), c.dialect) == tree);
        // The copy owns its nodes: dropping the original leaves it whole.
        {
            auto dropped = tree;
            dropped.clear();
        }
        EXPECT_EQ(to_sql(copy), plain);
    }
}

struct Recorder : Visitor {
    std::vector<std::string> events;
    std::string stop_at;
    VisitControl pre_expr(const Expr& e) override {
        events.push_back("pre " + to_sql(e));
        return to_sql(e) == stop_at ? VisitControl::Stop : VisitControl::Continue;
    }
    VisitControl post_expr(const Expr& e) override {
        events.push_back("post " + to_sql(e));
        return VisitControl::Continue;
    }
    VisitControl pre_query(const Query& q) override {
        events.push_back("query " + to_sql(q));
        return VisitControl::Continue;
    }
};

TEST(ChainWalk, VisitorKeepsTheOrderOfARecursiveWalk) {
    // Colon paths and operators nest through their left operand; a run of
    // subscripts is one flat node whose root and indexes come in order.
    const auto tree = testing::parse_ok("SELECT v:a:b + 1 AND x[1][2]", Dialect::Snowflake);
    Recorder r;
    EXPECT_EQ(visit(tree[0], r), VisitControl::Continue);
    const std::vector<std::string> expected = {
        "query SELECT v:a:b + 1 AND x[1][2]",
        "pre v:a:b + 1 AND x[1][2]",
        "pre v:a:b + 1",
        "pre v:a:b",
        "pre v:a",
        "pre v",
        "post v",
        "post v:a",
        "post v:a:b",
        "pre 1",
        "post 1",
        "post v:a:b + 1",
        "pre x[1][2]",
        "pre x",
        "post x",
        "pre 1",
        "post 1",
        "pre 2",
        "post 2",
        "post x[1][2]",
        "post v:a:b + 1 AND x[1][2]",
    };
    EXPECT_EQ(r.events, expected);

    const auto unions = testing::parse_ok("SELECT a UNION SELECT b UNION (SELECT c)");
    Recorder u;
    visit(unions[0], u);
    const std::vector<std::string> union_expected = {
        "query SELECT a UNION SELECT b UNION (SELECT c)",
        "pre a",
        "post a",
        "pre b",
        "post b",
        "query SELECT c",
        "pre c",
        "post c",
    };
    EXPECT_EQ(u.events, union_expected);
}

TEST(ChainWalk, StopInsideAChainEndsTheWalk) {
    const auto tree = testing::parse_ok("SELECT a:b:c:d, z", Dialect::Snowflake);
    for (const char* stop_at : {"a:b:c:d", "a:b", "a"}) {
        Recorder r;
        r.stop_at = stop_at;
        EXPECT_EQ(visit(tree[0], r), VisitControl::Stop) << stop_at;
        EXPECT_EQ(r.events.back(), std::string("pre ") + stop_at);
    }
}

}  // namespace
}  // namespace quarn::sql
