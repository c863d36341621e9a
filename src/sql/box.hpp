#pragma once
// Box<T>: the owner through which the syntax tree recurses. A nullable,
// deep-copying pointer whose copy, comparison and destruction run under the
// stack guard, so trees of any depth are copied, compared and dropped without
// overflowing the stack; its memory comes from the node cache (node_pool.hpp).
// T may be incomplete where a Box<T> member is declared.
//
// Nodes with many kinds hold a std::variant `node` and declare
// QUARN_SQL_KIND_ACCESSORS: as<T>() / is<T>() read a kind whether it is stored
// inline or in a Box.
//
// Left-deep chains (`a[1][2]...`, `a AND b AND ...`, `x:a:b...`, UNION chains)
// are one level of the tree per few bytes of text. A node type whose kinds
// continue such a chain through one of their Box<T> members says so by
// specialising ChainLink<T> (see ChainLink below); Box<T> then destroys,
// compares and copies the chain in a loop along those members, so that the
// stack guard's segments are only needed for real nesting.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

#include "sql/node_pool.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql {

template <class T>
class Box;

// Specialised by a node type whose kinds form left-deep chains:
//     static constexpr bool enabled = true;
//     static const Box<T>* link(const T&);   // the chain's next level, or null
//     static Box<T>* link(T&);
//     static Box<T>* link_slot(T&);          // the member holding the link, even empty
//     static bool equal_but_link(const T& a, const T& b);  // same kind, links aside
//     static T copy_but_link(const T& n);    // a copy whose link is empty
template <class T>
struct ChainLink {
    static constexpr bool enabled = false;
};

template <class T>
class Box {
  public:
    Box() = default;
    Box(std::nullptr_t) {}
    Box(T value);
    Box(const Box& other);
    Box(Box&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Box& operator=(const Box& other);
    Box& operator=(Box&& other) noexcept;
    ~Box();

    explicit operator bool() const { return p_ != nullptr; }
    bool has_value() const { return p_ != nullptr; }  // as std::optional
    T& value() { return *p_; }
    const T& value() const { return *p_; }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_; }
    const T* operator->() const { return p_; }
    T* get() { return p_; }
    const T* get() const { return p_; }
    void reset();
    // Gives up ownership: the node (or null), which the caller must destroy.
    T* release() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

    // Both empty, or both set with equal contents.
    bool operator==(const Box& other) const;

  private:
    T* p_ = nullptr;
};

namespace detail {
template <class T, class Variant>
struct variant_has;
template <class T, class... Ts>
struct variant_has<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

template <class T, class Variant>
const T* variant_as(const Variant& v) {
    if constexpr (variant_has<T, Variant>::value) {
        return std::get_if<T>(&v);
    } else {
        static_assert(variant_has<Box<T>, Variant>::value, "not a kind of this node");
        const Box<T>* b = std::get_if<Box<T>>(&v);
        return b ? b->get() : nullptr;
    }
}
}  // namespace detail

// The kinds of a node, as a list a family declares and the node's variant is
// made from: Statement's variant joins each family's list of its statements.
template <class... Kinds>
struct KindList {};

namespace detail {
template <class... Lists>
struct joined_variant;
template <class... Kinds>
struct joined_variant<KindList<Kinds...>> {
    using type = std::variant<Kinds...>;
};
template <class... A, class... B, class... Rest>
struct joined_variant<KindList<A...>, KindList<B...>, Rest...>
    : joined_variant<KindList<A..., B...>, Rest...> {};
}  // namespace detail

// std::variant of the kinds of every list, in order.
template <class... Lists>
using JoinedVariant = typename detail::joined_variant<Lists...>::type;

#define QUARN_SQL_KIND_ACCESSORS                            \
    template <class T>                                      \
    const T* as() const {                                   \
        return detail::variant_as<T>(node);                 \
    }                                                       \
    template <class T>                                      \
    T* as() {                                               \
        return const_cast<T*>(detail::variant_as<T>(node)); \
    }                                                       \
    template <class T>                                      \
    bool is() const {                                       \
        return as<T>() != nullptr;                          \
    }

// ---------------------------------------------------------------------------
// Box members.

template <class T>
Box<T>::Box(T value) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* m = detail::node_allocate(sizeof(T));
    try {
        p_ = new (m) T(std::move(value));
    } catch (...) {
        detail::node_release(m, sizeof(T));
        throw;
    }
}

namespace detail {
template <class T, class Make>
T* new_node(Make&& make) {
    void* m = node_allocate(sizeof(T));
    try {
        return new (m) T(make());
    } catch (...) {
        node_release(m, sizeof(T));
        throw;
    }
}
}  // namespace detail

template <class T>
Box<T>::Box(const Box& other) {
    if (!other.p_) return;
    if constexpr (ChainLink<T>::enabled) {
        // Level by level down the chain: each copy is made without its link,
        // whose empty box in the copy receives the next level.
        Box* to = this;
        const T* from = other.p_;
        try {
            while (from) {
                const Box* next = ChainLink<T>::link(*from);
                if (!next) {
                    to->p_ =
                        with_stack([&] { return detail::new_node<T>([&] { return T(*from); }); });
                    break;
                }
                to->p_ = with_stack([&] {
                    return detail::new_node<T>([&] { return ChainLink<T>::copy_but_link(*from); });
                });
                to = ChainLink<T>::link_slot(*to->p_);
                from = next->p_;
            }
        } catch (...) {
            reset();
            throw;
        }
    } else {
        p_ = with_stack([&] { return detail::new_node<T>([&] { return T(*other.p_); }); });
    }
}

template <class T>
Box<T>& Box<T>::operator=(const Box& other) {
    if (this != &other) {
        Box copy(other);
        *this = std::move(copy);
    }
    return *this;
}

template <class T>
Box<T>& Box<T>::operator=(Box&& other) noexcept {
    if (this != &other) {
        reset();
        p_ = other.p_;
        other.p_ = nullptr;
    }
    return *this;
}

template <class T>
void Box<T>::reset() {
    T* p = p_;
    p_ = nullptr;
    while (p) {
        T* next = nullptr;
        // A chain's next level is detached first and freed in the next turn.
        if constexpr (ChainLink<T>::enabled) {
            if (Box* link = ChainLink<T>::link(*p)) next = link->release();
        }
        with_stack([p] {
            p->~T();
            detail::node_release(p, sizeof(T));
        });
        p = next;
    }
}

template <class T>
Box<T>::~Box() {
    reset();
}

template <class T>
bool Box<T>::operator==(const Box& other) const {
    const T* a = p_;
    const T* b = other.p_;
    if constexpr (ChainLink<T>::enabled) {
        // Down both chains while they are links of the same kind.
        while (a && b && a != b) {
            const Box* next_a = ChainLink<T>::link(*a);
            const Box* next_b = ChainLink<T>::link(*b);
            if (!next_a || !next_b || a->node.index() != b->node.index()) break;
            if (!with_stack([&] { return ChainLink<T>::equal_but_link(*a, *b); })) return false;
            a = next_a->p_;
            b = next_b->p_;
        }
    }
    if (!a || !b) return a == b;
    if (a == b) return true;
    return with_stack([&] { return *a == *b; });
}

}  // namespace quarn::sql
