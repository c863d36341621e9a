// ALTER USER: its clauses, each optional, in the one order they may be
// written, and Snowflake's `NAME = value` properties.
// Tests: tests/cpp/sql/alter_test.cpp.

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Looks two words ahead without consuming anything, so a clause that doesn't match leaves the
// position unchanged for the next check in parse_alter_user.
bool words_are(const Parser& p, std::string_view a, std::string_view b, std::size_t off = 0) {
    return p.word_is(a, off) && p.word_is(b, off + 1);
}

// Consumes n tokens without checking them; callers pass only the count of words that their
// lookahead has already matched.
void skip(Parser& p, int n) {
    for (int k = 0; k < n; ++k) p.next();
}

// One value of a property: a string, a number, TRUE / FALSE or a word.
Expr parse_property_value(Parser& p) {
    // The checks run in order: strings and numbers become literals, then unquoted TRUE or FALSE,
    // then any other word. So a quoted word spelled TRUE falls through to the identifier case.
    const Token& t = p.peek();
    if (t.kind == TokenKind::String || t.kind == TokenKind::Number)
        return make_expr(literal_of(p.next()));
    // The text is uppercased, so `true` is stored as the Boolean literal "TRUE".
    if (t.kind == TokenKind::Word && !t.quote && (p.word_is("TRUE") || p.word_is("FALSE")))
        return make_expr(Literal{LiteralKind::Boolean, upper(p.next().text)});
    if (t.kind == TokenKind::Word) return make_expr(parse_identifier(p));
    p.expected_here("expected option value");
}

// `NAME = value ...`, separated by spaces or commas, for as long as a word follows.
std::vector<KeyValueOption> parse_properties(Parser& p, bool& comma) {
    std::vector<KeyValueOption> out;
    // A property name must be a word, so the list ends at the first token that isn't one.
    while (p.is_word()) {
        KeyValueOption o;
        o.name = parse_identifier(p);
        p.expect(TokenKind::Eq, "=");
        if (p.accept(TokenKind::LParen)) {
            o.parenthesised = true;
            // Values are read until `)`, with commas between them optional. So `(a b)` and `(a,
            // b)` both parse, and `()` yields a property with no values.
            while (!p.accept(TokenKind::RParen)) {
                o.values.push_back(parse_property_value(p));
                p.accept(TokenKind::Comma);
            }
        } else {
            o.values.push_back(parse_property_value(p));
        }
        out.push_back(std::move(o));
        // `comma` is only ever set here, never cleared. It records that at least one comma
        // separated two properties.
        if (p.accept(TokenKind::Comma)) {
            comma = true;
        } else if (!p.is_word() && !p.at_eof() && !p.is(TokenKind::Semicolon) &&
                   !p.is(TokenKind::RParen)) {
            p.expected_here("another option, EOF, SemiColon, Comma or ')'");
        }
    }
    return out;
}

std::vector<Ident> parse_names(Parser& p) {
    std::vector<Ident> out;
    // Always reads at least one name. Further names are read only while each is preceded by a
    // comma.
    do {
        out.push_back(parse_identifier(p));
    } while (p.accept(TokenKind::Comma));
    return out;
}

// Offsets are relative to the current SET or UNSET. `SET PASSWORD POLICY p` matches, while `SET
// PASSWORD = 'x'` doesn't and is left to the generic SET branch.
bool policy_follows(const Parser& p) {
    return (p.word_is("AUTHENTICATION", 1) || p.word_is("PASSWORD", 1) ||
            p.word_is("SESSION", 1)) &&
           p.word_is("POLICY", 2);
}

}  // namespace

// Expects the current token to be USER. Each `if` tries one clause once, in a fixed order, and
// never returns to an earlier check. A clause written out of that order is left unconsumed.
AlterUser parse_alter_user(Parser& p) {
    p.next();  // USER
    AlterUser u;
    u.if_exists = accept_if_exists(p);
    u.name = parse_identifier(p);
    // Appends an empty item tagged with the clause and returns it. Each caller fills its item
    // before the next add.
    auto add = [&](AlterUserClause c) -> AlterUserItem& {
        u.items.emplace_back();
        u.items.back().clause = c;
        return u.items.back();
    };
    if (words_are(p, "RENAME", "TO")) {
        skip(p, 2);
        add(AlterUserClause::RenameTo).names.push_back(parse_identifier(p));
    }
    if (words_are(p, "RESET", "PASSWORD")) {
        skip(p, 2);
        add(AlterUserClause::ResetPassword);
    }
    if (words_are(p, "ABORT", "ALL") && p.word_is("QUERIES", 2)) {
        skip(p, 3);
        add(AlterUserClause::AbortAllQueries);
    }
    if (words_are(p, "ADD", "DELEGATED")) {
        skip(p, 2);
        p.expect_word("AUTHORIZATION");
        p.expect_word("OF");
        p.expect_word("ROLE");
        AlterUserItem& item = add(AlterUserClause::AddDelegation);
        item.names.push_back(parse_identifier(p));
        p.expect_word("TO");
        p.expect_word("SECURITY");
        p.expect_word("INTEGRATION");
        item.names.push_back(parse_identifier(p));
    }
    if (words_are(p, "REMOVE", "DELEGATED")) {
        skip(p, 2);
        AlterUserItem& item = add(AlterUserClause::RemoveDelegation);
        // The plural form sets flag, and names then holds only the integration. The role form
        // yields names [role, integration].
        if (p.accept_word("AUTHORIZATIONS")) {
            item.flag = true;
        } else {
            p.expect_word("AUTHORIZATION");
            p.expect_word("OF");
            p.expect_word("ROLE");
            item.names.push_back(parse_identifier(p));
        }
        p.expect_word("FROM");
        p.expect_word("SECURITY");
        p.expect_word("INTEGRATION");
        item.names.push_back(parse_identifier(p));
    }
    if (words_are(p, "ENROLL", "MFA")) {
        skip(p, 2);
        add(AlterUserClause::EnrollMfa);
    }
    if (words_are(p, "SET", "DEFAULT_MFA_METHOD")) {
        skip(p, 2);
        add(AlterUserClause::SetDefaultMfa).names.push_back(parse_identifier(p));
    }
    // REMOVE DELEGATED was already tried above, so REMOVE MFA needs its third word METHOD to be
    // chosen here.
    if (words_are(p, "REMOVE", "MFA") && p.word_is("METHOD", 2)) {
        skip(p, 3);
        add(AlterUserClause::RemoveMfa).names.push_back(parse_identifier(p));
    }
    if (words_are(p, "MODIFY", "MFA") && p.word_is("METHOD", 2)) {
        skip(p, 3);
        AlterUserItem& item = add(AlterUserClause::ModifyMfa);
        item.names.push_back(parse_identifier(p));
        p.expect_word("SET");
        p.expect_word("COMMENT");
        item.value = Box<Expr>(make_expr(parse_literal_string(p)));
    }
    if (words_are(p, "ADD", "MFA") && p.word_is("METHOD", 2) && p.word_is("OTP", 3)) {
        skip(p, 4);
        AlterUserItem& item = add(AlterUserClause::AddMfaOtp);
        // COUNT is optional; without it, value stays empty.
        if (p.accept_word("COUNT")) {
            p.expect(TokenKind::Eq, "=");
            item.value = Box<Expr>(parse_expr(p));
        }
    }
    // Checked before SET TAG and the generic SET. Otherwise the generic SET would take PASSWORD as
    // a property name and fail at the missing `=`.
    if (p.word_is("SET") && policy_follows(p)) {
        p.next();
        AlterUserItem& item = add(AlterUserClause::SetPolicy);
        // The policy kind is stored uppercased, with no position. For example, `set session policy
        // sp` gives names ["SESSION", sp].
        item.names.push_back(Ident{upper(p.next().text), 0, SourcePos{}});
        p.next();  // POLICY
        item.names.push_back(parse_identifier(p));
    }
    if (p.word_is("UNSET") && policy_follows(p)) {
        p.next();
        AlterUserItem& item = add(AlterUserClause::UnsetPolicy);
        item.names.push_back(Ident{upper(p.next().text), 0, SourcePos{}});
        p.next();  // POLICY
    }
    // Placed before the generic SET so that TAG isn't read as a property name.
    if (words_are(p, "SET", "TAG")) {
        skip(p, 2);
        AlterUserItem& item = add(AlterUserClause::SetTag);
        item.options = parse_properties(p, item.comma);
    }
    if (words_are(p, "UNSET", "TAG")) {
        skip(p, 2);
        add(AlterUserClause::UnsetTag).names = parse_names(p);
    }
    if (p.accept_word("SET")) {
        AlterUserItem& item = add(AlterUserClause::SetProperties);
        item.options = parse_properties(p, item.comma);
    }
    if (p.accept_word("UNSET")) add(AlterUserClause::UnsetProperties).names = parse_names(p);
    // WITH and ENCRYPTED are accepted independently, so either, both or neither may precede
    // PASSWORD. flag records WITH.
    const bool with = p.accept_kw(Keyword::WITH);
    const bool encrypted = p.accept_word("ENCRYPTED");
    if (p.accept_word("PASSWORD")) {
        AlterUserItem& item = add(AlterUserClause::Password);
        item.flag = with;
        item.encrypted = encrypted;
        // NULL is matched as a word and stored as a Null literal; any other value must be a string
        // literal.
        if (p.word_is("NULL")) {
            p.next();
            item.value = Box<Expr>(make_expr(Literal{LiteralKind::Null, "NULL"}));
        } else {
            item.value = Box<Expr>(make_expr(parse_literal_string(p)));
        }
    } else if (with || encrypted) {
        // WITH or ENCRYPTED without PASSWORD says nothing; the clause is kept
        // so that the text renders as written.
        AlterUserItem& item = add(AlterUserClause::Password);
        item.flag = with;
        item.encrypted = encrypted;
    }
    return u;
}

}  // namespace quarn::sql::detail
