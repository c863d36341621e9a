// The diff image encoder's pieces that Python cannot reach directly: the
// stored form's exact layout, IDAT splitting and the choice between the two
// forms. The rest of the encoder is tested through diff_png in Python.

#include "imagediff/encode.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace quarn::imagediff {
namespace {

// Reads a big-endian 32-bit integer, the byte order PNG uses for chunk lengths and CRCs.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Inflates a zlib stream, verifying its Adler-32; fails the test on error.
std::vector<std::uint8_t> inflate_all(const std::uint8_t* data, std::size_t n, std::size_t out_n) {
    // The spare byte means a result longer than `out_n` is not quietly cut to the expected size.
    // It shows up instead as a length mismatch in the later comparison, or as a non-Z_OK return.
    std::vector<std::uint8_t> out(out_n + 1);
    uLongf len = out.size();
    int ret = uncompress(out.data(), &len, data, n);
    EXPECT_EQ(ret, Z_OK);
    out.resize(len);
    return out;
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Walks the chunks that follow the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type,
// the data, then a CRC over the type and data, hence the step of 12 + len. Ending exactly at
// png.size shows that no bytes trail the last chunk.
std::vector<Chunk> chunks_of(const Bytes& png) {
    const std::uint8_t* p = png.data.get();
    EXPECT_EQ(std::memcmp(p, "\x89PNG\r\n\x1a\n", 8), 0);
    std::vector<Chunk> out;
    std::size_t pos = 8;
    while (pos < png.size) {
        std::uint32_t len = be32(p + pos);
        Chunk c{std::string(reinterpret_cast<const char*>(p + pos + 4), 4),
                std::vector<std::uint8_t>(p + pos + 8, p + pos + 8 + len)};
        EXPECT_EQ(be32(p + pos + 8 + len), crc32(0, p + pos + 4, len + 4)) << c.type;
        out.push_back(std::move(c));
        pos += 12 + len;
    }
    EXPECT_EQ(pos, png.size);
    return out;
}

// Joins every IDAT payload in file order, because one zlib stream may be spread over several
// chunks.
std::vector<std::uint8_t> idat_stream(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> s;
    for (const auto& c : chunks)
        if (c.type == "IDAT") s.insert(s.end(), c.data.begin(), c.data.end());
    return s;
}

// The size is n, plus 5 header bytes per stored block of at most 65535 bytes, plus 6 for the zlib
// header and Adler-32 trailer. So 65536 bytes need two blocks (10), and 3 * 65535 + 1 bytes need
// four blocks (20).
TEST(StoredStream, SizeFormula) {
    EXPECT_EQ(stored_stream_size(5), 5u + 5 + 6);
    EXPECT_EQ(stored_stream_size(65535), 65535u + 5 + 6);
    EXPECT_EQ(stored_stream_size(65536), 65536u + 10 + 6);
    EXPECT_EQ(stored_stream_size(3 * 65535 + 1), 3u * 65535 + 1 + 20 + 6);
}

class StoredStreamLayout : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StoredStreamLayout, InflatesBackWithBlocksOf65535) {
    const std::size_t n = GetParam();
    std::vector<std::uint8_t> rows(n);
    // A pattern that does not simply repeat, so a block written at the wrong offset would change
    // the inflated bytes.
    for (std::size_t i = 0; i < n; ++i) rows[i] = std::uint8_t(i * 7 + (i >> 9));
    std::vector<std::uint8_t> out(stored_stream_size(n));
    write_stored_stream(rows.data(), n, out.data());
    EXPECT_EQ(out[0], 0x78);
    EXPECT_EQ(out[1], 0x01);
    // Walk the blocks: each is BFINAL/BTYPE, LEN, NLEN, then LEN bytes.
    std::size_t pos = 2, total = 0;
    for (;;) {
        std::size_t len = out[pos + 1] | out[pos + 2] << 8;
        // NLEN must be the ones' complement of LEN in the low 16 bits.
        EXPECT_EQ((out[pos + 3] | out[pos + 4] << 8), (~len & 0xffff));
        total += len;
        bool last = out[pos] == 1;
        // Only the block that brings the running total to n may carry the final flag. Every
        // earlier block must be a full 65535 bytes with a flag byte of 0.
        EXPECT_EQ(last, total == n);
        if (!last) {
            EXPECT_EQ(out[pos], 0);
            EXPECT_EQ(len, 65535u);
        }
        pos += 5 + len;
        if (last) break;
    }
    // After the last block, only the 4-byte Adler-32 may remain.
    EXPECT_EQ(pos + 4, out.size());
    EXPECT_EQ(inflate_all(out.data(), out.size(), n), rows);
}

// Sizes on both sides of each block boundary. 200001 ends in a partial fourth block: three full
// blocks cover 196605 bytes, leaving 3396.
INSTANTIATE_TEST_SUITE_P(Sizes, StoredStreamLayout,
                         ::testing::Values(5, 65534, 65535, 65536, 2 * 65535, 200001));

TEST(WritePng, CutsTheStreamIntoIdatChunksOfTheLimit) {
    std::string stream = "0123456789abcdefghijklmnopqrstuvw";  // 33 bytes
    // With a limit of 10, the 33-byte stream becomes IDAT chunks of 10, 10, 10 and 3 bytes.
    // Together with IHDR and IEND that makes six chunks.
    Bytes png = write_png(3, 2, stream, 10);
    auto chunks = chunks_of(png);
    ASSERT_EQ(chunks.size(), 6u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    const std::vector<std::uint8_t> ihdr = {0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0};
    EXPECT_EQ(chunks[0].data, ihdr);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(chunks[i].type, "IDAT");
    EXPECT_EQ(chunks[4].data.size(), 3u);
    EXPECT_EQ(chunks[5].type, "IEND");
    EXPECT_TRUE(chunks[5].data.empty());
    auto s = idat_stream(chunks);
    EXPECT_EQ(std::string(s.begin(), s.end()), stream);
}

TEST(WritePng, OneIdatBelowTheLimit) {
    Bytes png = write_png(1, 1, "abc");
    auto chunks = chunks_of(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[1].type, "IDAT");
    // 8 bytes of signature, 25 for IHDR (12 of framing plus 13 of data), 15 for one IDAT holding 3
    // bytes, and 12 for the empty IEND.
    EXPECT_EQ(png.size, 8u + 25 + 15 + 12);
}

// Each row's bytes after the first are either seeded random values, which do not compress, or
// slowly changing ones, which do. The fixed seed keeps runs repeatable. The first byte is set to
// 0xee so the output proves the encoder wrote its own filter byte.
Canvas make_canvas(std::uint32_t w, std::uint32_t h, bool noise) {
    Canvas c;
    c.width = w;
    c.height = h;
    c.rows = Bytes::uninitialized(c.stride() * h, "the test canvas");
    std::mt19937 rng(42);
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint8_t* r = c.rows.data.get() + y * c.stride();
        r[0] = 0xee;  // the encoder writes the filter byte
        for (std::size_t i = 1; i < c.stride(); ++i)
            r[i] = noise ? std::uint8_t(rng()) : std::uint8_t(i / 40 + y);
    }
    return c;
}

// Undoes the Sub filter of rows that all carry filter type 1.
std::vector<std::uint8_t> unsub(std::vector<std::uint8_t> rows, std::size_t stride) {
    // Sub adds the byte four positions back, one pixel earlier. Bytes 1 to 4 of a row have no left
    // neighbour and are stored as they are, hence the loop starts at 5. Every row must carry
    // filter type 1.
    for (std::size_t y = 0; y * stride < rows.size(); ++y) {
        std::uint8_t* r = rows.data() + y * stride;
        EXPECT_EQ(r[0], 1);
        r[0] = 0;
        for (std::size_t i = 5; i < stride; ++i) r[i] = std::uint8_t(r[i] + r[i - 4]);
    }
    return rows;
}

// The rows the decoder should end up with: the canvas bytes with each row's filter byte set to 0.
std::vector<std::uint8_t> pixels_with_filter_zero(const Canvas& c) {
    std::vector<std::uint8_t> v(c.rows.data.get(), c.rows.data.get() + c.stride() * c.height);
    for (std::size_t y = 0; y < c.height; ++y) v[y * c.stride()] = 0;
    return v;
}

TEST(EncodePng, CompressibleCanvasUsesSubRowsCompressed) {
    Canvas c = make_canvas(300, 40, false);
    auto expected = pixels_with_filter_zero(c);
    auto png = encode_png(c);
    ASSERT_TRUE(png.ok());
    auto chunks = chunks_of(png.value());
    auto stream = idat_stream(chunks);
    // The compressed stream must beat the stored form's size, or the encoder should have picked
    // the stored form.
    EXPECT_LT(stream.size(), stored_stream_size(expected.size()));
    auto rows = inflate_all(stream.data(), stream.size(), expected.size());
    EXPECT_EQ(unsub(rows, c.stride()), expected);
}

TEST(EncodePng, IncompressibleCanvasUsesTheStoredFormWithUnfilteredRows) {
    Canvas c = make_canvas(200, 90, true);  // N = 801 * 90 = 72090: two blocks
    auto expected = pixels_with_filter_zero(c);
    auto png = encode_png(c);
    ASSERT_TRUE(png.ok());
    const std::size_t n = expected.size();
    // The signature, IHDR, one IDAT holding the stored stream (n + 10 + 6, since n needs two
    // blocks) and IEND. The single 12-byte IDAT frame means this stream is under the default chunk
    // limit.
    EXPECT_EQ(png.value().size, 8 + 25 + 12 + (n + 5 * 2 + 6) + 12);
    auto chunks = chunks_of(png.value());
    auto stream = idat_stream(chunks);
    std::vector<std::uint8_t> direct(stored_stream_size(n));
    write_stored_stream(expected.data(), n, direct.data());
    // Byte for byte the same as write_stored_stream over filter-0 rows. This shows that noisy data
    // falls back to the stored form with unfiltered rows.
    EXPECT_EQ(stream, direct);
}

}  // namespace
}  // namespace quarn::imagediff
