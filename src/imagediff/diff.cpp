// The image diff: both images decoded, compared and painted in one pass over
// the canvas, then encoded.
// Tests: tests/test_diff_png.py.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "imagediff/decode.hpp"
#include "imagediff/encode.hpp"
#include "imagediff/imagediff.hpp"

namespace quarn::imagediff {
namespace {

constexpr std::uint8_t kChanged[4] = {225, 29, 116, 255};

// The faded value of channel c at alpha a: composited over white, then moved
// into 190..255. Integer arithmetic, every division rounding down.
constexpr std::uint8_t fade(unsigned c, unsigned a) {
    unsigned q = (c * a + (255 - a) * 255) / 255;
    return static_cast<std::uint8_t>((65 * q + 190 * 255) / 255);
}

// fade() for every (alpha, channel) pair, indexed [a * 256 + c].
struct FadeTable {
    std::array<std::uint8_t, 256 * 256> v;
    FadeTable() {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned c = 0; c < 256; ++c) v[a * 256 + c] = fade(c, a);
    }
};

const std::uint8_t* fade_table() {
    static const FadeTable table;
    return table.v.data();
}

static_assert(fade(100, 128) == 235 && fade(50, 128) == 228 && fade(200, 128) == 247);
static_assert(fade(0, 255) == 190 && fade(255, 255) == 255 && fade(17, 0) == 255);

inline void paint_faded(const std::uint8_t* table, std::uint8_t* dst, const std::uint8_t* px) {
    const std::uint8_t* t = table + std::size_t{px[3]} * 256;
    dst[0] = t[px[0]];
    dst[1] = t[px[1]];
    dst[2] = t[px[2]];
    dst[3] = 255;
}

inline bool within(const std::uint8_t* a, const std::uint8_t* b, unsigned tolerance) {
    for (int i = 0; i < 4; ++i) {
        int d = int(a[i]) - int(b[i]);
        if (unsigned(d < 0 ? -d : d) > tolerance) return false;
    }
    return true;
}

// Paints n changed pixels and returns n.
inline std::uint64_t paint_changed(std::uint8_t* dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) std::memcpy(dst + i * 4, kChanged, 4);
    return n;
}

}  // namespace

Result<DiffOutcome> diff_png(std::string_view before, std::string_view after,
                             std::uint8_t tolerance) {
    auto b = decode(before, "before");
    if (!b) return b.error();
    auto a = decode(after, "after");
    if (!a) return a.error();
    DecodedImage bi = std::move(b.value());
    DecodedImage ai = std::move(a.value());

    Canvas canvas;
    canvas.width = std::max(bi.width, ai.width);
    canvas.height = std::max(bi.height, ai.height);
    const std::size_t stride = canvas.stride();
    // Below 2^33 bytes a row and 2^31 rows: the product fits 64 bits. A canvas
    // larger than the machine's memory fails with BufferTooLarge, even when
    // both images are small (a wide one and a tall one).
    char purpose[64];
    std::snprintf(purpose, sizeof purpose, "the %u x %u diff canvas", unsigned(canvas.width),
                  unsigned(canvas.height));
    canvas.rows = Bytes::uninitialized(std::uint64_t{stride} * canvas.height, purpose);

    // Per row: the span both images cover is compared, the rest is changed.
    std::uint64_t changed = 0;
    const std::uint8_t* table = fade_table();
    const std::uint32_t common_w = std::min(bi.width, ai.width);
    const std::uint32_t common_h = std::min(bi.height, ai.height);
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        std::uint8_t* out = canvas.rows.data.get() + std::size_t{y} * stride + 1;
        std::uint32_t x = 0;
        if (y < common_h) {
            const std::uint8_t* pb = bi.rgba.data.get() + std::size_t{y} * bi.width * 4;
            const std::uint8_t* pa = ai.rgba.data.get() + std::size_t{y} * ai.width * 4;
            for (; x < common_w; ++x, pb += 4, pa += 4, out += 4) {
                if (std::memcmp(pb, pa, 4) == 0 || within(pb, pa, tolerance)) {
                    paint_faded(table, out, pa);
                } else {
                    std::memcpy(out, kChanged, 4);
                    ++changed;
                }
            }
        }
        changed += paint_changed(out, canvas.width - x);
    }

    DiffOutcome outcome;
    outcome.before_size = {bi.width, bi.height};
    outcome.after_size = {ai.width, ai.height};
    outcome.changed_pixels = changed;
    outcome.total_pixels = std::uint64_t{canvas.width} * canvas.height;
    // The decoded images are released before encoding to keep the peak low.
    bi.rgba = Bytes{};
    ai.rgba = Bytes{};
    auto png = encode_png(canvas);
    if (!png) return png.error();
    outcome.diff_png = std::move(png.value());
    return outcome;
}

}  // namespace quarn::imagediff
