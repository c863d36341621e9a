// What is read from a value after it: fields (`.name`), subscripts and
// slices (`[i]`, `[lo:hi:step]`) as one compound access with a root and a
// chain, and semi-structured paths (`v:a.b[0]`, and in Snowflake every `[`)
// as one path of steps. A field followed by parentheses is a method call
// (`CAST(x AS XML).value('/a', 'INT')`, `UPPER(nm).query('x')`). Each production extends the chain
// or path its left operand already is, so a long chain is one node with a flat list of steps.
// Tests: tests/cpp/sql/compound_access_test.cpp.

#include "sql/expr/expr_parse.hpp"

namespace quarn::sql::detail {

namespace {

Expr field_expr(Ident name) {
    SourcePos pos = name.pos;
    return make_expr(std::move(name), pos);
}

// The compound access `left` continues: its own chain, or a new one. A dotted
// name becomes its first name followed by the others as fields, as `p.q.r[2]`
// is read: the value p, its field q, that one's field r, its element 2.
CompoundAccess continue_access(Expr left) {
    if (CompoundAccess* chain = left.as<CompoundAccess>()) return std::move(*chain);
    CompoundAccess access;
    if (CompoundIdentifier* name = left.as<CompoundIdentifier>()) {
        access.root = Box<Expr>(field_expr(std::move(name->parts.front())));
        access.chain.reserve(name->parts.size());
        for (std::size_t i = 1; i < name->parts.size(); ++i)
            access.chain.push_back(Access{
                AccessKind::Field, Box<Expr>(field_expr(std::move(name->parts[i]))), {}, {}});
        return access;
    }
    // `a.b.m(1)` followed by more access is the value a, its field b and the
    // method call m(1) on it, as `a.b.m(1).n(2)` is read.
    if (Function* call = left.as<Function>();
        call && call->name.parts.size() > 1 && call->has_parens && !call->odbc) {
        std::vector<Ident> parts = std::move(call->name.parts);
        call->name.parts.assign(1, std::move(parts.back()));
        SourcePos method_pos = call->name.parts.front().pos;
        access.root = Box<Expr>(field_expr(std::move(parts.front())));
        for (std::size_t i = 1; i + 1 < parts.size(); ++i)
            access.chain.push_back(
                Access{AccessKind::Field, Box<Expr>(field_expr(std::move(parts[i]))), {}, {}});
        Expr method = std::move(left);
        method.pos = method_pos;
        access.chain.push_back(Access{AccessKind::Field, Box<Expr>(std::move(method)), {}, {}});
        return access;
    }
    access.root = Box<Expr>(std::move(left));
    return access;
}

// `[index]`, `[lo:hi]`, `[lo:hi:step]`, each bound optional; the `[` is next.
Access parse_subscript(Parser& p) {
    p.next();  // [
    Access a;
    a.kind = AccessKind::Index;
    {
        auto colon_ends = p.end_expressions_at(ExpressionEnd::Colon);
        if (!p.is(TokenKind::Colon)) a.value = Box<Expr>(parse_expr(p));
        if (p.accept(TokenKind::Colon)) {
            a.kind = AccessKind::Slice;
            if (!p.is(TokenKind::RBracket) && !p.is(TokenKind::Colon))
                a.upper = Box<Expr>(parse_expr(p));
            if (p.accept(TokenKind::Colon) && !p.is(TokenKind::RBracket))
                a.stride = Box<Expr>(parse_expr(p));
        }
    }
    p.expect(TokenKind::RBracket, "]");
    return a;
}

// `[index]` of a path: the index is any expression, in which `:` reads as a
// path again; the `[` is next.
PathStep parse_path_bracket(Parser& p) {
    p.next();  // [
    PathStep step;
    step.bracket = true;
    {
        auto colon_reads = p.continue_expressions_at(ExpressionEnd::Colon);
        step.index = Box<Expr>(parse_expr(p));
    }
    p.expect(TokenKind::RBracket, "]");
    return step;
}

// A key after `:` or `.` in a path: a name, quoted or not (in BigQuery a
// double-quoted string, its quoted name).
PathStep parse_path_key(Parser& p) {
    const Token& k = p.peek();
    bool name = !p.at_eof() &&
                (k.kind == TokenKind::Word || (k.kind == TokenKind::String && k.text[0] == '"'));
    if (!name) p.expected_here("variant object key name");
    PathStep step;
    step.key.assign(p.next().text);
    return step;
}

Expr start_path(Expr left, PathStep first) {
    SourcePos pos = left.pos;
    JsonPath path{Box<Expr>(std::move(left)), {}};
    path.path.push_back(std::move(first));
    return make_expr(std::move(path), pos);
}

}  // namespace

bool colon_starts_path(const Parser& p) {
    if (p.ends_expression(ExpressionEnd::Colon)) return false;
    if (p.features().semi_structured_paths) return true;
    // Elsewhere a number or a single-quoted string after the colon ends the
    // expression; anything else starts a path, whose key may still be refused
    // ("variant object key name").
    const Token& k = p.peek(1);
    if (p.at_eof(1)) return true;
    return k.kind != TokenKind::Number && !(k.kind == TokenKind::String && k.text[0] != '"');
}

bool period_continues(const Parser& p, const Expr& left) {
    // `.*` after a value that is not a path ends it: it is the wildcard of a
    // SELECT item (or an error where one cannot stand).
    return !p.is(TokenKind::Star, 1) || left.is<JsonPath>();
}

Expr parse_bracket_access(Parser& p, Expr left) {
    SourcePos pos = left.pos;
    if (JsonPath* path = left.as<JsonPath>()) {
        path->path.push_back(parse_path_bracket(p));
        return left;
    }
    if (p.features().semi_structured_paths)
        return start_path(std::move(left), parse_path_bracket(p));
    CompoundAccess access = continue_access(std::move(left));
    access.chain.push_back(parse_subscript(p));
    return make_expr(std::move(access), pos);
}

Expr parse_field_access(Parser& p, Expr left) {
    SourcePos pos = left.pos;
    p.next();  // .
    if (JsonPath* path = left.as<JsonPath>()) {
        path->path.push_back(parse_path_key(p));
        return left;
    }
    CompoundAccess access = continue_access(std::move(left));
    // `.name` is a field; `.a.b.name(args)` one method call, whose dotted name
    // is the function's; `.a.b` without a call, two fields.
    std::vector<Ident> names;
    names.push_back(parse_identifier(p));
    std::size_t more = 0;
    while (p.is(TokenKind::Period, more) && p.is_word(more + 1)) more += 2;
    if (p.is(TokenKind::LParen, more)) {
        // A method call that does not parse leaves the field alone: the text
        // is refused at its parenthesis.
        std::size_t start = p.position();
        try {
            for (std::size_t k = more; k > 0; k -= 2) {
                p.next();  // .
                names.push_back(parse_identifier(p));
            }
            SourcePos method_pos = names.front().pos;
            ObjectName name;
            name.parts = names;
            access.chain.push_back(
                Access{AccessKind::Field,
                       Box<Expr>(parse_function_call(p, std::move(name), method_pos)),
                       {},
                       {}});
            return make_expr(std::move(access), pos);
        } catch (ParseFailure& f) {
            if (f.error.kind == SqlError::Kind::RecursionLimit) throw;
            p.rewind(start);
            names.resize(1);
        }
    }
    access.chain.push_back(
        Access{AccessKind::Field, Box<Expr>(field_expr(std::move(names.front()))), {}, {}});
    return make_expr(std::move(access), pos);
}

Expr parse_path(Parser& p, Expr left) {
    p.next();  // :
    return start_path(std::move(left), parse_path_key(p));
}

}  // namespace quarn::sql::detail
