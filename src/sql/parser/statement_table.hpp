#pragma once
// Internal: a statement is found from its first word, and for CREATE,
// ALTER and SHOW from the object kind that follows (statement_table.cpp,
// the one dispatch table of the engine).

#include <string_view>
#include <vector>

#include "sql/location.hpp"
#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// What the dispatch read before it handed a statement to its production.
struct StatementHead {
    SourcePos pos;  // the statement's first token
    // After CREATE, what stood before the object kind:
    // CREATE [OR REPLACE] [OR ALTER] [LOCAL|GLOBAL] [TRANSIENT] [TEMP|TEMPORARY] [SECURE]
    // [MATERIALIZED] <kind>.
    bool or_replace = false;
    bool or_alter = false;
    std::vector<CreateModifier> modifiers;
    bool secure = false;
    bool materialized = false;
};

// Whether a statement of the engine starts with this word (any case).
bool starts_statement(std::string_view word);

// Whether a statement starts at the cursor (its first word has a row).
bool statement_starts(const Parser& p);

// The statement at the cursor.
Statement parse_statement(Parser& p);

// The statements up to the end of the text, separated by semicolons.
std::vector<Statement> parse_statements(Parser& p);

}  // namespace quarn::sql::detail
