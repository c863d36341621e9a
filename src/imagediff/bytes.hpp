#pragma once
// An owned byte buffer that is not zero-filled on allocation: decoded pixels
// and the encoded diff image are written in full right after allocation, so
// clearing them first would only cost a pass over memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace quarn::imagediff {

struct Bytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;

    static Bytes uninitialized(std::size_t n) {
        return Bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[n]), n};
    }
    std::string_view view() const { return {reinterpret_cast<const char*>(data.get()), size}; }
};

}  // namespace quarn::imagediff
