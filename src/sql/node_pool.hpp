#pragma once
// Memory for the nodes a Box owns. A parse allocates many small nodes and a
// dropped tree releases them all at once, which keeps the general allocator on
// its slow paths; a per-thread cache of released blocks, one list per size
// class and bounded in size, serves the next parse instead. Blocks may be
// released on another thread than the one that allocated them. Builds with
// AddressSanitizer bypass the cache so that every use after release is seen.

#include <cstddef>

namespace quarn::sql::detail {

void* node_allocate(std::size_t size);
void node_release(void* block, std::size_t size) noexcept;
// Returns the calling thread's cached blocks to the general allocator.
void node_cache_trim() noexcept;

}  // namespace quarn::sql::detail
