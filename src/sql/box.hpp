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

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

#include "sql/node_pool.hpp"
#include "sql/stack_guard.hpp"

namespace quarn::sql {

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

template <class T>
Box<T>::Box(const Box& other) {
    if (other.p_)
        p_ = with_stack([&] {
            void* m = detail::node_allocate(sizeof(T));
            try {
                return new (m) T(*other.p_);
            } catch (...) {
                detail::node_release(m, sizeof(T));
                throw;
            }
        });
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
    if (T* p = p_) {
        p_ = nullptr;
        with_stack([p] {
            p->~T();
            detail::node_release(p, sizeof(T));
        });
    }
}

template <class T>
Box<T>::~Box() {
    reset();
}

template <class T>
bool Box<T>::operator==(const Box& other) const {
    if (!p_ || !other.p_) return p_ == other.p_;
    if (p_ == other.p_) return true;
    return with_stack([&] { return *p_ == *other.p_; });
}

}  // namespace quarn::sql
