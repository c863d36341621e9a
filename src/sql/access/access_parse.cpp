// GRANT, REVOKE and DENY: the privileges (ALL [PRIVILEGES] or a list, a
// privilege of several words read as one, the longest that is written), the
// objects after ON (a kind of one or several words, then names; a function
// or procedure with its argument types), the grantees (each kind carries on
// to the grantees after it) and each statement's own tail.
// Tests: tests/cpp/sql/access_test.cpp.

#include "sql/access/access_parse.hpp"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// How many words of `text` (separated by single spaces) stand at the cursor
// from token `off` on, or 0 when they are not all there.
std::size_t words_at(const Parser& p, std::string_view text, std::size_t off = 0) {
    std::size_t k = 0;
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        if (!p.word_is(text.substr(0, space), off + k)) return 0;
        ++k;
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return k;
}

// The enumerator of E whose words stand at the cursor, the longest when
// several do (CREATE APPLICATION PACKAGE before CREATE APPLICATION), and how
// many words it has. `skip` says which enumerators are never read this way.
template <class E, class Skip>
std::optional<E> longest_words_at(const Parser& p, std::size_t& count, Skip skip) {
    std::optional<E> best;
    count = 0;
    for (std::size_t i = 0; i < std::size(Words<E>::text); ++i) {
        E e = static_cast<E>(i);
        if (Words<E>::text[i].empty() || skip(e)) continue;
        std::size_t n = words_at(p, Words<E>::text[i]);
        if (n > count) {
            count = n;
            best = e;
        }
    }
    return best;
}

void skip_words(Parser& p, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) p.next();
}

bool takes_columns(Privilege v) {
    return v == Privilege::Select || v == Privilege::Insert || v == Privilege::Update ||
           v == Privilege::References;
}

// `(a, b)` after SELECT / INSERT / UPDATE / REFERENCES.
std::vector<Ident> parse_privilege_columns(Parser& p) {
    p.next();  // (
    std::vector<Ident> cols;
    for (;;) {
        cols.push_back(parse_name_or_string(p));
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    p.expect(TokenKind::RParen, ")");
    return cols;
}

PrivilegeItem parse_privilege(Parser& p) {
    std::size_t n = 0;
    std::optional<Privilege> found = longest_words_at<Privilege>(
        p, n, [](Privilege v) { return v == Privilege::Apply || v == Privilege::Manage; });
    if (!found) {
        // APPLY and MANAGE are never privileges alone: they name what they apply or manage.
        if (p.word_is("APPLY")) p.expected("GRANT APPLY type", p.peek(1));
        if (p.word_is("MANAGE")) p.expected("GRANT MANAGE type", p.peek(1));
        p.expected_here("a privilege keyword");
    }
    skip_words(p, n);
    PrivilegeItem item;
    item.privilege = *found;
    if (takes_columns(*found) && p.is(TokenKind::LParen))
        item.columns = parse_privilege_columns(p);
    else if (*found == Privilege::Role || *found == Privilege::DatabaseRole)
        item.role = parse_object_name_or_strings(p);
    return item;
}

Privileges parse_privileges(Parser& p) {
    Privileges pr;
    if (p.accept_kw(Keyword::ALL)) {
        pr.all = true;
        pr.privileges_keyword = p.accept_word("PRIVILEGES");
        return pr;
    }
    for (;;) {
        pr.items.push_back(parse_privilege(p));
        if (!p.accept(TokenKind::Comma)) break;
        // A trailing comma ends the list before ON too.
        if (p.features().trailing_commas && (p.is_kw(Keyword::ON) || list_ends_after_comma(p)))
            break;
    }
    return pr;
}

// A name of the objects: MySQL's `db.*` and `*.*` are names too.
ObjectName parse_grant_object_name(Parser& p) {
    ObjectName n;
    do {
        if (p.is(TokenKind::Star)) {
            const Token& t = p.next();
            n.parts.push_back(Ident{"*", 0, SourcePos{t.start.line, t.start.column}});
        } else {
            n.parts.push_back(parse_name_or_string(p));
        }
    } while (p.accept(TokenKind::Period));
    return n;
}

// `ON [kind] name, ...`: none without ON.
std::optional<GrantObjects> parse_grant_objects(Parser& p) {
    if (!p.accept_kw(Keyword::ON)) return std::nullopt;
    GrantObjects o;
    std::size_t n = 0;
    if (std::optional<GrantObjectKind> kind =
            longest_words_at<GrantObjectKind>(p, n, [](GrantObjectKind) { return false; })) {
        o.kind = *kind;
        skip_words(p, n);
    }
    for (;;) {
        o.names.push_back(parse_grant_object_name(p));
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    if ((o.kind == GrantObjectKind::Function || o.kind == GrantObjectKind::Procedure) &&
        p.accept(TokenKind::LParen)) {
        o.argument_list = true;
        if (!p.accept(TokenKind::RParen)) {
            for (;;) {
                o.argument_types.push_back(parse_data_type(p));
                if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
            }
            p.expect(TokenKind::RParen, ")");
        }
    }
    return o;
}

std::vector<Grantee> parse_grantees(Parser& p) {
    std::vector<Grantee> out;
    GranteeKind kind = GranteeKind::None;  // carries on from one grantee to the next
    for (;;) {
        std::size_t n = 0;
        if (std::optional<GranteeKind> k =
                longest_words_at<GranteeKind>(p, n, [](GranteeKind) { return false; })) {
            kind = *k;
            skip_words(p, n);
        }
        Grantee g;
        g.kind = kind;
        if (kind != GranteeKind::Public) {
            g.name = parse_object_name_or_strings(p);
            // MySQL's 'user'@'host'.
            if (p.features().user_host_grantees && g.name->parts.size() == 1 &&
                p.accept(TokenKind::At))
                g.host = parse_name_or_string(p);
        }
        out.push_back(std::move(g));
        if (!p.accept(TokenKind::Comma)) break;
    }
    return out;
}

std::optional<Ident> parse_granted_by(Parser& p) {
    if (!(p.word_is("GRANTED") && p.is_kw(Keyword::BY, 1))) return std::nullopt;
    p.next();
    p.next();
    return parse_name_or_string(p);
}

DropBehavior parse_behavior(Parser& p) {
    if (p.accept_word("CASCADE")) return DropBehavior::Cascade;
    if (p.accept_word("RESTRICT")) return DropBehavior::Restrict;
    return DropBehavior::None;
}

}  // namespace

Grant parse_grant(Parser& p) {
    p.next();  // GRANT
    Grant g;
    g.privileges = parse_privileges(p);
    g.objects = parse_grant_objects(p);
    p.expect_kw(Keyword::TO);
    g.grantees = parse_grantees(p);
    if (words_at(p, "WITH GRANT OPTION")) {
        skip_words(p, 3);
        g.with_grant_option = true;
    }
    if (words_at(p, "COPY CURRENT GRANTS")) {
        skip_words(p, 3);
        g.current_grants = CurrentGrants::Copy;
    } else if (words_at(p, "REVOKE CURRENT GRANTS")) {
        skip_words(p, 3);
        g.current_grants = CurrentGrants::Revoke;
    }
    if (p.accept_kw(Keyword::AS)) g.as_grantor = parse_name_or_string(p);
    g.granted_by = parse_granted_by(p);
    return g;
}

Revoke parse_revoke(Parser& p) {
    p.next();  // REVOKE
    Revoke r;
    r.privileges = parse_privileges(p);
    r.objects = parse_grant_objects(p);
    p.expect_kw(Keyword::FROM);
    r.grantees = parse_grantees(p);
    r.granted_by = parse_granted_by(p);
    r.behavior = parse_behavior(p);
    return r;
}

Deny parse_deny(Parser& p) {
    p.next();  // DENY
    Deny d;
    d.privileges = parse_privileges(p);
    std::optional<GrantObjects> objects = parse_grant_objects(p);
    if (!objects) {
        std::string m = "DENY statements must specify an object";
        if (!p.at_eof())
            m += " at Line: " + std::to_string(p.peek().start.line) +
                 ", Column: " + std::to_string(p.peek().start.column);
        p.fail_plain(std::move(m));
    }
    d.objects = std::move(*objects);
    p.expect_kw(Keyword::TO);
    d.grantees = parse_grantees(p);
    d.behavior = parse_behavior(p);
    if (p.accept_kw(Keyword::AS)) d.as_grantor = parse_name_or_string(p);
    return d;
}

}  // namespace quarn::sql::detail
