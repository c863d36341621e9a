// UNLOAD with its options, EXPORT DATA, and Snowflake's LIST / REMOVE of the
// files of a stage. Tests: tests/cpp/sql/movement_test.cpp.

#include <initializer_list>
#include <string_view>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/movement/movement_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/render.hpp"

namespace quarn::sql::detail {

namespace {

// ---- the options of UNLOAD, each kept as its words

// An option that does not read: the caller goes back to where it started and
// the statement ends there.
struct OptionFails {};

// Appends a token as written, one space before it.
void append(std::string& out, std::string_view text) {
    // The first token gets no leading space, so a sequence of appends joins with single spaces: ""
    // then "FORMAT" then "AS" gives "FORMAT AS".
    if (!out.empty()) out += ' ';
    out += text;
}

// Consumes the current token and records it upper-cased; callers have already checked that it is a
// word. Only ASCII letters change case.
void append_word(Parser& p, std::string& out) { append(out, upper(p.next().text)); }

// word_is matches only unquoted words, ignoring case. On a match the word is consumed and recorded
// upper-cased. Otherwise neither the cursor nor `out` moves.
bool accept_option_word(Parser& p, std::string& out, std::string_view word) {
    if (!p.word_is(word)) return false;
    append_word(p, out);
    return true;
}

// The OptionFails is caught by parse_csv_option or parse_unload_option, which rewind both the
// cursor and `out`.
void require_word(Parser& p, std::string& out, std::string_view word) {
    if (!accept_option_word(p, out, word)) throw OptionFails{};
}

// A string, or a word that is no keyword (read as the string it spells).
bool string_like(const Parser& p) {
    // The option words are keywords of their own and never strings.
    static constexpr std::string_view kNotStrings[] = {"ACCEPTANYDATE",
                                                       "ACCEPTINVCHARS",
                                                       "ADDQUOTES",
                                                       "ALLOWOVERWRITE",
                                                       "AS",
                                                       "AUTO",
                                                       "BINARY",
                                                       "BLANKSASNULL",
                                                       "BZIP2",
                                                       "CLEANPATH",
                                                       "COMPUPDATE",
                                                       "CSV",
                                                       "DATEFORMAT",
                                                       "DEFAULT",
                                                       "DELIMITER",
                                                       "EMPTYASNULL",
                                                       "ENCRYPTED",
                                                       "ESCAPE",
                                                       "EXTENSION",
                                                       "FIXEDWIDTH",
                                                       "FORCE",
                                                       "FORMAT",
                                                       "GZIP",
                                                       "HEADER",
                                                       "IAM_ROLE",
                                                       "IGNOREHEADER",
                                                       "JSON",
                                                       "MANIFEST",
                                                       "MAXFILESIZE",
                                                       "NULL",
                                                       "PARALLEL",
                                                       "PARQUET",
                                                       "PARTITION",
                                                       "QUOTE",
                                                       "REGION",
                                                       "REMOVEQUOTES",
                                                       "ROWGROUPSIZE",
                                                       "STATUPDATE",
                                                       "TIMEFORMAT",
                                                       "TRUNCATECOLUMNS",
                                                       "ZSTD"};
    // Any String token counts, whatever its quote. A quoted word counts as well. An unquoted word
    // counts only if the lexer gave it no keyword and it is not one of the option words above, so
    // `DELIMITER AS NULL` cannot take NULL as its value.
    if (p.is(TokenKind::String)) return true;
    if (!p.is_word()) return false;
    const Token& t = p.peek();
    return t.quote || (t.keyword == Keyword::None && !one_of(t.text, kNotStrings));
}

// The token is appended as written, so a string keeps its quotes in the stored option.
void require_string(Parser& p, std::string& out) {
    if (!string_like(p)) throw OptionFails{};
    append(out, p.next().text);
}

// When AS is absent nothing is recorded, so `DELIMITER ','` and `DELIMITER AS ','` stay distinct
// in the output.
void optional_as(Parser& p, std::string& out) { accept_option_word(p, out, "AS"); }

// Tries the words in order and consumes at most one, the first that matches.
bool accept_one_of(Parser& p, std::string& out, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (accept_option_word(p, out, w)) return true;
    return false;
}

// `n [MB|GB]`, after the option's name and AS.
void require_size(Parser& p, std::string& out) {
    // The number is required and the unit is optional. `10 mb` is recorded as "10 MB", and a bare
    // `10` as "10".
    if (!p.is(TokenKind::Number)) throw OptionFails{};
    append(out, p.next().text);
    accept_one_of(p, out, {"MB", "GB"});
}

// `name, ...` of CSV's FORCE QUOTE / FORCE NOT NULL.
void require_names(Parser& p, std::string& out) {
    // The comma is glued to the name before it, and append puts the space before the next name.
    // `a, b` thus becomes "a, b". A name that fails to parse throws ParseFailure, which passes
    // through parse_csv_option to parse_unload_option.
    do {
        append(out, to_sql(parse_identifier(p)));
        if (p.is(TokenKind::Comma)) out += ',';
    } while (p.accept(TokenKind::Comma));
}

// One sub-option of CSV, or false (the cursor unmoved) when none starts here.
bool parse_csv_option(Parser& p, std::string& out) {
    // The cursor position and the length of `out` are saved so that a failure part-way undoes
    // both.
    const std::size_t start = p.position();
    const std::size_t size = out.size();
    try {
        if (accept_option_word(p, out, "HEADER")) return true;
        if (accept_one_of(p, out, {"QUOTE", "ESCAPE"})) {
            optional_as(p, out);
            require_string(p, out);
            return true;
        }
        // Reads `FORCE NOT NULL names` or `FORCE QUOTE names`. After FORCE, any other word throws
        // and rolls back to before FORCE.
        if (accept_option_word(p, out, "FORCE")) {
            if (accept_option_word(p, out, "NOT"))
                require_word(p, out, "NULL");
            else
                require_word(p, out, "QUOTE");
            require_names(p, out);
            return true;
        }
    } catch (const OptionFails&) {
    }
    // Reached both when no sub-option word matched and when one failed part-way. Either way the
    // caller sees an unmoved cursor.
    p.rewind(start);
    out.resize(size);
    return false;
}

// Declared ahead of its definition because it and parse_unload_option call each other: FORMAT
// reads its value as a nested option.
void parse_option_body(Parser& p, std::string& out, bool after_format);

// One option, or false (the cursor unmoved) when none reads here.
bool parse_unload_option(Parser& p, std::string& out, bool after_format = false) {
    // As in parse_csv_option, the position and length are saved so that a failed option leaves no
    // trace.
    const std::size_t start = p.position();
    const std::size_t size = out.size();
    try {
        // A quoted word or a non-word never starts an option. The statement then ends at this
        // token.
        if (p.is_word() && !p.peek().quote) {
            parse_option_body(p, out, after_format);
            return true;
        }
    } catch (const OptionFails&) {
    } catch (const ParseFailure&) {
    }
    p.rewind(start);
    out.resize(size);
    return false;
}

void parse_option_body(Parser& p, std::string& out, bool after_format) {
    // Options that stand alone as a single word. ESCAPE and HEADER are flags here, while inside
    // CSV they follow the CSV rules.
    static constexpr std::string_view kFlags[] = {
        "ACCEPTANYDATE", "ADDQUOTES", "ALLOWOVERWRITE", "BINARY",          "BLANKSASNULL",
        "BZIP2",         "CLEANPATH", "EMPTYASNULL",    "ESCAPE",          "GZIP",
        "HEADER",        "PARQUET",   "REMOVEQUOTES",   "TRUNCATECOLUMNS", "ZSTD"};
    for (std::string_view flag : kFlags)
        if (accept_option_word(p, out, flag)) return;
    // FORMAT is read only at the outer level, because the nested call passes after_format = true.
    // Its value is one more option: `FORMAT AS PARQUET` reads PARQUET as a flag, and `FORMAT CSV
    // QUOTE '"'` reads CSV with its sub-options. If nothing reads after FORMAT, the throw rolls
    // back to before FORMAT.
    if (!after_format && accept_option_word(p, out, "FORMAT")) {
        optional_as(p, out);
        if (!parse_unload_option(p, out, true)) throw OptionFails{};
        return;
    }
    // The value is optional here. `JSON` alone is complete, and `DATEFORMAT AS 'auto'` takes the
    // string. A following option word is never swallowed as the value.
    if (accept_one_of(p, out, {"ACCEPTINVCHARS", "DATEFORMAT", "TIMEFORMAT", "JSON"})) {
        optional_as(p, out);
        if (string_like(p)) append(out, p.next().text);
        return;
    }
    // For these three options a string-like value must follow, with or without AS.
    if (accept_one_of(p, out, {"DELIMITER", "NULL", "REGION"})) {
        optional_as(p, out);
        require_string(p, out);
        return;
    }
    // AS is not accepted here: the string must follow the option name directly.
    if (accept_one_of(p, out, {"EXTENSION", "FIXEDWIDTH"})) {
        require_string(p, out);
        return;
    }
    // IAM_ROLE is also read here, among the trailing options, so it can appear after WITH or after
    // other options. The role is DEFAULT or a string.
    if (accept_option_word(p, out, "IAM_ROLE")) {
        if (!accept_option_word(p, out, "DEFAULT")) require_string(p, out);
        return;
    }
    // Only a number is accepted, optionally after AS.
    if (accept_option_word(p, out, "IGNOREHEADER")) {
        optional_as(p, out);
        if (!p.is(TokenKind::Number)) throw OptionFails{};
        append(out, p.next().text);
        return;
    }
    if (accept_one_of(p, out, {"MAXFILESIZE", "ROWGROUPSIZE"})) {
        optional_as(p, out);
        require_size(p, out);
        return;
    }
    // The value word is optional, so a bare `COMPUPDATE` reads on its own.
    if (accept_option_word(p, out, "COMPUPDATE")) {
        accept_one_of(p, out, {"PRESET", "ON", "TRUE", "OFF", "FALSE"});
        return;
    }
    if (accept_one_of(p, out, {"PARALLEL", "STATUPDATE"})) {
        accept_one_of(p, out, {"ON", "TRUE", "OFF", "FALSE"});
        return;
    }
    if (accept_option_word(p, out, "ENCRYPTED")) {
        accept_option_word(p, out, "AUTO");
        return;
    }
    if (accept_option_word(p, out, "MANIFEST")) {
        accept_option_word(p, out, "VERBOSE");
        return;
    }
    // CSV takes any number of sub-options. The loop stops at the first one that does not read,
    // which leaves the cursor there.
    if (accept_option_word(p, out, "CSV")) {
        while (parse_csv_option(p, out)) {
        }
        return;
    }
    // Both words are checked before anything is consumed, so a lone PARTITION falls through to the
    // final throw. The names are collected apart from `out` and joined with ", ". `partition by
    // (a,b) include` is recorded as "PARTITION BY (a, b) INCLUDE".
    if (p.word_is("PARTITION") && p.word_is("BY", 1)) {
        append_word(p, out);
        append_word(p, out);
        if (!p.is(TokenKind::LParen)) throw OptionFails{};
        p.next();
        out += " (";
        std::string names;
        for (;;) {
            if (!names.empty()) names += ", ";
            names += to_sql(parse_identifier(p));
            if (!p.accept(TokenKind::Comma)) break;
            // A comma just before `)` is allowed only where the dialect has trailing commas.
            // Otherwise the loop tries to read a name at `)`, fails, and the whole option rolls
            // back.
            if (p.features().trailing_commas && p.is(TokenKind::RParen)) break;
        }
        if (!p.accept(TokenKind::RParen)) throw OptionFails{};
        out += names;
        out += ')';
        accept_option_word(p, out, "INCLUDE");
        return;
    }
    // No option word starts here; the caller rewinds.
    throw OptionFails{};
}

}  // namespace

// A name is a word or a string, and a value is any expression. `()` is accepted only with
// empty_allowed; otherwise reading a name at `)` raises a parse error. `(a = 1,)` is accepted only
// where the dialect allows trailing commas. Unlike parse_unload_option, a missing `=` or `)`
// raises a ParseFailure instead of rolling back.
std::vector<SqlOption> parse_option_list(Parser& p, bool empty_allowed) {
    std::vector<SqlOption> out;
    p.expect(TokenKind::LParen, "(");
    if (empty_allowed && p.accept(TokenKind::RParen)) return out;
    for (;;) {
        SqlOption o;
        o.name = parse_identifier_or_string(p);
        p.expect(TokenKind::Eq, "=");
        o.value = parse_expr(p);
        out.push_back(std::move(o));
        if (!p.accept(TokenKind::Comma)) break;
        if (p.features().trailing_commas && p.is(TokenKind::RParen)) break;
    }
    p.expect(TokenKind::RParen, ")");
    return out;
}

Unload parse_unload(Parser& p) {
    p.next();  // UNLOAD
    Unload u;
    p.expect(TokenKind::LParen, "(");
    // A single-quoted string, or any string in dialects that read double quotes as strings, is
    // kept as query text. Anything else is parsed as a query.
    if (p.is(TokenKind::String) && (p.peek().text[0] == '\'' || p.features().double_quoted_strings))
        u.query_text = literal_of(p.next());
    else
        u.query = Box<Query>(parse_query(p));
    p.expect(TokenKind::RParen, ")");
    p.expect_kw(Keyword::TO);
    // The target may be a name or a string, and is kept as an Ident.
    u.target = parse_name_or_string(p);
    // IAM_ROLE right after TO goes to its own field. The same option appearing later stays in the
    // option strings. A role that is neither DEFAULT nor string-like is a parse error here, not a
    // rollback.
    if (p.accept_word("IAM_ROLE")) {
        if (p.accept_kw(Keyword::DEFAULT))
            u.iam_role = "DEFAULT";
        else if (string_like(p))
            u.iam_role = p.next().text;
        else
            p.expected_here("literal string");
    }
    // `WITH ()` is accepted and yields an empty list, which the renderer then omits.
    if (p.accept_kw(Keyword::WITH)) u.with = parse_option_list(p, true);
    // Each option becomes one string, for example "FORMAT AS PARQUET". Collection stops at the
    // first word that does not read as an option; the statement loop then requires a semicolon or
    // the end there.
    for (;;) {
        std::string option;
        if (!parse_unload_option(p, option)) break;
        u.options.push_back(std::move(option));
    }
    return u;
}

ExportData parse_export_data(Parser& p) {
    p.next();  // EXPORT
    p.expect_word("DATA");
    ExportData e;
    // Both WITH and CONNECTION are checked before anything is consumed. A WITH that is not
    // followed by CONNECTION is left for expect_word("OPTIONS") to reject.
    if (p.is_kw(Keyword::WITH) && p.word_is("CONNECTION", 1)) {
        p.next();
        p.next();
        e.connection = parse_object_name(p);
    }
    p.expect_word("OPTIONS");
    // OPTIONS needs at least one `name = value` entry.
    e.options = parse_option_list(p, false);
    p.expect_kw(Keyword::AS);
    e.query = parse_query(p);
    return e;
}

// The first token is `@`, or a placeholder spelled with `@`; parse_stage_files checks this before
// calling. Each following token that begins exactly where the previous one ended is taken, so a
// space ends the stage. `@s/p/ PATTERN` gives "@s/p/". A touching token of any other kind is a
// parse error.
std::string parse_stage_text(Parser& p) {
    // From `@`, every token written without a gap belongs to the stage: names,
    // numbers and the characters of paths (`. / % ~ + - @`), up to a
    // semicolon.
    const Token& first = p.next();
    std::uint32_t b = first.begin, e = first.end;
    while (!p.at_eof() && p.peek().begin == e) {
        if (p.is(TokenKind::Semicolon)) break;
        if (!(p.is_word() || p.is(TokenKind::Number) || p.is(TokenKind::Placeholder) ||
              p.is(TokenKind::Period) || p.is(TokenKind::Slash) || p.is(TokenKind::Percent) ||
              p.is(TokenKind::Tilde) || p.is(TokenKind::Plus) || p.is(TokenKind::Minus) ||
              p.is(TokenKind::At))) {
            p.next();
            p.expected_here("stage name identifier");
        }
        e = p.next().end;
    }
    // The stage is cut from the source text between the offsets, so its spelling and case are kept
    // exactly.
    return std::string(p.text().substr(b, e - b));
}

StageFiles parse_stage_files(Parser& p) {
    StageFiles s;
    // Any verb other than LIST, LS or REMOVE is recorded as Rm. The statement dispatcher is relied
    // on to call this only at one of the four words.
    const Token& verb = p.next();
    s.command = iequals(verb.text, "LIST")     ? StageCommand::List
                : iequals(verb.text, "LS")     ? StageCommand::Ls
                : iequals(verb.text, "REMOVE") ? StageCommand::Remove
                                               : StageCommand::Rm;
    // Besides `@`, the lexer may read `@name` as a single placeholder, which also starts a stage.
    // Any other location is a name or strings, rendered back to SQL text.
    if (p.is(TokenKind::At) || (p.is(TokenKind::Placeholder) && p.peek().text[0] == '@'))
        s.location = parse_stage_text(p);
    else
        s.location = to_sql(parse_object_name_or_strings(p));
    // The pattern is stored as written, quotes included, and the renderer writes it back
    // unchanged.
    if (p.accept_word("PATTERN")) {
        p.expect(TokenKind::Eq, "=");
        if (!string_like(p)) p.expected_here("literal string");
        s.pattern = std::string(p.next().text);
    }
    return s;
}

}  // namespace quarn::sql::detail
