// The utility statements about one table: VACUUM, CACHE TABLE and UNCACHE
// TABLE. Tests: tests/cpp/sql/utility_test.cpp.

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/movement/movement_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/utility/utility_parse.hpp"

namespace quarn::sql::detail {

namespace {

bool accept_words(Parser& p, std::string_view first, std::string_view second) {
    if (!p.word_is(first) || !p.word_is(second, 1)) return false;
    p.next();
    p.next();
    return true;
}

// Reads a table's name when one stands here; the cursor is left where it was
// when none does.
std::optional<ObjectName> maybe_table_name(Parser& p) {
    const std::size_t start = p.position();
    try {
        return parse_object_name_or_strings(p);
    } catch (const ParseFailure&) {
        p.rewind(start);
        return std::nullopt;
    }
}

}  // namespace

Vacuum parse_vacuum(Parser& p) {
    p.next();  // VACUUM
    Vacuum v;
    v.full = p.accept_word("FULL");
    v.sort_only = accept_words(p, "SORT", "ONLY");
    v.delete_only = accept_words(p, "DELETE", "ONLY");
    v.reindex = p.accept_word("REINDEX");
    v.recluster = p.accept_word("RECLUSTER");
    v.table = maybe_table_name(p);
    if (v.table) {
        if (p.accept_kw(Keyword::TO)) {
            if (p.is(TokenKind::Number) || p.is(TokenKind::String))
                v.threshold = literal_of(p.next());
            else if (p.is_word())
                p.expected_here("a concrete value");
            else
                p.expected_here("a value");
            p.expect_word("PERCENT");
        }
        v.boost = p.accept_word("BOOST");
    }
    return v;
}

Cache parse_cache(Parser& p) {
    p.next();  // CACHE
    Cache c;
    if (!p.is_word() || !p.word_is("TABLE")) c.flag = parse_object_name_or_strings(p);
    if (!p.accept_word("TABLE")) p.expected_here("a `TABLE` keyword");
    c.table = parse_object_name_or_strings(p);
    if (p.at_eof()) return c;
    if (p.accept_word("OPTIONS")) {
        c.has_options = true;
        c.options = parse_option_list(p, true);
        if (p.at_eof()) return c;
    }
    // A query follows, after AS or at once; even a semicolon is refused here.
    if (!p.is_word()) p.expected_here("a QUERY statement");
    c.as = p.accept_kw(Keyword::AS);
    c.query = Box<Query>(parse_query(p));
    return c;
}

Uncache parse_uncache(Parser& p) {
    p.next();  // UNCACHE
    Uncache u;
    p.expect_word("TABLE");
    u.if_exists = accept_if_exists(p);
    u.table = parse_object_name_or_strings(p);
    return u;
}

}  // namespace quarn::sql::detail
