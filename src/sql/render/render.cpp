// The public rendering (render.hpp): to_sql of any node, through the
// rendering of its family; a statement is rendered by its kind's family.

#include "sql/render.hpp"

#include "sql/access/access_render.hpp"
#include "sql/ddl/ddl_alter_render.hpp"
#include "sql/ddl/ddl_render.hpp"
#include "sql/dml/dml_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/movement/movement_render.hpp"
#include "sql/procedural/procedural_render.hpp"
#include "sql/query/query_render.hpp"
#include "sql/render/writer.hpp"
#include "sql/session/session_render.hpp"
#include "sql/stack_guard.hpp"
#include "sql/utility/utility_render.hpp"

namespace quarn::sql {

namespace detail {

// The statement's node variant is visited, and the write overload of the alternative it holds is
// called. The whole visit runs inside with_stack, so each statement's rendering, nested statements
// included, goes through the stack guard.
void write(Writer& w, const Statement& s) {
    with_stack([&] { std::visit([&](const auto& node) { write(w, node); }, s.node); });
}

}  // namespace detail

namespace {

// Each single-node to_sql builds a fresh string and points a Writer at it by reference. Overload
// resolution then picks the family's write for Node, and the text is returned once writing ends.
template <class Node>
std::string render(const Node& node) {
    std::string out;
    detail::Writer w{out};
    write(w, node);
    return out;
}

}  // namespace

std::string to_sql(const Statement& s) { return render(s); }
// Uses write_list with "; " only between two statements. An empty vector gives "", one statement
// gives no trailing separator, and two statements A and B give "A; B".
std::string to_sql(const std::vector<Statement>& statements) {
    std::string out;
    detail::Writer w{out};
    detail::write_list(w, statements, "; ");
    return out;
}
std::string to_sql(const Query& q) { return render(q); }
std::string to_sql(const SetExpr& s) { return render(s); }
std::string to_sql(const Select& s) { return render(s); }
std::string to_sql(const SelectItem& item) { return render(item); }
std::string to_sql(const Expr& e) { return render(e); }
std::string to_sql(const Ident& i) { return render(i); }
std::string to_sql(const ObjectName& n) { return render(n); }
std::string to_sql(const OrderByItem& item) { return render(item); }
std::string to_sql(const OrderBy& order_by) { return render(order_by); }
std::string to_sql(const TableFactor& t) { return render(t); }
std::string to_sql(const TableWithJoins& t) { return render(t); }
// A data type is held as its own text, so it is returned directly, the same text write(Writer&,
// const DataType&) appends.
std::string to_sql(const DataType& t) { return t.text; }

}  // namespace quarn::sql
