// Prefix forms of expressions: literals, placeholders, unary operators,
// parentheses (nested, tuples, subqueries, lambdas), array, map and struct
// literals, names and function calls, and the keyword-led forms (CASE, CAST,
// EXTRACT, INTERVAL, EXISTS, NOT, typed strings, POSITION / SUBSTRING / TRIM,
// CURRENT_DATE and friends). A keyword-led form that fails is retried once as
// a plain name, as the reference parser does; failures are memoised per token.
// Tests: tests/cpp/sql/parser_test.cpp.

#include <algorithm>
#include <optional>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/render.hpp"

namespace quarn::sql::detail {

namespace {

Expr parse_paren_expr(Parser& p, SourcePos pos);
Expr parse_array_literal(Parser& p, SourcePos pos, bool keyword, std::string element_type);
Expr parse_map_literal(Parser& p, SourcePos pos, bool keyword);
Expr parse_struct_literal(Parser& p, SourcePos pos);
Expr parse_word_as_identifier_expr(Parser& p);
Expr parse_prefix_word(Parser& p);
Expr parse_case(Parser& p, SourcePos pos);
Expr parse_cast(Parser& p, CastKind kind, SourcePos pos);
Expr parse_extract(Parser& p, SourcePos pos);
Expr parse_interval(Parser& p, SourcePos pos);
Expr parse_convert(Parser& p, SourcePos pos);

// Only unquoted words are units, so a quoted `"DAY"` gives nullopt. Otherwise the unit is whatever
// word_of finds for the text.
std::optional<IntervalUnit> interval_unit(const Token& t) {
    if (t.kind != TokenKind::Word || t.quote) return std::nullopt;
    return word_of<IntervalUnit>(t.text);
}

// The date/time fields every dialect knows.
constexpr std::string_view kDateTimeFields[] = {"CENTURY",
                                                "DATE",
                                                "DATETIME",
                                                "DAY",
                                                "DAYOFWEEK",
                                                "DAYOFYEAR",
                                                "DAYS",
                                                "DECADE",
                                                "DOW",
                                                "DOY",
                                                "EPOCH",
                                                "HOUR",
                                                "HOURS",
                                                "ISODOW",
                                                "ISOWEEK",
                                                "ISOYEAR",
                                                "JULIAN",
                                                "MICROSECOND",
                                                "MICROSECONDS",
                                                "MILLENIUM",
                                                "MILLENNIUM",
                                                "MILLISECOND",
                                                "MILLISECONDS",
                                                "MINUTE",
                                                "MINUTES",
                                                "MONTH",
                                                "MONTHS",
                                                "NANOSECOND",
                                                "NANOSECONDS",
                                                "QUARTER",
                                                "SECOND",
                                                "SECONDS",
                                                "TIME",
                                                "TIMEZONE",
                                                "TIMEZONE_ABBR",
                                                "TIMEZONE_HOUR",
                                                "TIMEZONE_MINUTE",
                                                "TIMEZONE_REGION",
                                                "WEEK",
                                                "WEEKS",
                                                "YEAR",
                                                "YEARS"};

// The field of EXTRACT and of CEIL / FLOOR ... TO: a known field upper-cased
// (`WEEK(MONDAY)` where the dialect has it), else, where the dialect allows
// them, any name or a string, as written.
std::string parse_datetime_field(Parser& p) {
    // A listed field is upper-cased when read. With week_weekday_field, `week(monday)` becomes
    // "WEEK(MONDAY)".
    const Token& t = p.peek();
    if (t.kind == TokenKind::Word && !t.quote && one_of(t.text, kDateTimeFields)) {
        std::string field = upper(p.next().text);
        if (field == "WEEK" && p.features().week_weekday_field && p.accept(TokenKind::LParen)) {
            field += '(';
            field += upper(parse_identifier(p).value);
            p.expect(TokenKind::RParen, ")");
            field += ')';
        }
        return field;
    }
    // Fields outside the list are kept as written, with no upper-casing. A string field keeps its
    // token text, quotes included.
    if ((t.kind == TokenKind::Word && p.features().custom_datetime_fields) ||
        (t.kind == TokenKind::String && p.features().string_datetime_field))
        return std::string(p.next().text);
    p.expected_here("date/time field");
}

// `CEIL(x)`, `CEIL(x TO field)`, `CEIL(x, 2)` (the same for FLOOR), after the
// name; nullopt (nothing read) for any other argument list.
std::optional<Expr> parse_ceil_floor(Parser& p, bool floor, SourcePos pos) {
    // The caller has checked that `(` follows the name. The saved position is taken before the
    // name, so rewinding gives back the name too and lets the caller read an ordinary call. An
    // error inside the argument is not caught here; it propagates to the caller.
    const std::size_t save = p.position();
    p.next();  // the name
    p.expect(TokenKind::LParen, "(");
    CeilFloor c;
    c.floor = floor;
    c.expr = parse_expr(p);
    if (p.accept_kw(Keyword::TO)) {
        c.field = parse_datetime_field(p);
    } else if (p.is(TokenKind::Comma) && p.is(TokenKind::Number, 1) && p.is(TokenKind::RParen, 2)) {
        p.next();
        c.scale = literal_of(p.next());
    } else if (!p.is(TokenKind::RParen)) {
        p.rewind(save);
        return std::nullopt;
    }
    p.expect(TokenKind::RParen, ")");
    return make_expr(std::move(c), pos);
}

// The escapes of ODBC, in every dialect: `{d '2030-01-02'}`, `{t '...'}`,
// `{ts '...'}` (a literal of a type) and `{fn name(args)}` (a call). The
// letters are lower case; anything else in braces is no escape (nullopt).
std::optional<Expr> parse_odbc_escape(Parser& p, SourcePos pos) {
    // Called at `{`, so the escape's letter is at offset 1.
    const Token& w = p.peek(1);
    if (w.kind != TokenKind::Word || w.quote) return std::nullopt;
    if ((w.text == "d" || w.text == "t" || w.text == "ts") &&
        (p.is(TokenKind::String, 2) || p.is(TokenKind::Number, 2))) {
        p.next();
        p.next();
        // d maps to DATE, t to TIME and ts to TIMESTAMP. The final true records the brace form.
        TypedString ts{DataType{w.text == "d"   ? "DATE"
                                : w.text == "t" ? "TIME"
                                                : "TIMESTAMP"},
                       literal_of(p.next()), true};
        p.expect(TokenKind::RBrace, "}");
        return make_expr(std::move(ts), pos);
    }
    // The call's name is one word: `{fn UCASE(x)}` consumes `{`, `fn`, the name and `(` before its
    // arguments.
    if (w.text == "fn" && p.is_word(2) && p.is(TokenKind::LParen, 3)) {
        p.next();
        p.next();
        ObjectName name;
        name.parts.push_back(ident_of(p.next()));
        Function f;
        f.name = std::move(name);
        f.odbc = true;
        p.next();  // (
        // The returned null-treatment index is not used here. Any inside null treatment stays only
        // in args_nulls. No FILTER or OVER is read after the `)`.
        parse_function_arguments(p, f);
        p.expect(TokenKind::RParen, ")");
        p.expect(TokenKind::RBrace, "}");
        return make_expr(std::move(f), pos);
    }
    return std::nullopt;
}

// `SUBSTRING(x FROM n FOR m)` and SUBSTR's same form (either keyword part may
// be missing); nullopt for the comma form, a plain call.
std::optional<Expr> parse_substring(Parser& p, SpecialFunctionName name, SourcePos pos) {
    // The `(` must follow the keyword. The subject is read before deciding; if neither FROM nor
    // FOR comes next, everything is rewound. `SUBSTRING(s FOR 3)` gives the parts s and FOR 3.
    if (!p.is(TokenKind::LParen, 1)) return std::nullopt;
    std::size_t save = p.position();
    p.next();
    p.next();
    Expr subject = parse_expr(p);
    if (!p.is_kw(Keyword::FROM) && !p.is_kw(Keyword::FOR)) {
        p.rewind(save);
        return std::nullopt;
    }
    SpecialFunction sf;
    sf.name = name;
    sf.parts.push_back({ArgumentKeyword::None, std::move(subject)});
    if (p.accept_kw(Keyword::FROM)) sf.parts.push_back({ArgumentKeyword::From, parse_expr(p)});
    if (p.accept_kw(Keyword::FOR)) sf.parts.push_back({ArgumentKeyword::For, parse_expr(p)});
    p.expect(TokenKind::RParen, ")");
    return make_expr(std::move(sf), pos);
}

// `x -> 'k'` followed by `,` or `)` is a JSON arrow, not a lambda. `x -> 'k' || y` is read as a
// lambda.
bool lambda_ahead(const Parser& p) {
    // x -> ..., x NUMBER -> ... (but not x -> 'key' used as a JSON operator)
    if (!p.is_word()) return false;
    if (p.is(TokenKind::Arrow, 1)) {
        if (p.is(TokenKind::String, 2) && (p.is(TokenKind::Comma, 3) || p.is(TokenKind::RParen, 3)))
            return false;
        return true;
    }
    return p.is_word(1) && p.is(TokenKind::Arrow, 2);
}

}  // namespace

// One parameter only. A word after the name is its type, read as text: in `x INT -> x + 1`,
// param_types holds INT.
Expr parse_lambda_or_expr(Parser& p) {
    if (lambda_ahead(p)) {
        SourcePos pos = p.pos_here();
        Lambda l;
        l.params.push_back(parse_identifier(p));
        if (p.is_word()) l.param_types.push_back(parse_data_type_text(p));
        p.expect(TokenKind::Arrow, "->");
        l.body = Box<Expr>(parse_expr(p));
        return make_expr(std::move(l), pos);
    }
    return parse_expr(p);
}

// Dispatches on the token kind. Every path that does not return ends at the error below.
Expr parse_prefix(Parser& p) {
    const Token& t = p.peek();
    SourcePos pos = p.pos_here();
    if (p.at_eof()) p.expected("an expression", t);
    switch (t.kind) {
        case TokenKind::Word:
            // PRIOR x: the parent row's x, in CONNECT BY; `prior = 1` keeps
            // PRIOR as a name.
            if (p.reads_prior() && p.word_is("PRIOR") &&
                (p.is_word(1) || p.is(TokenKind::LParen, 1) || p.is(TokenKind::Number, 1) ||
                 p.is(TokenKind::String, 1) || p.is(TokenKind::Placeholder, 1) ||
                 p.is(TokenKind::Minus, 1) || p.is(TokenKind::Plus, 1))) {
                p.next();
                Expr e = parse_subexpr(p, kPrecPlusMinus);
                return make_expr(UnaryOp{UnaryOperator::Prior, Box<Expr>(std::move(e))}, pos);
            }
            return parse_prefix_word(p);
        case TokenKind::Number:
        case TokenKind::String: {
            Literal l = literal_of(t);
            p.next();
            // DuckDB (as PostgreSQL) joins string constants separated by a line break.
            if (p.features().adjacent_string_concat && l.kind == LiteralKind::String &&
                l.text[0] == '\'') {
                while (p.is(TokenKind::String) && p.peek().text[0] == '\'' &&
                       p.text().substr(p.token_at(p.position() - 1).end,
                                       p.peek().begin - p.token_at(p.position() - 1).end)
                               .find('\n') != std::string_view::npos) {
                    l.text += '\n';
                    l.text.append(p.next().text);
                }
            }
            return make_expr(std::move(l), pos);
        }
        case TokenKind::Placeholder: {
            // `@name`, `@@name`, `@@scope.name`: names where the dialect says so.
            if (t.text[0] == '@' && p.features().at_sign_names)
                return parse_word_as_identifier_expr(p);
            Placeholder placeholder{std::string(t.text)};
            p.next();
            return make_expr(std::move(placeholder), pos);
        }
        case TokenKind::Colon:
            // `:name`, and `:3` (a positional parameter).
            if ((p.is_word(1) || p.is(TokenKind::Number, 1)) && p.adjacent(1)) {
                p.next();
                std::string text = ":";
                text.append(p.next().text);
                return make_expr(Placeholder{std::move(text)}, pos);
            }
            break;
        // Unary minus and plus take an operand parsed at kPrecMulDiv, as does `~` below.
        case TokenKind::Minus:
        case TokenKind::Plus: {
            p.next();
            Expr e = parse_subexpr(p, kPrecMulDiv);
            return make_expr(
                UnaryOp{t.kind == TokenKind::Minus ? UnaryOperator::Minus : UnaryOperator::Plus,
                        Box<Expr>(std::move(e))},
                pos);
        }
        case TokenKind::Tilde: {
            p.next();
            Expr e = parse_subexpr(p, kPrecMulDiv);
            return make_expr(UnaryOp{UnaryOperator::BitwiseNot, Box<Expr>(std::move(e))}, pos);
        }
        case TokenKind::LParen:
            return parse_paren_expr(p, pos);
        case TokenKind::LBracket:
            return parse_array_literal(p, pos, false, "");
        // An ODBC escape is tried first, then a brace map literal where the dialect allows one.
        case TokenKind::LBrace:
            if (std::optional<Expr> e = parse_odbc_escape(p, pos)) return std::move(*e);
            if (p.features().brace_literals) return parse_map_literal(p, pos, false);
            break;
        default:
            break;
    }
    p.expected("an expression", t);
}

namespace {

// At `(`. A leading SELECT or WITH makes a subquery. A comma makes a tuple even with one item:
// `(a,)` is a one-item Tuple.
Expr parse_paren_expr(Parser& p, SourcePos pos) {
    p.next();  // (
    if (peek_subquery_start(p)) {
        Query q = parse_query(p);
        p.expect(TokenKind::RParen, ")");
        return make_expr(Subquery{Box<Query>(std::move(q))}, pos);
    }
    // `()` is no value (GROUP BY reads it as the empty grouping set itself).
    std::vector<Expr> items;
    items.push_back(parse_expr(p));
    bool tuple = false;
    while (p.accept(TokenKind::Comma)) {
        tuple = true;
        if (p.is(TokenKind::RParen)) break;
        items.push_back(parse_expr(p));
    }
    p.expect(TokenKind::RParen, ")");
    // The list becomes lambda parameters only when `->` follows and every item is a plain Ident.
    // `(a, b) -> a + b` and `(a) -> a` are both lambdas.
    if (p.is(TokenKind::Arrow) &&
        std::all_of(items.begin(), items.end(), [](const Expr& e) { return e.is<Ident>(); })) {
        p.next();
        Lambda l;
        l.parens = true;
        for (auto& e : items) l.params.push_back(*e.as<Ident>());
        l.body = Box<Expr>(parse_expr(p));
        return make_expr(std::move(l), pos);
    }
    if (!tuple) return make_expr(Nested{Box<Expr>(std::move(items[0]))}, pos);
    return make_expr(Tuple{std::move(items)}, pos);
}

// `keyword` marks `ARRAY[...]`. The list comprehension `[e FOR x IN l IF c]` is read only in the
// bare bracket form. An empty `[]` returns at once. A trailing comma is accepted.
Expr parse_array_literal(Parser& p, SourcePos pos, bool keyword, std::string element_type) {
    p.expect(TokenKind::LBracket, "[");
    Array a;
    a.keyword = keyword;
    a.element_type = std::move(element_type);
    if (p.accept(TokenKind::RBracket)) return make_expr(std::move(a), pos);
    Expr first = parse_expr(p);
    if (!keyword && p.is_kw(Keyword::FOR)) {
        // DuckDB list comprehension: [expr FOR x IN list IF cond]
        p.next();
        ListComprehension lc{std::move(first), parse_identifier(p), Expr{}, nullptr};
        p.expect_kw(Keyword::IN);
        // The list is parsed by parse_subexpr at kPrecBetween, not as a whole expression. The
        // optional IF condition is then read in full.
        lc.list = parse_subexpr(p, kPrecBetween);
        if (p.accept_kw(Keyword::IF)) lc.condition = Box<Expr>(parse_expr(p));
        p.expect(TokenKind::RBracket, "]");
        return make_expr(std::move(lc), pos);
    }
    a.items.push_back(std::move(first));
    while (p.accept(TokenKind::Comma)) {
        if (p.is(TokenKind::RBracket)) break;
        a.items.push_back(parse_expr(p));
    }
    p.expect(TokenKind::RBracket, "]");
    return make_expr(std::move(a), pos);
}

// `MAP {k: v}` keys are expressions, during which `:` ends an expression. In the bare brace form,
// a key is a single word or string stored as text. `{}` is empty, and `{a: 1,}` is accepted.
Expr parse_map_literal(Parser& p, SourcePos pos, bool keyword) {
    p.expect(TokenKind::LBrace, "{");
    MapLiteral m;
    m.map_keyword = keyword;
    if (!p.accept(TokenKind::RBrace)) {
        do {
            if (p.is(TokenKind::RBrace)) break;
            MapEntry entry;
            if (keyword) {
                auto colon_ends = p.end_expressions_at(ExpressionEnd::Colon);
                entry.key = parse_expr(p);
            } else {
                // A key of the brace literal is one name or string, never a column.
                if (!p.is(TokenKind::String) && !p.is_word()) p.expected_here("identifier");
                entry.key_text.assign(p.next().text);
            }
            p.expect(TokenKind::Colon, ":");
            entry.value = parse_expr(p);
            m.entries.push_back(std::move(entry));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RBrace, "}");
    }
    return make_expr(std::move(m), pos);
}

// `STRUCT<a INT, b STRING>(...)`: the type list is kept as one text. A field name is taken only
// when two words come in a row, so `STRUCT<INT>` has a type alone. Each value may be followed by
// `AS name`.
Expr parse_struct_literal(Parser& p, SourcePos pos) {
    StructLiteral s;
    if (p.accept(TokenKind::Lt)) {
        std::string types;
        for (;;) {
            if (!types.empty()) types += ", ";
            if (p.is_word() && p.is_word(1)) {
                types += to_sql(parse_identifier(p));
                types += ' ';
            }
            append_data_type_text(p, types);
            if (!p.accept(TokenKind::Comma)) break;
        }
        p.expect_gt();
        s.field_types = std::move(types);
    }
    p.expect(TokenKind::LParen, "(");
    if (!p.accept(TokenKind::RParen)) {
        do {
            StructField f{parse_expr(p), std::nullopt};
            if (p.accept_kw(Keyword::AS)) f.name = parse_identifier(p);
            s.fields.push_back(std::move(f));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
    }
    return make_expr(std::move(s), pos);
}

// Reads a word as a name. Further parts follow after periods: words, or `$` placeholders such as
// the `$1` in `t.$1`, which get quote 0. A `(` after the name makes it a call with the dotted
// name.
Expr parse_word_as_identifier_expr(Parser& p) {
    SourcePos pos = p.pos_here();
    Ident first = ident_of(p.next());
    bool dotted = p.is(TokenKind::Period) &&
                  (p.is_word(1) || (p.is(TokenKind::Placeholder, 1) && p.peek(1).text[0] == '$'));
    // Most names are a single word: no list to build.
    if (!dotted && !p.is(TokenKind::LParen)) return make_expr(std::move(first), pos);
    std::vector<Ident> parts;
    parts.reserve(dotted ? 2 : 1);
    parts.push_back(std::move(first));
    while (p.is(TokenKind::Period) &&
           (p.is_word(1) || (p.is(TokenKind::Placeholder, 1) && p.peek(1).text[0] == '$'))) {
        p.next();
        const Token& w = p.next();
        if (w.kind == TokenKind::Placeholder)
            parts.push_back(Ident{std::string(w.text), 0, SourcePos{w.start.line, w.start.column}});
        else
            parts.push_back(ident_of(w));
    }
    if (p.is(TokenKind::LParen)) return parse_function_call(p, ObjectName{std::move(parts)}, pos);
    if (parts.size() == 1) return make_expr(std::move(parts[0]), pos);
    return make_expr(CompoundIdentifier{std::move(parts)}, pos);
}

// Quoted words are names. For other words, `special` tries the keyword-led forms and gives nullopt
// when the word is none of them. The word is then read as a name at the end.
Expr parse_prefix_word(Parser& p) {
    const Token& t = p.peek();
    SourcePos pos = p.pos_here();
    if (t.quote) return parse_word_as_identifier_expr(p);
    Keyword k = t.keyword;
    const std::size_t start = p.position();
    auto special = [&]() -> std::optional<Expr> {
        switch (k) {
            case Keyword::TRUE:
            case Keyword::FALSE:
            case Keyword::NULL_: {
                p.next();
                Literal l;
                l.kind = k == Keyword::NULL_ ? LiteralKind::Null : LiteralKind::Boolean;
                // A literal's text is the upper-case keyword, however it was written.
                l.text = k == Keyword::TRUE ? "TRUE" : k == Keyword::FALSE ? "FALSE" : "NULL";
                return make_expr(std::move(l), pos);
            }
            case Keyword::CASE:
                p.next();
                return parse_case(p, pos);
            case Keyword::CAST:
                p.next();
                return parse_cast(p, CastKind::Cast, pos);
            case Keyword::TRY_CAST:
                p.next();
                return parse_cast(p, CastKind::TryCast, pos);
            case Keyword::SAFE_CAST:
                p.next();
                return parse_cast(p, CastKind::SafeCast, pos);
            case Keyword::EXTRACT:
                p.next();
                return parse_extract(p, pos);
            case Keyword::INTERVAL:
                p.next();
                return parse_interval(p, pos);
            case Keyword::EXISTS: {
                p.next();
                p.expect(TokenKind::LParen, "(");
                Query q = parse_query(p);
                p.expect(TokenKind::RParen, ")");
                return make_expr(Exists{false, Box<Query>(std::move(q))}, pos);
            }
            case Keyword::NOT: {
                p.next();
                // `NOT EXISTS (...)` becomes one Exists marked negated. Otherwise NOT takes an
                // operand parsed at kPrecUnaryNot.
                if (p.is_kw(Keyword::EXISTS) && p.is(TokenKind::LParen, 1)) {
                    p.next();
                    p.next();
                    Query q = parse_query(p);
                    p.expect(TokenKind::RParen, ")");
                    return make_expr(Exists{true, Box<Query>(std::move(q))}, pos);
                }
                Expr e = parse_subexpr(p, kPrecUnaryNot);
                return make_expr(UnaryOp{UnaryOperator::Not, Box<Expr>(std::move(e))}, pos);
            }
            // ARRAY is a literal only before `[`, or before `<type>` where typed arrays exist.
            // Otherwise nullopt leaves it a name or call.
            case Keyword::ARRAY:
                if (p.is(TokenKind::LBracket, 1)) {
                    p.next();
                    return parse_array_literal(p, pos, true, "");
                }
                if (p.features().typed_array_literals && p.is(TokenKind::Lt, 1)) {
                    p.next();
                    p.next();
                    std::string type = parse_data_type_text(p);
                    p.expect_gt();
                    return parse_array_literal(p, pos, true, std::move(type));
                }
                return std::nullopt;
            case Keyword::STRUCT:
                if (p.features().struct_constructor &&
                    (p.is(TokenKind::LParen, 1) || p.is(TokenKind::Lt, 1))) {
                    p.next();
                    return parse_struct_literal(p, pos);
                }
                return std::nullopt;
            case Keyword::MAP:
                if (p.is(TokenKind::LBrace, 1)) {
                    p.next();
                    return parse_map_literal(p, pos, true);
                }
                return std::nullopt;
            // `LAMBDA x, y: body` is read only when a word follows LAMBDA.
            case Keyword::LAMBDA: {
                if (!p.is_word(1)) return std::nullopt;
                p.next();
                Lambda l;
                l.keyword = true;
                do {
                    l.params.push_back(parse_identifier(p));
                } while (p.accept(TokenKind::Comma));
                p.expect(TokenKind::Colon, ":");
                l.body = Box<Expr>(parse_expr(p));
                return make_expr(std::move(l), pos);
            }
            // `POSITION(x IN y)` is read with its own errors caught. Any other shape rewinds, and
            // the word is read as a plain call whose error is then the one reported. A
            // recursion-limit error is rethrown, not retried.
            case Keyword::POSITION: {
                if (!p.is(TokenKind::LParen, 1)) return std::nullopt;
                std::size_t save = p.position();
                p.next();
                p.next();
                // Anything but `(x IN y)` is a plain call, whose error is the one told.
                std::optional<Expr> needle, hay;
                try {
                    needle = parse_subexpr(p, kPrecBetween);
                    p.expect_kw(Keyword::IN);
                    hay = parse_expr(p);
                    p.expect(TokenKind::RParen, ")");
                } catch (ParseFailure& f) {
                    if (f.error.kind == SqlError::Kind::RecursionLimit) throw;
                    p.rewind(save);
                    return std::nullopt;
                }
                SpecialFunction sf;
                sf.name = SpecialFunctionName::Position;
                sf.parts.push_back({ArgumentKeyword::None, std::move(*needle)});
                sf.parts.push_back({ArgumentKeyword::In, std::move(*hay)});
                return make_expr(std::move(sf), pos);
            }
            case Keyword::SUBSTRING:
                return parse_substring(p, SpecialFunctionName::Substring, pos);
            // `TRIM(BOTH 'x' FROM s)` gives side Both and the parts 'x' and FROM s. `TRIM(s)`
            // rewinds and becomes a plain call. `TRIM(BOTH s)` is refused with "FROM".
            case Keyword::TRIM: {
                if (!p.is(TokenKind::LParen, 1)) return std::nullopt;
                std::size_t save = p.position();
                p.next();
                p.next();
                SpecialFunction sf;
                sf.name = SpecialFunctionName::Trim;
                if (p.is_kw(Keyword::BOTH) || p.is_kw(Keyword::LEADING) ||
                    p.is_kw(Keyword::TRAILING))
                    sf.trim_where = *word_of<TrimSide>(p.next().text);
                // A FROM first is read as a name, as the oracle reads it:
                // `TRIM(FROM x)` is refused at `x`.
                const bool from_first = p.is_kw(Keyword::FROM);
                SourcePos first_pos = p.pos_here();
                // A leading FROM is taken as a name. `TRIM(FROM)` has that name as its one part,
                // and `TRIM(FROM FROM s)` trims s by it.
                Expr first = from_first ? make_expr(ident_of(p.next()), first_pos) : parse_expr(p);
                if (from_first && !p.is_kw(Keyword::FROM)) {
                    p.expect(TokenKind::RParen, ")");
                    sf.parts.push_back({ArgumentKeyword::None, std::move(first)});
                    return make_expr(std::move(sf), pos);
                }
                if (p.accept_kw(Keyword::FROM)) {
                    sf.parts.push_back({ArgumentKeyword::None, std::move(first)});
                    sf.parts.push_back({ArgumentKeyword::From, parse_expr(p)});
                    p.expect(TokenKind::RParen, ")");
                    return make_expr(std::move(sf), pos);
                }
                if (sf.trim_where != TrimSide::None) p.expected_here("FROM");
                p.rewind(save);
                return std::nullopt;
            }
            default:
                break;
        }
        // The words below are told apart by their first letter before their
        // whole text is compared: most words here are plain names.
        const char c0 = static_cast<char>(t.text[0] & ~0x20);
        // `OVERLAY(x PLACING y FROM z [FOR n])`. PLACING is compared as a word, not a keyword.
        if (c0 == 'O' && p.is(TokenKind::LParen, 1) && p.word_is("OVERLAY")) {
            p.next();
            p.next();
            SpecialFunction sf;
            sf.name = SpecialFunctionName::Overlay;
            sf.parts.push_back({ArgumentKeyword::None, parse_expr(p)});
            if (!p.accept_word("PLACING")) p.expected_here("PLACING");
            sf.parts.push_back({ArgumentKeyword::Placing, parse_expr(p)});
            p.expect_kw(Keyword::FROM);
            sf.parts.push_back({ArgumentKeyword::From, parse_expr(p)});
            if (p.accept_kw(Keyword::FOR))
                sf.parts.push_back({ArgumentKeyword::For, parse_expr(p)});
            p.expect(TokenKind::RParen, ")");
            return make_expr(std::move(sf), pos);
        }
        if (c0 == 'S' && p.word_is("SUBSTR"))
            return parse_substring(p, SpecialFunctionName::Substr, pos);
        // CONVERT is read everywhere. TRY_CONVERT is read only where the dialect has it.
        if ((c0 == 'C' || c0 == 'T') && p.is(TokenKind::LParen, 1) &&
            (p.word_is("CONVERT") || (p.features().try_convert && p.word_is("TRY_CONVERT"))))
            return parse_convert(p, pos);
        if ((c0 == 'C' || c0 == 'F') && p.is(TokenKind::LParen, 1) &&
            (p.word_is("CEIL") || p.word_is("FLOOR")))
            return parse_ceil_floor(p, p.word_is("FLOOR"), pos);
        // Typed string literals: DATE '2024-01-01', TIMESTAMP '...', JSON '...'
        if (p.is(TokenKind::String, 1) &&
            one_of(t.text,
                   {"DATE",          "TIME",         "TIMESTAMP", "TIMESTAMPTZ", "TIMESTAMP_NTZ",
                    "TIMESTAMP_LTZ", "TIMESTAMP_TZ", "DATETIME",  "NUMERIC",     "BIGNUMERIC",
                    "DECIMAL",       "JSON",         "UUID",      "BYTES",       "VARCHAR",
                    "TEXT",          "INTEGER",      "INT",       "BIGINT",      "REAL",
                    "DOUBLE",        "FLOAT",        "BOOLEAN",   "BLOB",        "STRING",
                    "CHAR",          "GEOGRAPHY"})) {
            // The literal is taken from offset 1 before both tokens are consumed. The type name is
            // upper-cased.
            TypedString ts{DataType{upper(t.text)}, literal_of(p.peek(1))};
            p.next();
            p.next();
            return make_expr(std::move(ts), pos);
        }
        // CURRENT_DATE and friends without parentheses.
        if ((c0 == 'C' || c0 == 'L' || c0 == 'S') && !p.is(TokenKind::LParen, 1) &&
            one_of(t.text, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME",
                            "LOCALTIMESTAMP", "CURRENT_USER", "SESSION_USER", "CURRENT_CATALOG",
                            "CURRENT_ROLE"}) &&
            !(p.features().user_names && one_of(t.text, {"CURRENT_USER", "SESSION_USER"}))) {
            // These words are calls written without parentheses, so has_parens is false. With
            // user_names, CURRENT_USER and SESSION_USER skip this and are read as names.
            Function f;
            f.name.parts.push_back(ident_of(p.next()));
            f.has_parens = false;
            return make_expr(std::move(f), pos);
        }
        return std::nullopt;
    };
    // For these four words a failed special form is reported as is, never retried as a name.
    bool reserved_for_identifier = k == Keyword::EXISTS || k == Keyword::INTERVAL ||
                                   k == Keyword::STRUCT || k == Keyword::TRIM;
    // A failure saved earlier for this token position is reused. The same special form is then not
    // parsed again when the parser comes back to this token.
    const SqlError* memo = p.special_failure(start);
    if (!memo) {
        try {
            // Nullopt means the word is none of the special forms: the position is restored and
            // the word is read as a name below.
            if (auto e = special()) return std::move(*e);
            p.rewind(start);
        } catch (ParseFailure& f) {
            if (f.error.kind == SqlError::Kind::RecursionLimit) throw;
            p.remember_special_failure(start, f.error);
            p.rewind(start);
            if (reserved_for_identifier) throw;
            try {
                return parse_word_as_identifier_expr(p);
            } catch (ParseFailure& g) {
                if (g.error.kind == SqlError::Kind::RecursionLimit) throw;
                // When the name fails too, the special form's saved error is the one reported.
                throw ParseFailure{*p.special_failure(start)};
            }
        }
    } else {
        SqlError saved = *memo;
        if (reserved_for_identifier) throw ParseFailure{saved};
        try {
            return parse_word_as_identifier_expr(p);
        } catch (ParseFailure& g) {
            if (g.error.kind == SqlError::Kind::RecursionLimit) throw;
            throw ParseFailure{saved};
        }
    }
    return parse_word_as_identifier_expr(p);
}

// Without a leading WHEN, an operand comes first, as in `CASE x WHEN 1 THEN ...`. At least one
// WHEN is needed, ELSE is optional and END is required.
Expr parse_case(Parser& p, SourcePos pos) {
    Case c;
    if (!p.accept_kw(Keyword::WHEN)) {
        c.operand = Box<Expr>(parse_expr(p));
        p.expect_kw(Keyword::WHEN);
    }
    do {
        Expr cond = parse_expr(p);
        p.expect_kw(Keyword::THEN);
        Expr result = parse_expr(p);
        c.whens.push_back(CaseWhen{std::move(cond), std::move(result)});
    } while (p.accept_kw(Keyword::WHEN));
    if (p.accept_kw(Keyword::ELSE)) c.else_result = Box<Expr>(parse_expr(p));
    p.expect_kw(Keyword::END);
    return make_expr(std::move(c), pos);
}

// `CAST(x AS type)`, with an optional `FORMAT fmt` before the `)`.
Expr parse_cast(Parser& p, CastKind kind, SourcePos pos) {
    p.expect(TokenKind::LParen, "(");
    Expr e = parse_expr(p);
    p.expect_kw(Keyword::AS);
    DataType type = parse_data_type(p);
    Box<Expr> format;
    if (p.accept_kw(Keyword::FORMAT)) format = Box<Expr>(parse_expr(p));
    p.expect(TokenKind::RParen, ")");
    return make_expr(Cast{kind, std::move(e), std::move(type), std::move(format)}, pos);
}

// The value comes first; a failure anywhere makes the caller retry the word
// as a plain call (`CONVERT(x, 1)`, `CONVERT(x, INT, 120)`).
Expr parse_convert(Parser& p, SourcePos pos) {
    Convert c;
    // Only CONVERT (7 letters) and TRY_CONVERT (11) reach here, so a length above 7 means
    // TRY_CONVERT.
    c.is_try = p.next().text.size() > 7;
    p.expect(TokenKind::LParen, "(");
    c.expr = parse_expr(p);
    // `CONVERT(x USING utf8mb4)` names a character set. Otherwise a comma and a type must follow.
    if (p.accept_kw(Keyword::USING)) {
        c.charset = parse_object_name(p);
    } else {
        p.expect(TokenKind::Comma, ",");
        c.type = parse_data_type(p);
    }
    p.expect(TokenKind::RParen, ")");
    return make_expr(std::move(c), pos);
}

Expr parse_extract(Parser& p, SourcePos pos) {
    p.expect(TokenKind::LParen, "(");
    std::string field = parse_datetime_field(p);
    // The field is followed by FROM or a comma: `EXTRACT(YEAR FROM d)`, `EXTRACT(YEAR, d)`.
    if (!p.accept_kw(Keyword::FROM) && !p.accept(TokenKind::Comma))
        p.fail_plain("Expected 'FROM' or ','");
    Expr e = parse_expr(p);
    p.expect(TokenKind::RParen, ")");
    return make_expr(Extract{std::move(field), Box<Expr>(std::move(e))}, pos);
}

// The digits of a precision: `(3)`, or `(3, 2)` where `scale` is given.
void parse_interval_precision(Parser& p, std::string& precision, std::string* scale) {
    // Only plain digit tokens are accepted, so `(3.5)` is refused. A second number is read only
    // when a scale is wanted and a comma follows.
    if (!p.accept(TokenKind::LParen)) return;
    const auto digits = [&](std::string& out) {
        const Token& t = p.peek();
        if (t.kind != TokenKind::Number ||
            t.text.find_first_not_of("0123456789") != std::string_view::npos)
            p.expected_here("literal int");
        out.assign(p.next().text);
    };
    digits(precision);
    if (scale && p.accept(TokenKind::Comma)) digits(*scale);
    p.expect(TokenKind::RParen, ")");
}

Expr parse_interval(Parser& p, SourcePos pos) {
    Interval iv;
    // Where no unit is required, the value is only a prefix form, read under a depth guard. In
    // that case `INTERVAL '1 day'` needs no unit.
    if (p.features().interval_requires_unit) {
        // Where the unit is required, the value is a whole expression
        // (`INTERVAL n - 1 DAY`): the unit ends it.
        iv.value = parse_expr(p);
    } else {
        Parser::DepthGuard guard(p);
        iv.value = parse_prefix(p);
    }
    if (std::optional<IntervalUnit> unit = interval_unit(p.peek())) {
        iv.leading_unit = *unit;
        p.next();
        // `INTERVAL '1.5' SECOND(2, 3)` sets a leading precision of 2 and a fractional precision
        // of 3.
        if (iv.leading_unit == IntervalUnit::Second) {
            // SECOND takes both precisions at once, and no TO.
            parse_interval_precision(p, iv.leading_precision, &iv.fractional_precision);
        } else {
            parse_interval_precision(p, iv.leading_precision, nullptr);
            // In `INTERVAL '1:2' HOUR TO SECOND(3)`, the units are Hour and Second and the
            // fractional precision is "3". Only a trailing SECOND takes a precision.
            if (p.accept_kw(Keyword::TO)) {
                std::optional<IntervalUnit> last = interval_unit(p.peek());
                if (!last) p.expected_here("date/time field");
                iv.last_unit = *last;
                p.next();
                if (iv.last_unit == IntervalUnit::Second)
                    parse_interval_precision(p, iv.fractional_precision, nullptr);
            }
        }
    } else if (p.features().interval_requires_unit) {
        // The message names the next token's line and column, unless the input has ended.
        std::string m = "INTERVAL requires a unit after the literal value";
        if (!p.at_eof())
            m += " at Line: " + std::to_string(p.peek().start.line) +
                 ", Column: " + std::to_string(p.peek().start.column);
        p.fail_plain(std::move(m));
    }
    return make_expr(std::move(iv), pos);
}

}  // namespace

}  // namespace quarn::sql::detail
