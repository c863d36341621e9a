// libFuzzer harness for the PNG decoder: any input must give an image of the
// promised size or a readable error, never a crash, a leak or an oversized
// allocation. Seeds: fuzz/seeds/png/.
//
// Each input is decoded twice: as it is, and with every chunk's CRC put right,
// so that mutations inside chunks reach the code behind the CRC check.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "imagediff/decode.hpp"

namespace {

void check(std::string_view bytes) {
    auto result = quarn::imagediff::decode(bytes, "before");
    if (result) {
        const auto& image = result.value();
        if (image.width == 0 || image.height == 0 ||
            image.rgba.size != std::size_t{image.width} * image.height * 4)
            std::abort();
        // Read every pixel byte: a buffer shorter than promised shows under ASan.
        unsigned sum = 0;
        for (std::size_t i = 0; i < image.rgba.size; ++i) sum += image.rgba.data[i];
        volatile unsigned sink = sum;
        (void)sink;
    } else if (result.error().message().rfind("before image is not a readable PNG: ", 0) != 0) {
        std::abort();
    }
}

std::string with_crcs_fixed(const std::uint8_t* data, std::size_t size) {
    std::string out(reinterpret_cast<const char*>(data), size);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::size_t pos = 8;
    while (pos + 12 <= size) {
        std::size_t length = std::size_t{p[pos]} << 24 | p[pos + 1] << 16 | p[pos + 2] << 8 |
                             std::size_t{p[pos + 3]};
        if (length > size - pos - 12) break;
        uLong crc = crc32(0L, p + pos + 4, static_cast<uInt>(length + 4));
        unsigned char* c = p + pos + 8 + length;
        c[0] = static_cast<unsigned char>(crc >> 24);
        c[1] = static_cast<unsigned char>(crc >> 16);
        c[2] = static_cast<unsigned char>(crc >> 8);
        c[3] = static_cast<unsigned char>(crc);
        pos += length + 12;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::string_view(reinterpret_cast<const char*>(data), size));
    check(with_crcs_fixed(data, size));
    return 0;
}
