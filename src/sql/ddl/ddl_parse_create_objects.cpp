// CREATE SCHEMA, DATABASE, ROLE, USER, INDEX and TYPE (after the CREATE head), and the
// `NAME = value ...` option lists and `WITH TAG (...)` they write.
// Tests: tests/cpp/sql/ddl_create_test.cpp.

#include <optional>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Error text shared by the option-list readers when no option, separator or end can be read.
constexpr std::string_view kAnotherOption = "another option, EOF, SemiColon, Comma or ')'";

// A single-quoted string, a number or a word, as written.
std::string option_value(Parser& p) {
    const Token& t = p.peek();
    // Accepts a number, a word, or a string whose text starts with a single quote, so
    // double-quoted strings are rejected. The text is kept as written.
    bool value = t.kind == TokenKind::Number || t.kind == TokenKind::Word ||
                 (t.kind == TokenKind::String && t.text.front() == '\'');
    if (!value) p.expected_here("expected option value");
    return std::string(p.next().text);
}

// Declared ahead because key_value_option and nested_options call each other for nested lists.
UserOption key_value_option(Parser& p);

// After `(`: the options of a nested list up to `)`.
std::vector<UserOption> nested_options(Parser& p) {
    std::vector<UserOption> out;
    for (;;) {
        if (p.accept(TokenKind::RParen)) return out;
        // Commas are skipped, so repeated or trailing commas inside a nested list are accepted.
        if (p.accept(TokenKind::Comma)) continue;
        if (!p.is_word() || p.at_eof()) {
            // The offending token is consumed first, so the error is reported at the token after
            // it.
            p.next();
            p.expected_here(kAnotherOption);
        }
        out.push_back(key_value_option(p));
    }
}

UserOption key_value_option(Parser& p) {
    UserOption o;
    o.name = option_name(parse_identifier(p));
    p.expect(TokenKind::Eq, "=");
    // Three forms follow '=': a single value, a nested list detected by `word =` after '(', or a
    // plain list. `NAME = ()` gives an empty List.
    if (!p.accept(TokenKind::LParen)) {
        o.values.push_back(option_value(p));
        return o;
    }
    if (p.is_word() && p.is(TokenKind::Eq, 1)) {
        o.form = UserOptionForm::Nested;
        o.options = nested_options(p);
        return o;
    }
    o.form = UserOptionForm::List;
    if (p.accept(TokenKind::RParen)) return o;
    for (;;) {
        o.values.push_back(option_value(p));
        // A comma directly before ')' is not taken, so `(a,)` fails at the comma with
        // kAnotherOption.
        if (p.is(TokenKind::Comma) && !p.is(TokenKind::RParen, 1)) {
            p.next();
            continue;
        }
        if (p.accept(TokenKind::RParen)) return o;
        p.expected_here(kAnotherOption);
    }
}

bool ends_options(const Parser& p) {
    // WITH and TAG stop the option list so that parse_create_user can read the tag clause.
    return p.at_eof() || p.is(TokenKind::Semicolon) || p.word_is("WITH") || p.word_is("TAG");
}

// `[WITH] TAG (name = value, ...)`
std::vector<Tag> parse_tags(Parser& p) {
    std::vector<Tag> tags;
    p.expect(TokenKind::LParen, "(");
    // `()` gives no tags, and a trailing comma before ')' ends the loop without error.
    while (!p.is(TokenKind::RParen)) {
        Tag t;
        t.name = parse_identifier(p);
        p.expect(TokenKind::Eq, "=");
        t.value = option_value(p);
        tags.push_back(std::move(t));
        if (!p.accept(TokenKind::Comma)) break;
    }
    p.expect(TokenKind::RParen, ")");
    return tags;
}

}  // namespace

std::vector<UserOption> parse_user_options(Parser& p) {
    std::vector<UserOption> out;
    while (!ends_options(p)) {
        // Leading and repeated commas between options are skipped.
        if (p.accept(TokenKind::Comma)) continue;
        if (!p.is_word()) {
            // The reference reports the token after the one it could not read.
            p.next();
            p.expected_here(kAnotherOption);
        }
        out.push_back(key_value_option(p));
    }
    return out;
}

CreateSchema parse_create_schema(Parser& p, const StatementHead& head) {
    p.next();  // SCHEMA
    CreateSchema c;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    // The name may be left out when AUTHORIZATION follows at once, as in `CREATE SCHEMA
    // AUTHORIZATION u`.
    if (!p.word_is("AUTHORIZATION")) c.name = parse_object_name(p, true);
    if (p.accept_word("AUTHORIZATION")) c.authorization = parse_identifier(p);
    // These clauses are each read at most once and only in this order.
    if (p.is_kw(Keyword::DEFAULT) && p.is_kw(Keyword::COLLATE, 1)) {
        p.next();
        p.next();
        c.default_collate = Box<Expr>(parse_expr(p));
    }
    if (p.is_kw(Keyword::WITH) && p.is(TokenKind::LParen, 1)) {
        p.next();
        c.with = parse_options_list(p);
    }
    if (p.is_kw(Keyword::OPTIONS) && p.is(TokenKind::LParen, 1)) {
        p.next();
        c.options = parse_options_list(p);
    }
    if (p.accept_word("CLONE")) c.clone = parse_object_name(p, true);
    return c;
}

CreateDatabase parse_create_database(Parser& p, const StatementHead& head) {
    p.next();  // DATABASE
    CreateDatabase c;
    c.or_replace = head.or_replace;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    // Snowflake's databases take properties instead of locations.
    if (!p.features().snowflake_create) {
        // LOCATION and MANAGEDLOCATION may come in either order, each at most once. The token
        // after each is stored as written, whatever its kind.
        for (;;) {
            if (!c.location && p.accept_word("LOCATION")) {
                c.location = std::string(p.next().text);
            } else if (!c.managed_location && p.accept_word("MANAGEDLOCATION")) {
                c.managed_location = std::string(p.next().text);
            } else {
                break;
            }
        }
    }
    if (p.accept_word("CLONE")) c.clone = parse_object_name(p, true);
    return c;
}

CreateRole parse_create_role(Parser& p, const StatementHead& head) {
    p.next();  // ROLE
    CreateRole c;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    // Several role names may be listed.
    do {
        c.names.push_back(parse_object_name(p));
    } while (p.accept(TokenKind::Comma));
    // Only the presence of WITH is recorded; nothing after it is read here.
    c.with = p.accept_kw(Keyword::WITH);
    return c;
}

CreateUser parse_create_user(Parser& p, const StatementHead& head) {
    p.next();  // USER
    CreateUser c;
    c.or_replace = head.or_replace;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_identifier(p);
    c.options = parse_user_options(p);
    // WITH is recorded on its own, and the tag list is read only when TAG follows.
    c.with_tag_keyword = p.accept_kw(Keyword::WITH);
    if (p.accept_word("TAG")) c.tags = parse_tags(p);
    return c;
}

CreateIndex parse_create_index(Parser& p, const StatementHead& head) {
    CreateIndex c;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    // UNIQUE comes before INDEX, and the next() after it consumes the INDEX word unconditionally.
    c.unique = p.accept_word("UNIQUE");
    p.next();  // INDEX
    c.concurrently = p.accept_word("CONCURRENTLY");
    c.if_not_exists = parse_if_not_exists(p);
    // The index name is optional when ON follows directly.
    if (!p.is_kw(Keyword::ON)) c.name = parse_object_name(p);
    p.expect_kw(Keyword::ON);
    c.table = parse_object_name(p, true);
    if (p.accept_kw(Keyword::USING)) c.method = parse_identifier(p);
    if (!p.accept(TokenKind::LParen)) p.expected_here("a list of columns in parentheses");
    c.keys = parse_order_by_items(p);
    p.expect(TokenKind::RParen, ")");
    // USING may stand before or after the key list. A second USING after the keys is not taken
    // when one already came before, and method_after_keys records the later position.
    if (!c.method && p.accept_kw(Keyword::USING)) {
        c.method = parse_identifier(p);
        c.method_after_keys = true;
    }
    if (p.word_is("INCLUDE") && p.is(TokenKind::LParen, 1)) {
        p.next();
        c.include = parse_paren_ident_list(p);
    }
    // NULLS DISTINCT and NULLS NOT DISTINCT are matched by lookahead before consuming, so a lone
    // NULLS is left.
    if (p.is_kw(Keyword::NULLS) && p.word_is("DISTINCT", 1)) {
        p.next();
        p.next();
        c.nulls = NullsDistinct::Distinct;
    } else if (p.is_kw(Keyword::NULLS) && p.is_kw(Keyword::NOT, 1) && p.word_is("DISTINCT", 2)) {
        p.next();
        p.next();
        p.next();
        c.nulls = NullsDistinct::NotDistinct;
    }
    if (p.accept_kw(Keyword::WHERE)) c.where = Box<Expr>(parse_expr(p));
    return c;
}

CreateType parse_create_type(Parser& p, const StatementHead& head) {
    p.next();  // TYPE
    CreateType c;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.name = parse_object_name(p);
    // Without AS, only the type name is recorded.
    if (!p.accept_kw(Keyword::AS)) return c;
    if (p.accept_word("ENUM")) {
        c.form = TypeForm::Enum;
        p.expect(TokenKind::LParen, "(");
        if (!p.is(TokenKind::RParen)) {
            do {
                // Enum labels may be words or strings, stored as token text; `ENUM ()` gives no
                // labels.
                if (!p.is_word() && !p.is(TokenKind::String)) p.expected_here("identifier");
                c.labels.emplace_back(p.next().text);
            } while (p.accept(TokenKind::Comma));
        }
        p.expect(TokenKind::RParen, ")");
        return c;
    }
    // Anything other than ENUM must open a composite attribute list.
    if (!p.accept(TokenKind::LParen)) p.expected_here("ENUM, RANGE, or '(' after AS");
    c.form = TypeForm::Composite;
    if (!p.is(TokenKind::RParen)) {
        do {
            TypeAttribute a;
            a.name = parse_identifier(p);
            a.type = parse_data_type(p);
            // Each attribute is `name type [COLLATE name]`; `()` gives an empty composite.
            if (p.accept_kw(Keyword::COLLATE)) a.collate = parse_object_name(p);
            c.attributes.push_back(std::move(a));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    return c;
}

}  // namespace quarn::sql::detail
