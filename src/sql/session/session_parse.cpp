// EXPLAIN / DESCRIBE, SET, USE, Snowflake's ALTER SESSION, and the transaction
// statements (BEGIN, START TRANSACTION, COMMIT, ROLLBACK).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/session/session_parse.hpp"

#include <optional>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `(ANALYZE, BUFFERS true, FORMAT JSON)`: each option a name and maybe a value.
std::vector<ExplainOption> parse_explain_options(Parser& p) {
    // Called at the opening parenthesis. A name followed at once by a comma or ")" gets no value;
    // otherwise an expression follows, so "BUFFERS true" gives name BUFFERS with value true.
    p.next();  // (
    std::vector<ExplainOption> options;
    for (;;) {
        ExplainOption o;
        o.name = parse_identifier(p);
        if (!p.is(TokenKind::Comma) && !p.is(TokenKind::RParen)) o.value = Box<Expr>(parse_expr(p));
        options.push_back(std::move(o));
        // The loop stops at a missing comma, or at a comma that list_ends_after_comma treats as
        // ending the list; either way ")" must come next.
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    p.expect(TokenKind::RParen, ")");
    return options;
}

// FORMAT counts as a format clause only when a word or "=" follows it.
bool explain_format_follows(const Parser& p) {
    return p.is_kw(Keyword::FORMAT) && (p.is_word(1) || p.is(TokenKind::Eq, 1));
}

}  // namespace

Explain parse_explain(Parser& p) {
    Explain e;
    // The first word is consumed here: anything but EXPLAIN (DESCRIBE, DESC) sets describe, and
    // QUERY PLAN is looked for only after EXPLAIN.
    e.describe = !p.next().is_keyword(Keyword::EXPLAIN);  // DESCRIBE, DESC
    if (!e.describe && p.word_is("QUERY") && p.word_is("PLAN", 1)) {
        p.next();
        p.next();
        e.query_plan = true;
    }
    // Options are read only where the dialect allows them and the parenthesis opens neither a
    // subquery nor a second parenthesis, so "EXPLAIN (SELECT 1)" stays a statement to explain.
    if (p.is(TokenKind::LParen) && p.features().explain_options && !peek_subquery_start(p, 1) &&
        !p.is(TokenKind::LParen, 1))
        e.options = parse_explain_options(p);
    // ANALYZE, VERBOSE, USING and FORMAT may come in any order and may repeat; a later format
    // replaces an earlier one.
    for (;;) {
        if (p.accept_kw(Keyword::ANALYZE))
            e.analyze = true;
        else if (p.accept_word("VERBOSE"))
            e.verbose = true;
        else if (p.is_kw(Keyword::USING) && p.is_word(1)) {
            p.next();
            e.format_keyword = ExplainFormatKeyword::Using;
            e.format = upper(p.next().text);
        } else if (explain_format_follows(p)) {
            p.next();
            p.accept(TokenKind::Eq);
            // FORMAT takes only TEXT, JSON, TREE or GRAPHVIZ, while USING takes any word; both
            // store it upper-cased.
            if (!(p.word_is("TEXT") || p.word_is("JSON") || p.word_is("TREE") ||
                  p.word_is("GRAPHVIZ")))
                p.expected_here("fileformat");
            e.format_keyword = ExplainFormatKeyword::Format;
            e.format = upper(p.next().text);
        } else {
            break;
        }
    }
    // Anything that starts a statement is explained as that statement, except TABLE, which always
    // leads to a table description.
    if (!p.is_kw(Keyword::TABLE) && statement_starts(p)) {
        e.statement = Box<Statement>(parse_statement(p));
        return e;
    }
    // A table's description.
    if (p.features().describe_table_keyword && p.is_kw(Keyword::TABLE)) {
        // TABLE is consumed only where describe_table_keyword is set.
        p.next();
        e.table_keyword = true;
    }
    e.table = parse_object_name_or_strings(p);
    return e;
}

SetVariable parse_set(Parser& p) {
    p.next();  // SET
    SetVariable v;
    if (p.word_is("LOCAL") || p.word_is("SESSION") || p.word_is("GLOBAL")) {
        // A scope word is taken only when another word follows it, so "SET LOCAL = 1" assigns a
        // variable named LOCAL.
        if (p.is_word(1)) v.scope = *word_of<SetScope>(p.next().text);
    }
    if (p.word_is("TIME") && p.word_is("ZONE", 1)) {
        p.next();
        p.next();
        v.form = SetForm::TimeZone;
        v.values.push_back(parse_expr(p));
        return v;
    }
    // NAMES is the special form only when neither "=" nor TO follows, so "SET NAMES = x" assigns a
    // variable named NAMES.
    if (p.features().set_names && p.word_is("NAMES") && !p.is(TokenKind::Eq, 1) &&
        !p.is_kw(Keyword::TO, 1)) {
        p.next();
        v.form = SetForm::Names;
        v.names.push_back(parse_object_name_or_strings(p));
        if (p.accept_kw(Keyword::COLLATE)) v.collation = parse_name_or_string(p);
        return v;
    }
    if (p.word_is("ROLE") && p.is_word(1) && !p.is_kw(Keyword::TO, 1)) {
        p.next();
        v.form = SetForm::Role;
        v.names.push_back(parse_object_name(p));
        return v;
    }
    // The parenthesized form, e.g. "(a, b) = (SELECT 1, 2)".
    if (p.accept(TokenKind::LParen)) {
        v.parens = true;
        do {
            v.names.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
        p.expect(TokenKind::Eq, "=");
        if (p.accept(TokenKind::LParen)) {
            // Each value may be a query without its own parentheses.
            for (;;) {
                SourcePos pos = p.pos_here();
                // A value starting with SELECT or WITH is read as a bare query and wrapped as a
                // Subquery expression at its start position.
                if (p.is_kw(Keyword::SELECT) || p.is_kw(Keyword::WITH))
                    v.values.push_back(make_expr(Subquery{Box<Query>(parse_query(p))}, pos));
                else
                    v.values.push_back(parse_expr(p));
                if (!p.accept(TokenKind::Comma)) break;
            }
            p.expect(TokenKind::RParen, ")");
        } else {
            v.values.push_back(parse_expr(p));
        }
    } else {
        // The plain form: one name, "=" or TO, then comma-separated expressions.
        v.names.push_back(parse_object_name(p));
        if (!p.accept(TokenKind::Eq) && !p.accept_kw(Keyword::TO))
            p.expected_here("equals sign or TO");
        v.values = parse_comma_exprs(p);
    }
    return v;
}

Use parse_use(Parser& p) {
    p.next();  // USE
    Use u;
    // `USE WAREHOUSE w`; a lone `USE schema` names the object itself.
    if (p.features().use_object_kinds && p.word_is("SECONDARY") && p.word_is("ROLES", 1)) {
        p.next();
        p.next();
        u.kind = UseObject::SecondaryRoles;
        do {
            u.roles.push_back(parse_object_name(p));
        } while (p.accept(TokenKind::Comma));
        return u;
    }
    // An unquoted word naming an object kind is consumed as the kind; a quoted or other word
    // starts the name itself.
    if (p.features().use_object_kinds && p.is_word() && !p.peek().quote) {
        if (std::optional<UseObject> kind = word_of<UseObject>(p.peek().text)) {
            p.next();
            u.kind = *kind;
        }
    }
    u.name = parse_object_name(p, true);
    return u;
}

AlterSession parse_alter_session(Parser& p) {
    p.next();  // SESSION
    AlterSession a;
    if (p.accept_kw(Keyword::SET)) {
        // Options are name = value pairs with optional commas between them; the loop ends at the
        // first token that is not a word followed by "=".
        while (p.is_word() && p.is(TokenKind::Eq, 1)) {
            SqlOption o;
            o.name = parse_identifier(p);
            p.next();
            o.value = parse_expr(p);
            a.options.push_back(std::move(o));
            p.accept(TokenKind::Comma);
        }
        if (a.options.empty()) p.fail_plain("expected at least one option");
    } else if (p.accept_word("UNSET")) {
        a.unset = true;
        while (p.is_word()) {
            a.names.push_back(parse_identifier(p));
            p.accept(TokenKind::Comma);
        }
        if (a.names.empty()) p.fail_plain("expected at least one option");
    } else {
        p.expected_here("SET or UNSET");
    }
    return a;
}

Reset parse_reset(Parser& p) {
    p.next();  // RESET
    Reset r;
    // RESET ALL leaves name empty.
    if (!p.accept_kw(Keyword::ALL)) r.name = parse_object_name_or_strings(p);
    return r;
}

Discard parse_discard(Parser& p) {
    p.next();  // DISCARD
    std::optional<DiscardObject> object;
    // The word is only peeked and consumed after the check; a quoted word never matches a kind.
    if (p.is_word() && !p.peek().quote) object = word_of<DiscardObject>(p.peek().text);
    if (!object) p.expected_here("ALL, PLANS, SEQUENCES, TEMP or TEMPORARY after DISCARD");
    p.next();
    return Discard{*object};
}

}  // namespace quarn::sql::detail
