/*
 * Holds a constant, name-sorted table of chart types, searched by exact name, and checks a chart
 * query's VISUALISE mappings and INTERACT names against one row. Each row's role and interaction
 * lists are views of shared static arrays, so a DrawSpec copies no text. validate_roles sends
 * table to its own check and, for the other types, reports the first of: a bare column, a y on
 * histogram, a role the type does not allow, a required role that is missing.
 * validate_interactions reports the first name outside the row's list.
 */
#include "vistrel/draw_spec.hpp"

#include <algorithm>
#include <array>

namespace quarn::vistrel {
namespace {

using Names = std::span<const std::string_view>;

// Arrays shared by several rows; every DrawSpec span views one of them, and their static storage
// outlives any returned spec.
constexpr std::string_view kXY[] = {"x", "y"};
constexpr std::string_view kX[] = {"x"};
constexpr std::string_view kXYColor[] = {"x", "y", "color"};
constexpr std::string_view kXColor[] = {"x", "color"};
constexpr std::string_view kValue[] = {"value"};
constexpr std::string_view kValueCompare[] = {"value", "compare"};
constexpr std::string_view kColumn[] = {"column"};
constexpr std::string_view kAllInteractions[] = {"legend_filter", "tooltip", "zoom"};
constexpr std::string_view kTooltipZoom[] = {"tooltip", "zoom"};

// accepted is the lookup key and spec.name the canonical name, so only the alias rows "point" and
// "tile" differ between them.
struct Row {
    std::string_view accepted;
    DrawSpec spec;
};

// Sorted by accepted name for the binary search below.
constexpr std::array<Row, 12> kTable{{
    {"area", {"area", kXY, kXYColor, kAllInteractions}},
    {"bar", {"bar", kXY, kXYColor, kAllInteractions}},
    {"boxplot", {"boxplot", kXY, kXYColor, kTooltipZoom}},
    {"heatmap", {"heatmap", kXYColor, kXYColor, kTooltipZoom}},
    {"histogram", {"histogram", kX, kXColor, kAllInteractions}},
    {"kpi", {"kpi", kValue, kValueCompare, {}}},
    {"line", {"line", kXY, kXYColor, kAllInteractions}},
    {"pie", {"pie", kXY, kXYColor, kAllInteractions}},
    {"point", {"scatter", kXY, kXYColor, kAllInteractions}},
    {"scatter", {"scatter", kXY, kXYColor, kAllInteractions}},
    {"table", {"table", {}, kColumn, {}}},
    {"tile", {"heatmap", kXYColor, kXYColor, kTooltipZoom}},
}};

// lower_bound in draw_spec needs this order, so a row added out of place fails the build instead
// of making lookups miss.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const Row& a, const Row& b) { return a.accepted < b.accepted; }));

bool contains(Names names, std::string_view value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// For example, {"x", "y", "color"} gives "x, y, color".
std::string join(Names names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

// The checks run in a fixed order (role, lone *, repeats), and the first failure is the message;
// for example 'a AS x' fails at once.
std::optional<std::string> validate_table_roles(const std::vector<VisualiseMapping>& mappings) {
    for (const auto& m : mappings) {
        if (m.role != "column") {
            return "table lists its columns without roles; write 'VISUALISE " + m.field +
                   ", ...' or 'VISUALISE *', not '" + m.field + " AS " + m.role + "'";
        }
    }
    // A single "*" passes; it is rejected only next to other mappings.
    if (mappings.size() > 1) {
        for (const auto& m : mappings) {
            if (m.field == "*")
                return std::string("VISUALISE * already lists every column; write it alone");
        }
    }
    // Mappings are few (one VISUALISE line), but a hostile line may hold many
    // items: a sorted copy keeps the duplicate search n log n.
    std::vector<std::pair<std::string_view, std::size_t>> seen;
    seen.reserve(mappings.size());
    for (std::size_t i = 0; i < mappings.size(); ++i) seen.emplace_back(mappings[i].field, i);
    // Stable order keeps equal fields in line order. For example, fields b, a, b, a sort to (a,1),
    // (a,3), (b,0), (b,2); repeats are seen at 3 and 2, the minimum is 2, so 'b' is named.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first mapping (in line order) that repeats an earlier field.
    std::size_t first_repeat = mappings.size();
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].first == seen[i - 1].first)
            first_repeat = std::min(first_repeat, seen[i].second);
    }
    if (first_repeat < mappings.size()) {
        return "table lists column '" + mappings[first_repeat].field + "' twice";
    }
    return std::nullopt;
}

std::string_view missing_roles_message(std::string_view name) {
    if (name == "kpi") return "kpi requires a value mapping";
    if (name == "heatmap") return "heatmap requires x, y and color mappings";
    if (name == "histogram") return "histogram requires an x mapping";
    return "VISUALISE requires x and y mappings";
}

}  // namespace

// Bytes are compared exactly, so "Bar" gives nothing; lower_bound lands on the first row not below
// the name, and a different key there means no such type.
std::optional<DrawSpec> draw_spec(std::string_view name) {
    auto it = std::lower_bound(kTable.begin(), kTable.end(), name,
                               [](const Row& row, std::string_view n) { return row.accepted < n; });
    if (it == kTable.end() || it->accepted != name) return std::nullopt;
    return it->spec;
}

// Lists canonical names only, not the aliases; it is written by hand, apart from the table.
std::string_view supported_chart_types() {
    return "area, bar, boxplot, heatmap, histogram, kpi, line, pie, scatter, table";
}

std::optional<std::string> validate_roles(const DrawSpec& spec,
                                          const std::vector<VisualiseMapping>& mappings) {
    if (spec.name == "table") return validate_table_roles(mappings);

    const std::string allowed = join(spec.allowed);
    for (const auto& m : mappings) {
        // A bare field arrives with role "column"; the message suggests the type's first allowed
        // role, e.g. "write 'f AS x'" for bar.
        if (m.role == "column") {
            std::string out(spec.name);
            out += " maps each column to a role (" + allowed + "); write '" + m.field + " AS ";
            out += spec.allowed.front();
            out += "', or DRAW table to list columns";
            return out;
        }
    }
    // y is outside histogram's allowed roles anyway; this check runs first only to give the
    // specific message.
    if (spec.name == "histogram") {
        for (const auto& m : mappings) {
            if (m.role == "y") {
                return std::string(
                    "histogram counts the rows in each bin of x and takes no y mapping");
            }
        }
    }
    // Roles are compared byte for byte, so a role written "X" is not the allowed "x".
    for (const auto& m : mappings) {
        if (!contains(spec.allowed, m.role)) {
            std::string out(spec.name);
            out += " does not take a '" + m.role + "' mapping; it takes " + allowed;
            return out;
        }
    }
    // One message per chart type, not per missing role: heatmap without color and without y gives
    // the same text.
    for (std::string_view role : spec.required) {
        const bool mapped = std::any_of(mappings.begin(), mappings.end(),
                                        [&](const VisualiseMapping& m) { return m.role == role; });
        if (!mapped) return std::string(missing_roles_message(spec.name));
    }
    return std::nullopt;
}

std::optional<std::string> validate_interactions(const DrawSpec& spec,
                                                 const std::vector<std::string>& interactions) {
    // kpi and table have empty lists, so any name reaches their messages; an empty INTERACT list
    // passes every type.
    for (const auto& interaction : interactions) {
        if (contains(spec.interactions, interaction)) continue;
        if (spec.name == "kpi")
            return std::string("kpi takes no INTERACT clause: it is one number");
        if (spec.name == "table") {
            return std::string(
                "table takes no INTERACT clause: its rows are the picture, and every column is "
                "already readable");
        }
        std::string out = interaction + " interaction is not supported for ";
        out += spec.name;
        out += " charts";
        return out;
    }
    return std::nullopt;
}

}  // namespace quarn::vistrel
