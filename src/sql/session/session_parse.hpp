#pragma once
// Internal: the productions of the session statements. EXPLAIN, SET, USE,
// ALTER SESSION and transactions: session_parse.cpp; SHOW: session_parse_show.cpp.

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// Called at EXPLAIN / DESCRIBE / DESC.
Explain parse_explain(Parser& p);
// Called at RESET, DISCARD.
Reset parse_reset(Parser& p);
Discard parse_discard(Parser& p);
// Called at SET.
SetVariable parse_set(Parser& p);
// Called at USE.
Use parse_use(Parser& p);
// Called at SESSION after ALTER.
AlterSession parse_alter_session(Parser& p);
// Transactions (session_parse_transaction.cpp). Called at BEGIN (without a
// block), START, COMMIT, ROLLBACK or END.
Transaction parse_transaction(Parser& p);
// Called at SAVEPOINT or RELEASE.
Transaction parse_savepoint(Parser& p);
// Called at SET before TRANSACTION, LOCAL TRANSACTION or SESSION CHARACTERISTICS.
Transaction parse_set_transaction(Parser& p);
// Called after SHOW: a listing or a setting.
Show parse_show(Parser& p);
// Called at CREATE after SHOW.
Show parse_show_create(Parser& p);

}  // namespace quarn::sql::detail
