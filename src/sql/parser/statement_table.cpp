// The statement dispatch table: every statement the engine reads is one row,
// found by its first word and, for CREATE, ALTER and SHOW, by the
// object kind that follows. Adding a statement is a production in its
// family's files and one row here (docs/sql.md walks through one).
// Tests: tests/cpp/sql/parser_test.cpp.

#include "sql/parser/statement_table.hpp"

#include <limits>
#include <string_view>
#include <type_traits>

#include "sql/access/access_parse.hpp"
#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/ddl/ddl_parse.hpp"
#include "sql/dml/dml_parse.hpp"
#include "sql/movement/movement_parse.hpp"
#include "sql/procedural/procedural_parse.hpp"
#include "sql/query/query_parse.hpp"
#include "sql/session/session_parse.hpp"
#include "sql/stack_guard.hpp"
#include "sql/utility/utility_parse.hpp"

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
    std::string_view word;     // the statement's first word (unquoted, any case)
    std::string_view object;   // CREATE / ALTER / SHOW: the object kind; else empty
    Production parse;          // called at the first word, or (with an object) at the object kind
    Condition when = nullptr;  // the row applies only when this holds
};

// Conditions of rows.
bool pivot_statements(const Parser& p, const StatementHead&) {
    return p.features().pivot_statements;
}
bool table_name_follows(const Parser& p, const StatementHead&) { return p.is_word(1); }
bool transaction_begins(const Parser& p, const StatementHead&) {
    const DialectFeatures& f = p.features();
    if (!f.begin_transactions) return false;
    if (p.at_eof(1) || p.is(TokenKind::Semicolon, 1) || p.is_kw(Keyword::TRANSACTION, 1))
        return true;
    if (!f.begin_work_and_modes) return false;
    if (f.begin_modifiers &&
        (p.word_is("DEFERRED", 1) || p.word_is("IMMEDIATE", 1) || p.word_is("EXCLUSIVE", 1) ||
         p.word_is("TRY", 1) || p.word_is("CATCH", 1)))
        return true;
    return p.is_kw(Keyword::WORK, 1) || p.word_is("READ", 1) || p.word_is("ISOLATION", 1);
}
bool set_transaction(const Parser& p, const StatementHead&) {
    return p.is_kw(Keyword::TRANSACTION, 1) ||
           (p.word_is("LOCAL", 1) && p.is_kw(Keyword::TRANSACTION, 2)) ||
           (p.word_is("SESSION", 1) && p.word_is("CHARACTERISTICS", 2));
}
bool not_materialized(const Parser&, const StatementHead& head) { return !head.materialized; }
bool macro_not_materialized(const Parser& p, const StatementHead& head) {
    return p.features().macros && !head.materialized;
}
bool alter_session(const Parser& p, const StatementHead&) { return p.features().alter_session; }
// Most object kinds cannot be replaced: CREATE OR REPLACE before them is an
// unknown statement (create_unknown_kind).
bool not_or_replace(const Parser&, const StatementHead& head) { return !head.or_replace; }
bool unique_index(const Parser& p, const StatementHead& head) {
    return !head.or_replace && p.word_is("INDEX", 1);
}
bool database_may_replace(const Parser& p, const StatementHead& head) {
    return !head.or_replace || p.features().snowflake_create;
}
bool snowflake_create(const Parser& p, const StatementHead&) {
    return p.features().snowflake_create;
}
// DYNAMIC and ICEBERG tables take no modifier before their kind.
bool snowflake_table_of_kind(const Parser& p, const StatementHead& head) {
    return p.features().snowflake_create && head.modifiers.empty();
}

// CREATE followed by an object kind no row reads. The kinds only some
// dialects read (FUNCTION, MACRO, TRIGGER) are unknown kinds even after OR
// REPLACE.
Statement create_unknown_kind(Parser& p, const StatementHead& head) {
    if (head.or_replace && !p.word_is("FUNCTION") && !p.word_is("MACRO") && !p.word_is("TRIGGER"))
        p.expected_here(
            "[EXTERNAL] TABLE or [MATERIALIZED] VIEW or FUNCTION after CREATE OR REPLACE");
    p.expected_here("an object type after CREATE");
}
bool snowflake_table_kind(const Parser& p, const StatementHead&) {
    return p.features().snowflake_alter_table && p.word_is("TABLE", 1);
}
bool comment_on(const Parser& p, const StatementHead&) { return p.features().comment_on; }
bool procedural_blocks(const Parser& p, const StatementHead&) {
    return p.features().procedural_blocks;
}
bool extension_statements(const Parser& p, const StatementHead&) {
    return p.features().extension_statements;
}
bool stage_statements(const Parser& p, const StatementHead&) {
    return p.features().stage_statements;
}

// Rows with the same keys are tried in order; the first whose condition holds
// reads the statement.
constexpr StatementRow kStatements[] = {
    // Queries (a parenthesis starts one too).
    {"SELECT", "", statement<parse_query>},
    {"WITH", "", statement<parse_query>},
    {"VALUES", "", statement<parse_query>},
    {"FROM", "", statement<parse_query>},
    {"TABLE", "", statement<parse_query>, table_name_follows},
    {"PIVOT", "", statement<parse_query>, pivot_statements},
    {"UNPIVOT", "", statement<parse_query>, pivot_statements},
    // Data changes.
    {"INSERT", "", statement<parse_insert>},
    {"UPDATE", "", statement<parse_update>},
    {"DELETE", "", statement<parse_delete>},
    {"MERGE", "", statement<parse_merge>},
    // Objects.
    {"CREATE", "TABLE", statement<parse_create_table>},
    {"CREATE", "VIEW", statement<parse_create_view>},
    {"CREATE", "FUNCTION", statement<parse_create_function>, not_materialized},
    {"CREATE", "MACRO", statement<parse_create_function>, macro_not_materialized},
    {"CREATE", "SCHEMA", statement<parse_create_schema>, not_or_replace},
    {"CREATE", "DATABASE", statement<parse_create_database>, database_may_replace},
    {"CREATE", "ROLE", statement<parse_create_role>, not_or_replace},
    {"CREATE", "USER", statement<parse_create_user>},
    {"CREATE", "INDEX", statement<parse_create_index>, not_or_replace},
    {"CREATE", "UNIQUE", statement<parse_create_index>, unique_index},
    {"CREATE", "TYPE", statement<parse_create_type>, not_or_replace},
    {"CREATE", "PROCEDURE", statement<parse_create_procedure>, not_or_replace},
    {"CREATE", "SECRET", statement<parse_create_secret>},
    {"CREATE", "SEQUENCE", statement<parse_create_sequence>, not_or_replace},
    {"CREATE", "EXTENSION", statement<parse_create_extension>, not_or_replace},
    {"CREATE", "POLICY", statement<parse_create_policy>},
    {"CREATE", "CONNECTOR", statement<parse_create_connector>, not_or_replace},
    {"CREATE", "STAGE", statement<parse_create_stage>, snowflake_create},
    {"CREATE", "EXTERNAL", statement<parse_create_table_of_kind>},
    {"CREATE", "DYNAMIC", statement<parse_create_table_of_kind>, snowflake_table_of_kind},
    {"CREATE", "ICEBERG", statement<parse_create_table_of_kind>, snowflake_table_of_kind},
    // Changing and removing objects (ddl/ddl_alter_*.cpp, ddl/ddl_drop.cpp).
    {"ALTER", "TABLE", statement<parse_alter_table>},
    {"ALTER", "ICEBERG", statement<parse_alter_table>},
    {"ALTER", "DYNAMIC", statement<parse_alter_table>, snowflake_table_kind},
    {"ALTER", "EXTERNAL", statement<parse_alter_table>, snowflake_table_kind},
    {"ALTER", "VIEW", statement<parse_alter_view>},
    {"ALTER", "SCHEMA", statement<parse_alter_schema>},
    {"ALTER", "INDEX", statement<parse_alter_index>},
    {"ALTER", "TYPE", statement<parse_alter_type>},
    {"ALTER", "POLICY", statement<parse_alter_policy>},
    {"ALTER", "CONNECTOR", statement<parse_alter_connector>},
    {"ALTER", "USER", statement<parse_alter_user>},
    {"ALTER", "ROLE", parse_alter_role},
    {"DROP", "", statement<parse_drop>},
    {"TRUNCATE", "", statement<parse_truncate>},
    {"RENAME", "", statement<parse_rename_table>},
    {"COMMENT", "", statement<parse_comment_on>, comment_on},
    {"ANALYZE", "", statement<parse_analyze>},
    // Session and transactions.
    {"EXPLAIN", "", statement<parse_explain>},
    {"DESCRIBE", "", statement<parse_explain>},
    {"DESC", "", statement<parse_explain>},
    {"SET", "", statement<parse_set_transaction>, set_transaction},
    {"SET", "", statement<parse_set>},
    {"USE", "", statement<parse_use>},
    {"RESET", "", statement<parse_reset>},
    {"DISCARD", "", statement<parse_discard>},
    {"ALTER", "SESSION", statement<parse_alter_session>, alter_session},
    {"BEGIN", "", statement<parse_transaction>, transaction_begins},
    {"START", "", statement<parse_transaction>},
    {"COMMIT", "", statement<parse_transaction>},
    {"ROLLBACK", "", statement<parse_transaction>},
    {"END", "", statement<parse_transaction>},
    {"SAVEPOINT", "", statement<parse_savepoint>},
    {"RELEASE", "", statement<parse_savepoint>},
    {"SHOW", "CREATE", statement<parse_show_create>},
    // Procedural statements (BEGIN is a transaction where the dialect has no blocks).
    {"BEGIN", "", statement<parse_block>, procedural_blocks},
    {"BEGIN", "", statement<parse_transaction>},
    {"IF", "", statement<parse_if>},
    {"CASE", "", statement<parse_case_statement>},
    {"DECLARE", "", statement<parse_declare>},
    {"OPEN", "", statement<parse_open>},
    {"CLOSE", "", statement<parse_close>},
    {"FETCH", "", statement<parse_fetch_cursor>},
    {"CALL", "", statement<parse_call>},
    // EXECUTE runs a procedure, a prepared statement, or (EXECUTE IMMEDIATE) a text.
    {"EXEC", "", statement<parse_execute>},
    {"EXECUTE", "", statement<parse_execute>},
    {"RAISE", "", statement<parse_raise>},
    {"RETURN", "", statement<parse_return>},
    {"ASSERT", "", statement<parse_assert>},
    // Data movement.
    {"COPY", "", statement<parse_copy>},
    {"EXPORT", "", statement<parse_export_data>},
    {"LIST", "", statement<parse_stage_files>, stage_statements},
    {"LS", "", statement<parse_stage_files>, stage_statements},
    {"REMOVE", "", statement<parse_stage_files>, stage_statements},
    {"RM", "", statement<parse_stage_files>, stage_statements},
    {"UNLOAD", "", statement<parse_unload>},
    // Utility statements.
    {"ATTACH", "", parse_attach},
    {"CACHE", "", statement<parse_cache>},
    {"DEALLOCATE", "", statement<parse_deallocate>},
    {"DETACH", "", statement<parse_detach>, extension_statements},
    {"INSTALL", "", statement<parse_install>, extension_statements},
    {"LOAD", "", statement<parse_load>},
    {"PRAGMA", "", statement<parse_pragma>},
    {"PREPARE", "", statement<parse_prepare>},
    {"UNCACHE", "", statement<parse_uncache>},
    {"VACUUM", "", statement<parse_vacuum>},
    // Access control.
    {"GRANT", "", statement<parse_grant>},
    {"REVOKE", "", statement<parse_revoke>},
    {"DENY", "", statement<parse_deny>},
};

// The first words whose rows name an object kind: how to reach that word
// after the first, and what happens when no row names it.
struct ObjectKindRule {
    std::string_view word;
    // Reads what stands between the first word and the object kind (into the head).
    void (*read_head)(Parser&, StatementHead&);
    std::string_view expected;  // the error when no row names the word...
    Production otherwise;       // ...unless any other word starts a statement of its own
};

constexpr ObjectKindRule kObjectKinds[] = {
    {"CREATE", parse_create_head, "", create_unknown_kind},
    {"ALTER", nullptr,
     "one of VIEW or TYPE or TABLE or INDEX or ROLE or POLICY or CONNECTOR or ICEBERG or SCHEMA "
     "or USER or OPERATOR",
     nullptr},
    // Any other words after SHOW name a listing or a setting.
    {"SHOW", nullptr, "", statement<parse_show>},
};

bool applies(const StatementRow& row, const Parser& p, const StatementHead& head) {
    return !row.when || row.when(p, head);
}

Statement dispatch(Parser& p, StatementHead& head) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::LParen) return statement<parse_query>(p, head);
    if (t.kind == TokenKind::Word && !t.quote) {
        for (const StatementRow& row : kStatements)
            if (row.object.empty() && iequals(t.text, row.word) && applies(row, p, head))
                return row.parse(p, head);
        for (const ObjectKindRule& rule : kObjectKinds) {
            if (!iequals(t.text, rule.word)) continue;
            p.next();
            if (rule.read_head) rule.read_head(p, head);
            for (const StatementRow& row : kStatements)
                if (!row.object.empty() && iequals(rule.word, row.word) && p.word_is(row.object) &&
                    applies(row, p, head))
                    return row.parse(p, head);
            if (rule.otherwise) return rule.otherwise(p, head);
            p.expected_here(rule.expected);
        }
    }
    p.expected("an SQL statement", t);
}

}  // namespace

bool starts_statement(std::string_view word) {
    for (const StatementRow& row : kStatements)
        if (iequals(word, row.word)) return true;
    return false;
}

bool statement_starts(const Parser& p) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::LParen) return true;
    if (t.kind != TokenKind::Word || t.quote) return false;
    if (starts_statement(t.text)) return true;
    for (const ObjectKindRule& rule : kObjectKinds)
        if (iequals(t.text, rule.word)) return true;
    return false;
}

Statement parse_statement(Parser& p) {
    return with_stack([&]() -> Statement {
        Parser::DepthGuard guard(p);
        StatementHead head;
        head.pos = p.pos_here();
        return dispatch(p, head);
    });
}

namespace {
// How many statements the rest of the text can hold: one per semicolon left,
// plus one. Reserving that much keeps the list from growing by doubling, which
// held up to three times its statements at once for a text of many short
// ones; room reserved for semicolons inside blocks is never touched.
std::size_t statements_at_most(const Parser& p) {
    // A plain walk over the token store, up to the end-of-input token (what
    // peek() gives past the end).
    const Token* end = &p.peek(std::numeric_limits<std::size_t>::max() - p.position());
    std::size_t count = 1;
    for (const Token* t = &p.peek(); t < end; ++t) count += t->kind == TokenKind::Semicolon;
    return count;
}
}  // namespace

std::vector<Statement> parse_statements(Parser& p) {
    std::vector<Statement> out;
    out.reserve(statements_at_most(p));
    bool expecting_delimiter = false;
    for (;;) {
        while (p.accept(TokenKind::Semicolon)) expecting_delimiter = false;
        if (p.at_eof()) break;
        if (expecting_delimiter) p.expected_here("end of statement");
        out.push_back(parse_statement(p));
        expecting_delimiter = true;
    }
    // Semicolons inside blocks (BEGIN ... END) leave room unused: give it back
    // when it is more than the list itself.
    if (out.capacity() > 2 * out.size()) out.shrink_to_fit();
    return out;
}

}  // namespace quarn::sql::detail
