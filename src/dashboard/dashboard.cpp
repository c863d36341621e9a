// The entry of the dashboard validator, the top-level members, filters and toolbar.

#include "dashboard/dashboard.hpp"

#include <initializer_list>
#include <string>
#include <utility>

#include "dashboard/checks.hpp"
#include "json/json.hpp"
#include "text/text.hpp"

namespace quarn::dashboard {

namespace {

// Compares by exact bytes, so "Dark" or " dark" matches no choice, and a value that is not a
// string matches nothing. The pointer is dereferenced at once, so every caller rules out null
// before calling.
bool is_string_equal_to_one_of(const json::Value* value,
                               std::initializer_list<std::string_view> choices) {
    if (!value->is_string()) return false;
    const std::string_view text = value->as_string();
    for (std::string_view choice : choices) {
        if (text == choice) return true;
    }
    return false;
}

// The name is required. as_string is reached only after required_string has let the value through,
// and the name pattern then decides which stems pass.
Status validate_name(const json::Value* value) {
    static constexpr Place kName("name");
    if (Status s = required_string(value, kName, "string"); !s) return s;
    const std::string_view name = value->as_string();
    if (!re2::RE2::PartialMatch(re2::StringPiece(name.data(), name.size()),
                                dashboard_name_regex())) {
        return fail(
            "expected 'name' to be a valid filename stem using letters, numbers, '.', '_', or '-'");
    }
    return ok_status();
}

// Checks one entry of the filters list in a fixed order: field, charts, control, then values. The
// first failure is returned, so a filter with both a bad field and bad values reports only the
// field.
Status validate_filter(const json::Value& filter, const Place& place) {
    if (!filter.is_object()) return fail("expected " + place.str() + " to be a mapping");

    if (Status s = required_string(filter.find("field"), place.key("field"), "string"); !s)
        return s;

    // An explicit null for charts is skipped here. Any other present value goes through the same
    // chart checks as the top-level charts list.
    if (const json::Value* charts = filter.find("charts");
        charts != nullptr && !charts->is_null()) {
        if (Status s = validate_charts(charts, place.key("charts")); !s) return s;
    }

    // An explicit null control is not skipped: it is not a string, so it fails with the choices
    // message.
    if (const json::Value* control = filter.find("control"); control != nullptr) {
        if (!is_string_equal_to_one_of(control, {"radio", "select", "toggle"})) {
            return fail("expected '" + place.str() +
                        ".control' to be one of: radio, select, toggle");
        }
    }

    // Unlike the other keys of a filter, values has no default, and its absence fails the filter.
    const json::Value* values = filter.find("values");
    if (values == nullptr) return fail("expected '" + place.str() + ".values' to be provided");
    // Each element must be a non-empty string and is reported by its 1-based position. For
    // example, a bad third element is named through values_place.at(3). An empty list passes,
    // since the loop has nothing to reject.
    if (values->is_list()) {
        const Place values_place = place.key("values");
        std::size_t position = 0;
        for (const json::Value& value : values->items()) {
            ++position;
            if (!value.is_string() || value.size() == 0) {
                return fail("expected '" + values_place.at(position).str() +
                            "' to be a non-empty string");
            }
        }
        return ok_status();
    }
    // The string form is trimmed of surrounding white space before the source pattern is tried, so
    // leading or trailing blanks alone do not fail it. A string that does not match falls through
    // to the shared message below, as does any value that is neither a list nor a string.
    if (values->is_string()) {
        const std::string_view source = text::trim(values->as_string());
        if (re2::RE2::PartialMatch(re2::StringPiece(source.data(), source.size()),
                                   filter_source_regex())) {
            return ok_status();
        }
    }
    return fail("expected '" + place.str() + ".values' to be a list or source(chart, field)");
}

}  // namespace

// Absent or null tags are accepted. Otherwise each element is judged in order, and the first that
// is not a non-empty string stops the check, named by its 1-based position.
Status validate_tags(const json::Value* value) {
    if (value == nullptr || value->is_null()) return ok_status();
    if (!value->is_list()) return fail("expected 'tags' to be a list of non-empty strings");
    static constexpr Place kTags("tags");
    std::size_t position = 0;
    for (const json::Value& tag : value->items()) {
        ++position;
        if (!tag.is_string() || tag.size() == 0) {
            return fail("expected '" + kTags.at(position).str() + "' to be a non-empty string");
        }
    }
    return ok_status();
}

// Only the exact words dark and light pass. Absence and null leave the theme unset and are
// accepted.
Status validate_theme(const json::Value* value) {
    if (value == nullptr || value->is_null() ||
        is_string_equal_to_one_of(value, {"dark", "light"})) {
        return ok_status();
    }
    return fail("expected 'theme' to be one of: dark, light");
}

// Same rule as validate_theme, with auto accepted as a third word.
Status validate_chart_theme(const json::Value* value) {
    if (value == nullptr || value->is_null() ||
        is_string_equal_to_one_of(value, {"auto", "dark", "light"})) {
        return ok_status();
    }
    return fail("expected 'chart_theme' to be one of: auto, dark, light");
}

// Each element is judged as a macro expression at its 1-based place. An empty list passes.
Status validate_summary(const json::Value* value) {
    if (value == nullptr || value->is_null()) return ok_status();
    if (!value->is_list()) return fail("expected 'summary' to be a list");
    static constexpr Place kSummary("summary");
    std::size_t position = 0;
    for (const json::Value& expression : value->items()) {
        ++position;
        if (Status s = validate_macro_expression(expression, kSummary.at(position)); !s) return s;
    }
    return ok_status();
}

// Filters are checked one at a time, and the first failing filter ends the walk, so later filters
// are not looked at.
Status validate_filters(const json::Value* value) {
    if (value == nullptr || value->is_null()) return ok_status();
    if (!value->is_list()) return fail("expected 'filters' to be a list");
    static constexpr Place kFilters("filters");
    std::size_t position = 0;
    for (const json::Value& filter : value->items()) {
        ++position;
        if (Status s = validate_filter(filter, kFilters.at(position)); !s) return s;
    }
    return ok_status();
}

// Both true and false pass without further checks. Only a mapping has its keys judged, and keys
// other than the four below are not looked at.
Status validate_toolbar(const json::Value* value) {
    if (value == nullptr || value->is_bool()) return ok_status();
    if (!value->is_object()) return fail("expected 'toolbar' to be a boolean or mapping");

    if (const json::Value* enabled = value->find("enabled");
        enabled != nullptr && !enabled->is_bool()) {
        return fail("expected 'toolbar.enabled' to be true or false");
    }
    if (const json::Value* visibility = value->find("visibility");
        visibility != nullptr && !is_string_equal_to_one_of(visibility, {"private", "public"})) {
        return fail("expected 'toolbar.visibility' to be one of: private, public");
    }
    // Only the unsigned integer kind passes, so a negative number or a quoted "3" fails.
    if (const json::Value* stars = value->find("stars");
        stars != nullptr && !stars->is_unsigned()) {
        return fail("expected 'toolbar.stars' to be a non-negative integer");
    }
    if (const json::Value* actions = value->find("actions"); actions != nullptr) {
        if (!actions->is_list()) return fail("expected 'toolbar.actions' to be a list");
        std::size_t position = 0;
        for (const json::Value& action : actions->items()) {
            ++position;
            // The position here is spelled out by hand instead of through a Place, counting from
            // 1. Null or any word other than share and visibility fails, and an empty actions list
            // passes.
            if (!is_string_equal_to_one_of(&action, {"share", "visibility"})) {
                return fail("expected 'toolbar.actions[" + std::to_string(position) +
                            "]' to be one of: share, visibility");
            }
        }
    }
    return ok_status();
}

// Members are checked in the fixed order below, and the first failure is returned. For example, a
// document with both a bad name and a bad layout reports only the name. root refers into parsed
// and is used only while parsed is alive.
Status validate_dashboard_json_text(std::string_view text, std::string_view path) {
    auto parsed = json::parse(text);
    if (!parsed) {
        // The reader's own account of the fault is deliberately not shown.
        std::string message = "Invalid dashboard JSON: ";
        message += path;
        return fail(std::move(message));
    }
    const json::Value& root = parsed.value().root();
    if (!root.is_object()) return fail("expected a YAML mapping");

    static constexpr Place kTitle("title");
    static constexpr Place kDescription("description");
    static constexpr Place kOwner("owner");
    static constexpr Place kCharts("charts");

    if (Status s = validate_name(root.find("name")); !s) return s;
    if (Status s = required_string(root.find("title"), kTitle, "string"); !s) return s;
    if (Status s = optional_string(root.find("description"), kDescription); !s) return s;
    if (Status s = optional_string(root.find("owner"), kOwner); !s) return s;
    if (Status s = validate_theme(root.find("theme")); !s) return s;
    if (Status s = validate_chart_theme(root.find("chart_theme")); !s) return s;
    if (Status s = validate_tags(root.find("tags")); !s) return s;
    if (Status s = validate_charts(root.find("charts"), kCharts); !s) return s;
    if (Status s = validate_filters(root.find("filters")); !s) return s;
    if (Status s = validate_toolbar(root.find("toolbar")); !s) return s;
    if (Status s = validate_summary(root.find("summary")); !s) return s;
    if (Status s = validate_layout(root.find("layout")); !s) return s;

    // `groups` is the older name of `sections`; it is read only when the document
    // has no `sections` key at all (a `sections` of null still hides it).
    const json::Value* sections = root.find("sections");
    if (sections == nullptr) sections = root.find("groups");
    return validate_sections(sections);
}

}  // namespace quarn::dashboard
