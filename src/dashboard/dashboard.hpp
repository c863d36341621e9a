#pragma once
// The dashboard validator: reads a dashboard JSON document and either accepts it
// or reports its first problem as one message that names the offending place.

#include <string_view>

#include "core_error.hpp"

namespace quarn::dashboard {

// Checks the document `text`. `path` is the document's file path as the caller
// gives it; it appears only in the message for text that is not JSON. Fails with a
// CoreError of kind Dashboard carrying exactly one message.
Status validate_dashboard_json_text(std::string_view text, std::string_view path);

}  // namespace quarn::dashboard
