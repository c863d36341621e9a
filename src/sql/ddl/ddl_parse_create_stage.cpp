// Snowflake's CREATE STAGE, after the CREATE head: its parameters in their
// one order, each option group a list `(NAME = value ...)`.
// Tests: tests/cpp/sql/create_snowflake_test.cpp.

#include <string>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

constexpr std::string_view kAnotherOption = "another option, EOF, SemiColon, Comma or ')'";

std::vector<UserOption> stage_options(Parser& p);

// `NAME = value` inside a group: a string, a number, a word, or a group of its own.
UserOption stage_option(Parser& p) {
    UserOption o;
    o.name = option_name(parse_identifier(p));
    p.expect(TokenKind::Eq, "=");
    if (p.accept(TokenKind::LParen)) {
        o.form = UserOptionForm::Nested;
        with_stack([&] {
            Parser::DepthGuard guard(p);
            o.options = stage_options(p);
        });
        return o;
    }
    const Token& t = p.peek();
    const bool value = t.kind == TokenKind::Number || (t.kind == TokenKind::Word && !p.at_eof()) ||
                       (t.kind == TokenKind::String && t.text.front() == '\'');
    if (!value) p.expected_here("expected option value");
    o.values.emplace_back(p.next().text);
    return o;
}

// After `(`: the options up to `)`, which the end of the text may stand for.
std::vector<UserOption> stage_options(Parser& p) {
    std::vector<UserOption> out;
    for (;;) {
        if (p.at_eof() || p.is(TokenKind::Semicolon)) return out;
        if (p.accept(TokenKind::RParen)) return out;
        if (p.accept(TokenKind::Comma)) continue;
        if (!p.is_word()) {
            // The reference reports the token after the one it could not read.
            p.next();
            p.expected_here(kAnotherOption);
        }
        out.push_back(stage_option(p));
    }
}

// `NAME = (options)` when NAME is at the cursor.
std::optional<std::vector<UserOption>> option_group(Parser& p, std::string_view name) {
    if (!p.accept_word(name)) return std::nullopt;
    p.expect(TokenKind::Eq, "=");
    p.expect(TokenKind::LParen, "(");
    return stage_options(p);
}

// `NAME = 'text'` when NAME is at the cursor; anything but a string is
// reported at the token after it.
std::optional<std::string> string_parameter(Parser& p, std::string_view name,
                                            std::string_view what) {
    if (!p.accept_word(name)) return std::nullopt;
    p.expect(TokenKind::Eq, "=");
    if (p.at_eof()) p.expected_here(what);
    const Token& t = p.next();
    if (t.kind != TokenKind::String || t.text.front() != '\'') p.expected_here(what);
    return std::string(t.text);
}

}  // namespace

CreateStage parse_create_stage(Parser& p, const StatementHead& head) {
    p.next();  // STAGE
    CreateStage c;
    c.or_replace = head.or_replace;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    c.url = string_parameter(p, "URL", "a URL statement");
    if (p.accept_word("STORAGE_INTEGRATION")) {
        p.expect(TokenKind::Eq, "=");
        if (p.at_eof()) p.expected_here("identifier");
        c.storage_integration = std::string(p.next().text);
    }
    c.endpoint = string_parameter(p, "ENDPOINT", "an endpoint statement");
    c.credentials = option_group(p, "CREDENTIALS");
    c.encryption = option_group(p, "ENCRYPTION");
    c.directory = option_group(p, "DIRECTORY");
    c.file_format = option_group(p, "FILE_FORMAT");
    c.copy_options = option_group(p, "COPY_OPTIONS");
    if (p.accept_word("COMMENT")) {
        p.expect(TokenKind::Eq, "=");
        if (!p.is(TokenKind::String) || p.peek().text[0] != '\'') p.expected_here("string literal");
        c.comment = std::string(p.next().text);
    }
    return c;
}

}  // namespace quarn::sql::detail
