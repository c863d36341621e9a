// The bound on one buffer of the image diff: the machine's RAM and swap.
// Tests: tests/test_diff_png.py (images whose buffers exceed it).

#include "imagediff/bytes.hpp"

#include <sys/sysinfo.h>

#include <cstdio>
#include <limits>

namespace quarn::imagediff {

namespace {

std::uint64_t machine_memory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    return (std::uint64_t{info.totalram} + info.totalswap) * unit;
}

}  // namespace

std::uint64_t largest_possible_buffer() {
    // The totals do not change while the process runs.
    static const std::uint64_t limit = [] {
        const std::uint64_t memory = machine_memory();
        const std::uint64_t addressable = std::numeric_limits<std::size_t>::max();
        return memory < addressable ? memory : addressable;
    }();
    return limit;
}

BufferTooLarge::BufferTooLarge(std::string_view purpose, std::uint64_t bytes,
                               std::uint64_t limit) noexcept {
    std::snprintf(message_, sizeof message_,
                  "%.*s would need %llu bytes, more than this machine's memory "
                  "(%llu bytes of RAM and swap)",
                  int(purpose.size() < 120 ? purpose.size() : 120), purpose.data(),
                  static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limit));
}

void check_buffer_size(std::string_view purpose, std::uint64_t bytes) {
    const std::uint64_t limit = largest_possible_buffer();
    if (bytes > limit) throw BufferTooLarge(purpose, bytes, limit);
}

}  // namespace quarn::imagediff
