// The statements a query file may hold next to its queries without being
// queries: SHOW (listings, SHOW CREATE, settings), COPY (DuckDB / PostgreSQL
// `COPY t TO 'f' (...)`, Snowflake `COPY INTO ... FROM ...`) and
// CREATE FUNCTION / CREATE MACRO.
// Tests: tests/cpp/sql/parser_test.cpp, tests/cpp/sql/visitor_test.cpp.

#include "sql/parser_impl.hpp"
#include "sql/render.hpp"

namespace quarn::sql::detail {

namespace {

// Words before the object kind of a listing: SHOW TERSE TABLES, SHOW ALL TABLES,
// SHOW MATERIALIZED VIEWS, SHOW USER FUNCTIONS, SHOW FILE FORMATS, ...
constexpr std::string_view kShowModifiers[] = {"TERSE",   "FULL",         "EXTENDED", "EXTERNAL",
                                               "ALL",     "MATERIALIZED", "USER",     "DYNAMIC",
                                               "ICEBERG", "FILE",         "GLOBAL",   "SESSION"};

// The object kinds a listing names. Any other word after SHOW is a setting.
constexpr std::string_view kShowObjects[] = {
    "TABLES",     "COLUMNS",   "DATABASES", "SCHEMAS",    "VIEWS",     "FUNCTIONS",
    "OBJECTS",    "STAGES",    "FORMATS",   "WAREHOUSES", "ROLES",     "USERS",
    "PARAMETERS", "VARIABLES", "STATUS",    "PROCEDURES", "SEQUENCES", "TASKS",
    "STREAMS",    "PIPES",     "CATALOGS",  "COLLATION",  "INDEXES"};

// Characteristics of CREATE FUNCTION written as one word.
constexpr std::string_view kFunctionFlags[] = {"DETERMINISTIC", "IMMUTABLE", "STABLE",
                                               "VOLATILE",      "STRICT",    "MEMOIZABLE"};

// Option names are words of the statement's grammar: upper-cased unless quoted.
Ident option_name(Ident name) {
    // Unquoted names are upper-cased and quoted ones keep their case, so `format` becomes FORMAT
    // while `"format"` stays as written.
    if (!name.quote) name.value = upper(name.value);
    return name;
}

}  // namespace

// ---------------------------------------------------------------------------
// SHOW

Expr Parser::parse_show_pattern() {
    // A pattern is a string; an unquoted word is read as one too.
    SourcePos p = pos_here();
    // A quoted pattern becomes a string literal expression positioned at the token where it
    // starts.
    if (is(TokenKind::String)) return make_expr(literal_of(next()), p);
    // An unquoted word is read as an identifier expression rather than a literal, so `LIKE orders`
    // is accepted.
    if (is_word()) return make_expr(parse_identifier(), p);
    expected_here("literal string");
}

// Expects the current token to be IN or FROM, which the caller has already checked, and stores
// that keyword upper-cased.
ShowIn Parser::parse_show_in() {
    ShowIn in;
    in.keyword = upper(next().text);  // IN or FROM
    if (word_is("ACCOUNT") || word_is("DATABASE") || word_is("SCHEMA") || is_kw(Keyword::TABLE) ||
        is_kw(Keyword::VIEW)) {
        // The parent kind, e.g. DATABASE in `IN DATABASE analytics`, is kept upper-cased apart
        // from the name.
        in.parent_type = upper(next().text);
        // `IN DATABASE` alone names the current database.
        bool clause = is_kw(Keyword::IN) || is_kw(Keyword::FROM) || is_kw(Keyword::LIKE) ||
                      is_kw(Keyword::ILIKE) || is_kw(Keyword::WHERE) || is_kw(Keyword::LIMIT) ||
                      (word_is("STARTS") && is_kw(Keyword::WITH, 1));
        // A name is read only when a word follows that does not start another clause. So `SHOW
        // TABLES IN DATABASE LIKE 'a%'` leaves the name empty and leaves LIKE for the clause loop
        // in parse_show.
        if (is_word() && !clause) in.name = parse_object_name(true);
    } else {
        // Without a parent kind the name is required, e.g. `FROM db.sch`.
        in.name = parse_object_name(true);
    }
    return in;
}

Statement Parser::parse_show(SourcePos pos) {
    next();  // SHOW
    Show sh;
    // SHOW CREATE needs one of six object kinds and then exactly one name, which goes into names.
    if (accept_kw(Keyword::CREATE)) {
        sh.kind = ShowKind::Create;
        if (!(is_kw(Keyword::TABLE) || is_kw(Keyword::VIEW) || word_is("TRIGGER") ||
              word_is("FUNCTION") || word_is("PROCEDURE") || word_is("EVENT")))
            expected_here("one of TABLE or TRIGGER or FUNCTION or PROCEDURE or EVENT or VIEW");
        sh.object = upper(next().text);
        sh.names.push_back(parse_object_name(true));
    } else {
        // j counts leading modifier words by peeking only, without consuming them. Quoted words
        // never count, so `SHOW "TABLES"` falls through to the setting branch.
        std::size_t j = 0;
        while (is_word(j) && !peek(j).quote && one_of(peek(j).text, kShowModifiers)) ++j;
        // The modifiers are consumed only when an object kind follows them. `SHOW TERSE TABLES`
        // gives j = 1 and a listing. `SHOW FULL foo` gives j = 1 but no object kind, so FULL and
        // foo are both read as setting names.
        if (is_word(j) && !peek(j).quote && one_of(peek(j).text, kShowObjects)) {
            sh.kind = ShowKind::Objects;
            for (std::size_t k = 0; k < j; ++k) sh.modifiers.push_back(upper(next().text));
            sh.object = upper(next().text);
            // Clauses may come in any order. Each is taken at most once, except IN/FROM, which is
            // taken at most twice, and a repeated clause ends the loop.
            for (;;) {
                if ((is_kw(Keyword::IN) || is_kw(Keyword::FROM)) && sh.in.size() < 2) {
                    // Records that LIKE or WHERE came before the first IN/FROM, so the written
                    // order of the two can be told apart.
                    if (!sh.filter_op.empty() && sh.in.empty()) sh.filter_first = true;
                    sh.in.push_back(parse_show_in());
                } else if ((is_kw(Keyword::LIKE) || is_kw(Keyword::ILIKE)) &&
                           sh.filter_op.empty()) {
                    sh.filter_op = upper(next().text);
                    // LIKE and ILIKE share filter_op and filter with WHERE, so only one of the
                    // three can appear.
                    sh.filter = Box<Expr>(parse_show_pattern());
                } else if (is_kw(Keyword::WHERE) && sh.filter_op.empty()) {
                    next();
                    sh.filter_op = "WHERE";
                    sh.filter = Box<Expr>(parse_expr());
                } else if (word_is("STARTS") && is_kw(Keyword::WITH, 1) && !sh.starts_with) {
                    next();
                    next();
                    sh.starts_with = Box<Expr>(parse_show_pattern());
                } else if (is_kw(Keyword::LIMIT) && !sh.limit) {
                    next();
                    sh.limit = Box<Expr>(parse_expr());
                    // `LIMIT n FROM 'name'` is taken only when FROM is followed by a string.
                    // `LIMIT 5 FROM db` leaves FROM for the next pass, where it is read as an
                    // IN/FROM clause.
                    if (is_kw(Keyword::FROM) && is(TokenKind::String, 1)) {
                        next();
                        sh.limit_from = Box<Expr>(parse_show_pattern());
                    }
                } else {
                    // The first token that fits no clause is left unconsumed for the caller.
                    break;
                }
            }
        } else {
            // A setting: `SHOW search_path`, `SHOW TIME ZONE`, DuckDB's `SHOW orders`.
            sh.kind = ShowKind::Variable;
            do {
                // Names are gathered while words follow, so `SHOW TIME ZONE` yields the two names
                // TIME and ZONE.
                sh.names.push_back(parse_object_name(true));
            } while (is_word());
        }
    }
    Statement s;
    s.pos = pos;
    s.node = std::move(sh);
    return s;
}

// ---------------------------------------------------------------------------
// COPY

std::string Parser::parse_stage_text() {
    // `@stage/path/`, `@db.schema.stage/p`, `@%table`, `@~/p`: kept as written,
    // up to the first gap.
    const Token& first = next();
    // b and e are byte offsets into text_. e grows only while the next token starts exactly where
    // the previous one ended, so `@st/p/ FILE_FORMAT` stops at the space.
    std::uint32_t b = first.begin, e = first.end;
    while (!at_eof() && peek().begin == e &&
           (is(TokenKind::Slash) || is_word() || is(TokenKind::Period) || is(TokenKind::Number) ||
            is(TokenKind::Minus) || is(TokenKind::Placeholder) || is(TokenKind::Percent) ||
            is(TokenKind::Tilde))) {
        e = next().end;
    }
    // The returned slice is the source text verbatim, keeping case and punctuation.
    return std::string(text_.substr(b, e - b));
}

CopyEndpoint Parser::parse_copy_location(bool columns) {
    CopyEndpoint ep;
    // A stage is either a placeholder token whose text starts with '@', as in `@stage`, or an '@'
    // with adjacent(1) holding and a following % or ~, as in `@%t` or `@~/p`.
    if ((is(TokenKind::Placeholder) && peek().text[0] == '@') ||
        (is(TokenKind::At) && (is(TokenKind::Percent, 1) || is(TokenKind::Tilde, 1)) &&
         adjacent(1))) {
        ep.kind = CopyEndpointKind::Stage;
        ep.text = parse_stage_text();
    } else if (is(TokenKind::String)) {
        ep.kind = CopyEndpointKind::String;
        ep.text.assign(next().text);
    } else {
        ep.kind = CopyEndpointKind::Table;
        ep.table = parse_object_name(true);
        // A column list is read only when the caller asks for it, which parse_copy does for the
        // COPY INTO target and not for its source.
        if (columns && is(TokenKind::LParen)) ep.columns = parse_paren_ident_list();
    }
    return ep;
}

void Parser::parse_copy_option_value(CopyOption& o) {
    // The value can recurse through nested groups, so parsing runs inside with_stack with a
    // DepthGuard held for each level.
    with_stack([&] {
        DepthGuard guard(*this);
        // `(k = v ...)` is a group of options, `()` an empty one; any other
        // parenthesis is a value such as NULL_IF = ('', 'NULL').
        if (is(TokenKind::LParen) &&
            (is(TokenKind::RParen, 1) || (is_word(1) && is(TokenKind::Eq, 2)))) {
            next();
            o.is_group = true;
            while (!is(TokenKind::RParen)) {
                // Every group entry must start with a word. Any other token before ')' is reported
                // as an error.
                if (!is_word()) expected_here(")");
                CopyOption g;
                g.name = option_name(parse_identifier());
                expect(TokenKind::Eq, "=");
                g.equals = true;
                parse_copy_option_value(g);
                o.group.push_back(std::move(g));
                // Commas between group entries are optional, so `(TYPE = CSV SKIP_HEADER = 1)`
                // also parses.
                accept(TokenKind::Comma);
            }
            next();
        } else {
            o.value = Box<Expr>(parse_expr());
        }
    });
}

void Parser::parse_copy_options(Copy& c) {
    // WITH and the parenthesized option list belong only to the DuckDB/PostgreSQL form. COPY INTO
    // goes straight to the word loop below.
    if (!c.into && accept_kw(Keyword::WITH)) c.with = true;
    if (!c.into && is(TokenKind::LParen)) {
        // DuckDB / PostgreSQL: (FORMAT csv, HEADER, DELIMITER ',')
        next();
        c.parens = true;
        if (!is(TokenKind::RParen)) {
            do {
                CopyOption o;
                o.name = option_name(parse_identifier());
                // Three shapes are accepted: `k = v`, `k v`, and a bare `k`. For `(FORMAT csv,
                // HEADER)`, FORMAT gets the value csv and HEADER gets no value.
                if (accept(TokenKind::Eq)) {
                    o.equals = true;
                    parse_copy_option_value(o);
                } else if (!is(TokenKind::Comma) && !is(TokenKind::RParen)) {
                    o.value = Box<Expr>(parse_expr());
                }
                c.options.push_back(std::move(o));
            } while (accept(TokenKind::Comma));
        }
        // Returns right after ')', so bare options after a parenthesized list are not read here.
        expect(TokenKind::RParen, ")");
        return;
    }
    while (is_word()) {
        CopyOption o;
        o.name = option_name(parse_identifier());
        if (c.into) {
            // Snowflake: ON_ERROR = CONTINUE, FILE_FORMAT = (TYPE = CSV), commas optional
            expect(TokenKind::Eq, "=");
            o.equals = true;
            parse_copy_option_value(o);
            c.options.push_back(std::move(o));
            // A comma must be followed by another option. Without a comma, the next word simply
            // starts a new option.
            if (accept(TokenKind::Comma) && !is_word()) expected_here("a copy option");
        } else {
            // PostgreSQL's bare options: CSV HEADER, DELIMITER ','
            if (is(TokenKind::String) || is(TokenKind::Number)) {
                SourcePos p = pos_here();
                o.value = Box<Expr>(make_expr(literal_of(next()), p));
            }
            c.options.push_back(std::move(o));
        }
    }
    // A WITH that is followed by no option at all is an error.
    if (c.with && c.options.empty()) expected_here("a copy option");
}

Statement Parser::parse_copy(SourcePos pos) {
    next();  // COPY
    Copy c;
    // The COPY INTO form is recognized only when the dialect sets copy_into. Otherwise INTO would
    // be read as a table name.
    if (f_.copy_into && is_kw(Keyword::INTO)) {
        next();
        c.into = true;
        c.target = parse_copy_location(true);
        expect_kw(Keyword::FROM);
        // A parenthesized source is a query, as in `FROM (SELECT ...)`.
        if (accept(TokenKind::LParen)) {
            c.other.kind = CopyEndpointKind::Query;
            c.other.query = Box<Query>(parse_query());
            expect(TokenKind::RParen, ")");
        } else {
            c.other = parse_copy_location(false);
        }
        // PARTITION BY is taken only when both words are present. The partition expression is read
        // after the source and before the options.
        if (is_kw(Keyword::PARTITION) && is_kw(Keyword::BY, 1)) {
            next();
            next();
            c.partition_by = Box<Expr>(parse_expr());
        }
    } else {
        if (accept(TokenKind::LParen)) {
            c.target.kind = CopyEndpointKind::Query;
            c.target.query = Box<Query>(parse_query());
            expect(TokenKind::RParen, ")");
            // A query can only be written out.
            if (!is_kw(Keyword::TO)) expected_here("TO");
        } else {
            c.target.table = parse_object_name(true);
            if (is(TokenKind::LParen)) c.target.columns = parse_paren_ident_list();
        }
        // to is set only for TO. FROM leaves it false, marking a load into the table.
        if (accept_kw(Keyword::TO))
            c.to = true;
        else if (!accept_kw(Keyword::FROM))
            expected_here("FROM or TO");
        if (is(TokenKind::String)) {
            c.other.kind = CopyEndpointKind::String;
            c.other.text.assign(next().text);
        } else if (is_word()) {  // STDOUT, STDIN
            c.other.kind = CopyEndpointKind::Word;
            // STDIN or STDOUT is stored as its rendered SQL text.
            c.other.text = to_sql(parse_identifier());
        } else {
            expected_here("literal string");
        }
    }
    // The same routine reads options for both forms, with c.into choosing the grammar.
    parse_copy_options(c);
    Statement s;
    s.pos = pos;
    s.node = std::move(c);
    return s;
}

// ---------------------------------------------------------------------------
// CREATE FUNCTION / CREATE MACRO (after CREATE [OR REPLACE] [TEMP] [SECURE])

Statement Parser::parse_create_function(SourcePos pos, bool or_replace, std::string modifier,
                                        bool secure) {
    CreateFunction f;
    // The current token is FUNCTION or MACRO. CREATE and its modifiers have already been read by
    // the caller and are passed in.
    f.keyword = upper(next().text);
    f.or_replace = or_replace;
    f.modifier = std::move(modifier);
    f.secure = secure;
    // DuckDB's macros (also written CREATE FUNCTION there) take untyped
    // parameters with `:=` defaults and an expression or `TABLE query` body.
    bool macro = f.keyword == "MACRO" || f_.function_is_macro;
    // IF NOT EXISTS is recognized only for real functions and not for macros.
    if (!macro && is_kw(Keyword::IF) && is_kw(Keyword::NOT, 1) && is_kw(Keyword::EXISTS, 2)) {
        next();
        next();
        next();
        f.if_not_exists = true;
    }
    f.name = parse_object_name(true);
    expect(TokenKind::LParen, "(");
    if (!is(TokenKind::RParen)) {
        do {
            FunctionParam p;
            p.name = parse_identifier();
            if (macro) {
                // Macro parameters have no type. A default is given with `:=`, as in `(a, b :=
                // 1)`.
                if (accept(TokenKind::Assign)) p.default_value = Box<Expr>(parse_expr());
            } else {
                if (word_is("ANY") && word_is("TYPE", 1)) {  // BigQuery templated parameter
                    next();
                    next();
                    // The two words are stored as one type name, so `x ANY TYPE` keeps its
                    // spelling.
                    p.type = DataType{"ANY TYPE"};
                } else {
                    p.type = parse_data_type();
                }
                if (accept_kw(Keyword::DEFAULT)) p.default_value = Box<Expr>(parse_expr());
            }
            f.params.push_back(std::move(p));
        } while (accept(TokenKind::Comma));
    }
    expect(TokenKind::RParen, ")");
    Statement s;
    s.pos = pos;
    // A macro body is `AS TABLE query` or `AS expr`. Nothing follows it, so the characteristics
    // loop is skipped.
    if (macro) {
        expect_kw(Keyword::AS);
        if (accept_kw(Keyword::TABLE))
            f.table_body = Box<Query>(parse_query());
        else
            f.body = Box<Expr>(parse_expr());
        s.node = std::move(f);
        return s;
    }
    // The characteristics may stand before or after the body.
    for (;;) {
        // The lookahead keeps `RETURNS NULL ON NULL INPUT` out of this branch. Only the first
        // RETURNS type is taken.
        if (word_is("RETURNS") && !(is_kw(Keyword::NULL_, 1) && is_kw(Keyword::ON, 2)) &&
            !f.returns) {
            next();
            f.returns = parse_data_type();
        } else if (word_is("LANGUAGE") && !f.language) {
            next();
            f.language = parse_identifier();
        } else if (is_kw(Keyword::NOT) && word_is("DETERMINISTIC", 1)) {
            next();
            next();
            f.characteristics.emplace_back("NOT DETERMINISTIC");
        } else if (is_word() && !peek().quote && one_of(peek().text, kFunctionFlags)) {
            f.characteristics.push_back(upper(next().text));
        } else if (word_is("CALLED") && is_kw(Keyword::ON, 1) && is_kw(Keyword::NULL_, 2) &&
                   word_is("INPUT", 3)) {
            // Four tokens are consumed: CALLED, ON, NULL, INPUT.
            for (int k = 0; k < 4; ++k) next();
            f.characteristics.emplace_back("CALLED ON NULL INPUT");
        } else if (word_is("RETURNS") && is_kw(Keyword::NULL_, 1) && is_kw(Keyword::ON, 2) &&
                   is_kw(Keyword::NULL_, 3) && word_is("INPUT", 4)) {
            for (int k = 0; k < 5; ++k) next();
            f.characteristics.emplace_back("RETURNS NULL ON NULL INPUT");
        } else if (is_kw(Keyword::OPTIONS) && is(TokenKind::LParen, 1) && f.options.empty()) {
            next();
            f.options = parse_options_list();
        } else if (is_word() && !is_kw(Keyword::AS) && is(TokenKind::Eq, 1)) {
            // Snowflake: HANDLER = 'h', RUNTIME_VERSION = '3.11', COMMENT = '...'
            SqlOption o;
            o.name = option_name(parse_identifier());
            next();
            o.value = parse_expr();
            f.properties.push_back(std::move(o));
        } else if (is_kw(Keyword::AS) && !f.body) {
            next();
            f.body = Box<Expr>(parse_expr());
        } else if (word_is("RETURN") && !f.body) {
            next();
            f.return_keyword = true;
            f.body = Box<Expr>(parse_expr());
        } else {
            // The first unrecognized token ends the statement here and is left for the caller.
            break;
        }
    }
    // Every non-macro function needs a body from AS or RETURN, and the error names AS.
    if (!f.body) expected_here("AS");
    s.node = std::move(f);
    return s;
}

}  // namespace quarn::sql::detail
