// Chart query files: every input gives a result or one message. The first byte
// picks the dialect so that all four SQL readers are exercised.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vistrel/vistrel.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view kDialects[] = {"generic", "duckdb", "BigQuery", "snowflake"};
    if (size == 0) return 0;
    const std::string_view dialect = kDialects[data[0] % 4];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto result = quarn::vistrel::parse_vistrel_text(text, "fuzz", std::nullopt, dialect);
    if (result) {
        const auto& query = result.value();
        // What a successful parse promises.
        if (query.visualise.empty() || query.draw_type.empty() || query.sql.empty()) std::abort();
        if (query.sql_warning &&
            (query.has_order_by || query.sql_selects_star || !query.sql_columns.empty())) {
            std::abort();
        }
        for (const auto& [key, value] : query.config) {
            if (value < 1 || (key != "width" && key != "height")) std::abort();
        }
    } else if (result.error().message().empty()) {
        std::abort();
    }
    return 0;
}
