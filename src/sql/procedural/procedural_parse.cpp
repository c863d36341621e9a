// BEGIN ... END blocks, DECLARE and CALL. Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/procedural/procedural_parse.hpp"

#include "sql/expr/expr_parse.hpp"
#include "sql/parser/statement_table.hpp"

namespace quarn::sql::detail {

Block parse_block(Parser& p) {
    p.next();  // BEGIN
    Block b;
    for (;;) {
        while (p.accept(TokenKind::Semicolon)) {
        }
        if (p.accept_kw(Keyword::END)) break;
        if (p.at_eof()) p.expected_here("END");
        b.statements.push_back(parse_statement(p));
        if (!p.is_kw(Keyword::END)) p.expect(TokenKind::Semicolon, ";");
    }
    return b;
}

Declare parse_declare(Parser& p) {
    p.next();  // DECLARE
    Declare d;
    do {
        d.names.push_back(parse_identifier(p));
    } while (p.accept(TokenKind::Comma));
    if (!p.features().declare_variables) p.expected_here("CURSOR");
    if (p.is_word() && !p.is_kw(Keyword::DEFAULT)) d.type = parse_data_type(p);
    if (p.accept_kw(Keyword::DEFAULT)) d.default_value = Box<Expr>(parse_expr(p));
    return d;
}

Call parse_call(Parser& p) {
    p.next();  // CALL
    SourcePos pos = p.pos_here();
    ObjectName name = parse_object_name(p);
    if (p.is(TokenKind::LParen)) return Call{parse_function_call(p, std::move(name), pos)};
    Function f;
    f.name = std::move(name);
    f.has_parens = false;
    return Call{make_expr(std::move(f), pos)};
}

}  // namespace quarn::sql::detail
