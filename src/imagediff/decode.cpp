// PNG decoding to RGBA: chunk walk with CRC rules, zlib streaming inflate,
// row unfiltering, Adam7 and expansion of every colour type to 8-bit RGBA.
// Tests: tests/test_diff_png.py.
//
// Why our own layer and not a PNG library: see docs/imagediff.md.

#include "imagediff/decode.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quarn::imagediff {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7fffffff;

// DEFLATE cannot produce more than 1032 bytes per input byte (a 258-byte match
// coded in two one-bit codes). An image whose filtered rows need more than
// that from the bytes left in the file can never be completed, so its pixel
// buffer is not allocated; its rows are still checked until the data fails.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 1 << 16;

constexpr std::uint32_t chunk_type(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}
constexpr std::uint32_t kIHDR = chunk_type("IHDR");
constexpr std::uint32_t kPLTE = chunk_type("PLTE");
constexpr std::uint32_t kIDAT = chunk_type("IDAT");
constexpr std::uint32_t kIEND = chunk_type("IEND");
constexpr std::uint32_t kTRNS = chunk_type("tRNS");

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
unsigned be16(const std::uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

// Ancillary chunks have a lower-case first letter (bit 5 set).
bool is_critical(std::uint32_t type) { return (type & 0x20000000u) == 0; }

// The chunk type as text, with bytes that are not letters escaped.
std::string type_name(std::uint32_t type) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        auto c = static_cast<unsigned char>(type >> shift);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

enum ColorType : std::uint8_t { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

unsigned channels(std::uint8_t color) {
    switch (color) {
        case Grey:
        case Indexed:
            return 1;
        case GreyAlpha:
            return 2;
        case Rgb:
            return 3;
        default:
            return 4;
    }
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t color = 0;
    std::uint8_t interlace = 0;
};

// One Adam7 pass, or the whole image for a non-interlaced file.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
    std::uint32_t width = 0;    // pixels per row of this pass
    std::uint32_t height = 0;   // rows of this pass
    std::size_t row_bytes = 0;  // without the filter byte
};

constexpr std::array<std::array<std::uint32_t, 4>, 7> kAdam7 = {{{0, 0, 8, 8},
                                                                 {4, 0, 8, 8},
                                                                 {0, 4, 4, 8},
                                                                 {2, 0, 4, 4},
                                                                 {0, 2, 2, 4},
                                                                 {1, 0, 2, 2},
                                                                 {0, 1, 1, 2}}};

class Decoder {
  public:
    Decoder(std::string_view bytes, std::string_view label)
        : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())),
          size_(bytes.size()),
          label_(label) {}
    ~Decoder() {
        if (inflating_) inflateEnd(&zs_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool run();
    const std::string& error() const { return error_; }
    DecodedImage take() { return DecodedImage{std::move(rgba_), header_.width, header_.height}; }

  private:
    struct Chunk {
        std::uint32_t type = 0;
        std::uint32_t length = 0;
        const std::uint8_t* data = nullptr;
        bool crc_ok = true;
    };

    bool fail(std::string text) {
        error_ = std::move(text);
        return false;
    }
    bool check_signature();
    bool read_chunk_header(Chunk& c);
    bool read_chunk_body(Chunk& c);
    bool read_header(const Chunk& c);
    bool read_palette(const Chunk& c);
    bool read_transparency(const Chunk& c);
    bool start_image();
    bool feed(const std::uint8_t* in, std::size_t n);
    bool finish_row();
    bool unfilter_row();
    void expand_row(const std::uint8_t* src, std::uint32_t n, std::uint8_t* dst,
                    std::size_t step) const;
    void next_pass(std::size_t first);

    const std::uint8_t* data_;
    std::size_t size_;
    std::string_view label_;  // names the input in the message of BufferTooLarge
    std::size_t pos_ = 0;
    std::uint64_t kept_ = 0;
    std::string error_;

    Header header_;
    bool have_palette_ = false;
    std::array<std::uint8_t, 256 * 4> palette_{};  // RGBA per index, after tRNS
    std::size_t palette_entries_ = 0;
    std::vector<std::uint8_t> trns_;  // raw tRNS data, applied at the first IDAT
    bool have_trns_ = false;

    // Image data state.
    z_stream zs_{};
    bool inflating_ = false;
    std::vector<Pass> passes_;
    std::size_t pass_ = 0;
    std::uint32_t row_ = 0;
    std::vector<std::uint8_t> cur_, prev_;  // filter byte + row bytes
    std::size_t filled_ = 0;
    bool first_row_ = true;  // no previous row in this pass
    bool done_ = false;
    bool store_ = false;
    Bytes rgba_;
    unsigned bits_per_pixel_ = 0;
    unsigned filter_bpp_ = 1;
    std::uint16_t trns_key_[3] = {0, 0, 0};
};

bool Decoder::check_signature() {
    std::size_t n = std::min<std::size_t>(size_, 8);
    if (std::memcmp(data_, kSignature, n) != 0) return fail("Invalid PNG signature.");
    if (size_ < 8) return fail("unexpected end of file");
    pos_ = 8;
    return true;
}

bool Decoder::read_chunk_header(Chunk& c) {
    if (size_ - pos_ < 8) return fail("unexpected end of file");
    c.length = be32(data_ + pos_);
    c.type = be32(data_ + pos_ + 4);
    pos_ += 8;
    if (c.length > kMaxChunkLength) return fail("invalid chunk length");
    return true;
}

// Reads the data and CRC of the chunk whose header was just read. A CRC
// mismatch fails a critical chunk and marks an ancillary one to be ignored.
bool Decoder::read_chunk_body(Chunk& c) {
    if (c.type != kIDAT) {
        kept_ += c.length;
        if (kept_ > kKeptChunkLimit) return fail("limits are exceeded");
    }
    if (size_ - pos_ < std::size_t{c.length} + 4) return fail("unexpected end of file");
    c.data = data_ + pos_;
    std::uint32_t stored = be32(data_ + pos_ + c.length);
    std::uint8_t type_bytes[4] = {std::uint8_t(c.type >> 24), std::uint8_t(c.type >> 16),
                                  std::uint8_t(c.type >> 8), std::uint8_t(c.type)};
    uLong crc = crc32(0L, type_bytes, 4);
    crc = crc32(crc, c.data, c.length);
    pos_ += std::size_t{c.length} + 4;
    c.crc_ok = stored == crc;
    if (!c.crc_ok && is_critical(c.type)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "CRC error: expected 0x%x have 0x%x while decoding ", stored,
                      static_cast<unsigned>(crc));
        return fail(buf + type_name(c.type) + " chunk.");
    }
    return true;
}

bool Decoder::read_header(const Chunk& c) {
    if (c.type != kIHDR) return fail("first chunk is not IHDR");
    if (c.length != 13) return fail("IHDR chunk has the wrong length");
    Header& h = header_;
    h.width = be32(c.data);
    h.height = be32(c.data + 4);
    h.depth = c.data[8];
    h.color = c.data[9];
    h.interlace = c.data[12];
    if (h.width == 0 || h.height == 0 || h.width > kMaxChunkLength || h.height > kMaxChunkLength)
        return fail("Invalid image dimensions");
    bool depth_ok = false;
    switch (h.color) {
        case Grey:
            depth_ok =
                h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
            break;
        case Indexed:
            depth_ok = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
            break;
        case Rgb:
        case GreyAlpha:
        case Rgba:
            depth_ok = h.depth == 8 || h.depth == 16;
            break;
        default:
            return fail("invalid color type " + std::to_string(h.color));
    }
    if (!depth_ok) {
        return fail("invalid bit depth " + std::to_string(h.depth) + " for color type " +
                    std::to_string(h.color));
    }
    if (c.data[10] != 0) return fail("unknown compression method");
    if (c.data[11] != 0) return fail("unknown filter method");
    if (h.interlace > 1) return fail("unknown interlace method");
    return true;
}

bool Decoder::read_palette(const Chunk& c) {
    // A palette in a truecolour image is only a suggestion for display.
    if (header_.color != Indexed) return true;
    if (have_palette_) return fail("duplicate PLTE chunk");
    if (c.length == 0 || c.length % 3 != 0 || c.length > 256 * 3)
        return fail("invalid PLTE chunk length");
    have_palette_ = true;
    palette_entries_ = c.length / 3;
    for (std::size_t i = 0; i < palette_entries_; ++i) {
        std::memcpy(&palette_[i * 4], c.data + i * 3, 3);
        palette_[i * 4 + 3] = 255;
    }
    // Indexes past the palette give opaque black.
    for (std::size_t i = palette_entries_; i < 256; ++i) {
        palette_[i * 4] = palette_[i * 4 + 1] = palette_[i * 4 + 2] = 0;
        palette_[i * 4 + 3] = 255;
    }
    return true;
}

bool Decoder::read_transparency(const Chunk& c) {
    if (header_.color == GreyAlpha)
        return fail("Transparency chunk found for color type GrayscaleAlpha.");
    if (header_.color == Rgba) return fail("Transparency chunk found for color type Rgba.");
    if (have_trns_) return true;  // only the first one counts
    if (header_.color == Grey && c.length != 2) return true;
    if (header_.color == Rgb && c.length != 6) return true;
    if (header_.color == Indexed && c.length > 256) return true;
    have_trns_ = true;
    trns_.assign(c.data, c.data + c.length);
    return true;
}

bool Decoder::start_image() {
    const Header& h = header_;
    if (h.color == Indexed) {
        if (!have_palette_) return fail("missing PLTE chunk for an indexed image");
        // A tRNS chunk longer than the palette is ignored: every entry stays opaque.
        if (have_trns_ && trns_.size() <= palette_entries_) {
            for (std::size_t i = 0; i < trns_.size(); ++i) palette_[i * 4 + 3] = trns_[i];
        }
    } else if (have_trns_) {
        for (unsigned i = 0; i < trns_.size() / 2; ++i) trns_key_[i] = be16(&trns_[i * 2]);
    }

    bits_per_pixel_ = channels(h.color) * h.depth;
    filter_bpp_ = std::max(1u, bits_per_pixel_ / 8);
    std::uint64_t raw_needed = 0;  // all filtered rows with their filter bytes
    auto add_pass = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t dx, std::uint32_t dy) {
        Pass p{x0, y0, dx, dy};
        if (h.width <= x0 || h.height <= y0) return;  // an empty pass has no data
        p.width = (h.width - x0 + dx - 1) / dx;
        p.height = (h.height - y0 + dy - 1) / dy;
        p.row_bytes = static_cast<std::size_t>((std::uint64_t{p.width} * bits_per_pixel_ + 7) / 8);
        raw_needed += std::uint64_t{p.height} * (p.row_bytes + 1);
        passes_.push_back(p);
    };
    if (h.interlace) {
        for (const auto& a : kAdam7) add_pass(a[0], a[1], a[2], a[3]);
    } else {
        add_pass(0, 0, 1, 1);
    }

    // Width and height are below 2^31, so none of these products overflows
    // 64 bits; the check guards narrower size_t.
    std::uint64_t pixels = std::uint64_t{h.width} * h.height;
    if (pixels > SIZE_MAX / 4) return fail("limits are exceeded");
    std::uint64_t left = size_ - pos_;
    store_ = raw_needed <= left * kMaxInflateRatio + kInflateSlack;
    if (store_) rgba_ = Bytes::uninitialized(pixels * 4, std::string(label_) + " image's pixels");

    if (inflateInit(&zs_) != Z_OK) return fail("out of memory");
    inflating_ = true;
    // The Adler-32 checksum at the end of the image data is not verified.
    inflateValidate(&zs_, 0);
    pass_ = 0;
    row_ = 0;
    first_row_ = true;
    filled_ = 0;
    return true;
}

// row[i] += up[i] for n bytes, eight at a time: the low seven bits of each
// byte are added without carrying into the next byte, the top bits by xor.
void add_up(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
    constexpr std::uint64_t kLow = 0x7f7f7f7f7f7f7f7full;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, row + i, 8);
        std::memcpy(&b, up + i, 8);
        std::uint64_t sum = ((a & kLow) + (b & kLow)) ^ ((a ^ b) & ~kLow);
        std::memcpy(row + i, &sum, 8);
    }
    for (; i < n; ++i) row[i] = std::uint8_t(row[i] + up[i]);
}

// Filtered rows are unfiltered in place in cur_; prev_ is the previous row of
// the same pass (absent for a pass's first row, where it counts as zeros).
bool Decoder::unfilter_row() {
    std::uint8_t* row = cur_.data() + 1;
    const std::size_t n = passes_[pass_].row_bytes;
    const std::size_t bpp = filter_bpp_;
    const std::uint8_t* up = first_row_ ? nullptr : prev_.data() + 1;
    switch (cur_[0]) {
        case 0:
            break;
        case 1:
            for (std::size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
            break;
        case 2:
            if (up) add_up(row, up, n);
            break;
        case 3:
            if (up) {
                for (std::size_t i = 0; i < std::min(bpp, n); ++i)
                    row[i] = std::uint8_t(row[i] + (up[i] >> 1));
                for (std::size_t i = bpp; i < n; ++i)
                    row[i] = std::uint8_t(row[i] + ((unsigned(row[i - bpp]) + up[i]) >> 1));
            } else {
                for (std::size_t i = bpp; i < n; ++i)
                    row[i] = std::uint8_t(row[i] + (row[i - bpp] >> 1));
            }
            break;
        case 4:
            if (up) {
                for (std::size_t i = 0; i < std::min(bpp, n); ++i)
                    row[i] = std::uint8_t(row[i] + up[i]);
                for (std::size_t i = bpp; i < n; ++i) {
                    int a = row[i - bpp], b = up[i], c = up[i - bpp];
                    int p = a + b - c;
                    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    row[i] = std::uint8_t(row[i] + pred);
                }
            } else {
                // With a zero row above, the Paeth predictor is the left byte.
                for (std::size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
            }
            break;
        default:
            return fail("invalid filter type " + std::to_string(cur_[0]));
    }
    return true;
}

// Brings n pixels of one unfiltered row to RGBA, writing a pixel every `step`
// bytes of dst (4 for a full row, 4 * the Adam7 step for a pass row).
void Decoder::expand_row(const std::uint8_t* src, std::uint32_t n, std::uint8_t* dst,
                         std::size_t step) const {
    const Header& h = header_;
    const bool key = have_trns_;
    auto put = [](std::uint8_t* d, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = a;
    };
    if (h.depth < 8) {
        const unsigned bits = h.depth;
        const unsigned mask = (1u << bits) - 1;
        const unsigned scale = bits == 1 ? 255 : bits == 2 ? 85 : 17;
        for (std::uint32_t i = 0; i < n; ++i, dst += step) {
            std::size_t bit = std::size_t{i} * bits;
            unsigned s = (src[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
            if (h.color == Indexed) {
                std::memcpy(dst, &palette_[s * 4], 4);
            } else {
                auto g = std::uint8_t(s * scale);
                put(dst, g, g, g, key && s == trns_key_[0] ? 0 : 255);
            }
        }
        return;
    }
    const bool wide = h.depth == 16;
    switch (h.color) {
        case Grey:
            for (std::uint32_t i = 0; i < n; ++i, dst += step) {
                unsigned s = wide ? be16(src + i * 2) : src[i];
                auto g = wide ? src[i * 2] : src[i];
                put(dst, g, g, g, key && s == trns_key_[0] ? 0 : 255);
            }
            break;
        case Rgb:
            if (!wide && !key) {
                for (std::uint32_t i = 0; i < n; ++i, dst += step, src += 3)
                    put(dst, src[0], src[1], src[2], 255);
            } else if (!wide) {
                for (std::uint32_t i = 0; i < n; ++i, dst += step, src += 3) {
                    bool clear = key && src[0] == trns_key_[0] && src[1] == trns_key_[1] &&
                                 src[2] == trns_key_[2];
                    put(dst, src[0], src[1], src[2], clear ? 0 : 255);
                }
            } else {
                for (std::uint32_t i = 0; i < n; ++i, dst += step, src += 6) {
                    bool clear = key && be16(src) == trns_key_[0] &&
                                 be16(src + 2) == trns_key_[1] && be16(src + 4) == trns_key_[2];
                    put(dst, src[0], src[2], src[4], clear ? 0 : 255);
                }
            }
            break;
        case Indexed:
            for (std::uint32_t i = 0; i < n; ++i, dst += step)
                std::memcpy(dst, &palette_[std::size_t{src[i]} * 4], 4);
            break;
        case GreyAlpha:
            for (std::uint32_t i = 0; i < n; ++i, dst += step) {
                std::uint8_t g = wide ? src[i * 4] : src[i * 2];
                std::uint8_t a = wide ? src[i * 4 + 2] : src[i * 2 + 1];
                put(dst, g, g, g, a);
            }
            break;
        default:  // RGBA
            if (!wide && step == 4) {
                std::memcpy(dst, src, std::size_t{n} * 4);
            } else if (!wide) {
                for (std::uint32_t i = 0; i < n; ++i, dst += step) std::memcpy(dst, src + i * 4, 4);
            } else {
                for (std::uint32_t i = 0; i < n; ++i, dst += step, src += 8)
                    put(dst, src[0], src[2], src[4], src[6]);
            }
            break;
    }
}

// Moves to the first non-empty pass at or after `first`.
void Decoder::next_pass(std::size_t first) {
    pass_ = first;
    row_ = 0;
    first_row_ = true;
    if (pass_ >= passes_.size()) done_ = true;
}

bool Decoder::finish_row() {
    const Pass& p = passes_[pass_];
    if (!unfilter_row()) return false;
    if (store_) {
        std::size_t y = std::size_t{p.y0} + std::size_t{row_} * p.dy;
        std::uint8_t* dst = rgba_.data.get() + (y * header_.width + p.x0) * 4;
        expand_row(cur_.data() + 1, p.width, dst, std::size_t{p.dx} * 4);
    }
    std::swap(cur_, prev_);
    first_row_ = false;
    filled_ = 0;
    if (++row_ == p.height) next_pass(pass_ + 1);
    return true;
}

// Inflates image data into rows. Row buffers grow with the data actually
// inflated, so a header that claims huge rows costs nothing until the data
// backs the claim.
bool Decoder::feed(const std::uint8_t* in, std::size_t n) {
    zs_.next_in = const_cast<Bytef*>(in);
    zs_.avail_in = static_cast<uInt>(n);  // n < 2^31
    while (!done_) {
        const std::size_t row_len = passes_[pass_].row_bytes + 1;
        if (cur_.size() < row_len && filled_ == cur_.size()) {
            std::size_t grow = std::max<std::size_t>(cur_.size(), std::size_t{1} << 16);
            cur_.resize(std::min(row_len, cur_.size() + grow));
        }
        std::size_t room = std::min(cur_.size(), row_len) - filled_;
        zs_.next_out = cur_.data() + filled_;
        zs_.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
        uInt before = zs_.avail_out;
        int ret = inflate(&zs_, Z_NO_FLUSH);
        filled_ += before - zs_.avail_out;
        if (filled_ == row_len) {
            if (!finish_row()) return false;
            continue;
        }
        switch (ret) {
            case Z_OK:
                if (zs_.avail_out == 0) continue;  // the row buffer was full, grow it
                return true;                       // all input used
            case Z_BUF_ERROR:
                return true;  // no progress possible without more input
            case Z_STREAM_END:
                return fail("IDAT or fDAT chunk does not have enough data for image.");
            case Z_NEED_DICT:
                return fail("Corrupt deflate stream. preset dictionary not allowed");
            case Z_DATA_ERROR:
                return fail(std::string("Corrupt deflate stream. ") +
                            (zs_.msg ? zs_.msg : "invalid data"));
            default:
                return fail("out of memory");
        }
    }
    return true;
}

bool Decoder::run() {
    if (!check_signature()) return false;
    Chunk c;
    if (!read_chunk_header(c) || !read_chunk_body(c) || !read_header(c)) return false;

    // Chunks up to the image data.
    for (;;) {
        if (!read_chunk_header(c)) return false;
        if (c.type == kIDAT) break;
        if (!read_chunk_body(c)) return false;
        if (!c.crc_ok) continue;  // an ancillary chunk with a bad CRC is ignored
        if (c.type == kPLTE) {
            if (!read_palette(c)) return false;
        } else if (c.type == kTRNS) {
            if (!read_transparency(c)) return false;
        } else if (c.type == kIHDR) {
            return fail("duplicate IHDR chunk");
        } else if (c.type == kIEND) {
            return fail("no IDAT chunk before IEND");
        } else if (is_critical(c.type)) {
            return fail("unknown critical chunk " + type_name(c.type));
        }
    }

    if (!start_image()) return false;
    next_pass(0);
    // IDAT chunks until the image is complete; then only the header of the
    // chunk that follows is read.
    for (;;) {
        if (!read_chunk_body(c)) return false;
        if (!feed(c.data, c.length)) return false;
        if (done_) {
            // The next chunk's length and type are read but not judged.
            if (size_ - pos_ < 8) return fail("unexpected end of file");
            // An image whose pixel buffer was not allocated cannot have
            // completed; should it ever, it is refused rather than returned
            // without pixels.
            return store_ || fail("limits are exceeded");
        }
        if (!read_chunk_header(c)) return false;
        if (c.type != kIDAT) return fail("IDAT or fDAT chunk does not have enough data for image.");
    }
}

}  // namespace

Result<DecodedImage> decode(std::string_view bytes, std::string_view label) {
    Decoder d(bytes, label);
    if (!d.run()) {
        return CoreError(CoreError::Image,
                         std::string(label) + " image is not a readable PNG: " + d.error());
    }
    return d.take();
}

}  // namespace quarn::imagediff
