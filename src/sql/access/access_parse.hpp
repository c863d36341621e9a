#pragma once
// Internal: the productions of access control (access_parse.cpp).

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// Called at GRANT, REVOKE and DENY.
Grant parse_grant(Parser& p);
Revoke parse_revoke(Parser& p);
Deny parse_deny(Parser& p);

}  // namespace quarn::sql::detail
