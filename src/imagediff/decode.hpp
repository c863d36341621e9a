#pragma once
// PNG decoding to 8-bit RGBA: the image diff's only way in for pixels.
// Tests: tests/test_diff_png.py.

#include <cstdint>
#include <string_view>

#include "core_error.hpp"
#include "imagediff/bytes.hpp"

namespace quarn::imagediff {

// One decoded image: rows top to bottom, four bytes (R, G, B, A) a pixel.
// rgba.size == width * height * 4; width and height are at least 1.
struct DecodedImage {
    Bytes rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The most chunk data (every chunk other than IDAT) the decoder reads and
// keeps before it gives up with "limits are exceeded".
inline constexpr std::uint64_t kKeptChunkLimit = 64ull << 20;

// Decodes the first image of a PNG file. `label` names the input in the
// error message ("before" or "after").
Result<DecodedImage> decode(std::string_view bytes, std::string_view label);

}  // namespace quarn::imagediff
