#pragma once
// The one list of a node's children. Every node of the syntax tree declares
//     QUARN_SQL_MEMBERS(a, b, c)
// naming each of its members once, in declaration order; members() (const and
// non-const) gives them as a std::tie. Whatever walks the tree generically is
// derived from that list: the visitor (visitor.cpp) and equal_except below (the
// order tiebreak's "the same query but for its ORDER BY").
//
// members_of(node) checks at compile time that the list names every member:
// the number of members an aggregate has (found by brace-initialising it from
// values that convert to anything) must equal the length of its list, so a
// member added later and left out of the list fails to compile wherever the
// node is walked.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#define QUARN_SQL_MEMBERS(...)                             \
    auto members() const { return std::tie(__VA_ARGS__); } \
    auto members() { return std::tie(__VA_ARGS__); }

namespace quarn::sql {

namespace detail {

// Converts to any member type; only ever named in unevaluated contexts.
struct AnyMember {
    template <class T>
    operator T() const;
};
template <std::size_t>
using AnyMemberAt = AnyMember;

template <class Node, std::size_t... I>
constexpr bool initialisable_from(std::index_sequence<I...>) {
    return requires { Node{AnyMemberAt<I>{}...}; };
}

// The number of members of the aggregate Node.
template <class Node, std::size_t N = 0>
constexpr std::size_t member_count() {
    if constexpr (initialisable_from<Node>(std::make_index_sequence<N + 1>{}))
        return member_count<Node, N + 1>();
    else
        return N;
}

}  // namespace detail

template <class Node>
inline constexpr bool lists_every_member =
    detail::member_count<Node>() ==
    std::tuple_size_v<decltype(std::declval<const Node&>().members())>;

// node.members(), after checking that the list is complete.
template <class Node>
auto members_of(Node& node) {
    static_assert(lists_every_member<std::remove_const_t<Node>>,
                  "QUARN_SQL_MEMBERS must name every member of the node");
    return node.members();
}

// Whether a and b are equal in every member but `skip` (compared with ==, so
// positions never make a difference).
template <class Node, class Member>
bool equal_except(const Node& a, const Node& b, Member Node::*skip) {
    auto left = members_of(a);
    auto right = members_of(b);
    const void* skipped = &(a.*skip);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((static_cast<const void*>(&std::get<I>(left)) == skipped ||
                 std::get<I>(left) == std::get<I>(right)) &&
                ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(left)>>{});
}

}  // namespace quarn::sql
