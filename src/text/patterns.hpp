#pragma once
// Regular expressions with the Unicode meaning of \s, \d and \w.
//
// RE2's own \s, \d and \w are ASCII only. Pattern texts in this project are
// written with the usual Perl classes and translated here into RE2 text with
// explicit Unicode classes:
//   \s  the White_Space property
//   \d  any Unicode decimal digit (\p{Nd})
//   \w  Alphabetic, marks, decimal digits, connector punctuation, join controls
// Every compiled pattern is created once per process, on first use (a
// function-local static), and then shared read-only: RE2 objects are immutable
// and safe to use from several threads at once.

#include <re2/re2.h>

#include <string>
#include <string_view>

namespace quarn::text {

// Bodies of the three classes, for use inside [...] (no brackets).
const std::string& space_class_body();
const std::string& digit_class_body();
const std::string& word_class_body();

// Translates \s \S \d \D \w \W in a pattern text into the Unicode classes
// above; everything else is passed through unchanged. \S, \D and \W are
// supported outside brackets only.
std::string unicode_pattern(std::string_view perl_pattern);

// Compiles a translated pattern with RE2's default options (UTF-8,
// leftmost-first, `$` is the end of the text, negated classes match line
// breaks). A pattern text of ours that fails to compile is a programming error
// and throws std::logic_error.
const re2::RE2* compile_unicode_pattern(std::string_view perl_pattern);

}  // namespace quarn::text
