// Tree nodes come from a per-thread cache of released blocks: trees built on
// one thread and dropped on another, then built again from the recycled
// blocks, must come out whole and equal to trees built from fresh memory.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

std::vector<std::string> statements() {
    std::vector<std::string> out;
    for (int i = 0; i < 300; ++i) {
        out.push_back("WITH t AS (SELECT a, b FROM s WHERE c > " + std::to_string(i) +
                      ") SELECT a, sum(b) OVER (PARTITION BY a ORDER BY b) AS x, CASE WHEN a "
                      "THEN 1 ELSE 2 END FROM t JOIN u ON t.a = u.a GROUP BY a ORDER BY x");
    }
    return out;
}

std::vector<std::vector<Statement>> parse_all(const std::vector<std::string>& texts) {
    std::vector<std::vector<Statement>> out;
    for (const auto& t : texts) {
        auto r = parse_sql(t, Dialect::Generic);
        EXPECT_TRUE(r.ok()) << r.error().text();
        if (r.ok()) out.push_back(std::move(r.value()));
    }
    return out;
}

TEST(NodePool, TreesDroppedOnAnotherThreadAndBuiltAgain) {
    const auto texts = statements();
    detail::node_cache_trim();
    const auto reference = parse_all(texts);  // fresh memory
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<Statement>> built;
        std::thread producer([&] { built = parse_all(texts); });
        producer.join();
        // Dropped here, on the main thread, whose cache takes the blocks.
        built.clear();
        auto again = parse_all(texts);  // from the recycled blocks
        ASSERT_EQ(again.size(), reference.size());
        for (std::size_t k = 0; k < again.size(); ++k) {
            ASSERT_EQ(again[k], reference[k]) << texts[k];
            ASSERT_EQ(to_sql(again[k]), to_sql(reference[k]));
        }
        // And the other way round: built here, dropped on a thread.
        std::thread consumer([v = std::move(again)]() mutable { v.clear(); });
        consumer.join();
    }
}

}  // namespace
}  // namespace quarn::sql
