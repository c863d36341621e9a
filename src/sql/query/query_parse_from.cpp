// FROM: the list of tables with their joins, and the table factors (named
// tables and table functions with time travel, aliases and samples, derived
// tables, TABLE(...), UNNEST, nested joins, PIVOT / UNPIVOT suffixes), and
// DuckDB's PIVOT / UNPIVOT statements. Tests: tests/cpp/sql/parser_test.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

// Lists the keywords that end a table factor instead of naming it, so `FROM t WHERE x` does not
// read WHERE as t's alias. Quoted words never reach this check.
bool reserved_for_table_alias(Keyword k) {
    switch (k) {
        case Keyword::WITH:
        case Keyword::EXPLAIN:
        case Keyword::ANALYZE:
        case Keyword::SELECT:
        case Keyword::WHERE:
        case Keyword::GROUP:
        case Keyword::HAVING:
        case Keyword::ORDER:
        case Keyword::PIVOT:
        case Keyword::UNPIVOT:
        case Keyword::TOP:
        case Keyword::LATERAL:
        case Keyword::VIEW:
        case Keyword::LIMIT:
        case Keyword::OFFSET:
        case Keyword::FETCH:
        case Keyword::UNION:
        case Keyword::EXCEPT:
        case Keyword::INTERSECT:
        case Keyword::MINUS:
        case Keyword::ON:
        case Keyword::JOIN:
        case Keyword::INNER:
        case Keyword::CROSS:
        case Keyword::FULL:
        case Keyword::LEFT:
        case Keyword::RIGHT:
        case Keyword::NATURAL:
        case Keyword::USING:
        case Keyword::CLUSTER:
        case Keyword::ANTI:
        case Keyword::SEMI:
        case Keyword::RETURNING:
        case Keyword::ASOF:
        case Keyword::MATCH_CONDITION:
        case Keyword::OUTER:
        case Keyword::SET:
        case Keyword::QUALIFY:
        case Keyword::WINDOW:
        case Keyword::END:
        case Keyword::FOR:
        case Keyword::PARTITION:
        case Keyword::SETTINGS:
        case Keyword::FORMAT:
        case Keyword::START:
        case Keyword::CONNECT:
        case Keyword::SAMPLE:
        case Keyword::TABLESAMPLE:
        case Keyword::FROM:
        case Keyword::POSITIONAL:
        case Keyword::INTO:
        case Keyword::WHEN:
        case Keyword::OPTIONS:
        case Keyword::COPY:
            return true;
        default:
            return false;
    }
}

// A quoted word is always accepted. LIMIT, OFFSET and FETCH are accepted when limit_word_is_alias
// allows them, but that test looks at the current token, so it applies only when t is that token.
// A word that passes the reserved list is still refused when it is AT or BEFORE followed by `(`,
// which starts time travel.
bool can_be_table_alias(const Parser& p, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    if (t.quote) return true;
    if (&t == &p.peek() && limit_word_is_alias(p)) return true;
    if (reserved_for_table_alias(t.keyword)) return false;
    // Time travel: AT ( ... ), BEFORE ( ... )
    if ((t.keyword == Keyword::AT || t.keyword == Keyword::BEFORE) && p.is(TokenKind::LParen, 1))
        return false;
    return true;
}

}  // namespace

// Without AS, nothing is consumed unless the next token can be an alias, so a caller may call this
// freely. After AS, a string may serve as the name when string_as_name allows it; its first
// character is kept as the quote. Anything other than a word or string after AS is an error.
std::optional<TableAlias> parse_table_alias(Parser& p) {
    bool as = p.accept_kw(Keyword::AS);
    if (!as && (p.at_eof() || !can_be_table_alias(p, p.peek()))) return std::nullopt;
    TableAlias a;
    if (as && p.is(TokenKind::String) && string_as_name(p, p.peek())) {
        const Token& t = p.next();
        a.name = Ident{t.value(), t.text[0], SourcePos{t.start.line, t.start.column}};
    } else {
        if (as && !p.is_word() && !p.is(TokenKind::String))
            p.expected_here("an identifier after AS");
        a.name = parse_identifier(p);
    }
    if (p.is(TokenKind::LParen)) a.columns = parse_paren_ident_list(p);
    return a;
}

namespace {

// The alias of a table in parentheses without joins, looking through more
// parentheses: `(t a)`, `((t a))`.
const TableAlias* alias_in_parentheses(const TableWithJoins& inner) {
    // Looks through parentheses without an alias. For `((t a))`, the outer NestedJoin has no
    // alias, so the search descends into `(t a)`, whose NamedTable gives `a`. A join inside the
    // parentheses yields no alias.
    if (!inner.joins.empty()) return nullptr;
    const TableFactor& f = inner.relation;
    if (const auto* t = std::get_if<NamedTable>(&f.node)) return t->alias ? &*t->alias : nullptr;
    if (const auto* d = std::get_if<Box<DerivedTable>>(&f.node))
        return (*d)->alias ? &*(*d)->alias : nullptr;
    if (const auto* n = std::get_if<Box<NestedJoin>>(&f.node))
        return (*n)->alias ? &*(*n)->alias : alias_in_parentheses(*(*n)->inner);
    return nullptr;
}

// `(t a) b`: a parenthesised table that has its alias takes no second one.
// The message shows the first alias as written (`AS a` or `a`); the token at
// `close` is the parenthesis after it.
void refuse_second_alias(const Parser& p, const TableWithJoins& inner, std::size_t close) {
    // Walks back from the closing parenthesis over any directly preceding `)` tokens to find the
    // first alias. For `((t AS a)) b`, the walk from the outer `)` lands after `a`, the token two
    // back is AS, and the message reads `duplicate alias AS a`. A non-word alias falls back to its
    // stored name.
    const TableAlias* first = alias_in_parentheses(inner);
    if (!first) return;
    std::string m = "duplicate alias ";
    std::size_t at = close;
    while (at > 0 && p.token_at(at - 1).kind == TokenKind::RParen) --at;
    if (at >= 2 && p.token_at(at - 2).is_keyword(Keyword::AS)) m += "AS ";
    if (at >= 1 && p.token_at(at - 1).kind == TokenKind::Word)
        m.append(p.token_at(at - 1).text);
    else
        m += first->name.value;
    p.fail_plain(std::move(m));
}

}  // namespace

// Reads nothing and returns nothing unless TABLESAMPLE, a SAMPLE followed by `(`, a word or a
// number, or USING SAMPLE comes next. For example, `SAMPLE 5 ROWS` gives the Sample keyword, no
// method, no parentheses, a quantity of 5 and the unit Rows.
std::optional<TableSample> parse_table_sample(Parser& p) {
    TableSample s;
    if (p.accept_kw(Keyword::TABLESAMPLE))
        s.keyword = SampleKeyword::TableSample;
    else if (p.is_kw(Keyword::SAMPLE) &&
             (p.is(TokenKind::LParen, 1) || p.is_word(1) || p.is(TokenKind::Number, 1))) {
        p.next();
        s.keyword = SampleKeyword::Sample;
    } else if (p.is_kw(Keyword::USING) && p.is_kw(Keyword::SAMPLE, 1)) {
        p.next();
        p.next();
        s.keyword = SampleKeyword::UsingSample;
    } else {
        return std::nullopt;
    }
    // A word is taken as the method only when SampleMethod knows it and it is not directly
    // followed by `%`. An unknown word is left to be read as the quantity expression.
    if (p.is_word() && !p.is(TokenKind::Percent, 1)) {
        if (std::optional<SampleMethod> m = word_of<SampleMethod>(p.peek().text)) {
            s.method = *m;
            p.next();
        }
    }
    // The parentheses around the quantity are optional. When they were opened, the closing one is
    // required below.
    s.parens = p.accept(TokenKind::LParen);
    // A number directly before `%` is stored as a literal with the PercentSign unit. Otherwise an
    // expression is read, optionally followed by PERCENT or ROWS.
    if (p.is(TokenKind::Number) && p.is(TokenKind::Percent, 1)) {
        s.quantity = Box<Expr>(make_expr(literal_of(p.peek()), p.pos_here()));
        p.next();
        p.next();
        s.unit = SampleUnit::PercentSign;
    } else {
        s.quantity = Box<Expr>(parse_expr(p));
        if (p.accept_kw(Keyword::PERCENT))
            s.unit = SampleUnit::Percent;
        else if (p.accept_kw(Keyword::ROWS))
            s.unit = SampleUnit::Rows;
    }
    if (s.parens) p.expect(TokenKind::RParen, ")");
    // The seed is introduced by either REPEATABLE or the word SEED, and its parenthesised value is
    // then required.
    if (p.accept_kw(Keyword::REPEATABLE))
        s.seed_keyword = SampleSeed::Repeatable;
    else if (p.accept_word("SEED"))
        s.seed_keyword = SampleSeed::Seed;
    if (s.seed_keyword != SampleSeed::None) {
        p.expect(TokenKind::LParen, "(");
        s.seed = Box<Expr>(parse_expr(p));
        p.expect(TokenKind::RParen, ")");
    }
    return s;
}

namespace {

// Wraps t in each PIVOT or UNPIVOT that follows and loops again, so `t PIVOT(...) p UNPIVOT(...)
// u` nests twice. Every wrapper keeps the position of the first factor. The loop returns at the
// first token that starts neither.
TableFactor parse_table_factor_suffixes(Parser& p, TableFactor t) {
    for (;;) {
        SourcePos pos = t.pos;
        if (p.is_kw(Keyword::PIVOT) && p.is(TokenKind::LParen, 1)) {
            p.next();
            p.next();
            Pivot pv;
            pv.table = Box<TableFactor>(std::move(t));
            pv.aggregates = parse_expr_with_alias_list(p);
            p.expect_kw(Keyword::FOR);
            // A parenthesised FOR list is stored as a single Tuple, so for_columns then holds one
            // element. A lone column is parsed at kPrecBetween so that the IN which must come next
            // stays unread.
            if (p.is(TokenKind::LParen)) {
                p.next();
                pv.for_columns = parse_comma_exprs(p);
                p.expect(TokenKind::RParen, ")");
                // keep them as one tuple
                Tuple tu{std::move(pv.for_columns)};
                pv.for_columns.clear();
                pv.for_columns.push_back(make_expr(std::move(tu), pos));
            } else {
                pv.for_columns.push_back(parse_subexpr(p, kPrecBetween));
            }
            p.expect_kw(Keyword::IN);
            p.expect(TokenKind::LParen, "(");
            // The IN list is ANY with an optional ORDER BY, a subquery, or a list of values each
            // with an optional alias.
            if (p.accept_kw(Keyword::ANY)) {
                pv.in_any = true;
                if (p.is_kw(Keyword::ORDER) && p.is_kw(Keyword::BY, 1)) {
                    p.next();
                    p.next();
                    pv.any_order_by = parse_order_by_items(p);
                }
            } else if (peek_subquery_start(p)) {
                pv.in_subquery = Box<Query>(parse_query(p));
            } else {
                pv.in_values = parse_expr_with_alias_list(p);
            }
            p.expect(TokenKind::RParen, ")");
            // `DEFAULT ON NULL (expr)` sits after the IN list and before the `)` that closes
            // PIVOT.
            if (p.is_kw(Keyword::DEFAULT) && p.is_kw(Keyword::ON, 1)) {
                p.next();
                p.next();
                p.expect_kw(Keyword::NULL_);
                p.expect(TokenKind::LParen, "(");
                pv.default_on_null = Box<Expr>(parse_expr(p));
                p.expect(TokenKind::RParen, ")");
            }
            p.expect(TokenKind::RParen, ")");
            pv.alias = parse_table_alias(p);
            TableFactor n;
            n.pos = pos;
            n.node = Box<Pivot>(std::move(pv));
            t = std::move(n);
            continue;
        }
        // UNPIVOT counts as a suffix only before `(`, INCLUDE or EXCLUDE. INCLUDE and EXCLUDE must
        // each be followed by NULLS.
        if (p.is_kw(Keyword::UNPIVOT) &&
            (p.is(TokenKind::LParen, 1) || p.is_kw(Keyword::INCLUDE, 1) ||
             p.is_kw(Keyword::EXCLUDE, 1))) {
            p.next();
            Unpivot u;
            u.table = Box<TableFactor>(std::move(t));
            if (p.accept_kw(Keyword::INCLUDE)) {
                p.expect_kw(Keyword::NULLS);
                u.nulls = NullInclusion::IncludeNulls;
            } else if (p.accept_kw(Keyword::EXCLUDE)) {
                p.expect_kw(Keyword::NULLS);
                u.nulls = NullInclusion::ExcludeNulls;
            }
            p.expect(TokenKind::LParen, "(");
            u.value = Box<Expr>(parse_expr(p));
            p.expect_kw(Keyword::FOR);
            u.name = parse_identifier(p);
            p.expect_kw(Keyword::IN);
            p.expect(TokenKind::LParen, "(");
            u.columns = parse_expr_with_alias_list(p);
            p.expect(TokenKind::RParen, ")");
            p.expect(TokenKind::RParen, ")");
            u.alias = parse_table_alias(p);
            TableFactor n;
            n.pos = pos;
            n.node = Box<Unpivot>(std::move(u));
            t = std::move(n);
            continue;
        }
        return t;
    }
}

}  // namespace

namespace {

// Snowflake's reserved words: after a comma in FROM they end the list.
constexpr std::string_view kSnowflakeReserved[] = {
    "ALL",    "ALTER",   "AND",         "ANY",       "AS",       "BETWEEN", "BY",        "CHECK",
    "COLUMN", "CONNECT", "CREATE",      "CROSS",     "CURRENT",  "DELETE",  "DISTINCT",  "DROP",
    "ELSE",   "EXISTS",  "FOLLOWING",   "FOR",       "FROM",     "FULL",    "GRANT",     "GROUP",
    "HAVING", "ILIKE",   "IN",          "INCREMENT", "INNER",    "INSERT",  "INTERSECT", "INTO",
    "IS",     "JOIN",    "LEFT",        "LIKE",      "LIMIT",    "MINUS",   "NATURAL",   "NOT",
    "NULL",   "OF",      "ON",          "OR",        "ORDER",    "QUALIFY", "REGEXP",    "REVOKE",
    "RIGHT",  "RLIKE",   "ROW",         "ROWS",      "SAMPLE",   "SELECT",  "SET",       "SOME",
    "START",  "TABLE",   "TABLESAMPLE", "THEN",      "TO",       "TRIGGER", "UNION",     "UNIQUE",
    "UPDATE", "USING",   "VALUES",      "WHEN",      "WHENEVER", "WHERE",   "WINDOW",    "WITH",
};

// After a comma of a FROM list: the list ends there (Snowflake's trailing
// comma) when the text ends, a bracket closes or a reserved word follows.
bool from_list_ends_after_comma(const Parser& p) {
    // Applies only when the dialect allows a trailing comma. Quoted words never end the list.
    if (!p.features().from_trailing_comma) return false;
    if (p.at_eof() || p.is(TokenKind::Semicolon) || p.is(TokenKind::RParen)) return true;
    // TABLE is in the reserved list, but `TABLE(` starts a table function, so the list goes on.
    if (p.is_kw(Keyword::TABLE) && p.is(TokenKind::LParen, 1)) return false;  // TABLE(f(x))
    return p.is_word() && !p.peek().quote && one_of(p.peek().text, kSnowflakeReserved);
}

}  // namespace

// The comma is consumed before the end test. In `FROM a, WHERE x` it is dropped, and WHERE is left
// for the caller.
std::vector<TableWithJoins> parse_from_list(Parser& p) {
    std::vector<TableWithJoins> out;
    do {
        out.push_back(parse_table_and_joins(p));
    } while (p.accept(TokenKind::Comma) && !from_list_ends_after_comma(p));
    return out;
}

// Keeps adding joins to this relation until parse_join finds no join start.
TableWithJoins parse_table_and_joins(Parser& p) {
    TableWithJoins t;
    t.relation = parse_table_factor(p);
    while (parse_join(p, t.joins)) {
    }
    return t;
}

// Returns false, reading nothing, when no join keyword comes next. The exception is NATURAL, which
// once read requires a join type. CROSS JOIN, CROSS APPLY, OUTER APPLY, POSITIONAL JOIN and any
// NATURAL join read no ON or USING; the other joins take them optionally.
bool parse_join(Parser& p, std::vector<Join>& joins) {
    Join j;
    bool natural = false;
    bool need_constraint = true;
    if (p.accept_kw(Keyword::NATURAL)) natural = true;
    if (p.accept_kw(Keyword::CROSS)) {
        if (p.accept_kw(Keyword::JOIN)) {
            j.kind = JoinKind::Cross;
            need_constraint = false;
        } else if (p.accept_word("APPLY")) {
            j.kind = JoinKind::CrossApply;
            need_constraint = false;
        } else {
            p.expected_here("JOIN or APPLY after CROSS");
        }
    } else if (p.is_kw(Keyword::OUTER) && p.word_is("APPLY", 1)) {
        p.next();
        p.next();
        j.kind = JoinKind::OuterApply;
        need_constraint = false;
    } else if (p.accept_kw(Keyword::POSITIONAL)) {
        p.expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Positional;
        need_constraint = false;
    } else if (p.accept_kw(Keyword::ASOF)) {
        j.kind = p.accept_kw(Keyword::LEFT) ? JoinKind::LeftAsOf : JoinKind::AsOf;
        p.expect_kw(Keyword::JOIN);
    } else if (p.accept_kw(Keyword::JOIN)) {
        j.kind = JoinKind::Inner;
    } else if (p.accept_kw(Keyword::INNER)) {
        p.expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Inner;
    } else if (p.accept_kw(Keyword::SEMI)) {
        p.expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Semi;
    } else if (p.accept_kw(Keyword::ANTI)) {
        p.expect_kw(Keyword::JOIN);
        j.kind = JoinKind::Anti;
    } else if (p.is_kw(Keyword::LEFT) || p.is_kw(Keyword::RIGHT) || p.is_kw(Keyword::FULL)) {
        // The side word is read first. It is followed by SEMI, ANTI or an optional OUTER, and JOIN
        // must then follow.
        Keyword side = p.next().keyword;
        if (p.accept_kw(Keyword::SEMI))
            j.kind = side == Keyword::RIGHT ? JoinKind::RightSemi : JoinKind::LeftSemi;
        else if (p.accept_kw(Keyword::ANTI))
            j.kind = side == Keyword::RIGHT ? JoinKind::RightAnti : JoinKind::LeftAnti;
        else {
            p.accept_kw(Keyword::OUTER);
            j.kind = side == Keyword::LEFT    ? JoinKind::Left
                     : side == Keyword::RIGHT ? JoinKind::Right
                                              : JoinKind::Full;
        }
        p.expect_kw(Keyword::JOIN);
    } else {
        if (natural) p.expected_here("a join type after NATURAL");
        return false;
    }
    j.natural = natural;
    if (natural) need_constraint = false;
    j.relation = parse_table_factor(p);
    if (need_constraint) {
        // MATCH_CONDITION (expr) is read before ON or USING, and all three are optional.
        if (p.accept_kw(Keyword::MATCH_CONDITION)) {
            p.expect(TokenKind::LParen, "(");
            j.match_condition = Box<Expr>(parse_expr(p));
            p.expect(TokenKind::RParen, ")");
        }
        if (p.accept_kw(Keyword::ON)) {
            j.on = Box<Expr>(parse_expr(p));
        } else if (p.accept_kw(Keyword::USING)) {
            j.has_using = true;
            p.expect(TokenKind::LParen, "(");
            do {
                j.using_columns.push_back(parse_object_name(p));
            } while (p.accept(TokenKind::Comma));
            p.expect(TokenKind::RParen, ")");
        }
    }
    joins.push_back(std::move(j));
    return true;
}

// Parses the factor as a derived table, nested join, UNNEST, semantic view, TABLE(...), bare
// VALUES or named table, chosen by its leading tokens. Most branches then apply the PIVOT /
// UNPIVOT suffixes. LATERAL is read first and is passed to the derived, table-function and
// named-table forms.
TableFactor parse_table_factor(Parser& p) {
    return with_stack([&]() -> TableFactor {
        Parser::DepthGuard guard(p);
        TableFactor tf;
        tf.pos = p.pos_here();
        bool lateral = p.accept_kw(Keyword::LATERAL);
        if (p.is(TokenKind::LParen)) {
            // Counts the leading parentheses, so `((SELECT ...))` is still recognised as
            // query-like by the keyword after the last one.
            std::size_t k = 1;
            while (p.is(TokenKind::LParen, k)) ++k;
            // LATERAL takes only a subquery, never a parenthesised join; a
            // data-changing statement with RETURNING reads as a table too.
            bool query_like = lateral || p.is_kw(Keyword::SELECT, k) || p.is_kw(Keyword::WITH, k) ||
                              p.is_kw(Keyword::VALUES, k) || p.is_kw(Keyword::FROM, k) ||
                              p.is_kw(Keyword::INSERT, k) || p.is_kw(Keyword::UPDATE, k) ||
                              p.is_kw(Keyword::DELETE, k) || p.is_kw(Keyword::MERGE, k);
            std::size_t start = p.position();
            // A query-like start is first tried as a derived table. For `((SELECT 1) JOIN t ON
            // c)`, the query reads `(SELECT 1)`, then `)` is expected but JOIN is found. The
            // parser rewinds to the start and reads the text as a nested join whose first factor
            // is `(SELECT 1)`.
            if (query_like && !p.derived_failed(start)) {
                try {
                    p.next();
                    DerivedTable d;
                    d.lateral = lateral;
                    d.subquery = Box<Query>(parse_query(p));
                    p.expect(TokenKind::RParen, ")");
                    d.alias = parse_table_alias(p);
                    if (auto s = parse_table_sample(p)) d.sample = Box<TableSample>(std::move(*s));
                    tf.node = Box<DerivedTable>(std::move(d));
                    return parse_table_factor_suffixes(p, std::move(tf));
                } catch (ParseFailure& f) {
                    // The failure is rethrown when the recursion limit was hit, when there is only
                    // one parenthesis or when LATERAL was written, since none of these can be a
                    // nested join. Otherwise the failed start is remembered, so the retry does not
                    // try the subquery again.
                    if (f.error.kind == SqlError::Kind::RecursionLimit || k == 1 || lateral) throw;
                    p.remember_derived_failure(start);
                    p.rewind(start);
                }
            }
            p.next();
            NestedJoin nj;
            nj.inner = Box<TableWithJoins>(parse_table_and_joins(p));
            // The position of the closing parenthesis is taken before it is consumed, so
            // refuse_second_alias can walk back from it.
            const std::size_t close = p.position();
            p.expect(TokenKind::RParen, ")");
            nj.alias = parse_table_alias(p);
            if (nj.alias) refuse_second_alias(p, *nj.inner, close);
            tf.node = Box<NestedJoin>(std::move(nj));
            return parse_table_factor_suffixes(p, std::move(tf));
        }
        // Reads `UNNEST(exprs) [WITH ORDINALITY] [alias]`, then `WITH OFFSET [[AS] alias]` when
        // the dialect allows it and LATERAL was not written.
        if (p.is_kw(Keyword::UNNEST) && p.is(TokenKind::LParen, 1)) {
            p.next();
            p.next();
            UnnestTable u;
            u.exprs = parse_comma_exprs(p);
            p.expect(TokenKind::RParen, ")");
            if (p.is_kw(Keyword::WITH) && p.word_is("ORDINALITY", 1)) {
                p.next();
                p.next();
                u.with_ordinality = true;
            }
            u.alias = parse_table_alias(p);
            if (p.features().unnest_with_offset && !lateral && p.is_kw(Keyword::WITH) &&
                p.is_kw(Keyword::OFFSET, 1)) {
                p.next();
                p.next();
                u.with_offset = true;
                bool as = p.accept_kw(Keyword::AS);
                if (as || (!p.at_eof() && can_be_table_alias(p, p.peek())))
                    u.offset_alias = parse_identifier(p);
            }
            tf.node = Box<UnnestTable>(std::move(u));
            return parse_table_factor_suffixes(p, std::move(tf));
        }
        if (p.features().semantic_view && p.word_is("SEMANTIC_VIEW") &&
            p.is(TokenKind::LParen, 1)) {
            tf.node = Box<SemanticView>(parse_semantic_view(p));
            // Returns before parse_table_factor_suffixes.
            return tf;  // no PIVOT, sample or other suffix after it
        }
        if (p.is_kw(Keyword::TABLE) && p.is(TokenKind::LParen, 1)) {
            p.next();
            p.next();
            TableFunction f;
            f.lateral = lateral;
            f.expr = parse_expr(p);
            p.expect(TokenKind::RParen, ")");
            f.alias = parse_table_alias(p);
            tf.node = Box<TableFunction>(std::move(f));
            return parse_table_factor_suffixes(p, std::move(tf));
        }
        // A bare VALUES becomes a derived table whose Query body is the Values. parens is false
        // because no parentheses were written.
        if (p.is_kw(Keyword::VALUES)) {
            DerivedTable d;
            d.parens = false;
            Query q;
            q.pos = p.pos_here();
            SetExpr body;
            body.node = parse_values(p);
            q.body = Box<SetExpr>(std::move(body));
            d.subquery = Box<Query>(std::move(q));
            d.alias = parse_table_alias(p);
            tf.node = Box<DerivedTable>(std::move(d));
            return parse_table_factor_suffixes(p, std::move(tf));
        }
        NamedTable t;
        t.lateral = lateral;
        // A single-quoted string becomes a one-part name when string_as_name allows it; its quote
        // character is kept.
        if (p.is(TokenKind::String) && p.peek().text[0] == '\'' && string_as_name(p, p.peek())) {
            const Token& s = p.next();
            t.name.parts.push_back(
                Ident{s.value(), s.text[0], SourcePos{s.start.line, s.start.column}});
        } else if (p.is(TokenKind::Placeholder) && p.peek().text[0] == '@') {
            // Snowflake stage: @stage/path/...
            const Token& first = p.next();
            // The stage name is the raw source text from `@` through every directly adjacent
            // slash, word, period, number, minus or placeholder. For example, `@st/a/b.csv`
            // becomes one part holding exactly that text, with no quote character.
            std::uint32_t b = first.begin, e = first.end;
            // The condition `begin == e` stops at the first whitespace, because the next token
            // must start where the previous one ended.
            while (!p.at_eof() && p.peek().begin == e &&
                   (p.is(TokenKind::Slash) || p.is_word() || p.is(TokenKind::Period) ||
                    p.is(TokenKind::Number) || p.is(TokenKind::Minus) ||
                    p.is(TokenKind::Placeholder))) {
                e = p.next().end;
            }
            t.name.parts.push_back(Ident{std::string(p.text().substr(b, e - b)), 0,
                                         SourcePos{first.start.line, first.start.column}});
        } else {
            t.name = parse_object_name(p, true);
        }
        if (p.is(TokenKind::LParen)) t.args = parse_table_function_args(p);
        // Reads time travel as `AT|BEFORE (kind => expr)`, with the kind word stored uppercased,
        // or as `FOR SYSTEM_TIME AS OF expr`. At most one of the two forms is read.
        if ((p.is_kw(Keyword::AT) || p.is_kw(Keyword::BEFORE)) && p.is(TokenKind::LParen, 1)) {
            TableVersion v;
            v.keyword =
                p.next().keyword == Keyword::AT ? VersionKeyword::At : VersionKeyword::Before;
            p.next();
            if (!p.is_word()) p.expected_here("identifier");
            v.kind = upper(p.next().text);
            p.expect(TokenKind::FatArrow, "=>");
            v.value = parse_expr(p);
            p.expect(TokenKind::RParen, ")");
            t.version = Box<TableVersion>(std::move(v));
        } else if (p.is_kw(Keyword::FOR) && p.is_kw(Keyword::SYSTEM_TIME, 1)) {
            p.next();
            p.next();
            p.expect_kw(Keyword::AS);
            p.expect_kw(Keyword::OF);
            TableVersion v;
            v.keyword = VersionKeyword::ForSystemTimeAsOf;
            v.value = parse_expr(p);
            t.version = Box<TableVersion>(std::move(v));
        }
        // The alias may come before or after the sample. When the sample came first and no alias
        // was read, the alias is tried again after it, as in `t SAMPLE (10) a`.
        t.alias = parse_table_alias(p);
        if (auto s = parse_table_sample(p)) t.sample = Box<TableSample>(std::move(*s));
        if (t.sample && !t.alias) t.alias = parse_table_alias(p);
        tf.node = std::move(t);
        return parse_table_factor_suffixes(p, std::move(tf));
    });
}

// A bare alias must be a quoted word or a word that is not a keyword, so a following keyword such
// as FOR or IN ends the item. After AS, any identifier is taken.
std::vector<ExprWithAlias> parse_expr_with_alias_list(Parser& p) {
    std::vector<ExprWithAlias> out;
    do {
        ExprWithAlias e;
        e.expr = parse_expr(p);
        if (p.accept_kw(Keyword::AS))
            e.alias = parse_identifier(p);
        else if (p.is_word() && (p.peek().quote || p.peek().keyword == Keyword::None))
            e.alias = parse_identifier(p);
        out.push_back(std::move(e));
    } while (p.accept(TokenKind::Comma));
    return out;
}

// The caller stands at PIVOT or UNPIVOT, and the first token read decides which form this is.
// UNPIVOT requires `INTO NAME ident VALUE ident [, ...]`. PIVOT takes an optional USING list and
// an optional GROUP BY.
PivotStatement parse_pivot_statement(Parser& p) {
    PivotStatement ps;
    ps.unpivot = p.next().keyword == Keyword::UNPIVOT;
    ps.source = parse_table_factor(p);
    p.expect_kw(Keyword::ON);
    ps.on = parse_expr_with_alias_list(p);
    if (ps.unpivot) {
        p.expect_kw(Keyword::INTO);
        p.expect_kw(Keyword::NAME);
        ps.name = parse_identifier(p);
        p.expect_kw(Keyword::VALUE);
        do {
            ps.values.push_back(parse_identifier(p));
        } while (p.accept(TokenKind::Comma));
    } else {
        if (p.accept_kw(Keyword::USING)) ps.using_ = parse_expr_with_alias_list(p);
        if (p.is_kw(Keyword::GROUP) && p.is_kw(Keyword::BY, 1)) {
            p.next();
            p.next();
            ps.group_by = parse_comma_exprs(p);
        }
    }
    return ps;
}

}  // namespace quarn::sql::detail
