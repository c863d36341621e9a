/*
 * Rewrites dbt ref and source calls in SQL text into the relation names a manifest records. The
 * ref pass runs over the whole input first, and the source pass then runs over its output, so a
 * relation name put in by the first pass is itself scanned for source calls. Each pass records
 * every call it meets, in order and with repeats, and leaves unresolved calls as written. Only the
 * missing lists are then cut down to their first occurrences.
 */
#include <set>

#include "resolver/resolver.hpp"

namespace quarn {

namespace {

// Keeps the first occurrence of each value, in order.
template <class T>
std::vector<T> distinct_in_order(std::vector<T> values) {
    // The set takes a copy, so moving the value into `kept` afterwards leaves the set's key
    // intact; for example {b, a, b} gives {b, a}.
    std::set<T> seen;
    std::vector<T> kept;
    for (auto& value : values)
        if (seen.insert(value).second) kept.push_back(std::move(value));
    return kept;
}

// Walks the non-overlapping matches of `pattern` from left to right and builds
// the output from the text between matches and what `replace` gives for each.
template <int Groups, class Replace>
std::string replace_matches(std::string_view input, const re2::RE2& pattern, Replace replace) {
    std::string out;
    out.reserve(input.size());
    re2::StringPiece text(input.data(), input.size());
    re2::StringPiece groups[Groups + 1];
    std::size_t pos = 0;
    // UNANCHORED lets a match start anywhere from pos on, and groups[0] receives the whole match.
    while (pos <= input.size() &&
           pattern.Match(text, pos, input.size(), re2::RE2::UNANCHORED, groups, Groups + 1)) {
        // The matched piece points into `input`, so the pointer difference is its offset; in "x {{
        // ref('m') }}" the match starts at 2.
        const std::size_t start = std::size_t(groups[0].data() - input.data());
        const std::size_t end = start + groups[0].size();
        // Copies the text between the end of the previous match and the start of this one.
        out.append(input.substr(pos, start - pos));
        replace(groups, out);
        // The patterns cannot match the empty text, so this always advances.
        pos = end;
    }
    // Copies the tail after the last match; with no match pos is 0, so the whole input is copied.
    out.append(input.substr(std::min(pos, input.size())));
    return out;
}

std::string piece(const re2::StringPiece& p) { return std::string(p.data(), p.size()); }

}  // namespace

ResolvedRefs resolve_refs_text(std::string_view sql, const DbtManifest& manifest) {
    ResolvedRefs result;
    std::vector<std::string> missing_refs;
    std::vector<std::pair<std::string, std::string>> missing_sources;

    std::string after_refs = replace_matches<1>(sql, resolver::ref_regex(),
                                                [&](const re2::StringPiece* g, std::string& out) {
                                                    std::string name = piece(g[1]);
                                                    const ManifestRelation* found = nullptr;
                                                    // A linear search, so when two nodes share a name
                                                    // the first in manifest order wins.
                                                    for (const auto& node : manifest.nodes) {
                                                        if (node.name == name) {
                                                            found = &node;
                                                            break;
                                                        }
                                                    }
                                                    if (found != nullptr) {
                                                        out += found->relation_name;
                                                    } else {
                                                        // g[0] is the call exactly as written, braces and
                                                        // spacing included.
                                                        out.append(g[0].data(), g[0].size());
                                                        missing_refs.push_back(name);
                                                    }
                                                    // `refs` gets every call whether it was found or
                                                    // not.
                                                    result.refs.push_back(std::move(name));
                                                });

    result.sql = replace_matches<2>(
        after_refs, resolver::source_regex(), [&](const re2::StringPiece* g, std::string& out) {
            std::pair<std::string, std::string> call{piece(g[1]), piece(g[2])};
            const ManifestRelation* found = nullptr;
            for (const auto& source : manifest.sources) {
                // A source with no source_name never matches any call.
                if (source.source_name && *source.source_name == call.first &&
                    source.name == call.second) {
                    found = &source;
                    break;
                }
            }
            if (found != nullptr) {
                out += found->relation_name;
            } else {
                out.append(g[0].data(), g[0].size());
                missing_sources.push_back(call);
            }
            result.sources.push_back(std::move(call));
        });

    result.missing_refs = distinct_in_order(std::move(missing_refs));
    result.missing_sources = distinct_in_order(std::move(missing_sources));
    return result;
}

}  // namespace quarn
