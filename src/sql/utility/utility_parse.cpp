// ATTACH / DETACH of a database, INSTALL / LOAD of an extension, PRAGMA,
// PREPARE and DEALLOCATE. Tests: tests/cpp/sql/utility_test.cpp.

#include "sql/utility/utility_parse.hpp"

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `(READ_ONLY [TRUE|FALSE] | TYPE name, ...)` of DuckDB's ATTACH.
std::vector<AttachOption> parse_attach_options(Parser& p) {
    std::vector<AttachOption> out;
    p.next();  // (
    for (;;) {
        AttachOption o;
        // A bare READ_ONLY leaves read_only empty, which the renderer writes back as plain
        // READ_ONLY; `READ_ONLY FALSE` stores false.
        if (p.accept_word("READ_ONLY")) {
            o.kind = AttachOptionKind::ReadOnly;
            if (p.accept_kw(Keyword::TRUE))
                o.read_only = true;
            else if (p.accept_kw(Keyword::FALSE))
                o.read_only = false;
        } else if (p.accept_word("TYPE")) {
            o.kind = AttachOptionKind::Type;
            o.type = parse_identifier(p);
        } else {
            p.expected_here("expected one of: ), READ_ONLY, TYPE");
        }
        // Every pass stores one option before looking for a separator, so `(READ_ONLY, TYPE
        // sqlite)` gives two options and the list is never empty.
        out.push_back(std::move(o));
        if (p.accept(TokenKind::RParen)) return out;
        // A comma is always followed by another option: `(READ_ONLY,)` reaches the error branch
        // above on the ')'.
        if (!p.accept(TokenKind::Comma)) p.expected_here("expected one of: ')', ','");
    }
}

}  // namespace

// Returns a whole Statement rather than one node type because the two dialect forms are different
// kinds; the position comes from the statement head.
Statement parse_attach(Parser& p, const StatementHead& head) {
    p.next();  // ATTACH
    Statement s;
    s.pos = head.pos;
    // DATABASE is read before the dialect split, so both forms record it and render it back.
    const bool database_keyword = p.accept_word("DATABASE");
    if (p.features().duckdb_attach) {
        AttachDuckDb a;
        a.database_keyword = database_keyword;
        a.if_not_exists = accept_if_not_exists(p);
        a.path = parse_name_or_string(p);
        if (p.accept_kw(Keyword::AS)) a.alias = parse_identifier(p);
        if (p.is(TokenKind::LParen)) a.options = parse_attach_options(p);
        s.node = std::move(a);
        return s;
    }
    // SQLite's form: the file is any expression and `AS name` is required, where DuckDB's path is
    // only a name or string and its alias optional.
    AttachDatabase a;
    a.database_keyword = database_keyword;
    a.file = parse_expr(p);
    p.expect_kw(Keyword::AS);
    a.name = parse_identifier(p);
    s.node = std::move(a);
    return s;
}

Detach parse_detach(Parser& p) {
    p.next();  // DETACH
    Detach d;
    d.database_keyword = p.accept_word("DATABASE");
    d.if_exists = accept_if_exists(p);
    d.alias = parse_name_or_string(p);
    return d;
}

Extension parse_install(Parser& p) {
    p.next();  // INSTALL
    return Extension{ExtensionAction::Install, parse_name_or_string(p)};
}

Extension parse_load(Parser& p) {
    p.next();  // LOAD
    // Without extension statements LOAD is always refused; a following DATA is consumed first, so
    // the error is reported after it.
    if (!p.features().extension_statements) {
        // Hive's LOAD DATA is not read either.
        p.accept_word("DATA");
        p.expected_here("`DATA` or an extension name after `LOAD`");
    }
    return Extension{ExtensionAction::Load, parse_name_or_string(p)};
}

Pragma parse_pragma(Parser& p) {
    p.next();  // PRAGMA
    Pragma g;
    g.name = parse_object_name_or_strings(p);
    const bool call = p.is(TokenKind::LParen);
    if (call || p.is(TokenKind::Eq)) {
        p.next();
        g.form = call ? PragmaForm::Call : PragmaForm::Equals;
        // A number, a string or a placeholder.
        SourcePos pos = p.pos_here();
        if (p.is(TokenKind::Placeholder)) {
            g.value = Box<Expr>(make_expr(Placeholder{std::string(p.next().text)}, pos));
        } else if (p.is(TokenKind::Number) || p.is(TokenKind::String)) {
            g.value = Box<Expr>(make_expr(literal_of(p.next()), pos));
        } else if (p.is_word() && p.peek().quote == '"') {
            // A double-quoted word is a string here.
            g.value =
                Box<Expr>(make_expr(Literal{LiteralKind::String, std::string(p.next().text)}, pos));
        } else if (p.is_kw(Keyword::TRUE) || p.is_kw(Keyword::FALSE) || p.is_kw(Keyword::NULL_)) {
            // TRUE, FALSE and NULL get their own message, other words and other tokens more
            // general ones, so only the three branches above store a value.
            p.expected_here("number or string or ? placeholder");
        } else if (p.is_word()) {
            p.expected_here("a concrete value");
        } else {
            p.expected_here("a value");
        }
        if (call) p.expect(TokenKind::RParen, ")");
    }
    return g;
}

Prepare parse_prepare(Parser& p) {
    p.next();  // PREPARE
    Prepare s;
    s.name = parse_identifier(p);
    if (p.accept(TokenKind::LParen)) {
        for (;;) {
            s.types.push_back(parse_data_type(p));
            if (!p.accept(TokenKind::Comma)) break;
            // A trailing comma before ')' ends the list only where the dialect allows it;
            // elsewhere the loop goes on and parse_data_type meets the ')'.
            if (p.features().trailing_commas && p.is(TokenKind::RParen)) break;
        }
        p.expect(TokenKind::RParen, ")");
    }
    p.expect_kw(Keyword::AS);
    // The body is parsed as a full statement of any kind and boxed, since Statement and Prepare
    // contain each other.
    s.statement = Box<Statement>(parse_statement(p));
    return s;
}

Deallocate parse_deallocate(Parser& p) {
    p.next();  // DEALLOCATE
    Deallocate d;
    d.prepare_keyword = p.accept_word("PREPARE");
    d.name = parse_name_or_string(p);
    return d;
}

}  // namespace quarn::sql::detail
