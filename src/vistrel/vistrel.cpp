/*
 * Reads a chart query text: lines before the first one starting with VISUALISE or VISUALIZE are
 * the SQL, and that line and every later non-blank line are directives. parse_vistrel_text splits
 * the lines, joins the SQL lines, reads facts from the SQL (which never fails), parses the
 * mappings from the VISUALISE line, then passes each later line through read_directive, which
 * tries DRAW, LABEL, CONFIG and INTERACT in turn, filling one DirectiveState. The result is
 * checked against the chart type's DrawSpec and copied into a ChartQuery; the first error ends the
 * parse.
 */
#include "vistrel/vistrel.hpp"

#include <algorithm>
#include <charconv>

#include "text/patterns.hpp"
#include "text/text.hpp"
#include "vistrel/draw_spec.hpp"
#include "vistrel/read_sql.hpp"

namespace quarn::vistrel {
namespace {

using text::trim;
using text::trim_start;

// Every error this parser reports has the Query kind.
CoreError query_error(std::string message) {
    return CoreError(CoreError::Query, std::move(message));
}

// Lines end at a line feed; a carriage return right before it goes with it. A
// last piece without a line feed is a line only when it is not empty.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t end = lf;
        // The end > start guard keeps an empty line (LF right at start) from reading before it;
        // only one CR is dropped, so "a\r\r\n" gives "a\r", and "\r\n" gives an empty line.
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// The keyword is matched ignoring ASCII case; the result is the text after it, with leading white
// space trimmed.
std::optional<std::string_view> strip_visualise(std::string_view line) {
    const std::string_view s = trim_start(line);
    if (auto rest = strip_keyword(s, "VISUALISE")) return rest;
    return strip_keyword(s, "VISUALIZE");
}

// Whether a line begins the directive section. The first byte that is not
// ASCII white space settles most lines at once: an ASCII byte other than v or V
// cannot start either keyword. The rest take the full test, which looks only
// at the start of the line (trimming its end could not change the answer).
bool begins_directives(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
    if (i == line.size()) return false;
    const auto first = static_cast<unsigned char>(line[i]);
    if (first < 0x80 && first != 'v' && first != 'V') return false;
    return strip_visualise(line).has_value();
}

// Calls `piece` for each comma-separated piece of `s`, empty ones included;
// stops at the first error it returns.
template <class Fn>
std::optional<CoreError> for_each_comma_piece(std::string_view s, Fn&& piece) {
    // Pieces are not trimmed: "a,,b" gives "a", "", "b", an empty string gives one empty piece,
    // and a trailing comma gives a last empty piece.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        const std::string_view item = s.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (auto err = piece(item)) return err;
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
    }
}

Result<std::vector<VisualiseMapping>> read_visualise(std::string_view rest) {
    std::vector<VisualiseMapping> mappings;
    // Each piece is tried as "field AS role", then as a bare field or *, which gets the role
    // "column". An empty piece fits neither pattern, so "a,,b", a trailing comma or an empty
    // VISUALISE line is an error.
    auto err = for_each_comma_piece(rest, [&](std::string_view item) -> std::optional<CoreError> {
        std::string field;
        std::string role;
        if (re2::RE2::FullMatch(item, mapping_regex(), &field, &role)) {
            mappings.push_back({std::move(field), std::move(role)});
        } else if (re2::RE2::FullMatch(item, column_regex(), &field)) {
            mappings.push_back({std::move(field), "column"});
        } else {
            return query_error("invalid VISUALISE mapping: " + std::string(trim(item)));
        }
        return std::nullopt;
    });
    if (err) return *std::move(err);
    return mappings;
}

// An optional sign, then one or more ASCII digits and nothing else, within the
// signed 64-bit range.
std::optional<std::int64_t> read_config_integer(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // from_chars reports result_out_of_range for more than 2^64 - 1, which is rejected with the
    // other failures.
    std::uint64_t magnitude = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, magnitude);
    // from_chars accepts digits only here: no sign is left and no white space
    // or base prefix is read.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // 2^63 - 1; a negative number may reach one more. For example "-9223372036854775808" gives
    // INT64_MIN, while "9223372036854775808" is rejected.
    constexpr std::uint64_t kMaxPositive = 9223372036854775807ULL;
    if (negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// Value of a LABEL line: one pair of matching quotes around it is dropped.
std::string unquote_label(std::string_view value) {
    // For example "'Revenue'" gives Revenue and "' x '" gives x; "'a\"" and a lone quote stay as
    // written.
    value = trim(value);
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '\'' || first == '"') && value.back() == first) {
            value = trim(value.substr(1, value.size() - 2));
        }
    }
    return std::string(value);
}

// Compared after lower-casing and turning hyphens into underscores.
constexpr std::string_view kInteractionNames[] = {"zoom", "tooltip", "legend_filter"};

// One state per parse: a later DRAW replaces an earlier one, a repeated LABEL or CONFIG key keeps
// its last value, and interactions collect in first-seen order without repeats.
struct DirectiveState {
    std::optional<DrawSpec> draw;
    std::map<std::string, std::string> labels;
    std::map<std::string, std::int64_t> config;
    std::vector<std::string> interactions;
};

// DRAW with a word after it; nothing when the line is not such a line.
std::optional<Status> try_draw(std::string_view line, DirectiveState& state) {
    auto rest = strip_keyword(line, "DRAW");
    // The line is already trimmed, so an empty rest means DRAW alone; that falls through to
    // "unrecognised vistrel directive".
    if (!rest || rest->empty()) return std::nullopt;
    // The rest starts with a non-space character; the word runs to the next
    // white space.
    std::size_t end = 0;
    while (end < rest->size()) {
        char32_t c;
        // Decoding UTF-8 lets Unicode white space end the word as well; whatever follows the word
        // is ignored, so "DRAW bar chart" draws bar.
        const std::size_t len = text::decode_utf8(*rest, end, c);
        if (text::is_white_space(c)) break;
        end += len;
    }
    // Lower-cased because draw_spec compares exact bytes: "DRAW Bar" gives bar, while "DRAW bar,"
    // looks up "bar," and fails.
    const std::string word = text::to_lower(rest->substr(0, end));
    auto spec = draw_spec(word);
    if (!spec) {
        std::string message = "unsupported chart type '" + word + "'; supported chart types: ";
        message += supported_chart_types();
        return query_error(std::move(message));
    }
    state.draw = spec;
    return ok_status();
}

std::optional<Status> try_label(std::string_view line, DirectiveState& state) {
    auto pair = parse_key_value_directive(line, "LABEL");
    if (!pair) return std::nullopt;
    // The key comes lower-cased from parse_key_value_directive; the value keeps its case.
    state.labels.insert_or_assign(std::move(pair->first), unquote_label(pair->second));
    return ok_status();
}

std::optional<Status> try_config(std::string_view line, DirectiveState& state) {
    auto pair = parse_key_value_directive(line, "CONFIG");
    if (!pair) return std::nullopt;
    auto& [key, value] = *pair;
    // The key is already lower-cased, so "Width" is accepted.
    if (key != "width" && key != "height") {
        return query_error("unsupported CONFIG key '" + key + "'; supported keys: width, height");
    }
    auto number = read_config_integer(value);
    // Zero, negatives and text such as "600px" are rejected; the value was trimmed before.
    if (!number || *number < 1) {
        return query_error("invalid CONFIG " + key + ": expected a positive integer");
    }
    state.config.insert_or_assign(std::move(key), *number);
    return ok_status();
}

std::optional<Status> try_interact(std::string_view line, DirectiveState& state) {
    auto rest = strip_keyword(line, "INTERACT");
    if (!rest) return std::nullopt;
    auto err = for_each_comma_piece(*rest, [&](std::string_view piece) -> std::optional<CoreError> {
        // For example " Legend-Filter " becomes legend_filter; empty pieces are skipped, so
        // "INTERACT zoom," is accepted.
        std::string name = text::to_lower(trim(piece));
        for (char& c : name) {
            if (c == '-') c = '_';
        }
        if (name.empty()) return std::nullopt;
        if (std::find(std::begin(kInteractionNames), std::end(kInteractionNames), name) ==
            std::end(kInteractionNames)) {
            return query_error("unsupported interaction '" + name +
                               "'; supported interactions: legend_filter, tooltip, zoom");
        }
        if (std::find(state.interactions.begin(), state.interactions.end(), name) ==
            state.interactions.end()) {
            state.interactions.push_back(std::move(name));
        }
        return std::nullopt;
    });
    if (err) return *std::move(err);
    // The list holds every earlier INTERACT line, so a bare INTERACT after one that named
    // interactions passes.
    if (state.interactions.empty())
        return query_error("INTERACT requires at least one interaction");
    return ok_status();
}

// Each try_ function returns nothing only when the line is not its kind; a VISUALISE line after
// the first, or a LABEL without "=>", falls through to the last error.
Status read_directive(std::string_view line, DirectiveState& state) {
    if (auto status = try_draw(line, state)) return *std::move(status);
    if (auto status = try_label(line, state)) return *std::move(status);
    if (auto status = try_config(line, state)) return *std::move(status);
    if (auto status = try_interact(line, state)) return *std::move(status);
    return query_error("unrecognised vistrel directive: " + std::string(line));
}

}  // namespace

const re2::RE2& mapping_regex() {
    // Compiled on the first call; the field may hold dots (t.amount) and the role is one word.
    static const re2::RE2* const pattern =
        text::compile_unicode_pattern(R"(^\s*([A-Za-z_][\w.]*)\s+AS\s+([A-Za-z_][\w]*)\s*$)");
    return *pattern;
}

const re2::RE2& column_regex() {
    static const re2::RE2* const pattern =
        text::compile_unicode_pattern(R"(^\s*([A-Za-z_][\w.]*|\*)\s*$)");
    return *pattern;
}

// Only a prefix of the line is compared, and trailing white space of the rest is kept.
std::optional<std::string_view> strip_keyword(std::string_view line, std::string_view keyword) {
    const std::string_view s = trim_start(line);
    if (!text::starts_with_ignore_ascii_case(s, keyword)) return std::nullopt;
    return trim_start(s.substr(keyword.size()));
}

std::optional<std::pair<std::string, std::string>> parse_key_value_directive(
    std::string_view line, std::string_view keyword) {
    auto rest = strip_keyword(line, keyword);
    if (!rest) return std::nullopt;
    // Split at the first "=>": "LABEL x => a => b" gives key x and value "a => b"; the key may be
    // empty.
    const std::size_t arrow = rest->find("=>");
    if (arrow == std::string_view::npos) return std::nullopt;
    return std::pair{text::to_lower(trim(rest->substr(0, arrow))),
                     std::string(trim(rest->substr(arrow + 2)))};
}

Result<ChartQuery> parse_vistrel_text(std::string_view text, std::string_view name,
                                      std::optional<std::string_view> path,
                                      std::string_view dialect) {
    const std::vector<std::string_view> lines = split_lines(text);

    std::size_t first_directive = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (begins_directives(lines[i])) {
            first_directive = i;
            break;
        }
    }
    std::vector<std::string_view> directives;
    // From the first directive on, every line is a directive: SQL written after VISUALISE is read
    // as a directive and fails.
    for (std::size_t i = first_directive; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (!line.empty()) directives.push_back(line);
    }
    if (directives.empty()) return query_error("missing VISUALISE section");

    std::string joined;
    if (first_directive > 0) {
        const std::string_view& last = lines[first_directive - 1];
        // The lines are views into text, so this byte span bounds the joined size: dropped CRs
        // only shrink it.
        joined.reserve(std::size_t(last.data() + last.size() - text.data()));
    }
    for (std::size_t i = 0; i < first_directive; ++i) {
        if (i) joined += '\n';
        // Lines are joined with bare LFs, so the SQL keeps no CR of a CRLF ending.
        joined += lines[i];
    }
    const std::string_view sql = trim(joined);
    if (sql.empty()) return query_error("missing SQL query section");

    // The SQL is read before any directive; it contributes no error.
    SqlFacts facts = read_sql(sql, dialect);

    // The first directive is the line that begins_directives accepted, so strip_visualise has a
    // value here.
    auto mappings = read_visualise(*strip_visualise(directives.front()));
    if (!mappings) return mappings.error();

    DirectiveState state;
    for (std::size_t i = 1; i < directives.size(); ++i) {
        Status status = read_directive(directives[i], state);
        if (!status) return status.error();
    }

    if (!state.draw) return query_error("missing DRAW directive");
    // The canonical name's own row: the aliases share it.
    const DrawSpec spec = *draw_spec(state.draw->name);
    if (auto message = validate_roles(spec, mappings.value())) return query_error(*message);
    if (auto message = validate_interactions(spec, state.interactions)) {
        return query_error(*message);
    }

    ChartQuery query;
    // Without a path the name stands in as the path.
    query.path = std::string(path ? *path : name);
    query.name = std::string(name);
    query.sql = std::string(sql);
    query.visualise = std::move(mappings).value();
    query.draw_type = std::string(spec.name);
    query.labels = std::move(state.labels);
    query.config = std::move(state.config);
    query.interactions = std::move(state.interactions);
    query.has_order_by = facts.has_order_by;
    query.sql_warning = std::move(facts.sql_warning);
    query.sql_columns = std::move(facts.sql_columns);
    query.sql_selects_star = facts.sql_selects_star;
    return query;
}

}  // namespace quarn::vistrel
