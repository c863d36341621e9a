// The layout member and column definitions (of the layout and of each section).

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "dashboard/checks.hpp"
#include "text/text.hpp"

namespace quarn::dashboard {

namespace {

constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Column counts and weights are signed 64-bit integers: the negative kind, or the
// unsigned kind up to INT64_MAX. Larger unsigned numbers count as non-integers.
enum class IntegerSign { NotInteger, Positive, NotPositive };

IntegerSign integer_sign(const json::Value& value) {
    if (value.is_negative()) return IntegerSign::NotPositive;
    if (!value.is_unsigned() || value.as_unsigned() > kInt64Max) return IntegerSign::NotInteger;
    return value.as_unsigned() >= 1 ? IntegerSign::Positive : IntegerSign::NotPositive;
}

// Whether the decimal text (digits with an optional fraction, as the track pattern
// captured it) converts to a double greater than zero. A digit outside 0-9 makes the
// conversion fail, which counts as not greater than zero.
bool decimal_is_positive(std::string_view digits) {
    for (char c : digits) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    double number = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec == std::errc::result_out_of_range) {
        // The nearest double is an infinity (overflow, only possible with a non-zero
        // integer part) or zero (underflow).
        for (char c : digits) {
            if (c == '.') break;
            if (c != '0') return true;
        }
        return false;
    }
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    return number > 0.0;
}

}  // namespace

Status validate_layout(const json::Value* value) {
    if (value == nullptr) return ok_status();
    if (value->is_string()) {
        if (value->size() == 0) return fail("expected 'layout' to be a non-empty string");
        return ok_status();
    }
    if (!value->is_object()) return fail("expected 'layout' to be a string or mapping");

    // `kind` is the older name of `type`, looked at only when `type` is absent; the
    // message names `type` either way.
    const json::Value* type = value->find("type");
    if (type == nullptr) type = value->find("kind");
    if (type != nullptr && (!type->is_string() || type->size() == 0)) {
        return fail("expected 'layout.type' to be a non-empty string");
    }
    static constexpr Place kLayout("layout");
    return validate_columns(value->find("columns"), kLayout.key("columns"));
}

Status validate_columns(const json::Value* value, const Place& place) {
    if (value == nullptr) return ok_status();
    switch (value->kind()) {
        case json::Kind::Unsigned:
        case json::Kind::Negative:
            switch (integer_sign(*value)) {
                case IntegerSign::Positive:
                    return ok_status();
                case IntegerSign::NotPositive:
                    return fail("expected '" + place.str() + "' to be a positive integer");
                case IntegerSign::NotInteger:
                    break;
            }
            break;
        case json::Kind::String: {
            const std::vector<std::string_view> tracks = split_column_tracks(value->as_string());
            if (tracks.empty()) {
                return fail("expected '" + place.str() + "' to define at least one column");
            }
            std::size_t position = 0;
            for (std::string_view track : tracks) {
                ++position;
                if (Status s = validate_column_track_str(track, place.at(position)); !s) return s;
            }
            return ok_status();
        }
        case json::Kind::List: {
            if (value->size() == 0) {
                return fail("expected '" + place.str() + "' to define at least one column");
            }
            std::size_t position = 0;
            for (const json::Value& item : value->items()) {
                ++position;
                if (item.is_string()) {
                    // A list item is one track and is not cut further.
                    if (Status s = validate_column_track_str(item.as_string(), place.at(position));
                        !s) {
                        return s;
                    }
                    continue;
                }
                switch (integer_sign(item)) {
                    case IntegerSign::Positive:
                        continue;
                    case IntegerSign::NotPositive:
                        return fail("expected '" + place.at(position).str() +
                                    "' to be a positive column weight");
                    case IntegerSign::NotInteger:
                        return fail("expected '" + place.at(position).str() +
                                    "' to be a column width string");
                }
            }
            return ok_status();
        }
        default:
            break;
    }
    return fail("expected '" + place.str() + "' to be a positive integer, string, or list");
}

std::vector<std::string_view> split_column_tracks(std::string_view text) {
    // Commas separate when there is one anywhere; otherwise the plain space alone
    // does (tabs, line breaks and other white space never separate).
    const char separator = text.find(',') != std::string_view::npos ? ',' : ' ';
    std::vector<std::string_view> tracks;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece =
            text::trim(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!piece.empty()) tracks.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return tracks;
}

Status validate_column_track_str(std::string_view track, const Place& place) {
    const std::string_view trimmed = text::trim(track);
    if (trimmed == "auto") return ok_status();
    re2::StringPiece number;
    if (!re2::RE2::PartialMatch(re2::StringPiece(trimmed.data(), trimmed.size()),
                                column_track_regex(), &number)) {
        return fail("expected '" + place.str() +
                    "' to use %, fr, px, rem, em, ch, vw, vh, or auto");
    }
    if (!decimal_is_positive(std::string_view(number.data(), number.size()))) {
        return fail("expected '" + place.str() + "' to be greater than zero");
    }
    return ok_status();
}

}  // namespace quarn::dashboard
