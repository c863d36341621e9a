/*
 * Holds the two template-call patterns. Each is compiled on first use into a function-local static
 * pointer that is never freed, and every later call shares that one compiled pattern.
 */
#include "text/patterns.hpp"

#include "resolver/resolver.hpp"

namespace quarn::resolver {

const re2::RE2& ref_regex() {
    static const re2::RE2* const pattern =
        text::compile_unicode_pattern(R"(\{\{\s*ref\(\s*['"]([^'"]+)['"]\s*\)\s*\}\})");
    return *pattern;
}

const re2::RE2& source_regex() {
    static const re2::RE2* const pattern = text::compile_unicode_pattern(
        R"(\{\{\s*source\(\s*['"]([^'"]+)['"]\s*,\s*['"]([^'"]+)['"]\s*\)\s*\}\})");
    return *pattern;
}

}  // namespace quarn::resolver
