// The stack guard: measures the stack left on this thread and runs a call on a
// fresh ucontext segment when it runs low. Tests: tests/cpp/sql/deep_test.cpp.

#include "sql/stack_guard.hpp"

#include <pthread.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// There are two detection paths, __has_feature for Clang and __SANITIZE_ADDRESS__ for GCC; either
// one defines the same switch.
#define QUARN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUARN_ASAN 1
#endif

#ifdef QUARN_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace quarn::sql::detail {
namespace {

// The lowest usable address of the stack the thread currently runs on.
thread_local std::uintptr_t t_stack_low = 0;

// The frame address of this call approximates the stack pointer at the caller's depth.
std::uintptr_t current_sp() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

std::uintptr_t thread_stack_low() {
    pthread_attr_t attr;
    void* addr = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &addr, &size);
        pthread_attr_destroy(&attr);
    }
    auto low = reinterpret_cast<std::uintptr_t>(addr);
    std::uintptr_t sp = current_sp();
    // If the attributes could not be read, addr stays null and the bound is set 256 KiB below
    // here. With the 128 KiB reserve, about 128 KiB of recursion then runs before a switch.
    if (low == 0 || low >= sp) return sp - 256 * 1024;  // unknown: assume a small stack
    // The bound is kept one page above the lowest address, clear of the guard page.
    return low + 4096;                                  // leave the guard page alone
}

struct Trampoline {
    void (*fn)(void*);
    void* arg;
    std::exception_ptr error;
    ucontext_t caller;
    ucontext_t segment;
#ifdef QUARN_ASAN
    void* fake_stack = nullptr;
    const void* caller_bottom = nullptr;
    std::size_t caller_size = 0;
#endif
};

void segment_main(unsigned hi, unsigned lo) {
    // makecontext passes only int-sized arguments, so the Trampoline pointer arrives split into
    // high and low 32-bit halves and is joined back here.
    auto* t = reinterpret_cast<Trampoline*>((static_cast<std::uintptr_t>(hi) << 32) |
                                            static_cast<std::uintptr_t>(lo));
#ifdef QUARN_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &t->caller_bottom, &t->caller_size);
#endif
    // An exception cannot unwind across the context switch, so it is stored here and rethrown by
    // run_on_new_segment on the caller's stack.
    try {
        t->fn(t->arg);
    } catch (...) {
        t->error = std::current_exception();
    }
#ifdef QUARN_ASAN
    __sanitizer_start_switch_fiber(nullptr, t->caller_bottom, t->caller_size);
#endif
    // Returning resumes uc_link: the caller.
}

}  // namespace

std::size_t stack_left() {
    if (t_stack_low == 0) t_stack_low = thread_stack_low();
    std::uintptr_t sp = current_sp();
    return sp > t_stack_low ? sp - t_stack_low : 0;
}

void run_on_new_segment(void (*fn)(void*), void* arg) {
    // The bound is set before it is saved, so the restore below puts back the thread's real bound
    // rather than zero.
    if (t_stack_low == 0) t_stack_low = thread_stack_low();
    void* mem = std::malloc(kStackSegment);
    if (!mem) throw std::bad_alloc();
    auto* t = new Trampoline{fn, arg, nullptr, {}, {}};
    // makecontext requires a context first filled by getcontext before it can be given a stack and
    // an entry point.
    getcontext(&t->segment);
    t->segment.uc_stack.ss_sp = mem;
    t->segment.uc_stack.ss_size = kStackSegment;
    t->segment.uc_link = &t->caller;
    auto p = reinterpret_cast<std::uintptr_t>(t);
    makecontext(&t->segment, reinterpret_cast<void (*)()>(segment_main), 2,
                static_cast<unsigned>(p >> 32), static_cast<unsigned>(p & 0xffffffffu));
    std::uintptr_t saved_low = t_stack_low;
    // While fn runs, stack_left measures against the segment, so a deep walk there can move on to
    // yet another segment.
    t_stack_low = reinterpret_cast<std::uintptr_t>(mem) + 4096;
#ifdef QUARN_ASAN
    __sanitizer_start_switch_fiber(&t->fake_stack, mem, kStackSegment);
#endif
    swapcontext(&t->caller, &t->segment);
#ifdef QUARN_ASAN
    __sanitizer_finish_switch_fiber(t->fake_stack, nullptr, nullptr);
#endif
    // Once swapcontext returns, the segment is no longer in use and can be freed. The error is
    // moved out before the Trampoline is deleted.
    t_stack_low = saved_low;
    std::free(mem);
    std::exception_ptr error = std::move(t->error);
    delete t;
    if (error) std::rethrow_exception(error);
}

}  // namespace quarn::sql::detail
