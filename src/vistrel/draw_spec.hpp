#pragma once
// The table of chart types and the checks of a chart query's mappings and
// interactions against its chart type.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/models.hpp"

namespace quarn::vistrel {

// One chart type. Every text is constant data of the table, so a DrawSpec owns
// nothing and is passed by value.
struct DrawSpec {
    std::string_view name;  // canonical name
    std::span<const std::string_view> required;
    std::span<const std::string_view> allowed;  // in the order messages list them
    std::span<const std::string_view> interactions;
};

// The chart type of an accepted name (exact bytes; the aliases "point" and
// "tile" give scatter and heatmap), or nothing.
std::optional<DrawSpec> draw_spec(std::string_view name);

// The canonical names in alphabetical order, joined with ", ".
std::string_view supported_chart_types();

// The first problem of the VISUALISE mappings for this chart type, if any.
std::optional<std::string> validate_roles(const DrawSpec& spec,
                                          const std::vector<VisualiseMapping>& mappings);

// The first problem of the INTERACT names for this chart type, if any.
std::optional<std::string> validate_interactions(const DrawSpec& spec,
                                                 const std::vector<std::string>& interactions);

}  // namespace quarn::vistrel
