/*
 * Translates the Perl class escapes \s, \d and \w (and their negations) into RE2 pattern text with
 * explicit Unicode classes, then compiles the result. The three class bodies are built once each,
 * as function-local statics. The word class adds ranges that class_ranges computes from an ICU set
 * expression, because RE2 has no Alphabetic property. unicode_pattern scans the text once and
 * tracks whether it is inside brackets: there an escape becomes a bare body, and outside it
 * becomes a bracketed class. compile_unicode_pattern allocates the RE2 with new and returns it
 * without freeing it, or throws std::logic_error if the translated text fails to compile.
 */
#include "text/patterns.hpp"

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <stdexcept>

namespace quarn::text {

namespace {

void append_code_point(std::string& out, UChar32 c) {
    char buf[16];
    // Writes upper-case hex in the \x{...} form that RE2 accepts inside a class, so U+200C becomes
    // \x{200C}.
    std::snprintf(buf, sizeof buf, "\\x{%X}", unsigned(c));
    out += buf;
}

// Characters of `set_pattern` (an ICU set expression) as RE2 class ranges.
std::string class_ranges(const char* set_pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set(icu::UnicodeString::fromUTF8(set_pattern), status);
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad Unicode set ") + set_pattern);
    std::string out;
    // ICU keeps a set as sorted, disjoint ranges. A range of one code point emits a single escape,
    // and a longer one emits start-end.
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        append_code_point(out, set.getRangeStart(i));
        if (set.getRangeEnd(i) != set.getRangeStart(i)) {
            out += '-';
            append_code_point(out, set.getRangeEnd(i));
        }
    }
    return out;
}

}  // namespace

const std::string& space_class_body() {
    // The White_Space property.
    static const std::string body =
        "\\x{9}-\\x{D}\\x{20}\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}";
    return body;
}

const std::string& digit_class_body() {
    static const std::string body = "\\p{Nd}";
    return body;
}

const std::string& word_class_body() {
    // Alphabetic, marks, decimal digits, connector punctuation and the join
    // controls. RE2 has no Alphabetic property: letters and letter numbers cover
    // most of it, the rest (such as circled letters) comes from ICU.
    static const std::string body = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}\\p{Nl}\\x{200C}\\x{200D}" +
                                    class_ranges("[[:Alphabetic:]-[:L:]-[:M:]-[:Nl:]]");
    return body;
}

std::string unicode_pattern(std::string_view p) {
    std::string out;
    out.reserve(p.size() + 64);
    bool in_class = false;
    std::size_t class_start = 0;  // index in p just after '[' or '[^'
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        // A backslash that is the last character fails this test and is copied as a plain
        // character further down.
        if (c == '\\' && i + 1 < p.size()) {
            const char e = p[i + 1];
            const std::string* body = nullptr;
            if (e == 's' || e == 'S') body = &space_class_body();
            if (e == 'd' || e == 'D') body = &digit_class_body();
            if (e == 'w' || e == 'W') body = &word_class_body();
            // Any other escape, such as \] or \\, is copied as a pair and skipped as a pair, so an
            // escaped bracket never opens or closes a class.
            if (body == nullptr) {
                out += c;
                out += e;
            } else if (in_class) {
                // A complement cannot be written as a union member inside the brackets, so this is
                // rejected instead of being mistranslated.
                if (e == 'S' || e == 'D' || e == 'W')
                    throw std::logic_error("negated class escape inside brackets");
                out += *body;
            } else {
                // Outside brackets, \D becomes [^\p{Nd}] and \s becomes [ followed by the space
                // body and ].
                const bool negated = e == 'S' || e == 'D' || e == 'W';
                out += negated ? "[^" : "[";
                out += *body;
                out += ']';
            }
            ++i;
            continue;
        }
        if (!in_class && c == '[') {
            in_class = true;
            out += c;
            // The caret is copied together with the bracket, so class_start points past it.
            if (i + 1 < p.size() && p[i + 1] == '^') {
                out += '^';
                ++i;
            }
            class_start = i + 1;
            continue;
        }
        // A ']' directly after '[' or '[^' is a literal member, as in []a], so it does not close
        // the class.
        if (in_class && c == ']' && i != class_start) in_class = false;
        out += c;
    }
    return out;
}

const re2::RE2* compile_unicode_pattern(std::string_view perl_pattern) {
    // The caller receives the heap object and this function never deletes it on success.
    auto* re = new re2::RE2(unicode_pattern(perl_pattern));
    if (!re->ok()) {
        std::string message = "pattern does not compile: " + re->error();
        delete re;
        throw std::logic_error(message);
    }
    return re;
}

}  // namespace quarn::text
