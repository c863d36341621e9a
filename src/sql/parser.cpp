// The parser's entry points, cursor helpers, names, data types and the
// statements (INSERT, UPDATE, DELETE, MERGE, CREATE, EXPLAIN, SET, USE,
// transactions, blocks, DECLARE, DROP, TRUNCATE, CALL; SHOW, COPY and
// CREATE FUNCTION / MACRO are in parser_utility.cpp).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/parser.hpp"

#include "sql/parser_impl.hpp"
#include "sql/render.hpp"

namespace quarn::sql {
namespace detail {

// Only ASCII a–z are folded to upper case; all other bytes must match exactly. Strings of
// different lengths never match. "list" matches "LIST", but "lists" does not.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Only ASCII letters change, so multi-byte UTF-8 text passes through untouched.
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

// A synthetic end token of kind Other is appended at offset text.size(), so peek past the last
// real token always finds a token. Its line and column are computed from the text after the last
// real token, counting trailing whitespace. With no tokens at all they come from the whole text.
Parser::Parser(std::vector<Token> tokens, Dialect d, std::string_view text)
    : dialect_(d), f_(features(d)), text_(text) {
    toks_ = std::move(tokens);
    Token eof;
    eof.kind = TokenKind::Other;
    eof.begin = eof.end = static_cast<std::uint32_t>(text.size());
    eof.start = eof.stop = toks_.empty()
                               ? location_after(text)
                               : location_after(text.substr(toks_.back().end), toks_.back().stop);
    toks_.push_back(std::move(eof));
}

// The token vector's allocation is passed to the shared spare buffer if it is no larger than
// kSpareTokenCapacity and larger than the spare's current capacity. Swapping a cleared vector in
// keeps the bigger allocation for a later parse. Oversized buffers are freed normally.
Parser::~Parser() {
    std::vector<Token>& spare = spare_token_buffer();
    if (toks_.capacity() <= kSpareTokenCapacity && toks_.capacity() > spare.capacity()) {
        toks_.clear();
        spare.swap(toks_);
    }
}

// Only unquoted Word tokens match, so a quoted `"LIST"` is never taken as the word LIST. Case is
// ignored on both sides, and `off` looks ahead from the cursor.
bool Parser::word_is(std::string_view up, std::size_t off) const {
    if (!is(TokenKind::Word, off)) return false;
    const Token& t = peek(off);
    return t.quote == 0 && iequals(t.text, up);
}

// Builds "Expected: X, found: Y at Line: l, Column: c". At the end token, or at any token past the
// text, Y is "EOF" and no location is given. A quoted word is shown as its value wrapped in its
// quote character. This always throws.
void Parser::expected(std::string_view what, const Token& found) const {
    std::string m = "Expected: ";
    m += what;
    m += ", found: ";
    if (&found == &toks_.back() || found.begin >= text_.size()) {
        m += "EOF";
    } else {
        if (found.kind == TokenKind::Word && found.quote) {
            m += found.quote;
            m += found.value();
            m += found.quote;
        } else {
            m += found.text;
        }
        m += " at Line: " + std::to_string(found.start.line) +
             ", Column: " + std::to_string(found.start.column);
    }
    throw ParseFailure{SqlError{SqlError::Kind::Parser, std::move(m)}};
}

void Parser::fail_plain(std::string message) const {
    throw ParseFailure{SqlError{SqlError::Kind::Parser, std::move(message)}};
}

void Parser::expect(TokenKind k, std::string_view what) {
    if (!accept(k)) expected_here(what);
}

void Parser::expect_kw(Keyword k) {
    if (!accept_kw(k)) expected_here(keyword_name(k));
}

void Parser::expect_word(std::string_view up) {
    if (!accept_word(up)) expected_here(up);
}

// For nested types like ARRAY<ARRAY<INT>>, the inner call turns the `>>` token in place into a
// single `>` one character later, without advancing. The outer call then consumes that `>`. The
// original token is saved in splits_ so that rewind can restore it.
void Parser::expect_gt() {
    if (is(TokenKind::ShiftRight)) {
        // ">>" closes two levels: consume one '>' and leave the other.
        Token& t = toks_[i_];
        splits_.emplace_back(i_, t);
        t.kind = TokenKind::Gt;
        t.text = t.text.substr(1);
        t.value_offset = 0;
        t.value_size = 1;
        ++t.begin;
        ++t.start.column;
        return;
    }
    expect(TokenKind::Gt, ">");
}

// Split tokens at or after `pos` are restored newest-first before the cursor moves back. Without
// this, a reparse after backtracking would see a lone `>` where the source has `>>`.
void Parser::rewind(std::size_t pos) {
    while (!splits_.empty() && splits_.back().first >= pos) {
        toks_[splits_.back().first] = std::move(splits_.back().second);
        splits_.pop_back();
    }
    i_ = pos;
}

// A quoted token's name is its value(). An unquoted one keeps its text as written, case included.
// The position comes from the token's start.
Ident Parser::ident_of(const Token& t) const {
    Ident i;
    if (t.quote)
        i.value = t.value();
    else
        i.value.assign(t.text);
    i.quote = t.quote;
    i.pos = SourcePos{t.start.line, t.start.column};
    return i;
}

// Where double-quoted strings are strings, a `"..."` string that has no quote or backslash inside
// is still read as a name, with the quote recorded as '"'. Otherwise the token must be a word, or
// a parse error is raised.
Ident Parser::parse_identifier() {
    // BigQuery reads a double-quoted string as a name where a name is expected;
    // names with quotes or backslashes inside are left to backquotes.
    if (f_.double_quoted_strings && is(TokenKind::String) && peek().text[0] == '"' &&
        peek().raw_value().find_first_of("\"\\") == std::string_view::npos) {
        const Token& t = next();
        return Ident{t.value(), '"', SourcePos{t.start.line, t.start.column}};
    }
    if (!is_word()) expected_here("identifier");
    return ident_of(next());
}

// For table names in dialects with hyphenated names, a first unquoted part absorbs every touching
// `-word` or `-number`. `my-project.ds.t` gives the parts "my-project", "ds" and "t". A period is
// consumed only if a name part follows it; otherwise it is left for the caller.
ObjectName Parser::parse_object_name(bool table_name) {
    ObjectName n;
    for (;;) {
        if (table_name && f_.hyphenated_names && is_word() && !peek().quote) {
            // BigQuery: my-project.dataset.table
            const Token& first = next();
            Ident id = ident_of(first);
            std::uint32_t e = first.end;
            while (is(TokenKind::Minus) && peek().begin == e &&
                   (is_word(1) || is(TokenKind::Number, 1)) && peek(1).begin == peek().end) {
                next();
                const Token& part = next();
                id.value += '-';
                id.value.append(part.text);
                e = part.end;
            }
            n.parts.push_back(std::move(id));
        } else {
            n.parts.push_back(parse_identifier());
        }
        if (!(is(TokenKind::Period) &&
              (is_word(1) ||
               (f_.double_quoted_strings && is(TokenKind::String, 1) && peek(1).text[0] == '"' &&
                peek(1).raw_value().find_first_of("\"\\") == std::string_view::npos))))
            break;
        next();
    }
    return n;
}

// `()` is accepted and yields an empty list.
std::vector<Ident> Parser::parse_paren_ident_list() {
    expect(TokenKind::LParen, "(");
    std::vector<Ident> out;
    if (!is(TokenKind::RParen)) {
        do {
            out.push_back(parse_identifier());
        } while (accept(TokenKind::Comma));
    }
    expect(TokenKind::RParen, ")");
    return out;
}

DataType Parser::parse_data_type() { return DataType{parse_data_type_text()}; }

// The base name is upper-cased unless it was quoted. `name` keeps this base so that suffixes added
// later do not affect the checks below. `decimal(10, 2)` gives "DECIMAL(10, 2)". `struct<a int, b
// array<string>>` gives "STRUCT<a INT, b ARRAY<STRING>>"; two words in a row mark a field name
// followed by its type.
std::string Parser::parse_data_type_text() {
    if (!is_word()) expected_here("a data type name");
    const Token& w = next();
    std::string s = w.quote ? to_sql(ident_of(w)) : upper(w.text);
    std::string name = s;
    if (is(TokenKind::Lt) &&
        (name == "ARRAY" || name == "STRUCT" || name == "MAP" || name == "RANGE")) {
        next();
        s += '<';
        bool first = true;
        do {
            if (!first) s += ", ";
            first = false;
            if (name == "STRUCT" && is_word() && is_word(1)) {
                s += to_sql(parse_identifier());
                s += ' ';
            }
            s += parse_data_type_text();
        } while (accept(TokenKind::Comma));
        expect_gt();
        s += '>';
    } else if (is(TokenKind::LParen)) {
        next();
        s += '(';
        bool first = true;
        if (!is(TokenKind::RParen)) {
            do {
                if (!first) s += ", ";
                first = false;
                // A number or string argument is copied as written. Two words in a row read as a
                // name followed by a type. Anything else is read as a nested type.
                if (is(TokenKind::Number) || is(TokenKind::String)) {
                    s.append(next().text);
                } else if (is_word() && is_word(1)) {
                    s += to_sql(parse_identifier());
                    s += ' ';
                    s += parse_data_type_text();
                } else {
                    s += parse_data_type_text();
                }
            } while (accept(TokenKind::Comma));
        }
        expect(TokenKind::RParen, ")");
        s += ')';
    }
    // Multi-word type names.
    if ((name == "TIMESTAMP" || name == "TIME") && (word_is("WITH") || word_is("WITHOUT")) &&
        word_is("TIME", 1) && word_is("ZONE", 2)) {
        s += ' ';
        s += upper(next().text);
        next();
        next();
        s += " TIME ZONE";
    } else if (name == "DOUBLE" && word_is("PRECISION")) {
        next();
        s += " PRECISION";
    } else if ((name == "CHARACTER" || name == "CHAR") && word_is("VARYING")) {
        next();
        s += " VARYING";
    }
    // Array suffixes are taken only when `[` is followed by `]` or by a number and `]`. `INT[]`
    // and `INT[3]` are read; `x[i]` is left alone.
    while (is(TokenKind::LBracket) && (is(TokenKind::RBracket, 1) ||
                                       (is(TokenKind::Number, 1) && is(TokenKind::RBracket, 2)))) {
        next();
        s += '[';
        if (is(TokenKind::Number)) s.append(next().text);
        next();
        s += ']';
    }
    return s;
}

// ---------------------------------------------------------------------------
// Statements.

std::vector<Statement> Parser::parse_statements() {
    // Any number of semicolons may separate statements, or lead or trail them. Two statements with
    // no semicolon between them raise "end of statement". Empty input gives an empty vector.
    std::vector<Statement> out;
    bool expecting_delimiter = false;
    for (;;) {
        while (accept(TokenKind::Semicolon)) expecting_delimiter = false;
        if (at_eof()) break;
        if (expecting_delimiter) expected_here("end of statement");
        out.push_back(parse_statement());
        expecting_delimiter = true;
    }
    return out;
}

Expr Parser::parse_single_expression() {
    Expr e = parse_expr();
    // Text left after the expression is an error instead of being ignored.
    if (!at_eof()) expected_here("end of expression");
    return e;
}

Statement Parser::parse_statement() {
    // A leading `(` always starts a query. Statements are otherwise chosen only by an unquoted
    // keyword. A keyword with no case here, or a case that breaks out, ends at "an SQL statement".
    return with_stack([&]() -> Statement {
        DepthGuard guard(*this);
        SourcePos pos = pos_here();
        const Token& t = peek();
        if (t.kind == TokenKind::LParen) {
            Statement s;
            s.pos = pos;
            s.node = parse_query();
            return s;
        }
        if (t.kind == TokenKind::Word && !t.quote) {
            switch (t.keyword) {
                case Keyword::SELECT:
                case Keyword::WITH:
                case Keyword::VALUES:
                case Keyword::FROM:
                case Keyword::PIVOT:
                case Keyword::UNPIVOT:
                case Keyword::TABLE: {
                    // PIVOT and UNPIVOT start a statement only in dialects with that feature.
                    // TABLE starts one only when a word follows, as in `TABLE t`.
                    if ((t.keyword == Keyword::PIVOT || t.keyword == Keyword::UNPIVOT) &&
                        !f_.pivot_statements)
                        break;
                    if (t.keyword == Keyword::TABLE && !is_word(1)) break;
                    Statement s;
                    s.pos = pos;
                    s.node = parse_query();
                    return s;
                }
                case Keyword::INSERT:
                    return parse_insert(pos);
                case Keyword::UPDATE:
                    return parse_update(pos);
                case Keyword::DELETE:
                    return parse_delete(pos);
                case Keyword::MERGE:
                    return parse_merge(pos);
                case Keyword::CREATE:
                    return parse_create(pos);
                case Keyword::EXPLAIN:
                    return parse_explain(pos, false);
                case Keyword::DESCRIBE:
                case Keyword::DESC:
                    return parse_explain(pos, true);
                case Keyword::SET:
                    return parse_set(pos);
                case Keyword::BEGIN:
                    return parse_begin(pos);
                case Keyword::DECLARE:
                    return parse_declare(pos);
                case Keyword::DROP:
                    return parse_drop(pos);
                case Keyword::SHOW:
                    return parse_show(pos);
                case Keyword::COPY:
                    return parse_copy(pos);
                case Keyword::USE: {
                    next();
                    Use u;
                    // In session dialects, a kind word such as ROLE is taken only when another
                    // word follows it. In `USE ROLE` alone, ROLE is read as the name.
                    if (f_.snowflake_session &&
                        (word_is("WAREHOUSE") || word_is("SCHEMA") || word_is("DATABASE") ||
                         word_is("ROLE") || word_is("CATALOG"))) {
                        if (is_word(1)) u.kind = upper(next().text);
                    }
                    u.name = parse_object_name(true);
                    Statement s;
                    s.pos = pos;
                    s.node = std::move(u);
                    return s;
                }
                case Keyword::START: {
                    next();
                    expect_kw(Keyword::TRANSACTION);
                    Statement s;
                    s.pos = pos;
                    s.node = Transaction{TransactionKind::Start, "TRANSACTION"};
                    return s;
                }
                case Keyword::COMMIT:
                case Keyword::ROLLBACK: {
                    TransactionKind k = next().keyword == Keyword::COMMIT
                                            ? TransactionKind::Commit
                                            : TransactionKind::Rollback;
                    std::string mod;
                    // Only TRANSACTION or WORK is recorded as the modifier, upper-cased. Without
                    // one the modifier stays empty.
                    if (is_kw(Keyword::TRANSACTION) || is_kw(Keyword::WORK))
                        mod = upper(next().text);
                    Statement s;
                    s.pos = pos;
                    s.node = Transaction{k, std::move(mod)};
                    return s;
                }
                case Keyword::TRUNCATE: {
                    next();
                    Truncate tr;
                    tr.table_keyword = accept_kw(Keyword::TABLE);
                    if (is_kw(Keyword::IF) && is_kw(Keyword::EXISTS, 1)) {
                        next();
                        next();
                        tr.if_exists = true;
                    }
                    tr.name = parse_object_name(true);
                    Statement s;
                    s.pos = pos;
                    s.node = std::move(tr);
                    return s;
                }
                case Keyword::CALL: {
                    next();
                    SourcePos fpos = pos_here();
                    ObjectName n = parse_object_name();
                    Expr f;
                    // Without parentheses, the call is stored as a Function with has_parens false,
                    // so rendering does not add `()`.
                    if (is(TokenKind::LParen)) {
                        f = parse_function_call(std::move(n), fpos);
                    } else {
                        Function fn;
                        fn.name = std::move(n);
                        fn.has_parens = false;
                        f = make_expr(std::move(fn), fpos);
                    }
                    Statement s;
                    s.pos = pos;
                    s.node = Call{std::move(f)};
                    return s;
                }
                case Keyword::ALTER: {
                    // Outside session dialects, or for ALTER not followed by SESSION, ALTER is
                    // consumed first so that the error points at the word after it.
                    if (!f_.snowflake_session || !word_is("SESSION", 1)) {
                        next();
                        expected_here(
                            "one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR "
                            "or ICEBERG or SCHEMA or USER or OPERATOR");
                    }
                    next();
                    next();
                    AlterSession a;
                    if (accept_kw(Keyword::SET)) {
                        // Pairs are read while a word is followed by `=`; the commas between them
                        // are optional. At least one pair is required.
                        while (is_word() && is(TokenKind::Eq, 1)) {
                            SqlOption o;
                            o.name = parse_identifier();
                            next();
                            o.value = parse_expr();
                            a.options.push_back(std::move(o));
                            accept(TokenKind::Comma);
                        }
                        if (a.options.empty()) expected_here("an option name");
                    } else if (accept_word("UNSET")) {
                        a.unset = true;
                        do {
                            a.names.push_back(parse_identifier());
                        } while (accept(TokenKind::Comma));
                    } else {
                        expected_here("SET or UNSET");
                    }
                    Statement s;
                    s.pos = pos;
                    s.node = std::move(a);
                    return s;
                }
                default:
                    break;
            }
        }
        expected("an SQL statement", t);
    });
}

std::vector<SelectItem> Parser::parse_returning() {
    std::vector<SelectItem> items;
    if (accept_kw(Keyword::RETURNING)) {
        do {
            items.push_back(parse_select_item());
        } while (accept(TokenKind::Comma));
    }
    return items;
}

Statement Parser::parse_insert(SourcePos pos) {
    next();  // INSERT
    Insert ins;
    if (accept_kw(Keyword::OR)) {
        if (accept_kw(Keyword::REPLACE))
            ins.or_ = InsertOr::Replace;
        else if (accept_kw(Keyword::IGNORE))
            ins.or_ = InsertOr::Ignore;
        else
            expected_here("REPLACE or IGNORE after OR");
    }
    if (accept_kw(Keyword::OVERWRITE)) ins.overwrite = true;
    ins.into = accept_kw(Keyword::INTO);
    ins.table_keyword = accept_kw(Keyword::TABLE);
    ins.table = parse_object_name(true);
    if (accept_kw(Keyword::AS)) {
        TableAlias a;
        a.name = parse_identifier();
        ins.alias = std::move(a);
    }
    // A column list is read only when the parenthesis does not open a subquery and is not `((`.
    // `INSERT INTO t (SELECT ...)` therefore reads the parenthesis as the source query.
    if (is(TokenKind::LParen) && !peek_subquery_start(1) && !is(TokenKind::LParen, 1))
        ins.columns = parse_paren_ident_list();
    if (is_kw(Keyword::DEFAULT) && is_kw(Keyword::VALUES, 1)) {
        next();
        next();
        ins.default_values = true;
    } else {
        ins.source = Box<Query>(parse_query());
    }
    ins.returning = parse_returning();
    Statement s;
    s.pos = pos;
    s.node = std::move(ins);
    return s;
}

Assignment Parser::parse_assignment() {
    Assignment a;
    if (accept(TokenKind::LParen)) {
        a.tuple = true;
        do {
            a.targets.push_back(parse_object_name());
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen, ")");
    } else {
        a.targets.push_back(parse_object_name());
    }
    expect(TokenKind::Eq, "=");
    a.value = parse_expr();
    return a;
}

std::vector<Assignment> Parser::parse_assignments() {
    std::vector<Assignment> out;
    do {
        out.push_back(parse_assignment());
    } while (accept(TokenKind::Comma));
    return out;
}

Statement Parser::parse_update(SourcePos pos) {
    next();  // UPDATE
    Update u;
    u.table = parse_table_and_joins();
    expect_kw(Keyword::SET);
    u.assignments = parse_assignments();
    if (accept_kw(Keyword::FROM)) u.from = parse_from_list();
    if (accept_kw(Keyword::WHERE)) u.where = Box<Expr>(parse_expr());
    u.returning = parse_returning();
    Statement s;
    s.pos = pos;
    s.node = std::move(u);
    return s;
}

Statement Parser::parse_delete(SourcePos pos) {
    next();  // DELETE
    Delete d;
    d.from_keyword = accept_kw(Keyword::FROM);
    d.from = parse_from_list();
    if (accept_kw(Keyword::USING)) d.using_ = parse_from_list();
    if (accept_kw(Keyword::WHERE)) d.where = Box<Expr>(parse_expr());
    if (is_kw(Keyword::ORDER) && is_kw(Keyword::BY, 1)) {
        next();
        next();
        d.order_by = parse_order_by_items();
    }
    if (accept_kw(Keyword::LIMIT)) d.limit = Box<Expr>(parse_expr());
    d.returning = parse_returning();
    Statement s;
    s.pos = pos;
    s.node = std::move(d);
    return s;
}

Statement Parser::parse_merge(SourcePos pos) {
    next();  // MERGE
    Merge m;
    m.into = accept_kw(Keyword::INTO);
    m.target = parse_table_factor();
    expect_kw(Keyword::USING);
    m.source = parse_table_factor();
    expect_kw(Keyword::ON);
    m.on = parse_expr();
    while (accept_kw(Keyword::WHEN)) {
        MergeClause c;
        bool negated = accept_kw(Keyword::NOT);
        expect_kw(Keyword::MATCHED);
        c.match = negated ? MergeMatch::NotMatched : MergeMatch::Matched;
        // BY is read only after NOT MATCHED, and SOURCE or TARGET must follow it.
        if (negated && accept_kw(Keyword::BY)) {
            if (accept_kw(Keyword::SOURCE))
                c.match = MergeMatch::NotMatchedBySource;
            else if (accept_kw(Keyword::TARGET))
                c.match = MergeMatch::NotMatchedByTarget;
            else
                expected_here("SOURCE or TARGET");
        }
        if (accept_kw(Keyword::AND)) c.predicate = Box<Expr>(parse_expr());
        expect_kw(Keyword::THEN);
        if (accept_kw(Keyword::UPDATE)) {
            expect_kw(Keyword::SET);
            c.action = MergeActionKind::Update;
            c.assignments = parse_assignments();
        } else if (accept_kw(Keyword::DELETE)) {
            c.action = MergeActionKind::Delete;
        } else if (accept_kw(Keyword::INSERT)) {
            if (accept_kw(Keyword::ROW)) {
                c.action = MergeActionKind::InsertRow;
            } else if (is_kw(Keyword::DEFAULT) && is_kw(Keyword::VALUES, 1)) {
                next();
                next();
                c.action = MergeActionKind::InsertDefault;
            } else {
                c.action = MergeActionKind::Insert;
                if (is(TokenKind::LParen)) c.columns = parse_paren_ident_list();
                expect_kw(Keyword::VALUES);
                expect(TokenKind::LParen, "(");
                c.values = parse_comma_exprs();
                expect(TokenKind::RParen, ")");
            }
        } else {
            expected_here("UPDATE, DELETE or INSERT");
        }
        m.clauses.push_back(std::move(c));
    }
    // MERGE needs at least one WHEN clause.
    if (m.clauses.empty()) expected_here("WHEN");
    Statement s;
    s.pos = pos;
    s.node = std::move(m);
    return s;
}

// Unlike parse_option_list, names here must be identifiers, `()` is always accepted, and a
// trailing comma is never accepted.
std::vector<SqlOption> Parser::parse_options_list() {
    std::vector<SqlOption> out;
    expect(TokenKind::LParen, "(");
    if (!is(TokenKind::RParen)) {
        do {
            SqlOption o;
            o.name = parse_identifier();
            expect(TokenKind::Eq, "=");
            o.value = parse_expr();
            out.push_back(std::move(o));
        } while (accept(TokenKind::Comma));
    }
    expect(TokenKind::RParen, ")");
    return out;
}

Statement Parser::parse_create(SourcePos pos) {
    next();  // CREATE
    bool or_replace = false;
    if (accept_kw(Keyword::OR)) {
        expect_kw(Keyword::REPLACE);
        or_replace = true;
    }
    std::string modifier;
    bool secure = false, materialized = false;
    // Modifiers may repeat in any order and are joined upper-cased: `local temp` gives "LOCAL
    // TEMP". SECURE and MATERIALIZED are kept as flags for views.
    for (;;) {
        if (is_kw(Keyword::TEMPORARY) || is_kw(Keyword::TEMP) || is_kw(Keyword::TRANSIENT) ||
            word_is("VOLATILE") || word_is("LOCAL") || word_is("GLOBAL")) {
            if (!modifier.empty()) modifier += ' ';
            modifier += upper(next().text);
        } else if (accept_kw(Keyword::SECURE)) {
            secure = true;
        } else if (accept_kw(Keyword::MATERIALIZED)) {
            materialized = true;
        } else {
            break;
        }
    }
    auto if_not_exists = [&] {
        if (is_kw(Keyword::IF) && is_kw(Keyword::NOT, 1) && is_kw(Keyword::EXISTS, 2)) {
            next();
            next();
            next();
            return true;
        }
        return false;
    };
    Statement s;
    s.pos = pos;
    if (accept_kw(Keyword::TABLE) && !secure && !materialized) {
        CreateTable c;
        c.or_replace = or_replace;
        c.modifier = std::move(modifier);
        c.if_not_exists = if_not_exists();
        c.name = parse_object_name(true);
        if (is(TokenKind::LParen) && !peek_subquery_start(1)) {
            next();
            do {
                // A `)` right after a comma ends the list, so `(a INT,)` is accepted.
                if (is(TokenKind::RParen)) break;
                ColumnDef cd;
                cd.name = parse_identifier();
                cd.type = parse_data_type();
                std::string cons;
                int depth = 0;
                // Everything after the type, up to a comma or `)` at depth zero, becomes the
                // constraint text. Unquoted words are upper-cased, other tokens are kept as
                // written, and all are joined with spaces. `not null default (1)` gives "NOT NULL
                // DEFAULT ( 1 )".
                while (!at_eof() &&
                       !(depth == 0 && (is(TokenKind::Comma) || is(TokenKind::RParen)))) {
                    if (is(TokenKind::LParen)) ++depth;
                    if (is(TokenKind::RParen)) --depth;
                    if (!cons.empty()) cons += ' ';
                    const Token& tk = next();
                    cons += tk.kind == TokenKind::Word && !tk.quote ? upper(tk.text)
                                                                    : std::string(tk.text);
                }
                cd.constraints = std::move(cons);
                c.columns.push_back(std::move(cd));
            } while (accept(TokenKind::Comma));
            expect(TokenKind::RParen, ")");
        }
        // COPY GRANTS, OPTIONS, PARTITION BY and CLUSTER BY may come in any order and may repeat.
        // A later one replaces an earlier one of the same kind.
        for (;;) {
            if (f_.snowflake_session && is_kw(Keyword::COPY) && is_kw(Keyword::GRANTS, 1)) {
                next();
                next();
                c.copy_grants = true;
            } else if (is_kw(Keyword::OPTIONS) && is(TokenKind::LParen, 1)) {
                next();
                c.options = parse_options_list();
            } else if (is_kw(Keyword::PARTITION) && is_kw(Keyword::BY, 1)) {
                next();
                next();
                c.partition_by = Box<Expr>(parse_expr());
            } else if (is_kw(Keyword::CLUSTER) && is_kw(Keyword::BY, 1)) {
                next();
                next();
                if (accept(TokenKind::LParen)) {
                    c.cluster_parens = true;
                    c.cluster_by = parse_comma_exprs();
                    expect(TokenKind::RParen, ")");
                } else {
                    c.cluster_by = parse_comma_exprs();
                }
            } else {
                break;
            }
        }
        if (accept_kw(Keyword::AS)) {
            c.query = Box<Query>(parse_query());
        } else if (accept_kw(Keyword::LIKE)) {
            c.like = parse_object_name(true);
        } else if (accept_word("CLONE")) {
            c.clone = true;
            c.like = parse_object_name(true);
        }
        s.node = std::move(c);
        return s;
    }
    if (accept_kw(Keyword::VIEW)) {
        CreateView v;
        v.or_replace = or_replace;
        v.secure = secure;
        v.materialized = materialized;
        v.modifier = std::move(modifier);
        v.if_not_exists = if_not_exists();
        v.name = parse_object_name(true);
        if (is(TokenKind::LParen)) v.columns = parse_paren_ident_list();
        for (;;) {
            if (f_.snowflake_session && is_kw(Keyword::COPY) && is_kw(Keyword::GRANTS, 1)) {
                next();
                next();
                v.copy_grants = true;
            } else if (is_kw(Keyword::OPTIONS) && is(TokenKind::LParen, 1)) {
                next();
                v.options = parse_options_list();
            } else {
                break;
            }
        }
        expect_kw(Keyword::AS);
        v.query = Box<Query>(parse_query());
        s.node = std::move(v);
        return s;
    }
    // FUNCTION, or MACRO in dialects that have macros, goes to the function parser. MATERIALIZED
    // is rejected for both.
    if ((word_is("FUNCTION") || (f_.macros && word_is("MACRO"))) && !materialized)
        return parse_create_function(pos, or_replace, std::move(modifier), secure);
    expected_here("an object type after CREATE");
}

Statement Parser::parse_explain(SourcePos pos, bool describe) {
    next();
    Explain e;
    e.describe = describe;
    // ANALYZE, VERBOSE and a format may come in any order before the statement. A repeated format
    // replaces the earlier one.
    for (;;) {
        if (accept_kw(Keyword::ANALYZE))
            e.analyze = true;
        else if (accept_word("VERBOSE"))
            e.verbose = true;
        else if (is_kw(Keyword::USING) && is_word(1)) {
            next();
            e.format = "USING " + upper(next().text);
        } else if (is_kw(Keyword::FORMAT) && is_word(1)) {
            next();
            e.format = "FORMAT " + upper(next().text);
        } else {
            break;
        }
    }
    e.statement = Box<Statement>(parse_statement());
    Statement s;
    s.pos = pos;
    s.node = std::move(e);
    return s;
}

Statement Parser::parse_set(SourcePos pos) {
    next();  // SET
    SetVariable v;
    if (word_is("LOCAL") || word_is("SESSION") || word_is("GLOBAL")) {
        // The scope word is taken only when another word follows it. In `SET LOCAL = 1`, LOCAL is
        // read as the variable name.
        if (is_word(1)) v.scope = upper(next().text);
    }
    if (accept(TokenKind::LParen)) {
        v.parens = true;
        do {
            v.names.push_back(parse_object_name());
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen, ")");
        expect(TokenKind::Eq, "=");
        if (accept(TokenKind::LParen)) {
            v.values = parse_comma_exprs();
            expect(TokenKind::RParen, ")");
        } else {
            v.values.push_back(parse_expr());
        }
    } else {
        v.names.push_back(parse_object_name());
        if (!accept(TokenKind::Eq) && !accept_kw(Keyword::TO)) expected_here("equals sign or TO");
        v.values = parse_comma_exprs();
    }
    Statement s;
    s.pos = pos;
    s.node = std::move(v);
    return s;
}

Statement Parser::parse_begin(SourcePos pos) {
    next();  // BEGIN
    Statement s;
    s.pos = pos;
    // BEGIN on its own, or BEGIN TRANSACTION or BEGIN WORK, starts a transaction. Anything else
    // opens a block that runs to END.
    if (at_eof() || is(TokenKind::Semicolon) || is_kw(Keyword::TRANSACTION) ||
        is_kw(Keyword::WORK)) {
        std::string mod;
        if (!at_eof() && !is(TokenKind::Semicolon)) mod = upper(next().text);
        s.node = Transaction{TransactionKind::Begin, std::move(mod)};
        return s;
    }
    Block b;
    for (;;) {
        while (accept(TokenKind::Semicolon)) {
        }
        if (accept_kw(Keyword::END)) break;
        if (at_eof()) expected_here("END");
        b.statements.push_back(parse_statement());
        // Statements inside a block need semicolons between them, but the last one may run
        // straight into END. Reaching the end of input before END is an error.
        if (!is_kw(Keyword::END)) expect(TokenKind::Semicolon, ";");
    }
    s.node = std::move(b);
    return s;
}

Statement Parser::parse_declare(SourcePos pos) {
    next();  // DECLARE
    Declare d;
    do {
        d.names.push_back(parse_identifier());
    } while (accept(TokenKind::Comma));
    // Dialects without variable declarations reject DECLARE after the names, expecting CURSOR.
    if (!f_.declare_variables) expected_here("CURSOR");
    // A type is read only when a word other than DEFAULT follows the names.
    if (is_word() && !is_kw(Keyword::DEFAULT)) d.type = parse_data_type();
    if (accept_kw(Keyword::DEFAULT)) d.default_value = Box<Expr>(parse_expr());
    Statement s;
    s.pos = pos;
    s.node = std::move(d);
    return s;
}

Statement Parser::parse_drop(SourcePos pos) {
    next();  // DROP
    Drop d;
    if (accept_kw(Keyword::MATERIALIZED)) {
        expect_kw(Keyword::VIEW);
        d.object_type = "MATERIALIZED VIEW";
    } else if (is_kw(Keyword::TABLE) || is_kw(Keyword::VIEW) || word_is("SCHEMA") ||
               word_is("DATABASE") || word_is("FUNCTION") || word_is("SEQUENCE") ||
               word_is("STAGE")) {
        d.object_type = upper(next().text);
    } else {
        expected_here("TABLE, VIEW, MATERIALIZED VIEW, SCHEMA or DATABASE after DROP");
    }
    if (is_kw(Keyword::IF) && is_kw(Keyword::EXISTS, 1)) {
        next();
        next();
        d.if_exists = true;
    }
    do {
        d.names.push_back(parse_object_name(true));
    } while (accept(TokenKind::Comma));
    // The trailing word is recorded upper-cased, and only CASCADE or RESTRICT are taken.
    if (word_is("CASCADE") || word_is("RESTRICT")) d.behavior = upper(next().text);
    Statement s;
    s.pos = pos;
    s.node = std::move(d);
    return s;
}

}  // namespace detail

namespace {
// Tokenizes `sql` and runs one grammar entry point over its tokens.
template <class Entry>
auto run_parser(std::string_view sql, Dialect dialect, Entry entry)
    -> SqlResult<decltype(entry(std::declval<detail::Parser&>()))> {
    // Tokenizer errors are returned before any parsing starts. A ParseFailure thrown anywhere in
    // the grammar becomes the returned error. Any other exception propagates to the caller.
    auto tokens = detail::tokenize_without_trivia(sql, dialect);
    if (!tokens.ok()) return tokens.error();
    try {
        detail::Parser p(std::move(tokens.value()), dialect, sql);
        return entry(p);
    } catch (detail::ParseFailure& f) {
        return std::move(f.error);
    }
}
}  // namespace

SqlResult<std::vector<Statement>> parse_sql(std::string_view sql, Dialect dialect) {
    return run_parser(sql, dialect, [](detail::Parser& p) { return p.parse_statements(); });
}

SqlResult<Expr> parse_expression(std::string_view sql, Dialect dialect) {
    return run_parser(sql, dialect, [](detail::Parser& p) { return p.parse_single_expression(); });
}

}  // namespace quarn::sql
