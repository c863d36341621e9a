// ALTER VIEW, SCHEMA, INDEX, TYPE, POLICY, CONNECTOR (and the refusal of
// ALTER ROLE, which only other dialects read).
// Tests: tests/cpp/sql/alter_test.cpp.

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `(a, b)`: at least one name.
std::vector<Ident> parse_name_list(Parser& p) {
    // There is no trailing-comma check (list_ends_after_comma is not called), so a comma must be
    // followed by another name.
    std::vector<Ident> out;
    p.expect(TokenKind::LParen, "(");
    do {
        out.push_back(parse_identifier(p));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return out;
}

// `(expr)`
Box<Expr> parse_paren_expr(Parser& p) {
    p.expect(TokenKind::LParen, "(");
    // The expression is boxed because the fields it fills (using_expr, with_check) are optional.
    Box<Expr> e(parse_expr(p));
    p.expect(TokenKind::RParen, ")");
    return e;
}

}  // namespace

AlterView parse_alter_view(Parser& p) {
    // On entry the cursor sits on VIEW; the caller has already read ALTER.
    p.next();  // VIEW
    AlterView v;
    v.name = parse_object_name(p, true);
    // A column list is read only when a parenthesis directly follows the view name.
    if (p.is(TokenKind::LParen)) v.columns = parse_name_list(p);
    // WITH counts only when `(` comes next, so any other WITH is left for the rest of the
    // statement.
    if (p.is_kw(Keyword::WITH) && p.is(TokenKind::LParen, 1)) {
        p.next();
        // After WITH the cursor is on `(`. An empty `WITH ()` is skipped by consuming both
        // parentheses, because parse_paren_options needs at least one option. with_options then
        // stays empty, and no WITH is rendered.
        if (p.is(TokenKind::RParen, 1)) {
            p.next();
            p.next();
        } else {
            v.with_options = parse_paren_options(p);
        }
    }
    // AS and the query are required whether or not columns or options were given.
    p.expect_kw(Keyword::AS);
    v.query = Box<Query>(parse_query(p));
    return v;
}

AlterSchema parse_alter_schema(Parser& p) {
    p.next();  // SCHEMA
    AlterSchema s;
    s.if_exists = accept_if_exists(p);
    s.name = parse_object_name(p);
    // Each operation is chosen by looking ahead before anything is consumed. SET OPTIONS is tested
    // before SET DEFAULT COLLATE, and the two are told apart by their second word.
    if (p.word_is("RENAME") && p.word_is("TO", 1)) {
        p.next();
        p.next();
        s.op = AlterSchemaOp::RenameTo;
        s.target = parse_object_name(p);
    } else if (p.word_is("OWNER") && p.word_is("TO", 1)) {
        p.next();
        p.next();
        s.op = AlterSchemaOp::OwnerTo;
        // The owner is one identifier, wrapped as a one-part ObjectName so that target is rendered
        // the same way for every operation.
        s.target = ObjectName{{parse_identifier(p)}};
    } else if (p.word_is("ADD") && p.word_is("REPLICA", 1)) {
        p.next();
        p.next();
        s.op = AlterSchemaOp::AddReplica;
        s.target = ObjectName{{parse_identifier_or_string(p)}};
        if (p.accept_word("OPTIONS")) {
            // has_options records that OPTIONS was written. The renderer checks it for ADD REPLICA
            // only, where the options are optional.
            s.has_options = true;
            s.options = parse_options_list(p);
        }
    } else if (p.word_is("DROP") && p.word_is("REPLICA", 1)) {
        p.next();
        p.next();
        s.op = AlterSchemaOp::DropReplica;
        s.target = ObjectName{{parse_identifier_or_string(p)}};
    } else if (p.word_is("SET") && p.word_is("OPTIONS", 1)) {
        p.next();
        p.next();
        s.op = AlterSchemaOp::SetOptions;
        s.has_options = true;
        s.options = parse_options_list(p);
    } else if (p.word_is("SET") && p.word_is("DEFAULT", 1) && p.is_kw(Keyword::COLLATE, 2)) {
        p.next();
        p.next();
        p.next();
        s.op = AlterSchemaOp::SetDefaultCollate;
        s.collation = Box<Expr>(parse_expr(p));
    } else {
        // When no operation matched, s.op keeps its default value.
        p.expected_here("ALTER SCHEMA operation");
    }
    return s;
}

AlterIndex parse_alter_index(Parser& p) {
    p.next();  // INDEX
    AlterIndex a;
    a.name = parse_object_name(p);
    // RENAME TO is the only form accepted after the index name.
    if (!p.accept_word("RENAME")) p.expected_here("RENAME after ALTER INDEX");
    if (!p.accept_word("TO")) p.expected_here("TO after RENAME");
    a.new_name = parse_object_name(p);
    return a;
}

AlterType parse_alter_type(Parser& p) {
    p.next();  // TYPE
    AlterType t;
    t.name = parse_object_name(p);
    // Both RENAME forms start with RENAME; the second word, TO or VALUE, picks the branch.
    if (p.word_is("RENAME") && p.word_is("TO", 1)) {
        p.next();
        p.next();
        t.op = AlterTypeOp::RenameTo;
        // Layout of values, which the renderer reads by index: for RENAME TO, [new name]; for ADD
        // VALUE, [value] or [value, neighbour]; for RENAME VALUE, [old, new].
        t.values.push_back(parse_identifier(p));
    } else if (p.word_is("ADD") && p.word_is("VALUE", 1)) {
        p.next();
        p.next();
        t.op = AlterTypeOp::AddValue;
        t.if_not_exists = accept_if_not_exists(p);
        t.values.push_back(parse_identifier_or_string(p));
        if (p.accept_word("BEFORE")) {
            t.position = ValuePosition::Before;
            t.values.push_back(parse_identifier_or_string(p));
        } else if (p.accept_word("AFTER")) {
            t.position = ValuePosition::After;
            t.values.push_back(parse_identifier_or_string(p));
        }
    } else if (p.word_is("RENAME") && p.word_is("VALUE", 1)) {
        p.next();
        p.next();
        t.op = AlterTypeOp::RenameValue;
        t.values.push_back(parse_identifier_or_string(p));
        p.expect_word("TO");
        t.values.push_back(parse_identifier_or_string(p));
    } else {
        p.expected_here("{RENAME TO | { RENAME | ADD } VALUE}");
    }
    return t;
}

AlterPolicy parse_alter_policy(Parser& p) {
    p.next();  // POLICY
    AlterPolicy a;
    a.name = parse_identifier(p);
    p.expect_kw(Keyword::ON);
    a.table = parse_object_name(p, true);
    // The RENAME TO form returns at once and reads no TO, USING or WITH CHECK clause, matching the
    // renderer, which stops after RENAME TO.
    if (p.accept_word("RENAME")) {
        p.expect_word("TO");
        a.rename_to = parse_identifier(p);
        return a;
    }
    // Each role may be written as an identifier or a string; at least one follows TO.
    if (p.accept_word("TO")) {
        do {
            a.to.push_back(parse_identifier_or_string(p));
        } while (p.accept(TokenKind::Comma));
    }
    if (p.accept_kw(Keyword::USING)) a.using_expr = parse_paren_expr(p);
    // WITH counts only when CHECK follows it, so both words are checked before either is consumed.
    if (p.is_kw(Keyword::WITH) && p.word_is("CHECK", 1)) {
        p.next();
        p.next();
        a.with_check = parse_paren_expr(p);
    }
    return a;
}

AlterConnector parse_alter_connector(Parser& p) {
    p.next();  // CONNECTOR
    AlterConnector c;
    c.name = parse_identifier(p);
    p.expect_word("SET");
    // If none of the three words follows SET, nothing more is read and c.op keeps its default
    // value.
    if (p.accept_word("DCPROPERTIES")) {
        c.op = AlterConnectorOp::Properties;
        c.properties = parse_paren_options(p);
    } else if (p.accept_word("URL")) {
        c.op = AlterConnectorOp::Url;
        c.url = parse_literal_string(p);
    } else if (p.word_is("OWNER") && (p.word_is("USER", 1) || p.word_is("ROLE", 1))) {
        p.next();
        c.op = AlterConnectorOp::Owner;
        c.owner_kind = p.word_is("USER") ? OwnerKind::User : OwnerKind::Role;
        p.next();
        c.owner = parse_identifier_or_string(p);
    }
    return c;
}

Statement parse_alter_role(Parser& p, const StatementHead&) {
    // Refused here whatever follows ALTER ROLE; the statement head is not used.
    p.fail_plain("ALTER ROLE is only support for PostgreSqlDialect, MsSqlDialect");
}

}  // namespace quarn::sql::detail
