#pragma once
// The image diff: two PNG files compared on one canvas within a per-channel
// tolerance, painted and encoded as a PNG file.
// Tests: tests/test_diff_png.py.

#include <cstdint>
#include <string_view>
#include <utility>

#include "core_error.hpp"
#include "imagediff/bytes.hpp"

namespace quarn::imagediff {

// Fields in the order of the Python result dict.
struct DiffOutcome {
    std::pair<std::uint32_t, std::uint32_t> before_size;  // width, height
    std::pair<std::uint32_t, std::uint32_t> after_size;
    std::uint64_t changed_pixels = 0;
    std::uint64_t total_pixels = 0;
    Bytes diff_png;  // a complete PNG file
};

Result<DiffOutcome> diff_png(std::string_view before, std::string_view after,
                             std::uint8_t tolerance);

}  // namespace quarn::imagediff
