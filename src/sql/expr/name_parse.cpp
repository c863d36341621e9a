// Names and data types: identifiers (quoted or not, BigQuery's double-quoted
// names), dotted object names (BigQuery's my-project.dataset.table), and data
// types normalised to text. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/render.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {
// A double-quoted string BigQuery reads as a name where a name is expected;
// names with quotes or backslashes inside are left to backquotes.
bool double_quoted_name(const Parser& p, std::size_t off) {
    return p.features().double_quoted_strings && p.is(TokenKind::String, off) &&
           p.peek(off).text[0] == '"' &&
           p.peek(off).raw_value().find_first_of("\"\\") == std::string_view::npos;
}
}  // namespace

// A quoted token takes value(), so the Ident holds the name without its delimiters; an unquoted
// word keeps its text exactly as written, case included, and upper-casing is left to callers such
// as option_name.
Ident ident_of(const Token& t) {
    Ident i;
    if (t.quote)
        i.value = t.value();
    else
        i.value.assign(t.text);
    i.quote = t.quote;
    i.pos = SourcePos{t.start.line, t.start.column};
    return i;
}

// Any token that is not a Number becomes a String literal, and the text keeps the token as
// written, quotes included.
Literal literal_of(const Token& t) {
    Literal l;
    l.kind = t.kind == TokenKind::Number ? LiteralKind::Number : LiteralKind::String;
    l.text.assign(t.text);
    return l;
}

// Single-quoted strings qualify unless triple quotes are enabled and the string opens with three
// quotes (the size check needs at least six characters). Double-quoted strings follow the same
// rule as double_quoted_name, minus triple-quoted ones. A string opening with any other character
// is refused.
bool string_as_name(const Parser& p, const Token& t) {
    if (t.kind != TokenKind::String) return false;
    const bool triple = p.features().triple_quoted_strings;
    if (t.text[0] == '\'')  // not a triple-quoted string
        return !(triple && t.text.size() >= 6 && t.text.substr(0, 3) == "'''");
    return t.text[0] == '"' && t.raw_value().find_first_of("\"\\") == std::string_view::npos &&
           !(triple && t.text.size() >= 6 && t.text.substr(0, 3) == "\"\"\"");
}

// A double-quoted string is tried first because, with double_quoted_strings on, it arrives as a
// String token rather than a word; its Ident records '"' as the quote. Anything else must be a
// word.
Ident parse_identifier(Parser& p) {
    if (double_quoted_name(p, 0)) {
        const Token& t = p.next();
        return Ident{t.value(), '"', SourcePos{t.start.line, t.start.column}};
    }
    if (!p.is_word()) p.expected_here("identifier");
    return ident_of(p.next());
}

// A period is consumed only when a word or an acceptable double-quoted name follows it, so in
// `t.*` the period is left to the caller. With table_name and hyphenated_names, an unquoted word
// absorbs touching `-word` or `-number` pieces into one part.
ObjectName parse_object_name(Parser& p, bool table_name) {
    ObjectName n;
    for (;;) {
        if (table_name && p.features().hyphenated_names && p.is_word() && !p.peek().quote) {
            // BigQuery: my-project.dataset.table
            const Token& first = p.next();
            Ident id = ident_of(first);
            std::uint32_t e = first.end;
            bool period_read = false;  // `proj-1.ops`: the number took the period
            // Pieces join only with no whitespace: the minus must begin where the last piece ended
            // (e), and the piece must begin where the minus ends, so `my-project` becomes one part
            // but `a - b` does not.
            while (!period_read && p.is(TokenKind::Minus) && p.peek().begin == e &&
                   (p.is_word(1) || p.is(TokenKind::Number, 1)) &&
                   p.peek(1).begin == p.peek().end) {
                p.next();
                const Token& part = p.next();
                id.value += '-';
                std::string_view text = part.text;
                // In `proj-1.ops` the lexer reads `1.` as one number. The trailing period is
                // dropped from the part and period_read is set, so `ops` is read next as a new
                // part. This happens only if `ops` is a word that touches the number.
                if (part.kind == TokenKind::Number && text.size() > 1 && text.back() == '.' &&
                    p.is_word() && p.peek().begin == part.end) {
                    text.remove_suffix(1);
                    period_read = true;
                }
                id.value.append(text);
                e = part.end;
            }
            n.parts.push_back(std::move(id));
            // The period was swallowed by the number, so the Period check below would find none;
            // go straight to the next part.
            if (period_read) continue;
        } else {
            n.parts.push_back(parse_identifier(p));
        }
        if (!(p.is(TokenKind::Period) && (p.is_word(1) || double_quoted_name(p, 1)))) break;
        p.next();
    }
    return n;
}

Ident parse_name_or_string(Parser& p) {
    const Token& t = p.peek();
    // The Ident's quote is the string's opening character, ' or ".
    if (t.kind == TokenKind::String && string_as_name(p, t)) {
        p.next();
        return Ident{t.value(), t.text[0], SourcePos{t.start.line, t.start.column}};
    }
    return parse_identifier(p);
}

// Unlike parse_object_name, every period is consumed, so a trailing period demands another name or
// string.
ObjectName parse_object_name_or_strings(Parser& p) {
    ObjectName n;
    do {
        n.parts.push_back(parse_name_or_string(p));
    } while (p.accept(TokenKind::Period));
    return n;
}

// `()` gives an empty vector. A trailing comma fails, because parse_identifier then meets ')'.
std::vector<Ident> parse_paren_ident_list(Parser& p) {
    p.expect(TokenKind::LParen, "(");
    std::vector<Ident> out;
    if (!p.is(TokenKind::RParen)) {
        do {
            out.push_back(parse_identifier(p));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    return out;
}

// Unquoted names are upper-cased, so `format` and `FORMAT` give the same option name; quoted names
// keep their case.
Ident option_name(Ident name) {
    if (!name.quote) name.value = upper(name.value);
    return name;
}

DataType parse_data_type(Parser& p) {
    DataType type{parse_data_type_text(p)};
    // `ARRAY<INT64>>`: the second '>' of ">>" closes nothing.
    if (p.split_pending()) p.fail_plain("unmatched > after parsing data type " + type.text + ")");
    return type;
}

namespace {

// The members of an enumeration type, `('lo', 'hi')` or `('lo' = 1, 'hi' = -2)`,
// as text.
std::string parse_enum_members(Parser& p) {
    // Each member must be a string, optionally followed by `=`, one sign token and a number. For
    // example `('lo'=1,'hi'=-2)` is rebuilt as `('lo' = 1, 'hi' = -2)`. At least one member is
    // required.
    p.expect(TokenKind::LParen, "(");
    std::string s = "(";
    do {
        // Before the first member s holds only "(", so a size above 1 means a separator is due.
        if (s.size() > 1) s += ", ";
        if (!p.is(TokenKind::String)) p.expected_here("literal string");
        s.append(p.next().text);
        if (p.accept(TokenKind::Eq)) {
            s += " = ";
            if (p.is(TokenKind::Minus) || p.is(TokenKind::Plus)) s.append(p.next().text);
            if (!p.is(TokenKind::Number)) p.expected_here("a concrete value");
            s.append(p.next().text);
        }
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return s + ")";
}

// A struct field's ` OPTIONS(name = value, ...)`, after OPTIONS, as text.
std::string parse_field_options(Parser& p) {
    // `OPTIONS()` renders as ` OPTIONS()`. Names pass through option_name, and values are any
    // expression rendered back with to_sql.
    p.expect(TokenKind::LParen, "(");
    std::string s = " OPTIONS(";
    if (!p.is(TokenKind::RParen)) {
        do {
            if (s.back() != '(') s += ", ";
            s += to_sql(option_name(parse_identifier(p)));
            p.expect(TokenKind::Eq, "=");
            s += " = ";
            s += to_sql(parse_expr(p));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    return s + ")";
}

}  // namespace

std::string parse_data_type_text(Parser& p) {
    std::string s;
    append_data_type_text(p, s);
    return s;
}

void append_data_type_text(Parser& p, std::string& s) {
    // Types nest (ARRAY<ARRAY<...>>) as deep as they are written: the stack
    // guard keeps any depth from overflowing the stack. Every level appends to
    // the one text, so a type costs time in proportion to its length whatever
    // its depth.
    with_stack([&] {
        if (!p.is_word()) p.expected_here("a data type name");
        const Token& w = p.next();
        // s may already hold outer levels, such as `STRUCT<a ARRAY<`, so name_at marks where this
        // level's name begins.
        const std::size_t name_at = s.size();
        if (w.quote) {
            s += to_sql(ident_of(w));
        } else {
            s += upper(w.text);
        }
        const std::string_view name = std::string_view(s).substr(name_at);
        // `name` views `s`, which grows below: compare it before appending.
        const bool nests = name == "ARRAY" || name == "STRUCT" || name == "MAP" || name == "RANGE";
        const bool is_struct = name == "STRUCT";
        const bool is_enum = name == "ENUM" || name == "ENUM8" || name == "ENUM16";
        const bool has_zone = name == "TIMESTAMP" || name == "TIME";
        const bool is_double = name == "DOUBLE";
        const bool is_char = name == "CHARACTER" || name == "CHAR";
        // A nesting name takes arguments only when `<` follows. A bare `ARRAY` falls through to
        // the parenthesis and suffix checks instead.
        if (nests && p.is(TokenKind::Lt)) {
            p.next();
            s += '<';
            bool first = true;
            do {
                if (!first) s += ", ";
                first = false;
                // Inside STRUCT, two words in a row are a field name and its type, as in `a
                // INT64`. A lone word is a type with no field name.
                if (is_struct && p.is_word() && p.is_word(1)) {
                    s += to_sql(parse_identifier(p));
                    s += ' ';
                }
                append_data_type_text(p, s);
                // Field options are read after the field's type and before the comma that
                // separates fields.
                if (is_struct && p.accept_kw(Keyword::OPTIONS)) s += parse_field_options(p);
            } while (p.accept(TokenKind::Comma));
            // With nested types, one `>>` token has to close two levels; parse_data_type checks
            // split_pending afterwards for a half left over.
            p.expect_gt();
            s += '>';
        } else if (is_enum) {
            s += parse_enum_members(p);
        } else if (p.is(TokenKind::LParen)) {
            p.next();
            s += '(';
            bool first = true;
            if (!p.is(TokenKind::RParen)) {
                do {
                    if (!first) s += ", ";
                    first = false;
                    if (p.is(TokenKind::Number) || p.is(TokenKind::String)) {
                        s.append(p.next().text);
                    } else if (p.is_word() && p.is_word(1)) {
                        s += to_sql(parse_identifier(p));
                        s += ' ';
                        append_data_type_text(p, s);
                    } else {
                        append_data_type_text(p, s);
                    }
                } while (p.accept(TokenKind::Comma));
            }
            p.expect(TokenKind::RParen, ")");
            s += ')';
        }
        // Multi-word type names.
        if (has_zone && (p.word_is("WITH") || p.word_is("WITHOUT")) && p.word_is("TIME", 1) &&
            p.word_is("ZONE", 2)) {
            s += ' ';
            s += upper(p.next().text);
            p.next();
            p.next();
            s += " TIME ZONE";
        } else if (is_double && p.word_is("PRECISION")) {
            p.next();
            s += " PRECISION";
        } else if (is_char && p.word_is("VARYING")) {
            p.next();
            s += " VARYING";
        }
        // Array suffixes repeat, as in `INT[3][]`. A bracket followed by anything other than `]`
        // or a number and `]` is left unread for the caller.
        while (p.is(TokenKind::LBracket) &&
               (p.is(TokenKind::RBracket, 1) ||
                (p.is(TokenKind::Number, 1) && p.is(TokenKind::RBracket, 2)))) {
            p.next();
            s += '[';
            if (p.is(TokenKind::Number)) s.append(p.next().text);
            // Consumes the `]`.
            p.next();
            s += ']';
        }
    });
}

}  // namespace quarn::sql::detail
