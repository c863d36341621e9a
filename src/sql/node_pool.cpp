// The per-thread cache of released tree nodes. Tests: tests/cpp/sql/deep_test.cpp
// (trees built and dropped on several threads).

#include "sql/node_pool.hpp"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_NODE_POOL_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUARN_NODE_POOL_OFF 1
#endif

namespace quarn::sql::detail {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;               // blocks of 16 to 512 bytes
constexpr std::size_t kBytesPerClass = 64 * 1024;  // kept at most, per class and thread

struct FreeBlock {
    FreeBlock* next;
};

struct Cache {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~Cache();
};

// Set when the thread's cache has been destroyed (thread exit), so that nodes
// released by later thread-exit code go straight to the allocator.
thread_local bool t_cache_gone = false;
thread_local Cache t_cache;

void trim(Cache& c) noexcept {
    for (std::size_t k = 0; k < kClasses; ++k) {
        while (FreeBlock* b = c.head[k]) {
            c.head[k] = b->next;
            ::operator delete(b);
        }
        c.count[k] = 0;
    }
}

Cache::~Cache() {
    trim(*this);
    t_cache_gone = true;
}

}  // namespace

#ifdef QUARN_NODE_POOL_OFF

void* node_allocate(std::size_t size) { return ::operator new(size); }
void node_release(void* block, std::size_t) noexcept { ::operator delete(block); }
void node_cache_trim() noexcept {}

#else

namespace {
std::size_t class_of(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
}  // namespace

void* node_allocate(std::size_t size) {
    std::size_t k = class_of(size);
    if (k < kClasses && !t_cache_gone) {
        Cache& c = t_cache;
        if (FreeBlock* b = c.head[k]) {
            c.head[k] = b->next;
            --c.count[k];
            return b;
        }
        return ::operator new((k + 1) * kGrain);
    }
    return ::operator new(size);
}

void node_release(void* block, std::size_t size) noexcept {
    std::size_t k = class_of(size);
    if (k < kClasses && !t_cache_gone) {
        Cache& c = t_cache;
        if (c.count[k] * (k + 1) * kGrain < kBytesPerClass) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = c.head[k];
            c.head[k] = b;
            ++c.count[k];
            return;
        }
    }
    ::operator delete(block);
}

void node_cache_trim() noexcept {
    if (!t_cache_gone) trim(t_cache);
}

#endif

}  // namespace quarn::sql::detail
