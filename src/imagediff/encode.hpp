#pragma once
// PNG encoding of an 8-bit RGBA canvas: IHDR, IDAT, IEND only, the Sub filter
// on every row and libdeflate's fastest level, or stored DEFLATE blocks with
// unfiltered rows where compression would make the data larger.
// Tests: tests/cpp/imagediff/encode_test.cpp, tests/test_diff_png.py.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core_error.hpp"
#include "imagediff/bytes.hpp"

namespace quarn::imagediff {

// The canvas as the encoder wants it: `height` rows of 1 + 4 * width bytes,
// each row's first byte reserved for its filter type and the pixels after it.
// The encoder filters it in place, so it is consumed by encode_png.
struct Canvas {
    Bytes rows;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::size_t stride() const { return 1 + std::size_t{width} * 4; }
};

// Bytes of the zlib stream of the stored form for n bytes of rows with their
// filter bytes: header, 5 bytes per block of at most 65,535, Adler-32.
std::size_t stored_stream_size(std::size_t n);

// Writes the zlib stream of the stored form of `rows` (n bytes) to `out`,
// which must hold stored_stream_size(n) bytes.
void write_stored_stream(const std::uint8_t* rows, std::size_t n, std::uint8_t* out);

// The whole PNG file: signature, IHDR, the stream cut into IDAT chunks of at
// most `max_idat` bytes, IEND. `max_idat` is the PNG standard's chunk limit
// except in tests.
Bytes write_png(std::uint32_t width, std::uint32_t height, std::string_view stream,
                std::size_t max_idat = 0x7fffffff);

// Encodes the canvas; the rows are left filtered (or not) as written.
Result<Bytes> encode_png(Canvas& canvas);

}  // namespace quarn::imagediff
