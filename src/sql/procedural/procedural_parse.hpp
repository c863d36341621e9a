#pragma once
// Internal: the productions of the procedural statements, each called at its
// first word. Blocks, IF and CASE: procedural_parse.cpp; DECLARE and cursors:
// procedural_parse_declare.cpp; CALL, EXECUTE, RAISE, RETURN, ASSERT:
// procedural_parse_commands.cpp.

#include <initializer_list>
#include <string_view>

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// A branch's or a routine's statements: `BEGIN stmt; ... END`, or statements
// each followed by a semicolon up to one of the words `ends` (or the end of the
// text), which is left for the caller.
using Ends = std::initializer_list<std::string_view>;
StatementSequence parse_sequence(Parser& p, Ends ends);

// `BEGIN stmt; ... [EXCEPTION ...] END` (a BEGIN that starts a transaction is session's).
Block parse_block(Parser& p);
If parse_if(Parser& p);
CaseStatement parse_case_statement(Parser& p);

Declare parse_declare(Parser& p);
OpenCursor parse_open(Parser& p);
CloseCursor parse_close(Parser& p);
FetchCursor parse_fetch_cursor(Parser& p);

Call parse_call(Parser& p);
Execute parse_execute(Parser& p);
Raise parse_raise(Parser& p);
Return parse_return(Parser& p);
Assert parse_assert(Parser& p);

}  // namespace quarn::sql::detail
