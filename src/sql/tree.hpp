#pragma once
// The syntax tree of the SQL engine. Each statement family keeps its nodes in
// its own directory (expr/, query/, dml/, ddl/, session/, procedural/,
// movement/, access/, utility/); this header gathers them and defines Statement, the variant of
// every statement kind.
//
// Every node has a defaulted operator==; source positions are SourcePos
// values, which always compare equal, so equality is structural and ignores
// positions. Recursion goes through Box<T> (box.hpp), whose copy, comparison
// and destruction run under the stack guard. Every node lists its members once
// (QUARN_SQL_MEMBERS, members.hpp); the visitor is derived from that list.
//
// Nodes with many kinds hold a std::variant; use as<T>() / is<T>() to read a
// kind whether it is stored inline or in a Box.

#include <variant>

#include "sql/access/access_tree.hpp"
#include "sql/box.hpp"
#include "sql/ddl/ddl_alter_tree.hpp"
#include "sql/ddl/ddl_create_routine_tree.hpp"
#include "sql/ddl/ddl_tree.hpp"
#include "sql/dml/dml_tree.hpp"
#include "sql/expr/expr_tree.hpp"
#include "sql/expr/name_tree.hpp"
#include "sql/location.hpp"
#include "sql/members.hpp"
#include "sql/movement/movement_tree.hpp"
#include "sql/procedural/procedural_tree.hpp"
#include "sql/query/query_tree.hpp"
#include "sql/session/session_tree.hpp"
#include "sql/utility/utility_tree.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// One statement: a kind of each family's list (a new family adds its list
// here; a new statement of a family goes in its family's list).
struct Statement {
    SourcePos pos;
    JoinedVariant<QueryStatements, DmlStatements, DdlStatements, AlterStatements, SessionStatements,
                  ProceduralStatements, MovementStatements, AccessStatements,
                  CreateRoutineStatements, UtilityStatements>
        node;
    const Query* query() const { return std::get_if<Query>(&node); }
    QUARN_SQL_KIND_ACCESSORS
    QUARN_SQL_MEMBERS(pos, node)
    bool operator==(const Statement&) const = default;
};

}  // namespace quarn::sql
