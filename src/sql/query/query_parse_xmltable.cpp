// XMLTABLE as a table factor: the namespaces, the row expression, the values
// PASSING hands to it and the columns it makes. Tests:
// tests/cpp/sql/table_forms_test.cpp.

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

// The caller has already seen XMLNAMESPACES and `(`, so both are skipped unchecked. Each entry is
// `uri AS prefix`. The comma that separates the list from the row expression is required and is
// consumed here.
std::vector<XmlNamespace> parse_xml_namespaces(Parser& p) {
    p.next();  // XMLNAMESPACES
    p.next();  // (
    std::vector<XmlNamespace> out;
    do {
        XmlNamespace n;
        n.uri = parse_expr(p);
        p.expect_kw(Keyword::AS);
        n.prefix = parse_identifier(p);
        out.push_back(std::move(n));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    p.expect(TokenKind::Comma, ",");
    return out;
}

XmlTableColumn parse_xml_column(Parser& p) {
    XmlTableColumn c;
    c.name = parse_identifier(p);
    // A FOR ORDINALITY column returns at once, with no type, PATH, DEFAULT or nullability.
    if (p.is_kw(Keyword::FOR) && p.word_is("ORDINALITY", 1)) {
        p.next();
        p.next();
        c.for_ordinality = true;
        return c;
    }
    // The options follow the type in a fixed order, each optional: PATH, then DEFAULT, then NULL
    // or NOT NULL. Nullability keeps its default when neither is written.
    c.type = parse_data_type(p);
    if (p.accept_word("PATH")) c.path = Box<Expr>(parse_expr(p));
    if (p.accept_kw(Keyword::DEFAULT)) c.default_value = Box<Expr>(parse_expr(p));
    if (p.accept_kw(Keyword::NULL_)) {
        c.nullability = XmlTableColumn::Nullability::Null;
    } else if (p.is_kw(Keyword::NOT) && p.is_kw(Keyword::NULL_, 1)) {
        p.next();
        p.next();
        c.nullability = XmlTableColumn::Nullability::NotNull;
    }
    return c;
}

}  // namespace

// True only when XMLTABLE is followed by `(`, so a table named xmltable still parses as a name.
bool xmltable_next(const Parser& p) { return p.word_is("XMLTABLE") && p.is(TokenKind::LParen, 1); }

TableFactor parse_xmltable(Parser& p) {
    TableFactor tf;
    tf.pos = p.pos_here();
    p.next();  // XMLTABLE
    p.next();  // (
    XmlTable x;
    if (p.word_is("XMLNAMESPACES") && p.is(TokenKind::LParen, 1))
        x.namespaces = parse_xml_namespaces(p);
    x.row_expression = parse_expr(p);
    // passing records that PASSING was written. Each argument may start with BY VALUE and end with
    // AS alias.
    if (p.accept_word("PASSING")) {
        x.passing = true;
        do {
            XmlPassingArgument a;
            if (p.is_kw(Keyword::BY) && p.word_is("VALUE", 1)) {
                p.next();
                p.next();
                a.by_value = true;
            }
            a.expr = parse_expr(p);
            if (p.accept_kw(Keyword::AS)) a.alias = parse_identifier(p);
            x.passing_args.push_back(std::move(a));
        } while (p.accept(TokenKind::Comma));
    }
    // COLUMNS is required, and at least one column follows it.
    p.expect_word("COLUMNS");
    do {
        x.columns.push_back(parse_xml_column(p));
    } while (p.accept(TokenKind::Comma) &&
             !(p.features().trailing_commas && p.is(TokenKind::RParen)));
    p.expect(TokenKind::RParen, ")");
    x.alias = parse_optional_table_alias(p);
    tf.node = Box<XmlTable>(std::move(x));
    return tf;
}

}  // namespace quarn::sql::detail
