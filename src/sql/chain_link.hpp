#pragma once
// ChainVia<T, &Kind::member...>: the ChainLink<T> of a node type whose kinds
// listed here continue a left-deep chain through the named Box<T> member (see
// box.hpp). A node type declares its chains with
//     template <> struct ChainLink<Expr> : ChainVia<Expr, &BinaryOp::left, ...> {};
// Box<T> then destroys, compares and copies such chains in a loop; the
// visitor and the rendering follow the same links.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "sql/box.hpp"
#include "sql/members.hpp"

namespace quarn::sql {

namespace detail {

template <class Kind, class Member>
Kind kind_of_link(Member Kind::*);

// A copy of every member of n but `skip`, which stays default-constructed.
template <class Node>
Node copy_except(const Node& n, const void* skip) {
    Node out{};
    auto to = members_of(out);
    auto from = members_of(n);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((static_cast<const void*>(&std::get<I>(from)) == skip
              ? void()
              : void(std::get<I>(to) = std::get<I>(from))),
         ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(from)>>{});
    return out;
}

}  // namespace detail

template <class T, auto... Links>
struct ChainVia {
    static constexpr bool enabled = true;

    // The link of n when its kind is one of the listed ones and its link is set.
    static const Box<T>* link(const T& n) {
        const Box<T>* slot = link_slot(n);
        return slot && *slot ? slot : nullptr;
    }
    static Box<T>* link(T& n) { return const_cast<Box<T>*>(link(std::as_const(n))); }

    // The member that holds the link when n's kind is one of the listed ones,
    // set or empty.
    static const Box<T>* link_slot(const T& n) {
        const Box<T>* found = nullptr;
        (void)((found = slot_of<Links>(n)) || ...);
        return found;
    }
    static Box<T>* link_slot(T& n) { return const_cast<Box<T>*>(link_slot(std::as_const(n))); }

    // Whether two nodes of the same listed kind are equal but for their links.
    static bool equal_but_link(const T& a, const T& b) {
        if (!equal_except(a, b, &T::node)) return false;
        bool equal = true;
        (void)((kind_equal<Links>(a, b, equal)) || ...);
        return equal;
    }

    // A copy of n whose link is empty.
    static T copy_but_link(const T& n) {
        T out = detail::copy_except(n, &n.node);
        (void)(kind_copy<Links>(n, out) || ...);
        return out;
    }

  private:
    template <auto Link>
    using KindOf = decltype(detail::kind_of_link(Link));

    template <auto Link>
    static const Box<T>* slot_of(const T& n) {
        const auto* kind = std::get_if<KindOf<Link>>(&n.node);
        return kind ? &(kind->*Link) : nullptr;
    }
    template <auto Link>
    static bool kind_equal(const T& a, const T& b, bool& equal) {
        const auto* ka = std::get_if<KindOf<Link>>(&a.node);
        const auto* kb = std::get_if<KindOf<Link>>(&b.node);
        if (ka == nullptr || kb == nullptr) return false;
        equal = equal_except(*ka, *kb, Link);
        return true;
    }
    template <auto Link>
    static bool kind_copy(const T& n, T& out) {
        const auto* kind = std::get_if<KindOf<Link>>(&n.node);
        if (kind == nullptr) return false;
        out.node = detail::copy_except(*kind, &(kind->*Link));
        return true;
    }
};

}  // namespace quarn::sql
