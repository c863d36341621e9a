// Dashboard documents: every text gives success or exactly one message of one of
// the validator's three shapes, never a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dashboard/dashboard.hpp"
#include "json/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quarn::Status result = quarn::dashboard::validate_dashboard_json_text(text, "fuzz.json");
    const bool is_json = quarn::json::parse(text).ok();
    if (result.ok()) {
        if (!is_json) std::abort();
        return 0;
    }
    if (result.error().kind() != quarn::CoreError::Dashboard) std::abort();
    const std::string_view message = result.error().message();
    if (message == "Invalid dashboard JSON: fuzz.json") {
        if (is_json) std::abort();
    } else if (!is_json) {
        std::abort();
    } else if (!message.starts_with("expected ") &&
               !message.ends_with(
                   ": expected a Jinja expression like '{{ ui.label_value(...) }}'")) {
        std::abort();
    }
    return 0;
}
