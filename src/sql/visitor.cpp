// The depth-first visitor, derived from the members each node lists
// (QUARN_SQL_MEMBERS): a node's children are walked in the order it lists
// them, with the hooks called on statements, queries, expressions and table
// factors, and pre_relation on the table a node names (a node that names one
// says so with relation()). Every recursive step runs under the stack guard.
// Tests: tests/cpp/sql/visitor_test.cpp.

#include "sql/visitor.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "sql/members.hpp"

namespace quarn::sql {

namespace {

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_box : std::false_type {};
template <class T>
struct is_box<Box<T>> : std::true_type {};
template <class T>
struct is_variant : std::false_type {};
template <class... Ts>
struct is_variant<std::variant<Ts...>> : std::true_type {};

// Members that hold no node: flags, kinds, texts and positions.
template <class T>
constexpr bool is_leaf = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, SourcePos>;

// Nodes that hold no expression, query or named table: walking them can call
// no hook. Their member lists are still checked below.
template <class T>
constexpr bool holds_nothing_to_visit =
    std::is_same_v<T, Ident> || std::is_same_v<T, ObjectName> || std::is_same_v<T, DataType> ||
    std::is_same_v<T, Literal> || std::is_same_v<T, Placeholder> ||
    std::is_same_v<T, CompoundIdentifier>;
static_assert(lists_every_member<Ident> && lists_every_member<ObjectName> &&
              lists_every_member<DataType> && lists_every_member<Literal> &&
              lists_every_member<Placeholder> && lists_every_member<CompoundIdentifier>);

// Each step returns true when a hook asked to stop.
class Walk {
  public:
    explicit Walk(Visitor& v) : v_(v) {}

    bool node(const Statement& s) {
        return with_stack(
            [&] { return stop(v_.pre_statement(s)) || children(s) || stop(v_.post_statement(s)); });
    }
    bool node(const Query& q) {
        return with_stack(
            [&] { return stop(v_.pre_query(q)) || children(q) || stop(v_.post_query(q)); });
    }
    // A left-deep chain (ChainLink<Expr>) is walked in a loop: down its links
    // calling pre_expr, then back up visiting each level's other members and
    // calling post_expr, the order a recursive walk would take.
    bool node(const Expr& e) {
        // A level whose link is no chain of its own (`a = 1`) is walked as any
        // other node: no list of levels for the common short case.
        const Box<Expr>* first = ChainLink<Expr>::link(e);
        if (!first || !ChainLink<Expr>::link(**first)) [[likely]] {
            return with_stack(
                [&] { return stop(v_.pre_expr(e)) || children(e) || stop(v_.post_expr(e)); });
        }
        return chain(e);
    }
    bool node(const TableFactor& t) {
        return with_stack([&] { return stop(v_.pre_table_factor(t)) || children(t); });
    }
    // Out of line: the list of levels stays out of the frame of the common case.
    [[gnu::noinline]] bool chain(const Expr& e) {
        std::vector<const Expr*> levels;
        const Expr* at = &e;
        while (const Box<Expr>* link = ChainLink<Expr>::link(*at)) {
            if (stop(v_.pre_expr(*at))) return true;
            levels.push_back(at);
            at = link->get();
        }
        if (node(*at)) return true;
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            const Expr& n = **level;
            if (with_stack([&] { return after_link(n) || stop(v_.post_expr(n)); })) return true;
        }
        return false;
    }
    bool node(const SetExpr& s) {
        if (!ChainLink<SetExpr>::link(s)) return with_stack([&] { return children(s); });
        std::vector<const SetExpr*> levels;
        const SetExpr* at = &s;
        while (const Box<SetExpr>* link = ChainLink<SetExpr>::link(*at)) {
            levels.push_back(at);
            at = link->get();
        }
        if (node(*at)) return true;
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            if (with_stack([&] { return after_link(**level); })) return true;
        return false;
    }
    // DuckDB's FROM-first SELECT has its FROM walked before its items, where
    // it is written.
    bool node(const Select& s) {
        if (!s.from_first) return children(s);
        return children(s, &s.from, &s.items);
    }
    template <class Node>
    bool node(const Node& n) {
        if constexpr (holds_nothing_to_visit<Node>) {
            return false;
        } else {
            if constexpr (requires { n.relation(); }) {
                if (const ObjectName* name = n.relation(); name && stop(v_.pre_relation(*name)))
                    return true;
            }
            return children(n);
        }
    }

  private:
    static bool stop(VisitControl c) { return c == VisitControl::Stop; }

    // The members of a chain level after its link (the link is its first).
    template <class Node>
    bool after_link(const Node& e) {
        const Box<Node>* link = ChainLink<Node>::link(e);
        return std::visit(
            [&](const auto& kind) {
                if constexpr (is_box<std::decay_t<decltype(kind)>>::value) {
                    return member(kind);
                } else {
                    return children(kind, link);
                }
            },
            e.node);
    }

    // The node's members in the order it lists them; `moved`, when given, is
    // walked just before the member `before` instead of in its own place.
    template <class Node, class Moved = int>
    bool children(const Node& n, const Moved* moved = nullptr, const void* before = nullptr) {
        return std::apply(
            [&](const auto&... m) {
                return ((static_cast<const void*>(&m) == before
                             ? member(*moved) || member(m)
                             : static_cast<const void*>(&m) != moved && member(m)) ||
                        ...);
            },
            members_of(n));
    }

    template <class T>
    bool member(const T& m) {
        if constexpr (is_leaf<T>) {
            return false;
        } else if constexpr (is_vector<T>::value) {
            for (const auto& item : m)
                if (member(item)) return true;
            return false;
        } else if constexpr (is_optional<T>::value || is_box<T>::value) {
            return m && member(*m);
        } else if constexpr (is_variant<T>::value) {
            return std::visit([&](const auto& kind) { return member(kind); }, m);
        } else {
            return node(m);
        }
    }

    Visitor& v_;
};

VisitControl result(bool stopped) { return stopped ? VisitControl::Stop : VisitControl::Continue; }

}  // namespace

VisitControl visit(const Statement& s, Visitor& v) { return result(Walk(v).node(s)); }
VisitControl visit(const Query& q, Visitor& v) { return result(Walk(v).node(q)); }
VisitControl visit(const Expr& e, Visitor& v) { return result(Walk(v).node(e)); }

}  // namespace quarn::sql
