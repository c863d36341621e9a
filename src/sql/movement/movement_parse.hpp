#pragma once
// Internal: the production of COPY / COPY INTO (movement_parse.cpp).

#include "sql/parser/parser.hpp"
#include "sql/tree.hpp"

namespace quarn::sql::detail {

// Called at COPY.
Copy parse_copy(Parser& p);

}  // namespace quarn::sql::detail
