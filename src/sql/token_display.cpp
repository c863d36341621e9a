// How error messages show a token: a string by its prefix, quotes and
// contents with its escapes undone, a hexadecimal number as the hex string it
// is, a quoted name with its quotes. Tests: tests/cpp/sql/expr_forms_test.cpp.

#include <string>

#include "sql/tokenizer.hpp"

namespace quarn::sql {

namespace {
// The contents of a string as the reference shows them: doubled quotes and,
// where the string takes them, backslash escapes undone.
std::string unescaped(std::string_view raw, char quote, bool doubled, bool backslash) {
    std::string v;
    v.reserve(raw.size());
    for (std::size_t j = 0; j < raw.size(); ++j) {
        char c = raw[j];
        if (backslash && c == '\\' && j + 1 < raw.size()) {
            char e = raw[++j];
            switch (e) {
                case '0':
                    v += '\0';
                    break;
                case 'a':
                    v += '\a';
                    break;
                case 'b':
                    v += '\b';
                    break;
                case 'f':
                    v += '\f';
                    break;
                case 'n':
                    v += '\n';
                    break;
                case 'r':
                    v += '\r';
                    break;
                case 't':
                    v += '\t';
                    break;
                case 'Z':
                    v += '\x1a';
                    break;
                default:
                    v += e;
                    break;
            }
            continue;
        }
        v += c;
        if (doubled && c == quote && j + 1 < raw.size() && raw[j + 1] == quote) ++j;
    }
    return v;
}
}  // namespace

std::string token_display(const Token& t, const DialectFeatures& f) {
    if (t.kind == TokenKind::Number && t.text.size() >= 2 && t.text[1] == 'x')
        return "X'" + std::string(t.text.substr(2)) + "'";
    if (t.kind == TokenKind::Word && t.quote) {
        std::string v(1, t.quote);
        v += t.value();
        v += t.quote;
        return v;
    }
    if (t.kind != TokenKind::String || t.text[0] == '$') return std::string(t.text);
    std::size_t q = t.text.find_first_of("'\"");
    std::string prefix(t.text.substr(0, q));
    for (char& c : prefix)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const char quote = t.text[q];
    const bool triple = t.value_offset == q + 3;
    const bool backslash = prefix.empty() || prefix == "N" ? f.backslash_escapes : prefix == "E";
    std::string quotes(triple ? 3 : 1, quote);
    return prefix + quotes + unescaped(t.raw_value(), quote, !triple, backslash) + quotes;
}

}  // namespace quarn::sql
