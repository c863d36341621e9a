// MATCH_RECOGNIZE after a table: partitions, order, measures, rows per match,
// where to resume after a match, the row pattern and the definitions of its
// symbols. The pattern holds no expressions; it is read into normalised text
// (one space between the items of a sequence, ` | ` between alternatives,
// quantifiers written against what they repeat). Tests:
// tests/cpp/sql/table_forms_test.cpp.

#include <string>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/render.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

// A symbol of the pattern: a name, quoted or not, or a string.
std::string parse_pattern_symbol(Parser& p) {
    // A string token is kept as its raw text, while a name goes through parse_identifier and is
    // rendered back with to_sql, so quoted and unquoted names come out as the renderer writes
    // them.
    if (p.is(TokenKind::String)) return std::string(p.next().text);
    return to_sql(parse_identifier(p));
}

// This is declared ahead because a parenthesised group in parse_pattern_term calls back into
// alternation, which makes the three pattern readers mutually recursive.
std::string parse_pattern_alternation(Parser& p);

// `{n}`, `{n,}`, `{,m}`, `{n,m}`; the brace is next.
std::string parse_quantifier_range(Parser& p) {
    p.next();  // {
    std::string s = "{";
    if (p.is(TokenKind::Number)) {
        s.append(p.next().text);
        if (p.accept(TokenKind::Comma)) {
            s += ',';
            if (p.is(TokenKind::Number)) s.append(p.next().text);
        }
    } else if (p.accept(TokenKind::Comma)) {
        s += ',';
        // After a leading comma an upper bound is required, so `{,3}` is read but `{,}` and `{}`
        // fail, while `{2,}` is accepted with no upper bound.
        if (!p.is(TokenKind::Number)) p.expected_here("quantifier range");
        s.append(p.next().text);
    } else {
        p.expected_here("quantifier range");
    }
    p.expect(TokenKind::RBrace, "}");
    return s + '}';
}

// A symbol, `^`, `$`, `PERMUTE(a, b)` or a group `( ... )`, then any
// quantifiers.
std::string parse_pattern_term(Parser& p) {
    std::string s;
    if (p.accept(TokenKind::Caret)) {
        s = "^";
    } else if (p.is(TokenKind::Other) && p.peek().text == "$") {
        p.next();
        s = "$";
    } else if (p.accept(TokenKind::LParen)) {
        s = '(' + parse_pattern_alternation(p) + ')';
        p.expect(TokenKind::RParen, ")");
    } else if (p.word_is("PERMUTE") && p.is(TokenKind::LParen, 1)) {
        p.next();
        p.next();
        s = "PERMUTE(";
        do {
            // "PERMUTE(" is eight characters long, so a longer string means a symbol is already in
            // and needs a separator; for example, `PERMUTE(a,b)` becomes "PERMUTE(a, b)".
            if (s.size() > 8) s += ", ";
            s += parse_pattern_symbol(p);
        } while (p.accept(TokenKind::Comma));
        p.expect(TokenKind::RParen, ")");
        s += ')';
    } else if (p.word_is("PERMUTE")) {
        p.next();
        // The word is consumed first, so the error points at the token where `(` was expected.
        p.expected_here("(");
    } else {
        s = parse_pattern_symbol(p);
    }
    // Quantifiers are appended in the order written, so `a*?` stays "a*?"; `?` arrives as a
    // placeholder token, which is why its text is checked.
    for (;;) {
        if (p.accept(TokenKind::Star)) {
            s += '*';
        } else if (p.accept(TokenKind::Plus)) {
            s += '+';
        } else if (p.is(TokenKind::Placeholder) && p.peek().text == "?") {
            p.next();
            s += '?';
        } else if (p.is(TokenKind::LBrace)) {
            s += parse_quantifier_range(p);
        } else {
            return s;
        }
    }
}

// Terms one after another, up to `|` or `)`.
std::string parse_pattern_sequence(Parser& p) {
    std::string s = parse_pattern_term(p);
    // The loop stops only at `)` or `|`, the two tokens that end a sequence inside a group or
    // before another alternative.
    while (!p.is(TokenKind::RParen) && !p.is(TokenKind::Pipe)) {
        s += ' ';
        s += parse_pattern_term(p);
    }
    return s;
}

std::string parse_pattern_alternation(Parser& p) {
    return with_stack([&]() -> std::string {
        // Each nested group passes through here again, so the guard counts one level per
        // parenthesis.
        Parser::DepthGuard guard(p);
        std::string s = parse_pattern_sequence(p);
        while (p.accept(TokenKind::Pipe)) {
            s += " | ";
            s += parse_pattern_sequence(p);
        }
        return s;
    });
}

void parse_rows_per_match(Parser& p, MatchRecognize& m) {
    // All four words are checked by lookahead before any is consumed, so if neither form matches,
    // nothing is consumed and rows_per_match keeps its default.
    if (p.word_is("ONE") && p.is_kw(Keyword::ROW, 1) && p.word_is("PER", 2) &&
        p.word_is("MATCH", 3)) {
        for (int i = 0; i < 4; ++i) p.next();
        m.rows_per_match = RowsPerMatch::OneRow;
    } else if (p.is_kw(Keyword::ALL) && p.is_kw(Keyword::ROWS, 1) && p.word_is("PER", 2) &&
               p.word_is("MATCH", 3)) {
        for (int i = 0; i < 4; ++i) p.next();
        m.rows_per_match = RowsPerMatch::AllRows;
        if (p.word_is("SHOW") && p.word_is("EMPTY", 1) && p.word_is("MATCHES", 2)) {
            m.rows_per_match = RowsPerMatch::AllRowsShowEmpty;
        } else if (p.word_is("OMIT") && p.word_is("EMPTY", 1) && p.word_is("MATCHES", 2)) {
            m.rows_per_match = RowsPerMatch::AllRowsOmitEmpty;
        } else if (p.is_kw(Keyword::WITH) && p.word_is("UNMATCHED", 1) &&
                   p.is_kw(Keyword::ROWS, 2)) {
            m.rows_per_match = RowsPerMatch::AllRowsWithUnmatched;
        }
        // The value differs from AllRows only when one of the three-word suffixes matched, so only
        // then are three more tokens consumed; for example, `ALL ROWS PER MATCH WITH UNMATCHED
        // ROWS` takes seven.
        if (m.rows_per_match != RowsPerMatch::AllRows)
            for (int i = 0; i < 3; ++i) p.next();
    }
}

void parse_after_match_skip(Parser& p, MatchRecognize& m) {
    // The clause is optional, so without all three leading words nothing is consumed and
    // after_match_skip keeps its default.
    if (!(p.word_is("AFTER") && p.word_is("MATCH", 1) && p.word_is("SKIP", 2))) return;
    for (int i = 0; i < 3; ++i) p.next();
    if (p.word_is("PAST") && p.word_is("LAST", 1) && p.is_kw(Keyword::ROW, 2)) {
        m.after_match_skip = AfterMatchSkip::PastLastRow;
        for (int i = 0; i < 3; ++i) p.next();
    } else if (p.word_is("TO") && p.is_kw(Keyword::NEXT, 1) && p.is_kw(Keyword::ROW, 2)) {
        m.after_match_skip = AfterMatchSkip::ToNextRow;
        for (int i = 0; i < 3; ++i) p.next();
    } else if (p.word_is("TO") && (p.is_kw(Keyword::FIRST, 1) || p.word_is("LAST", 1))) {
        p.next();
        // The token after TO is FIRST or LAST; only the FIRST keyword selects ToFirst, and the
        // symbol name to skip to follows it.
        m.after_match_skip =
            p.next().keyword == Keyword::FIRST ? AfterMatchSkip::ToFirst : AfterMatchSkip::ToLast;
        m.skip_to = parse_identifier(p);
    } else {
        p.expected_here("after match skip option");
    }
}

}  // namespace

bool match_recognize_next(const Parser& p) {
    // MATCH_RECOGNIZE is recognised only when the parser's features enable it, and even then only
    // by the word itself.
    return p.features().match_recognize && p.word_is("MATCH_RECOGNIZE");
}

TableFactor parse_match_recognize(Parser& p, TableFactor table) {
    // The position of the underlying table becomes the position of the whole factor built below.
    SourcePos pos = table.pos;
    p.next();  // MATCH_RECOGNIZE
    p.expect(TokenKind::LParen, "(");
    MatchRecognize m;
    m.table = Box<TableFactor>(std::move(table));
    // The clauses are read in a fixed order: PARTITION BY, ORDER BY, MEASURES, rows per match and
    // after match skip are optional, and PATTERN and DEFINE must follow.
    if (p.is_kw(Keyword::PARTITION) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        m.partition_by = parse_comma_exprs(p);
    }
    if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        m.order_by = parse_order_by_items(p);
    }
    if (p.accept_word("MEASURES")) {
        do {
            Measure ms;
            ms.expr = parse_expr(p);
            // AS is optional before a measure's alias, but DEFINE below requires it.
            p.accept_kw(Keyword::AS);
            ms.alias = parse_identifier(p);
            m.measures.push_back(std::move(ms));
        } while (p.accept(TokenKind::Comma));
    }
    parse_rows_per_match(p, m);
    parse_after_match_skip(p, m);
    p.expect_word("PATTERN");
    p.expect(TokenKind::LParen, "(");
    // The pattern is stored only as normalised text, with no expressions in it.
    m.pattern = parse_pattern_alternation(p);
    p.expect(TokenKind::RParen, ")");
    p.expect_word("DEFINE");
    do {
        SymbolDefinition d;
        d.symbol = parse_identifier(p);
        p.expect_kw(Keyword::AS);
        d.definition = parse_expr(p);
        m.define.push_back(std::move(d));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    // An alias after the closing parenthesis names the result of the whole MATCH_RECOGNIZE.
    m.alias = parse_optional_table_alias(p);
    TableFactor out;
    out.pos = pos;
    out.node = Box<MatchRecognize>(std::move(m));
    return out;
}

}  // namespace quarn::sql::detail
