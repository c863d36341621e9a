// Sections and their items.

#include <array>
#include <string>

#include "dashboard/checks.hpp"

namespace quarn::dashboard {

namespace {

// A string chart takes its title and width from the item itself. A mapping chart takes name, title
// and width from inside the mapping, and any title or width written beside it on the item is then
// not judged.
Status validate_chart_item(const json::Value& item, const json::Value& chart, const Place& place) {
    if (chart.is_string()) {
        if (chart.size() == 0) {
            return fail("expected " + place.str() + ".chart to be a non-empty chart name");
        }
        if (Status s = optional_string(item.find("title"), place.key("title")); !s) return s;
        return optional_positive_int(item.find("width"), place.key("width"));
    }
    if (chart.is_object()) {
        const Place chart_place = place.key("chart");
        if (Status s = required_string(chart.find("name"), chart_place.key("name"), "chart name");
            !s) {
            return s;
        }
        if (Status s = optional_string(chart.find("title"), chart_place.key("title")); !s) return s;
        return optional_positive_int(chart.find("width"), chart_place.key("width"));
    }
    return fail("expected " + place.str() + ".chart to be a chart name or mapping");
}

// The component value is judged as a macro expression, and width is read from the item, next to
// the component key.
Status validate_component_item(const json::Value& item, const json::Value& component,
                               const Place& place) {
    if (Status s = validate_macro_expression(component, place.key("component")); !s) return s;
    return optional_positive_int(item.find("width"), place.key("width"));
}

// A string markdown has its title on the item. A mapping has its title and a required text inside
// it. The item's width is not judged in either form.
Status validate_markdown_item(const json::Value& item, const json::Value& markdown,
                              const Place& place) {
    if (markdown.is_string()) {
        // The item's title comes first: a bad title is reported even for empty text.
        if (Status s = optional_string(item.find("title"), place.key("title")); !s) return s;
        if (markdown.size() == 0) {
            return fail("expected '" + place.key("markdown").str() + "' to be a non-empty string");
        }
        return ok_status();
    }
    if (markdown.is_object()) {
        const Place markdown_place = place.key("markdown");
        if (Status s = optional_string(markdown.find("title"), markdown_place.key("title")); !s) {
            return s;
        }
        return required_string(markdown.find("text"), markdown_place.key("text"), "string");
    }
    return fail("expected " + place.str() + ".markdown to be a string or mapping");
}

// Label and value are required, and note and delta are optional. Then the trend is checked, and
// last the width, which lives inside the metric mapping rather than on the item. Keys beside
// metric on the item are not judged.
Status validate_metric_item(const json::Value& metric, const Place& place) {
    if (!metric.is_object()) return fail("expected " + place.str() + ".metric to be a mapping");
    const Place metric_place = place.key("metric");
    if (Status s = required_string(metric.find("label"), metric_place.key("label"), "string"); !s) {
        return s;
    }
    if (Status s = required_string(metric.find("value"), metric_place.key("value"), "string"); !s) {
        return s;
    }
    if (Status s = optional_string(metric.find("note"), metric_place.key("note")); !s) return s;
    if (Status s = optional_string(metric.find("delta"), metric_place.key("delta")); !s) return s;
    // The trend check is given the item's place rather than metric_place, because it appends the
    // .metric.trend suffix itself.
    if (Status s = validate_metric_trend(metric, place); !s) return s;
    return optional_positive_int(metric.find("width"), metric_place.key("width"));
}

// number is the 1-based section count used by the two messages that name a section by number;
// every other message uses place. Checks run title, description, columns, items, charts, then
// presence, so a bad columns value is reported before missing items.
Status validate_section(const json::Value& section, std::size_t number, const Place& place) {
    if (!section.is_object()) {
        return fail("expected section " + std::to_string(number) + " to be a mapping");
    }
    if (Status s = optional_string(section.find("title"), place.key("title")); !s) return s;
    if (Status s = optional_string(section.find("description"), place.key("description")); !s) {
        return s;
    }
    if (Status s = validate_columns(section.find("columns"), place.key("columns")); !s) return s;

    // Presence alone counts: items set to an empty list satisfies the check below, which fails
    // only when both keys are absent.
    const json::Value* items = section.find("items");
    if (items != nullptr) {
        if (!items->is_list()) return fail("expected " + place.str() + ".items to be a list");
        const Place items_place = place.key("items");
        std::size_t position = 0;
        for (const json::Value& item : items->items()) {
            ++position;
            // Each item is checked at its own 1-based place, and the first failure stops the
            // section.
            if (Status s = validate_item(item, items_place.at(position)); !s) return s;
        }
    }
    const json::Value* charts = section.find("charts");
    if (charts != nullptr) {
        if (Status s = validate_charts(charts, place.key("charts")); !s) return s;
    }
    if (items == nullptr && charts == nullptr) {
        return fail("expected section " + std::to_string(number) + " to contain items or charts");
    }
    return ok_status();
}

}  // namespace

// Absence or null means there are no sections. The second section, for example, gets number 2 and
// the place kSections.at(2).
Status validate_sections(const json::Value* value) {
    if (value == nullptr || value->is_null()) return ok_status();
    if (!value->is_list()) return fail("expected 'sections' to be a list");
    // Sections read from `groups` are still named sections[i] in messages.
    static constexpr Place kSections("sections");
    std::size_t number = 0;
    for (const json::Value& section : value->items()) {
        ++number;
        if (Status s = validate_section(section, number, kSections.at(number)); !s) return s;
    }
    return ok_status();
}

// A plain string is shorthand for a chart name and only needs to be non-empty.
Status validate_item(const json::Value& item, const Place& place) {
    if (item.is_string()) {
        if (item.size() == 0) {
            return fail("expected '" + place.str() + "' to be a non-empty chart name");
        }
        return ok_status();
    }
    if (!item.is_object())
        return fail("expected " + place.str() + " to be a chart name or mapping");

    // The kind is decided by which keys are present, whatever their values.
    static constexpr std::array<std::string_view, 4> kKinds = {"chart", "component", "markdown",
                                                               "metric"};
    std::size_t found = 0;
    std::size_t kind = 0;
    const json::Value* kind_value = nullptr;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (const json::Value* v = item.find(kKinds[k]); v != nullptr) {
            ++found;
            kind = k;
            kind_value = v;
        }
    }
    // Zero matches and two or more fail alike; an item with both chart and metric gives found = 2.
    // With exactly one match, kind and kind_value hold that key's index and value.
    if (found != 1) {
        return fail("expected " + place.str() +
                    " to define exactly one of chart, component, markdown, or metric");
    }
    // Indexes follow the order of kKinds, so reordering that array changes which validator each
    // key reaches. The default branch is index 3, metric.
    switch (kind) {
        case 0:
            return validate_chart_item(item, *kind_value, place);
        case 1:
            return validate_component_item(item, *kind_value, place);
        case 2:
            return validate_markdown_item(item, *kind_value, place);
        default:
            return validate_metric_item(*kind_value, place);
    }
}

// trend is optional. When it is present, it must be one of three exact lowercase words, and a
// delta key must sit beside it.
Status validate_metric_trend(const json::Value& metric, const Place& item_place) {
    const json::Value* trend = metric.find("trend");
    if (trend == nullptr) return ok_status();
    // as_string is taken only for a string, so a null or numeric trend gets the same message as an
    // unknown word.
    const std::string_view word = trend->is_string() ? trend->as_string() : std::string_view();
    if (!trend->is_string() || (word != "down" && word != "flat" && word != "up")) {
        return fail("expected '" + item_place.str() +
                    ".metric.trend' to be one of: down, flat, up");
    }
    // Only the presence of delta is tested here. Its value is judged by optional_string in
    // validate_metric_item, which runs before this call there.
    if (metric.find("delta") == nullptr) {
        const std::string place = item_place.str();
        return fail("expected '" + place + ".metric.trend' to come with a '" + place +
                    ".metric.delta'");
    }
    return ok_status();
}

}  // namespace quarn::dashboard
