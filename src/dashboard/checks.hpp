#pragma once
// The checks of the dashboard validator, one per member or shape of the document.
//
// Every check is given a value of the parsed tree, or nullptr when the member is
// absent (a member whose value is JSON null is present), and gives success or a
// CoreError of kind Dashboard with the first problem's message. A check only reads
// the tree and stops at its first problem.

#include <re2/re2.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core_error.hpp"
#include "json/json.hpp"

namespace quarn::dashboard {

// The place of a value in the document, as messages name it: keys joined by dots,
// list positions in square brackets counted from 1 (sections[2].items[1].metric).
//
// A place is a chain of small records on the stack of the walk, each pointing to
// its parent; nothing is formatted until a message needs the text, so walking a
// large valid document builds no strings. A child must not outlive its parent, so
// children are made only from named places (never from a temporary).
class Place {
  public:
    // A top-level member of the document.
    explicit constexpr Place(std::string_view key) noexcept : key_(key) {}

    // The member `key` of the mapping at this place.
    Place key(std::string_view key) const& noexcept { return Place(this, key, 0); }
    // The element at `position` (counted from 1) of the list at this place.
    Place at(std::size_t position) const& noexcept { return Place(this, {}, position); }
    // A child of a temporary would point to a place that is about to end.
    Place key(std::string_view key) const&& = delete;
    Place at(std::size_t position) const&& = delete;

    std::string str() const;
    void append_to(std::string& out) const;

  private:
    constexpr Place(const Place* parent, std::string_view key, std::size_t position) noexcept
        : parent_(parent), key_(key), position_(position) {}

    const Place* parent_ = nullptr;
    std::string_view key_;
    std::size_t position_ = 0;  // 0: this place is a key
};

// A failure with this message.
CoreError fail(std::string message);

// The process-wide patterns, compiled on first use and shared read-only.
const re2::RE2& dashboard_name_regex();
const re2::RE2& filter_source_regex();
const re2::RE2& column_track_regex();
const re2::RE2& macro_expression_regex();

// Shared checks.
Status required_string(const json::Value* value, const Place& place, std::string_view noun);
Status optional_string(const json::Value* value, const Place& place);
Status optional_positive_int(const json::Value* value, const Place& place);
Status validate_charts(const json::Value* value, const Place& place);
Status validate_macro_expression(const json::Value& value, const Place& place);

// Top-level members.
Status validate_tags(const json::Value* value);
Status validate_theme(const json::Value* value);
Status validate_chart_theme(const json::Value* value);
Status validate_summary(const json::Value* value);
Status validate_filters(const json::Value* value);
Status validate_toolbar(const json::Value* value);
Status validate_layout(const json::Value* value);
Status validate_sections(const json::Value* value);

// Column definitions (of the layout and of each section).
Status validate_columns(const json::Value* value, const Place& place);
std::vector<std::string_view> split_column_tracks(std::string_view text);
Status validate_column_track_str(std::string_view track, const Place& place);

// Sections and items.
Status validate_item(const json::Value& item, const Place& place);
Status validate_metric_trend(const json::Value& metric, const Place& item_place);

}  // namespace quarn::dashboard
