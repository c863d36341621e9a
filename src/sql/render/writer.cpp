// The rendering writer: names with their quotes, and the guards against
// tokens that would merge when written side by side.

#include "sql/render/writer.hpp"

#include "sql/tokenizer.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Ident& i) {
    std::string& o = w.o;
    if (i.quote == 0) {
        o += i.value;
        return;
    }
    if (i.quote == '\'') {
        o += '\'';
        o += i.value;
        o += '\'';
        return;
    }
    char close = i.quote == '[' ? ']' : i.quote;
    o += i.quote;
    for (char c : i.value) {
        o += c;
        if (c == close) o += c;
    }
    o += close;
}

void write(Writer& w, const ObjectName& n) { write_list(w, n.parts, "."); }

void write(Writer& w, const DataType& t) { w.o += t.text; }

void keep_operator_apart(Writer& w, std::size_t at) {
    if (at < w.o.size() &&
        std::string_view("+-~*/!@#<>=|&^%?").find(w.o[at]) != std::string_view::npos)
        w.o.insert(at, 1, ' ');
}

void keep_period_apart(Writer& w) {
    // The last token is a number when its run of word bytes starts with a digit.
    std::size_t i = w.o.size();
    while (i > 0 && is_word_byte(static_cast<unsigned char>(w.o[i - 1]))) --i;
    if (i < w.o.size() && w.o[i] >= '0' && w.o[i] <= '9') w.o += ' ';
}

bool ends_with_word_not(const Writer& w) {
    std::string_view v(w.o);
    if (v.size() < 3 || lookup_keyword(v.substr(v.size() - 3)) != Keyword::NOT) return false;
    return v.size() == 3 || !is_word_byte(static_cast<unsigned char>(v[v.size() - 4]));
}

bool reads_as_keyword(const Ident& name) {
    return !name.quote && lookup_keyword(name.value) != Keyword::None;
}

}  // namespace quarn::sql::detail
