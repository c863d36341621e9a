#pragma once
// An owned byte buffer that is not zero-filled on allocation: decoded pixels
// and the encoded diff image are written in full right after allocation, so
// clearing them first would only cost a pass over memory.
//
// Sizes come from the images' headers, so a small file can ask for terabytes.
// A buffer larger than the machine's memory (RAM and swap together) can never
// be had: it is refused with BufferTooLarge, an std::bad_alloc, before the
// allocator is asked, so that the call fails at once and the same way whatever
// the allocator or the system's overcommit policy would have done with it.
// The module's boundary raises any std::bad_alloc as MemoryError.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

namespace quarn::imagediff {

// The most bytes one buffer may ask for: RAM and swap together (and no more
// than a size can count).
std::uint64_t largest_possible_buffer();

class BufferTooLarge : public std::bad_alloc {
  public:
    // `purpose` names the buffer, as in "the before image's pixels".
    BufferTooLarge(std::string_view purpose, std::uint64_t bytes, std::uint64_t limit) noexcept;
    const char* what() const noexcept override { return message_; }

  private:
    char message_[256];
};

// Throws BufferTooLarge unless `bytes` is at most largest_possible_buffer().
void check_buffer_size(std::string_view purpose, std::uint64_t bytes);

struct Bytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;

    // `purpose` names the buffer in the message of BufferTooLarge.
    static Bytes uninitialized(std::uint64_t n, std::string_view purpose) {
        check_buffer_size(purpose, n);
        return Bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[n]), std::size_t(n)};
    }
    std::string_view view() const { return {reinterpret_cast<const char*>(data.get()), size}; }
};

}  // namespace quarn::imagediff
