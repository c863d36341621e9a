// PNG encoding of the diff canvas: Sub-filtered rows compressed by
// libdeflate's level 1, or the stored form when that would be shorter.
// Tests: tests/cpp/imagediff/encode_test.cpp, tests/test_diff_png.py.

#include "imagediff/encode.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quarn::imagediff {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kStoredBlock = 65535;

void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// Writes one chunk at p and returns the byte after it.
std::uint8_t* put_chunk(std::uint8_t* p, const char* type, const std::uint8_t* data,
                        std::size_t n) {
    put32(p, static_cast<std::uint32_t>(n));
    std::memcpy(p + 4, type, 4);
    if (n) std::memcpy(p + 8, data, n);
    std::uint32_t crc = libdeflate_crc32(0, p + 4, 4 + n);
    put32(p + 8 + n, crc);
    return p + 12 + n;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Each byte minus the byte of the pixel to its left, from the right end so the
// row can be filtered in place.
void sub_filter(std::uint8_t* rows, std::size_t stride, std::uint32_t height) {
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* r = rows + std::size_t{y} * stride;
        r[0] = 1;
        for (std::size_t i = stride - 1; i >= 5; --i) r[i] = std::uint8_t(r[i] - r[i - 4]);
    }
}

void undo_sub_filter(std::uint8_t* rows, std::size_t stride, std::uint32_t height) {
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* r = rows + std::size_t{y} * stride;
        r[0] = 0;
        for (std::size_t i = 5; i < stride; ++i) r[i] = std::uint8_t(r[i] + r[i - 4]);
    }
}

}  // namespace

std::size_t stored_stream_size(std::size_t n) {
    return n + 5 * ((n + kStoredBlock - 1) / kStoredBlock) + 6;
}

void write_stored_stream(const std::uint8_t* rows, std::size_t n, std::uint8_t* out) {
    *out++ = 0x78;
    *out++ = 0x01;
    std::size_t at = 0;
    do {
        std::size_t len = std::min(kStoredBlock, n - at);
        *out++ = at + len == n ? 1 : 0;  // BFINAL on the last block, BTYPE 00
        out[0] = std::uint8_t(len);
        out[1] = std::uint8_t(len >> 8);
        out[2] = std::uint8_t(~len);
        out[3] = std::uint8_t(~len >> 8);
        std::memcpy(out + 4, rows + at, len);
        out += 4 + len;
        at += len;
    } while (at < n);
    put32(out, libdeflate_adler32(1, rows, n));
}

Bytes write_png(std::uint32_t width, std::uint32_t height, std::string_view stream,
                std::size_t max_idat) {
    const std::size_t pieces = std::max<std::size_t>(1, (stream.size() + max_idat - 1) / max_idat);
    Bytes out = Bytes::uninitialized(8 + 25 + 12 * pieces + stream.size() + 12, "the diff PNG");
    std::uint8_t* p = out.data.get();
    std::memcpy(p, kSignature, 8);
    std::uint8_t ihdr[13];
    put32(ihdr, width);
    put32(ihdr + 4, height);
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 6;   // colour type RGBA
    ihdr[10] = 0;  // compression method
    ihdr[11] = 0;  // filter method
    ihdr[12] = 0;  // no interlacing
    p = put_chunk(p + 8, "IHDR", ihdr, 13);
    const auto* s = reinterpret_cast<const std::uint8_t*>(stream.data());
    std::size_t at = 0;
    do {
        std::size_t len = std::min(max_idat, stream.size() - at);
        p = put_chunk(p, "IDAT", s + at, len);
        at += len;
    } while (at < stream.size());
    put_chunk(p, "IEND", nullptr, 0);
    return out;
}

Result<Bytes> encode_png(Canvas& canvas) {
    const std::size_t stride = canvas.stride();
    if (canvas.height != 0 && stride > SIZE_MAX / 2 / canvas.height)
        return CoreError(CoreError::Image, "could not write the diff image: image too large");
    const std::size_t n = stride * canvas.height;
    std::uint8_t* rows = canvas.rows.data.get();
    const std::size_t stored = stored_stream_size(n);

    sub_filter(rows, stride, canvas.height);
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor) {
        return CoreError(CoreError::Image, "could not write the diff image: out of memory");
    }
    // A compressed stream that does not fit in the stored form's size is
    // longer than it, and libdeflate then reports 0.
    Bytes stream = Bytes::uninitialized(stored, "the compressed diff image");
    std::size_t len =
        libdeflate_zlib_compress(compressor.get(), rows, n, stream.data.get(), stored);
    if (len == 0) {
        undo_sub_filter(rows, stride, canvas.height);
        write_stored_stream(rows, n, stream.data.get());
        len = stored;
    }
    return write_png(canvas.width, canvas.height,
                     std::string_view(reinterpret_cast<const char*>(stream.data.get()), len));
}

}  // namespace quarn::imagediff
