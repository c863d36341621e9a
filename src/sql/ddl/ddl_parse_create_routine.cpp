// CREATE PROCEDURE, SECRET, SEQUENCE and EXTENSION (after the CREATE head).
// Tests: tests/cpp/sql/ddl_create_routine_test.cpp.

#include <string>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/procedural/procedural_parse.hpp"

namespace quarn::sql::detail {

namespace {

// `[IN|OUT|INOUT] name type [= default]`
ProcedureParam parse_procedure_param(Parser& p) {
    ProcedureParam param;
    // With no mode word, param.mode keeps its default. IN is a keyword, while OUT and INOUT are
    // matched as plain words.
    if (p.accept_kw(Keyword::IN))
        param.mode = ParamMode::In;
    else if (p.accept_word("OUT"))
        param.mode = ParamMode::Out;
    else if (p.accept_word("INOUT"))
        param.mode = ParamMode::InOut;
    param.name = parse_identifier(p);
    param.type = parse_data_type(p);
    // A default follows `=` and may be any expression.
    if (p.accept(TokenKind::Eq)) param.default_value = Box<Expr>(parse_expr(p));
    return param;
}

// `(param, ...)`: a parameter starts only at a word, and the list may end in a comma.
std::vector<ProcedureParam> parse_procedure_params(Parser& p) {
    std::vector<ProcedureParam> out;
    // parse_create_procedure calls this only when the cursor is on `(`.
    p.next();  // (
    if (p.accept(TokenKind::RParen)) return out;
    for (;;) {
        // A parameter starts only at a word, and a missing parameter between commas is passed
        // over. For example, `(,)` reads the comma, then `)`, and yields an empty list. `(a INT,)`
        // yields one parameter.
        if (p.is_word()) out.push_back(parse_procedure_param(p));
        bool comma = p.accept(TokenKind::Comma);
        if (p.accept(TokenKind::RParen)) break;
        // Two parameters with no comma between them, as in `(a INT b INT)`, fail here.
        if (!comma) p.expected_here("',' or ')' after parameter definition");
    }
    return out;
}

// A name of a secret's list: a word (any keyword too) or a string.
Ident parse_name_word(Parser& p) {
    // Any word is taken, keywords included. A string is taken only when string_as_name accepts it
    // as a name.
    if (p.is(TokenKind::String) && !string_as_name(p, p.peek())) p.expected_here("identifier");
    return parse_name_or_string(p);
}

// The secret's own name or storage: a word or a string; any other token is
// passed over and names nothing.
std::optional<Ident> parse_optional_name_word(Parser& p) {
    if (p.is_word() || (p.is(TokenKind::String) && string_as_name(p, p.peek())))
        return parse_name_or_string(p);
    // Whatever token is here is consumed and yields no name. For example, a number after SECRET is
    // skipped and the name stays empty.
    p.next();
    return std::nullopt;
}

// Checks for the end of text before looking at the token kind. A number becomes a literal, and a
// placeholder is kept by its text. The remaining cases differ only in their error message.
// Strings, quoted words, NULL, TRUE and FALSE are reported as "literal number". Any other word is
// reported as "a concrete value", and anything else as "a value".
Expr parse_unsigned_sequence_number(Parser& p, SourcePos pos) {
    const Token& t = p.peek();
    if (p.at_eof()) p.expected_here("a value");
    if (t.kind == TokenKind::Number) {
        p.next();
        return make_expr(literal_of(t), pos);
    }
    if (t.kind == TokenKind::Placeholder) {
        p.next();
        return make_expr(Placeholder{std::string(t.text)}, pos);
    }
    bool value_word = t.kind == TokenKind::Word && (t.quote || t.keyword == Keyword::NULL_ ||
                                                    p.word_is("TRUE") || p.word_is("FALSE"));
    if (t.kind == TokenKind::String || value_word) p.expected_here("literal number");
    if (t.kind == TokenKind::Word) p.expected_here("a concrete value");
    p.expected_here("a value");
}

// A sequence option's value: a number or a placeholder, with one sign or none.
Expr parse_sequence_number(Parser& p) {
    // pos marks the sign, so a signed value's UnaryOp starts there. Only one sign is allowed. `-5`
    // becomes UnaryOp{Minus, 5}, while `--5` fails because the second `-` is not a value.
    SourcePos pos = p.pos_here();
    if (p.is(TokenKind::Minus) || p.is(TokenKind::Plus)) {
        UnaryOperator op =
            p.next().kind == TokenKind::Minus ? UnaryOperator::Minus : UnaryOperator::Plus;
        SourcePos at = p.pos_here();
        Expr operand = parse_unsigned_sequence_number(p, at);
        return make_expr(UnaryOp{op, Box<Expr>(std::move(operand))}, pos);
    }
    return parse_unsigned_sequence_number(p, pos);
}

// valued is false for the NO … and CYCLE forms, which carry no value. Options are appended in call
// order, which is the fixed order of parse_create_sequence.
void add_sequence_option(Parser& p, CreateSequence& s, SequenceOptionKind kind, bool valued) {
    SequenceOption o;
    o.kind = kind;
    if (valued) o.value = Box<Expr>(parse_sequence_number(p));
    s.options.push_back(std::move(o));
}

// Nothing is consumed unless both words match. A NO followed by some other word is therefore left
// at the cursor for the next check.
bool accept_words(Parser& p, std::string_view first, std::string_view second) {
    if (!p.word_is(first) || !p.word_is(second, 1)) return false;
    p.next();
    p.next();
    return true;
}

}  // namespace

CreateProcedure parse_create_procedure(Parser& p, const StatementHead& head) {
    // The caller leaves the cursor on PROCEDURE. OR ALTER and the modifiers come from the
    // already-read head.
    p.next();  // PROCEDURE
    CreateProcedure c;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.name = parse_object_name(p);
    if (p.is(TokenKind::LParen)) c.params = parse_procedure_params(p);
    if (p.accept_word("LANGUAGE")) c.language = parse_name_word(p);
    p.expect_kw(Keyword::AS);
    // The body is a statement sequence that stops at END.
    c.body = parse_sequence(p, {"END"});
    // An END after the procedure (the one closing a body without BEGIN, or one
    // more) ends the text: what follows it is not read.
    if (p.is_kw(Keyword::END))
        while (!p.at_eof()) p.next();
    return c;
}

CreateSecret parse_create_secret(Parser& p, const StatementHead& head) {
    p.next();  // SECRET
    CreateSecret c;
    c.or_replace = head.or_replace;
    c.modifiers = head.modifiers;
    c.if_not_exists = parse_if_not_exists(p);
    // Handles three forms before `(`: `IN storage`, `name`, and `name IN storage`. When `(`
    // follows SECRET directly, both name and storage stay empty.
    if (!p.is(TokenKind::LParen)) {
        if (p.accept_kw(Keyword::IN))
            c.storage = parse_optional_name_word(p);
        else
            c.name = parse_optional_name_word(p);
        // A second IN is read only when storage was not already given, so `IN a IN b` stops before
        // the second IN and `(` is then required there.
        if (!c.storage && !p.is(TokenKind::LParen) && p.accept_kw(Keyword::IN))
            c.storage = parse_optional_name_word(p);
    }
    p.expect(TokenKind::LParen, "(");
    p.expect_word("TYPE");
    c.type = parse_name_word(p);
    // Options come after a comma following TYPE. Each is a key and a value with no `=` between
    // them, and both are read as words or strings.
    if (p.accept(TokenKind::Comma)) {
        do {
            SecretOption o;
            o.key = parse_name_word(p);
            o.value = parse_name_word(p);
            c.options.push_back(std::move(o));
        } while (p.accept(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen, ")");
    // A secret is temporary or persistent, not both (checked once it is read).
    bool temporary = false, persistent = false;
    for (CreateModifier m : c.modifiers) {
        // TEMP and TEMPORARY count the same.
        temporary = temporary || m == CreateModifier::Temp || m == CreateModifier::Temporary;
        persistent = persistent || m == CreateModifier::Persistent;
    }
    // Reported only after the whole secret is read, so a syntax error inside the parentheses is
    // reported first.
    if (temporary && persistent) p.fail_plain("Expected: TEMPORARY or PERSISTENT, found: EOF");
    return c;
}

CreateSequence parse_create_sequence(Parser& p, const StatementHead& head) {
    p.next();  // SEQUENCE
    CreateSequence s;
    s.modifiers = head.modifiers;
    // The options below are each optional and read at most once in the order shown. In `START 1
    // INCREMENT 2`, the INCREMENT is not read here and is left to the caller.
    s.if_not_exists = parse_if_not_exists(p);
    s.name = parse_object_name(p);
    if (p.accept_kw(Keyword::AS)) s.type = parse_data_type(p);
    using K = SequenceOptionKind;
    // Each option at most once, in this order.
    if (p.accept_word("INCREMENT"))
        add_sequence_option(p, s, p.accept_kw(Keyword::BY) ? K::IncrementBy : K::Increment, true);
    if (p.accept_word("MINVALUE"))
        add_sequence_option(p, s, K::MinValue, true);
    else if (accept_words(p, "NO", "MINVALUE"))
        add_sequence_option(p, s, K::NoMinValue, false);
    if (p.accept_word("MAXVALUE"))
        add_sequence_option(p, s, K::MaxValue, true);
    else if (accept_words(p, "NO", "MAXVALUE"))
        add_sequence_option(p, s, K::NoMaxValue, false);
    if (p.accept_word("START"))
        add_sequence_option(p, s, p.accept_kw(Keyword::WITH) ? K::StartWith : K::Start, true);
    if (p.accept_word("CACHE")) add_sequence_option(p, s, K::Cache, true);
    if (accept_words(p, "NO", "CYCLE"))
        add_sequence_option(p, s, K::NoCycle, false);
    else if (p.accept_word("CYCLE"))
        add_sequence_option(p, s, K::Cycle, false);
    // Both OWNED and BY are needed. The object name that follows is the sequence's owner.
    if (accept_words(p, "OWNED", "BY")) s.owned_by = parse_object_name(p);
    return s;
}

CreateExtension parse_create_extension(Parser& p, const StatementHead& head) {
    p.next();  // EXTENSION
    CreateExtension e;
    e.modifiers = head.modifiers;
    e.if_not_exists = parse_if_not_exists(p);
    e.name = parse_name_word(p);
    if (p.accept_kw(Keyword::WITH)) {
        // with is set as soon as WITH is read, even if none of SCHEMA, VERSION or CASCADE follows.
        // These three are read only in that order.
        e.with = true;
        if (p.accept_word("SCHEMA")) e.schema = parse_name_word(p);
        if (p.accept_word("VERSION")) e.version = parse_name_word(p);
        e.cascade = p.accept_word("CASCADE");
    }
    return e;
}

}  // namespace quarn::sql::detail
