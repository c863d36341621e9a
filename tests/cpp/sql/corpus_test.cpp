// The coverage corpus (data/sql_coverage.tsv: the examples with the verdicts
// and error texts of the oracle, sqloxide 0.61.1) per dialect: every example
// the engine accepts round-trips (render, re-parse, equal tree, stable text);
// acceptance and error texts agree with the oracle except for the deliberate
// deviations listed in data/deviations.tsv (explained in docs/sql.md).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "test_util.hpp"

namespace quarn::sql {
namespace {

std::string unescape(const std::string& s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            o += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            o += s[i];
        }
    }
    return o;
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string x;
    while (std::getline(ss, x, '\t')) f.push_back(x);
    if (!line.empty() && line.back() == '\t') f.push_back("");
    return f;
}

TEST(Corpus, AgreesWithOracleExceptDeviations) {
    std::ifstream in(std::string(QUARN_SQL_TEST_DATA) + "/sql_coverage.tsv");
    ASSERT_TRUE(in) << "missing data file";
    std::set<std::pair<std::string, std::string>> deviations;
    {
        std::ifstream dv(std::string(QUARN_SQL_TEST_DATA) + "/deviations.tsv");
        std::string line;
        while (std::getline(dv, line)) {
            if (line.empty() || line[0] == '#') continue;
            auto f = split_tabs(line);
            if (f.size() >= 2) deviations.insert({f[0], unescape(f[1])});
        }
    }
    std::map<std::string, std::pair<int, int>> agreement;  // dialect -> (agree, total)
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto f = split_tabs(line);
        ASSERT_GE(f.size(), 3u) << line;
        ++rows;
        Dialect d = dialect_from_name(f[0]);
        bool accepts = f[1] == "1";
        std::string sql = unescape(f[2]);
        std::string error = f.size() > 3 ? unescape(f[3]) : "";
        auto r = parse_sql(sql, d);
        bool agree = r.ok() == accepts && (r.ok() || r.error().text() == error);
        auto& a = agreement[f[0]];
        ++a.second;
        if (agree) ++a.first;
        bool deviation = deviations.count({f[0], sql}) > 0;
        if (!deviation) {
            EXPECT_TRUE(agree) << f[0] << ": " << sql
                               << "\n oracle: " << (accepts ? "accepts" : error)
                               << "\n engine: " << (r.ok() ? "accepts" : r.error().text());
        }
        if (r.ok()) {
            SCOPED_TRACE(f[0] + ": " + sql);
            testing::round_trip(sql, d);
        }
    }
    EXPECT_GT(rows, 1000);
    for (const auto& [dialect, a] : agreement)
        std::cout << "[ agreement ] " << dialect << ": " << a.first << " / " << a.second << "\n";
}

}  // namespace
}  // namespace quarn::sql
