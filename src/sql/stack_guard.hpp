#pragma once
// The stack guard of every recursive walk over the syntax tree (visit, render,
// equality, copy, destruction): when less than 128 KiB of the current stack are
// left, the walk continues on a freshly allocated 2 MiB segment, released when
// the call returns. An exception thrown on the segment is carried back and
// rethrown on the caller's stack.

#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quarn::sql {

inline constexpr std::size_t kStackReserve = 128 * 1024;
inline constexpr std::size_t kStackSegment = 2 * 1024 * 1024;

namespace detail {
// Bytes of stack left below the caller's frame on this thread (or segment).
std::size_t stack_left();
// Runs fn(arg) on a new segment; rethrows what fn throws.
void run_on_new_segment(void (*fn)(void*), void* arg);
}  // namespace detail

// Calls f() on the current stack when enough is left, else on a new segment.
template <class F>
decltype(auto) with_stack(F&& f) {
    using R = std::invoke_result_t<F&>;
    if (detail::stack_left() >= kStackReserve) return std::forward<F>(f)();
    if constexpr (std::is_void_v<R>) {
        auto thunk = [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); };
        detail::run_on_new_segment(thunk, &f);
    } else if constexpr (std::is_reference_v<R>) {
        struct Ctx {
            std::remove_reference_t<F>* f;
            std::remove_reference_t<R>* out;
        } ctx{&f, nullptr};
        auto thunk = [](void* p) {
            auto* c = static_cast<Ctx*>(p);
            c->out = &(*c->f)();
        };
        detail::run_on_new_segment(thunk, &ctx);
        return static_cast<R>(*ctx.out);
    } else {
        struct Ctx {
            std::remove_reference_t<F>* f;
            std::optional<R> out;
        } ctx{&f, std::nullopt};
        auto thunk = [](void* p) {
            auto* c = static_cast<Ctx*>(p);
            c->out.emplace((*c->f)());
        };
        detail::run_on_new_segment(thunk, &ctx);
        return R(std::move(*ctx.out));
    }
}

}  // namespace quarn::sql
