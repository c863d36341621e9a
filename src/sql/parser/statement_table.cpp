// The statement dispatch table: every statement the engine reads is one row,
// found by its leading keyword and, for CREATE, DROP, ALTER and SHOW, by the
// object kind that follows. Adding a statement is a production in its
// family's files and one row here (docs/sql.md walks through one).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/parser/statement_table.hpp"

#include <string_view>
#include <type_traits>

#include "sql/ddl/ddl_parse.hpp"
#include "sql/dml/dml_parse.hpp"
#include "sql/movement/movement_parse.hpp"
#include "sql/procedural/procedural_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/session/session_parse.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql::detail {

namespace {

using Production = Statement (*)(Parser&, const StatementHead&);
using Condition = bool (*)(const Parser&, const StatementHead&);

// A production of a family (taking the parser, and the head when it needs
// it) as a row's production: its node becomes the statement.
template <auto Parse>
Statement statement(Parser& p, const StatementHead& head) {
    Statement s;
    s.pos = head.pos;
    if constexpr (std::is_invocable_v<decltype(Parse), Parser&, const StatementHead&>)
        s.node = Parse(p, head);
    else
        s.node = Parse(p);
    return s;
}

struct StatementRow {
    Keyword keyword;           // the statement's first word
    std::string_view object;   // CREATE / DROP / ALTER / SHOW: the object kind; else empty
    Production parse;          // called at the first word, or (with an object) at the object kind
    Condition when = nullptr;  // the row applies only when this holds
};

// Conditions of rows.
bool pivot_statements(const Parser& p, const StatementHead&) {
    return p.features().pivot_statements;
}
bool table_name_follows(const Parser& p, const StatementHead&) { return p.is_word(1); }
bool transaction_begins(const Parser& p, const StatementHead&) {
    return p.at_eof(1) || p.is(TokenKind::Semicolon, 1) || p.is_kw(Keyword::TRANSACTION, 1) ||
           p.is_kw(Keyword::WORK, 1);
}
bool not_materialized(const Parser&, const StatementHead& head) { return !head.materialized; }
bool macro_not_materialized(const Parser& p, const StatementHead& head) {
    return p.features().macros && !head.materialized;
}
bool alter_session(const Parser& p, const StatementHead&) { return p.features().alter_session; }

// Rows with the same keys are tried in order; the first whose condition holds
// reads the statement.
constexpr StatementRow kStatements[] = {
    // Queries (a parenthesis starts one too).
    {Keyword::SELECT, "", statement<parse_query>},
    {Keyword::WITH, "", statement<parse_query>},
    {Keyword::VALUES, "", statement<parse_query>},
    {Keyword::FROM, "", statement<parse_query>},
    {Keyword::TABLE, "", statement<parse_query>, table_name_follows},
    {Keyword::PIVOT, "", statement<parse_query>, pivot_statements},
    {Keyword::UNPIVOT, "", statement<parse_query>, pivot_statements},
    // Data changes.
    {Keyword::INSERT, "", statement<parse_insert>},
    {Keyword::UPDATE, "", statement<parse_update>},
    {Keyword::DELETE, "", statement<parse_delete>},
    {Keyword::MERGE, "", statement<parse_merge>},
    // Objects.
    {Keyword::CREATE, "TABLE", statement<parse_create_table>},
    {Keyword::CREATE, "VIEW", statement<parse_create_view>},
    {Keyword::CREATE, "FUNCTION", statement<parse_create_function>, not_materialized},
    {Keyword::CREATE, "MACRO", statement<parse_create_function>, macro_not_materialized},
    {Keyword::DROP, "TABLE", statement<parse_drop>},
    {Keyword::DROP, "VIEW", statement<parse_drop>},
    {Keyword::DROP, "MATERIALIZED", statement<parse_drop>},
    {Keyword::DROP, "SCHEMA", statement<parse_drop>},
    {Keyword::DROP, "DATABASE", statement<parse_drop>},
    {Keyword::DROP, "FUNCTION", statement<parse_drop>},
    {Keyword::DROP, "SEQUENCE", statement<parse_drop>},
    {Keyword::DROP, "STAGE", statement<parse_drop>},
    {Keyword::TRUNCATE, "", statement<parse_truncate>},
    // Session and transactions.
    {Keyword::EXPLAIN, "", statement<parse_explain>},
    {Keyword::DESCRIBE, "", statement<parse_explain>},
    {Keyword::DESC, "", statement<parse_explain>},
    {Keyword::SET, "", statement<parse_set>},
    {Keyword::USE, "", statement<parse_use>},
    {Keyword::ALTER, "SESSION", statement<parse_alter_session>, alter_session},
    {Keyword::BEGIN, "", statement<parse_transaction>, transaction_begins},
    {Keyword::START, "", statement<parse_transaction>},
    {Keyword::COMMIT, "", statement<parse_transaction>},
    {Keyword::ROLLBACK, "", statement<parse_transaction>},
    {Keyword::SHOW, "CREATE", statement<parse_show_create>},
    // Procedural statements.
    {Keyword::BEGIN, "", statement<parse_block>},
    {Keyword::DECLARE, "", statement<parse_declare>},
    {Keyword::CALL, "", statement<parse_call>},
    // Data movement.
    {Keyword::COPY, "", statement<parse_copy>},
};

// The keywords whose rows name an object kind: how to reach that word after
// the keyword, and what happens when no row names it.
struct ObjectKindRule {
    Keyword keyword;
    // Reads what stands between the keyword and the object kind (into the head).
    void (*read_head)(Parser&, StatementHead&);
    std::string_view expected;  // the error when no row names the word...
    Production otherwise;       // ...unless any other word starts a statement of its own
};

constexpr ObjectKindRule kObjectKinds[] = {
    {Keyword::CREATE, parse_create_head, "an object type after CREATE", nullptr},
    {Keyword::DROP, nullptr, "TABLE, VIEW, MATERIALIZED VIEW, SCHEMA or DATABASE after DROP",
     nullptr},
    {Keyword::ALTER, nullptr,
     "one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or SCHEMA "
     "or USER or OPERATOR",
     nullptr},
    // Any other words after SHOW name a listing or a setting.
    {Keyword::SHOW, nullptr, "", statement<parse_show>},
};

bool applies(const StatementRow& row, const Parser& p, const StatementHead& head) {
    return !row.when || row.when(p, head);
}

Statement dispatch(Parser& p, StatementHead& head) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::LParen) return statement<parse_query>(p, head);
    if (t.kind == TokenKind::Word && !t.quote) {
        const Keyword k = t.keyword;
        for (const StatementRow& row : kStatements)
            if (row.keyword == k && row.object.empty() && applies(row, p, head))
                return row.parse(p, head);
        for (const ObjectKindRule& rule : kObjectKinds) {
            if (rule.keyword != k) continue;
            p.next();
            if (rule.read_head) rule.read_head(p, head);
            for (const StatementRow& row : kStatements)
                if (row.keyword == k && !row.object.empty() && p.word_is(row.object) &&
                    applies(row, p, head))
                    return row.parse(p, head);
            if (rule.otherwise) return rule.otherwise(p, head);
            p.expected_here(rule.expected);
        }
    }
    p.expected("an SQL statement", t);
}

}  // namespace

Statement parse_statement(Parser& p) {
    return with_stack([&]() -> Statement {
        Parser::DepthGuard guard(p);
        StatementHead head;
        head.pos = p.pos_here();
        return dispatch(p, head);
    });
}

std::vector<Statement> parse_statements(Parser& p) {
    std::vector<Statement> out;
    bool expecting_delimiter = false;
    for (;;) {
        while (p.accept(TokenKind::Semicolon)) expecting_delimiter = false;
        if (p.at_eof()) break;
        if (expecting_delimiter) p.expected_here("end of statement");
        out.push_back(parse_statement(p));
        expecting_delimiter = true;
    }
    return out;
}

}  // namespace quarn::sql::detail
