// libFuzzer harness of the SQL engine: tokenize (tokens must tile the text with
// consistent positions) and parse the input in each of the four dialects; whatever parses is
// rendered, the rendering re-parsed and compared with the first tree (equal trees, stable text),
// visited and copied. Built with QUARN_FUZZ=ON (clang, ASan + UBSan); seeds in fuzz/seeds/sql.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sql/sql.hpp"

using namespace quarn::sql;

namespace {
struct CountAll : Visitor {
    std::size_t n = 0;
    VisitControl pre_expr(const Expr&) override {
        ++n;
        return VisitControl::Continue;
    }
    VisitControl pre_query(const Query&) override {
        ++n;
        return VisitControl::Continue;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (Dialect d : {Dialect::Generic, Dialect::DuckDb, Dialect::BigQuery, Dialect::Snowflake}) {
        // Tokens cover the text without gaps, in order, and their positions
        // agree with counting lines and characters from the start.
        if (auto toks = tokenize(text, d); toks.ok()) {
            std::uint32_t at = 0;
            Location loc{1, 1};
            for (const Token& t : toks.value()) {
                if (t.begin != at || t.end <= t.begin ||
                    t.text != text.substr(t.begin, t.end - t.begin))
                    std::abort();
                if (t.start != loc) std::abort();
                loc = location_after(t.text, loc);
                if (t.stop != loc) std::abort();
                at = t.end;
            }
            if (at != text.size()) std::abort();
        }
        auto first = parse_sql(text, d);
        if (!first.ok()) {
            if (first.error().message.empty()) std::abort();
            continue;
        }
        std::string rendered = to_sql(first.value());
        auto second = parse_sql(rendered, d);
        if (!second.ok()) {
            std::fprintf(stderr, "rendering does not parse (%s):\n%s\n%s\n",
                         std::string(dialect_name(d)).c_str(), rendered.c_str(),
                         second.error().text().c_str());
            std::abort();
        }
        if (!(second.value() == first.value())) {
            std::fprintf(stderr, "re-parse differs (%s):\n%s\n",
                         std::string(dialect_name(d)).c_str(), rendered.c_str());
            std::abort();
        }
        if (to_sql(second.value()) != rendered) {
            std::fprintf(stderr, "rendering unstable (%s):\n%s\n",
                         std::string(dialect_name(d)).c_str(), rendered.c_str());
            std::abort();
        }
        CountAll c;
        for (const auto& s : first.value()) visit(s, c);
        auto copy = first.value();
        if (!(copy == first.value())) std::abort();
    }
    return 0;
}
