// DROP of every object kind, TRUNCATE, RENAME TABLE, COMMENT ON and ANALYZE.
// Tests: tests/cpp/sql/alter_test.cpp.

#include <string>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

// Text handed to expected_here when no object kind can be read after DROP, and also when
// PERSISTENT is not followed by SECRET.
constexpr std::string_view kDropKinds =
    "CONNECTOR, DATABASE, EXTENSION, FUNCTION, INDEX, OPERATOR, POLICY, PROCEDURE, ROLE, SCHEMA, "
    "SECRET, SEQUENCE, STAGE, TABLE, TRIGGER, TYPE, VIEW, MATERIALIZED VIEW or USER after DROP";

// Reports at the start of token number `token`, not at the cursor, by adding that token's line and
// column to the message; parse_drop_tail uses this to point at the first word of the tail even
// after reading past it.
[[noreturn]] void fail_at(const Parser& p, std::size_t token, std::string message) {
    const Token& t = p.token_at(token);
    message +=
        " at Line: " + std::to_string(t.start.line) + ", Column: " + std::to_string(t.start.column);
    p.fail_plain(std::move(message));
}

// `name, ...` (a trailing comma where the dialect allows one).
std::vector<ObjectName> parse_name_list(Parser& p) {
    std::vector<ObjectName> out;
    for (;;) {
        out.push_back(parse_object_name(p, true));
        // At least one name is always read; the loop ends when no comma follows, or when
        // list_ends_after_comma judges the comma to be a trailing one.
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    return out;
}

// One argument of DROP FUNCTION f(...): `[IN|OUT|INOUT] [name] type [DEFAULT expr | = expr]`.
FunctionParam parse_signature_arg(Parser& p) {
    // The parameter mode is skipped and not stored in the FunctionParam.
    if (p.word_is("IN") || p.word_is("OUT") || p.word_is("INOUT")) p.next();
    FunctionParam a;
    std::size_t start = p.position();
    // The type is read first. If a comma, ')', '=' or DEFAULT follows, it was a bare type.
    // Otherwise the first word was a name, so the cursor goes back and the argument is read again
    // as name then type. For `f(x INT)`, `x` parses as a type and INT follows, so it rewinds to
    // name x, type INT; `f(INT)` keeps type INT.
    a.type = parse_data_type(p);
    if (!p.is(TokenKind::Comma) && !p.is(TokenKind::RParen) && !p.is(TokenKind::Eq) &&
        !p.word_is("DEFAULT")) {
        // The first word was the argument's name.
        p.rewind(start);
        a.name = parse_identifier(p);
        a.type = parse_data_type(p);
    }
    // Both `DEFAULT expr` and `= expr` fill the same default_value.
    if (p.accept_word("DEFAULT") || p.accept(TokenKind::Eq))
        a.default_value = Box<Expr>(parse_expr(p));
    return a;
}

// Every name gets a DropSignature, even one written without parentheses, so names and signatures
// stay index-aligned. has_args tells `f` from `f()`, and `f()` gives has_args with no args.
void parse_signatures(Parser& p, Drop& d) {
    do {
        d.names.push_back(parse_object_name(p));
        DropSignature s;
        if (p.accept(TokenKind::LParen)) {
            s.has_args = true;
            if (!p.is(TokenKind::RParen)) {
                do {
                    s.args.push_back(parse_signature_arg(p));
                } while (p.accept(TokenKind::Comma));
            }
            p.expect(TokenKind::RParen, ")");
        }
        d.signatures.push_back(std::move(s));
    } while (p.accept(TokenKind::Comma));
    // The tail here goes through parse_drop_behavior, not parse_drop_tail, so PURGE and the
    // CASCADE-plus-RESTRICT check do not apply to functions and procedures.
    d.behavior = parse_drop_behavior(p);
}

// CASCADE, RESTRICT and PURGE after the names of a DROP.
void parse_drop_tail(Parser& p, Drop& d) {
    const std::size_t start = p.position();
    // The three words are taken only in this order. `CASCADE RESTRICT` sets both flags and fails,
    // while `RESTRICT CASCADE` leaves CASCADE unread at the cursor.
    const bool cascade = p.accept_word("CASCADE");
    const bool restrict = p.accept_word("RESTRICT");
    d.purge = p.accept_word("PURGE");
    if (cascade&& restrict) fail_at(p, start, "Cannot specify both CASCADE and RESTRICT in DROP");
    // DROP ROLE accepts no tail word at all.
    if (d.object_type == DropObject::Role && (cascade || restrict || d.purge))
        fail_at(p, start, "Cannot specify CASCADE, RESTRICT, or PURGE in DROP ROLE");
    d.behavior =
        cascade ? DropBehavior::Cascade : (restrict ? DropBehavior::Restrict : DropBehavior::None);
}

}  // namespace

Drop parse_drop(Parser& p) {
    p.next();  // DROP
    Drop d;
    // TEMPORARY sets both flags, and each is reset later for the other case. `DROP TEMPORARY
    // SECRET s` ends with temporary false and scope Temporary; `DROP TEMPORARY TABLE t` ends with
    // temporary true and scope None.
    if (p.features().drop_temporary && p.accept_word("TEMPORARY")) {
        d.temporary = true;
        d.secret_scope = SecretScope::Temporary;
    } else if (p.features().persistent_secrets && p.accept_word("PERSISTENT")) {
        d.secret_scope = SecretScope::Persistent;
        if (!p.word_is("SECRET")) p.expected_here(kDropKinds);
    }
    std::optional<DropObject> kind;
    // MATERIALIZED is consumed here and VIEW by the shared p.next() below. A MATERIALIZED not
    // followed by VIEW is excluded from the single-word lookup and so yields no kind.
    if (p.word_is("MATERIALIZED") && p.word_is("VIEW", 1)) {
        p.next();
        kind = DropObject::MaterializedView;
    } else if (p.is_word() && !p.peek().quote && !p.word_is("MATERIALIZED")) {
        // Quoted words never name a kind; word_of gives an empty optional for unknown text, which
        // ends in the error just below.
        kind = word_of<DropObject>(p.peek().text);
    }
    if (!kind) p.expected_here(kDropKinds);
    // TRIGGER is a kind only when the dialect enables drop_trigger, and it gets a different
    // message from an unknown word.
    if (*kind == DropObject::Trigger && !p.features().drop_trigger)
        p.expected_here("an object type after DROP");
    p.next();
    d.object_type = *kind;
    if (d.object_type != DropObject::Secret) d.secret_scope = SecretScope::None;
    d.if_exists = accept_if_exists(p);
    switch (d.object_type) {
        case DropObject::Function:
        case DropObject::Procedure:
            // Functions and procedures return straight after their signatures and behavior.
            parse_signatures(p, d);
            return d;
        case DropObject::Policy:
            // A policy takes one unqualified identifier and a required ON table.
            d.names.push_back(ObjectName{{parse_identifier(p)}});
            p.expect_kw(Keyword::ON);
            d.table = parse_object_name(p, true);
            d.behavior = parse_drop_behavior(p);
            return d;
        case DropObject::Secret:
            // A secret's own temporariness lives in secret_scope, so the temporary flag set above
            // is cleared.
            d.temporary = false;
            d.names.push_back(ObjectName{{parse_identifier(p)}});
            if (p.accept_kw(Keyword::FROM)) d.storage = parse_identifier(p);
            return d;
        case DropObject::Extension:
            do {
                d.names.push_back(ObjectName{{parse_identifier(p)}});
            } while (p.accept(TokenKind::Comma));
            d.behavior = parse_drop_behavior(p);
            return d;
        case DropObject::Connector:
            // A connector takes exactly one identifier and no tail.
            d.names.push_back(ObjectName{{parse_identifier(p)}});
            return d;
        case DropObject::Trigger:
            d.names.push_back(parse_object_name(p));
            // For triggers, ON table is optional and the behavior follows it.
            if (p.accept_kw(Keyword::ON)) d.table = parse_object_name(p, true);
            d.behavior = parse_drop_behavior(p);
            return d;
        default:
            break;
    }
    // For all remaining kinds, a name that is followed by ON returns without any tail, so in `DROP
    // INDEX i ON t CASCADE` the CASCADE is left unread.
    d.names = parse_name_list(p);
    if (p.accept_kw(Keyword::ON)) {
        d.table = parse_object_name(p, true);
        return d;
    }
    parse_drop_tail(p, d);
    return d;
}

Truncate parse_truncate(Parser& p) {
    p.next();  // TRUNCATE
    Truncate tr;
    // table_keyword records only whether TABLE was written.
    tr.table_keyword = p.accept_kw(Keyword::TABLE);
    tr.if_exists = accept_if_exists(p);
    for (;;) {
        TruncateTarget target;
        // ONLY is read separately for each target in the list.
        target.only = p.accept_word("ONLY");
        target.name = parse_object_name(p, true);
        tr.tables.push_back(std::move(target));
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    // PARTITION counts only when '(' follows; the two next() calls consume PARTITION and the
    // parenthesis.
    if (p.word_is("PARTITION") && p.is(TokenKind::LParen, 1)) {
        p.next();
        p.next();
        tr.partitions = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
    }
    // Identity handling and CASCADE / RESTRICT are read only in dialects with
    // postgres_table_forms.
    if (p.features().postgres_table_forms) {
        if (p.word_is("RESTART") && p.word_is("IDENTITY", 1)) {
            p.next();
            p.next();
            tr.identity = TruncateIdentity::Restart;
        } else if (p.word_is("CONTINUE") && p.word_is("IDENTITY", 1)) {
            p.next();
            p.next();
            tr.identity = TruncateIdentity::Continue;
        }
        tr.behavior = parse_drop_behavior(p);
    }
    // ON CLUSTER is matched with two-token lookahead, so a lone ON is left at the cursor.
    if (p.is_kw(Keyword::ON) && p.is_kw(Keyword::CLUSTER, 1)) {
        p.next();
        p.next();
        tr.on_cluster = parse_identifier_or_string(p);
    }
    return tr;
}

RenameTable parse_rename_table(Parser& p) {
    p.next();  // RENAME
    // TABLE is required after RENAME.
    if (!p.accept_kw(Keyword::TABLE)) p.expected_here("KEYWORD `TABLE` after RENAME");
    RenameTable r;
    for (;;) {
        RenamePair pair;
        pair.from = parse_object_name(p, true);
        p.expect_word("TO");
        pair.to = parse_object_name(p, true);
        r.pairs.push_back(std::move(pair));
        // Each pair is `from TO to`, and a trailing comma ends the list like in parse_name_list.
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    return r;
}

CommentOn parse_comment_on(Parser& p) {
    p.next();  // COMMENT
    CommentOn c;
    // IF EXISTS is accepted before ON, not after the object kind.
    c.if_exists = accept_if_exists(p);
    p.expect_kw(Keyword::ON);
    std::optional<CommentObject> kind;
    // Quoted words are never an object kind; word_of returns empty for unknown text.
    if (p.is_word() && !p.peek().quote) kind = word_of<CommentObject>(p.peek().text);
    if (!kind) p.expected_here("comment object_type");
    p.next();
    c.object_type = *kind;
    c.name = parse_object_name(p, true);
    p.expect_word("IS");
    // `IS NULL` returns with comment left unset.
    if (p.word_is("NULL")) {
        p.next();
        return c;
    }
    // A string, or a word that is not a keyword.
    const Token& t = p.peek();
    // A quoted word or a non-keyword word becomes a string literal by wrapping its value in single
    // quotes, so the word `hello` gives the text `'hello'`. Any other token is handed to
    // parse_literal_string.
    if (t.kind == TokenKind::Word && (t.quote || t.keyword == Keyword::None)) {
        Literal l;
        l.kind = LiteralKind::String;
        l.text = "'" + std::string(t.value()) + "'";
        p.next();
        c.comment = std::move(l);
    } else {
        c.comment = parse_literal_string(p);
    }
    return c;
}

Analyze parse_analyze(Parser& p) {
    p.next();  // ANALYZE
    Analyze a;
    a.table_keyword = p.accept_kw(Keyword::TABLE);
    // The table name is optional: `ANALYZE;` or a bare `ANALYZE` at end of input reads no name.
    if (!p.at_eof() && !p.is(TokenKind::Semicolon)) a.name = parse_object_name(p, true);
    // A column list in parentheses is taken only right after a name.
    if (a.name && p.is(TokenKind::LParen)) a.columns = parse_paren_ident_list(p);
    // The clauses may come in any order and may repeat; the loop ends at the first word that
    // starts none of them.
    for (;;) {
        AnalyzeItem item;
        if (p.accept_word("PARTITION")) {
            item.clause = AnalyzeClause::Partition;
            p.expect(TokenKind::LParen, "(");
            item.partitions = parse_comma_exprs(p);
            p.expect(TokenKind::RParen, ")");
        } else if (p.accept_word("NOSCAN")) {
            item.clause = AnalyzeClause::NoScan;
        } else if (p.accept_word("CACHE")) {
            p.expect_word("METADATA");
            item.clause = AnalyzeClause::CacheMetadata;
        } else if (p.accept_word("COMPUTE")) {
            p.expect_word("STATISTICS");
            item.clause = AnalyzeClause::ComputeStatistics;
        } else if (p.accept_word("FOR")) {
            p.expect_word("COLUMNS");
            item.clause = AnalyzeClause::ForColumns;
            // `FOR COLUMNS` with no word after it gives an empty column list.
            if (p.is_word()) {
                do {
                    item.columns.push_back(parse_identifier(p));
                } while (p.accept(TokenKind::Comma));
            }
        } else {
            break;
        }
        a.items.push_back(std::move(item));
    }
    return a;
}

}  // namespace quarn::sql::detail
