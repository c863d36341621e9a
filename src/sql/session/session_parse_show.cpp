// SHOW: listings (modifiers, an object kind, then in any order up to two
// IN / FROM parents, a filter, STARTS WITH, LIMIT ... FROM), SHOW CREATE, and
// settings (any other words). Tests: tests/cpp/sql/parser_test.cpp,
// tests/cpp/sql/visitor_test.cpp.

#include <optional>

#include "sql/expr/expr_parse.hpp"
#include "sql/session/session_parse.hpp"

namespace quarn::sql::detail {

namespace {

std::optional<ShowModifier> show_modifier(const Parser& p, std::size_t off) {
    if (!p.is_word(off) || p.peek(off).quote) return std::nullopt;
    return word_of<ShowModifier>(p.peek(off).text);
}

// The object kind at token `off`: a listing's (TABLES, COLUMNS, ...) or, for
// SHOW CREATE, an object's (TABLE, VIEW, ...).
std::optional<ShowObject> show_object(const Parser& p, std::size_t off, bool create) {
    if (!p.is_word(off) || p.peek(off).quote) return std::nullopt;
    std::optional<ShowObject> o = word_of<ShowObject>(p.peek(off).text);
    if (o && (*o >= kFirstShowCreateObject) != create) return std::nullopt;
    return o;
}

Expr parse_show_pattern(Parser& p) {
    // A pattern is a string; an unquoted word is read as one too.
    SourcePos pos = p.pos_here();
    if (p.is(TokenKind::String)) return make_expr(literal_of(p.next()), pos);
    if (p.is_word()) return make_expr(parse_identifier(p), pos);
    p.expected_here("literal string");
}

ShowIn parse_show_in(Parser& p) {
    ShowIn in;
    in.keyword = p.next().keyword == Keyword::IN ? ShowInKeyword::In : ShowInKeyword::From;
    std::optional<ShowParent> parent;
    if (p.is_word() && !p.peek().quote) parent = word_of<ShowParent>(p.peek().text);
    if (parent) {
        p.next();
        in.parent_type = *parent;
        // `IN DATABASE` alone names the current database.
        bool clause = p.is_kw(Keyword::IN) || p.is_kw(Keyword::FROM) || p.is_kw(Keyword::LIKE) ||
                      p.is_kw(Keyword::ILIKE) || p.is_kw(Keyword::WHERE) ||
                      p.is_kw(Keyword::LIMIT) || (p.word_is("STARTS") && p.is_kw(Keyword::WITH, 1));
        if (p.is_word() && !clause) in.name = parse_object_name(p, true);
    } else {
        in.name = parse_object_name(p, true);
    }
    return in;
}

// The clauses of a listing, in any order, each at most once (IN / FROM twice).
void parse_show_clauses(Parser& p, Show& sh) {
    for (;;) {
        if ((p.is_kw(Keyword::IN) || p.is_kw(Keyword::FROM)) && sh.in.size() < 2) {
            if (sh.filter_op != ShowFilter::None && sh.in.empty()) sh.filter_first = true;
            sh.in.push_back(parse_show_in(p));
        } else if ((p.is_kw(Keyword::LIKE) || p.is_kw(Keyword::ILIKE)) &&
                   sh.filter_op == ShowFilter::None) {
            sh.filter_op = p.next().keyword == Keyword::LIKE ? ShowFilter::Like : ShowFilter::ILike;
            sh.filter = Box<Expr>(parse_show_pattern(p));
        } else if (p.is(TokenKind::String) && sh.filter_op == ShowFilter::None &&
                   (sh.in.empty() || p.features().show_pattern_after_in)) {
            sh.filter_op = ShowFilter::NoKeyword;
            sh.filter = Box<Expr>(parse_show_pattern(p));
        } else if (p.is_kw(Keyword::WHERE) && sh.filter_op == ShowFilter::None) {
            p.next();
            sh.filter_op = ShowFilter::Where;
            sh.filter = Box<Expr>(parse_expr(p));
        } else if (p.word_is("STARTS") && p.is_kw(Keyword::WITH, 1) && !sh.starts_with) {
            p.next();
            p.next();
            sh.starts_with = Box<Expr>(parse_show_pattern(p));
        } else if (p.is_kw(Keyword::LIMIT) && !sh.limit) {
            p.next();
            sh.limit = Box<Expr>(parse_expr(p));
            if (p.is_kw(Keyword::FROM) && p.is(TokenKind::String, 1)) {
                p.next();
                sh.limit_from = Box<Expr>(parse_show_pattern(p));
            }
        } else {
            break;
        }
    }
}

}  // namespace

Show parse_show(Parser& p) {
    Show sh;
    std::size_t j = 0;
    while (show_modifier(p, j)) ++j;
    if (std::optional<ShowObject> object = show_object(p, j, false)) {
        sh.kind = ShowKind::Objects;
        for (std::size_t k = 0; k < j; ++k) {
            sh.modifiers.push_back(*show_modifier(p, 0));
            p.next();
        }
        p.next();
        sh.object = *object;
        parse_show_clauses(p, sh);
    } else {
        // A setting: `SHOW search_path`, `SHOW TIME ZONE`, DuckDB's `SHOW orders`.
        sh.kind = ShowKind::Variable;
        do {
            sh.names.push_back(parse_object_name(p, true));
        } while (p.is_word());
    }
    return sh;
}

Show parse_show_create(Parser& p) {
    p.next();  // CREATE
    Show sh;
    sh.kind = ShowKind::Create;
    std::optional<ShowObject> object = show_object(p, 0, true);
    if (!object)
        p.expected_here("one of TABLE or TRIGGER or FUNCTION or PROCEDURE or EVENT or VIEW");
    p.next();
    sh.object = *object;
    sh.names.push_back(parse_object_name(p, true));
    return sh;
}

}  // namespace quarn::sql::detail
