// Places, the shared checks and the four patterns of the dashboard validator.

#include "dashboard/checks.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "text/patterns.hpp"

namespace quarn::dashboard {

// Recurses to the root first, so the text reads from the outermost place inward. A list element
// adds only "[n]", while a key adds a dot unless it is top-level. For example sections → at(2) →
// key("items") → at(1) → key("metric") gives "sections[2].items[1].metric".
void Place::append_to(std::string& out) const {
    if (parent_ != nullptr) parent_->append_to(out);
    // A position of 0 marks a key, which is why list positions count from 1.
    if (position_ != 0) {
        out += '[';
        out += std::to_string(position_);
        out += ']';
        return;
    }
    if (parent_ != nullptr) out += '.';
    out += key_;
}

std::string Place::str() const {
    std::string out;
    append_to(out);
    return out;
}

CoreError fail(std::string message) { return CoreError(CoreError::Dashboard, std::move(message)); }

// Each pattern is compiled once per process: a function-local static is the
// once-only guard, and an RE2 object is immutable and safe to share between
// threads. The texts use Perl classes, which compile_unicode_pattern gives their
// Unicode meaning (\s is White_Space, \d any decimal digit).

const re2::RE2& dashboard_name_regex() {
    // The function-local static is initialised once even when threads race, and the compiled
    // pattern is never freed.
    static const re2::RE2* const re =
        text::compile_unicode_pattern(R"(^[A-Za-z0-9][A-Za-z0-9_.-]*$)");
    return *re;
}

const re2::RE2& filter_source_regex() {
    static const re2::RE2* const re = text::compile_unicode_pattern(
        R"(^source\(\s*['"]?[A-Za-z0-9_.-]+['"]?\s*,\s*['"]?[A-Za-z0-9_.-]+['"]?\s*\)$)");
    return *re;
}

const re2::RE2& column_track_regex() {
    static const re2::RE2* const re =
        text::compile_unicode_pattern(R"(^(\d+(?:\.\d+)?)(%|fr|px|rem|em|ch|vw|vh)$)");
    return *re;
}

const re2::RE2& macro_expression_regex() {
    static const re2::RE2* const re =
        text::compile_unicode_pattern(R"((?s)^\s*\{\{\s*.+?\s*\}\}\s*$)");
    return *re;
}

Status required_string(const json::Value* value, const Place& place, std::string_view noun) {
    // An absent member and a present member of the wrong type or empty get different messages.
    if (value == nullptr) return fail("expected non-empty '" + place.str() + "'");
    if (!value->is_string() || value->size() == 0) {
        std::string message = "expected '" + place.str() + "' to be a non-empty ";
        message += noun;
        return fail(std::move(message));
    }
    return ok_status();
}

Status optional_string(const json::Value* value, const Place& place) {
    if (value == nullptr || value->is_string()) return ok_status();
    return fail("expected '" + place.str() + "' to be a string");
}

Status optional_positive_int(const json::Value* value, const Place& place) {
    if (value == nullptr) return ok_status();
    // Only unsigned values from 1 up to the int64 maximum pass, so the value also fits a signed
    // 64-bit integer; 0, negative and fractional numbers fail.
    if (value->is_unsigned() && value->as_unsigned() >= 1 &&
        value->as_unsigned() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return ok_status();
    }
    return fail("expected '" + place.str() + "' to be a positive integer");
}

Status validate_charts(const json::Value* value, const Place& place) {
    if (value == nullptr) return ok_status();
    if (!value->is_list())
        return fail("expected '" + place.str() + "' to be a list of chart names");
    std::size_t position = 0;
    for (const json::Value& name : value->items()) {
        // Incremented before the check, so the first element is reported as [1].
        ++position;
        if (!name.is_string() || name.size() == 0) {
            return fail("expected '" + place.at(position).str() + "' to be a non-empty chart name");
        }
    }
    return ok_status();
}

Status validate_macro_expression(const json::Value& value, const Place& place) {
    if (!value.is_string() || value.size() == 0) {
        return fail("expected '" + place.str() + "' to be a non-empty macro expression");
    }
    const std::string_view text = value.as_string();
    // The pattern is anchored by ^ and $, so PartialMatch here requires the whole string to match.
    if (!re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()),
                                macro_expression_regex())) {
        return fail(place.str() + ": expected a Jinja expression like '{{ ui.label_value(...) }}'");
    }
    return ok_status();
}

}  // namespace quarn::dashboard
