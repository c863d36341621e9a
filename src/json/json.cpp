// The strict JSON reader: one iterative walk over the text that either builds the
// value tree (with the depth limit) or only validates (without one). Tested by
// tests/cpp/json and, against Python's json module, by tests/test_json_reader.py.

#include "json/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarn::json {

// Bump allocator for the tree: the item arrays of lists, the member arrays of
// objects and the bytes of unescaped strings. Freed all at once with the Document.
class Arena {
  public:
    // Rounds the cursor up with a mask, so align must be a power of two: a cursor at 0x1003 with
    // align 8 gives 0x1008. The first request, when there is no chunk yet, and any block that does
    // not fit in the rest of the current chunk go to allocate_slow.
    void* allocate(std::size_t bytes, std::size_t align) {
        std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~(align - 1);
        if (cur_ == nullptr || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
            return allocate_slow(bytes, align);
        }
        cur_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

  private:
    // A block needing more than a quarter of the next chunk size gets a chunk of its own of
    // exactly bytes + align, the extra covering the round-up, and cur_ and end_ stay on the
    // current chunk. Any other block starts a fresh chunk of next_size_, and whatever was left of
    // the old chunk is given up.
    void* allocate_slow(std::size_t bytes, std::size_t align) {
        const std::size_t need = bytes + align;
        if (need > next_size_ / 4) {
            // A large block gets a chunk of its own, so that the current chunk
            // keeps serving small blocks.
            chunks_.emplace_back(new std::byte[need]);
            std::uintptr_t at =
                (reinterpret_cast<std::uintptr_t>(chunks_.back().get()) + (align - 1)) &
                ~(align - 1);
            return reinterpret_cast<void*>(at);
        }
        chunks_.emplace_back(new std::byte[next_size_]);
        cur_ = reinterpret_cast<char*>(chunks_.back().get());
        end_ = cur_ + next_size_;
        // Chunk sizes double from 64 KiB up to kMaxChunk: 64, 128, 256 KiB and so on up to 8 MiB.
        // A large document then needs few chunks, while a small one stays within one.
        if (next_size_ < kMaxChunk) next_size_ *= 2;
        std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~(align - 1);
        cur_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

    static constexpr std::size_t kMaxChunk = std::size_t{8} << 20;
    // Owns every chunk, large blocks included. Nothing is freed before the arena itself, so
    // pointers into the tree stay valid for its whole life.
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    // The free range of the current chunk; both are null until the first chunk exists.
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t next_size_ = std::size_t{64} << 10;
};

// Defined here, where Arena is a complete type, so that the document's owning pointer to its arena
// can be moved and destroyed.
Document::Document() noexcept = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

// Converts each of the three number kinds; Unsigned and Negative magnitudes above 2^53 may round.
// Any other kind gives 0.0.
double Value::as_double() const noexcept {
    switch (kind_) {
        case Kind::Unsigned:
            return static_cast<double>(payload_.u);
        case Kind::Negative:
            return static_cast<double>(payload_.i);
        case Kind::Floating:
            return payload_.d;
        default:
            return 0.0;
    }
}

// A long key lives in an arena block that starts with its length as eight bytes, followed by the
// text. memcpy reads that length without relying on key_ being aligned for a uint64.
std::string_view Member::long_key() const noexcept {
    std::uint64_t size;
    std::memcpy(&size, key_, 8);
    return std::string_view(key_ + 8, size);
}

// Binary search over the members, which close_object leaves strictly ascending in unsigned byte
// order with no repeated key. string_view comparison of char also orders by unsigned byte, so it
// agrees with compare_keys. Returns null for a non-object or a missing key.
const Value* Value::find(std::string_view key) const noexcept {
    if (kind_ != Kind::Object) return nullptr;
    const Member* first = payload_.members;
    const Member* last = first + size_;
    const Member* it = std::lower_bound(
        first, last, key, [](const Member& m, std::string_view k) { return m.key() < k; });
    if (it != last && it->key() == key) return &it->value();
    return nullptr;
}

// A fixed phrase for each code; a value outside the enumerators falls through to the text after
// the switch.
std::string_view error_text(ErrorCode code) noexcept {
    switch (code) {
        case ErrorCode::EmptyInput:
            return "the text holds no JSON value";
        case ErrorCode::UnexpectedEnd:
            return "the text ends inside a value";
        case ErrorCode::UnexpectedCharacter:
            return "unexpected character";
        case ErrorCode::InvalidLiteral:
            return "invalid literal";
        case ErrorCode::InvalidNumber:
            return "invalid number";
        case ErrorCode::ControlCharacter:
            return "control character inside a string";
        case ErrorCode::InvalidEscape:
            return "invalid escape";
        case ErrorCode::InvalidSurrogate:
            return "lone or reversed surrogate escape";
        case ErrorCode::InvalidUtf8:
            return "invalid UTF-8";
        case ErrorCode::TrailingContent:
            return "trailing content after the document";
        case ErrorCode::TooDeep:
            return "lists and objects nested too deep";
        case ErrorCode::TooLarge:
            return "string, list or object too large";
        case ErrorCode::NotARecord:
            return "expected an object or a list";
        case ErrorCode::MissingMember:
            return "a required member is missing";
        case ErrorCode::RepeatedMember:
            return "a member is repeated";
        case ErrorCode::WrongLength:
            return "the list has the wrong number of items";
    }
    return "unknown error";
}

std::string Error::message() const {
    std::string out(error_text(code));
    out += " at line ";
    out += std::to_string(line);
    out += ", column ";
    out += std::to_string(column);
    return out;
}

namespace {

// JSON's four white-space bytes only; form feed or vertical tab where a value is expected fails as
// an unexpected character.
inline bool is_space(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

inline int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Setting bit 0x20 maps 'A'..'F' onto 'a'..'f'. Digits were handled above, and no other byte
    // lands in that range.
    c |= 0x20;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The first byte at or after p that a string scan must look at: a quote, a
// backslash, a control character or a non-ASCII byte; end when there is none.
inline const char* find_special(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A signed compare with 0x20 catches both control characters and bytes
        // of 0x80 and above.
        __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                         _mm_cmplt_epi8(v, space));
        // Bit i of the mask is set for byte i of the block, so the lowest set bit is the first
        // byte to stop at. A block with no hit is skipped whole.
        int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    // Handles the fewer than 16 bytes the vector loop leaves, or every byte without SSE2, with the
    // same test.
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
        ++p;
    }
    return end;
}

// Length of the valid UTF-8 sequence at p (whose first byte is >= 0x80), or 0.
inline std::size_t utf8_sequence(const char* p, const char* end) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const std::size_t avail = static_cast<std::size_t>(end - p);
    const unsigned char c = s[0];
    auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    // Accepts only shortest well-formed sequences. It rejects lead bytes 0x80..0xC1, E0 followed
    // by less than A0 (overlong), and ED followed by more than 9F (surrogates U+D800..U+DFFF). It
    // also rejects F0 followed by less than 90, F4 followed by more than 8F, and leads from F5
    // (beyond U+10FFFF). For example ED A0 80 gives 0.
    if (c < 0xC2) return 0;
    // avail is checked before any continuation byte is read, so a sequence cut off by the end of
    // the text gives 0 instead of reading past it.
    if (c < 0xE0) return (avail >= 2 && cont(s[1])) ? 2 : 0;
    if (c < 0xF0) {
        if (avail < 3) return 0;
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        return (s[1] >= lo && s[1] <= hi && cont(s[2])) ? 3 : 0;
    }
    if (c < 0xF5) {
        if (avail < 4) return 0;
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return (s[1] >= lo && s[1] <= hi && cont(s[2]) && cont(s[3])) ? 4 : 0;
    }
    return 0;
}

// Encodes cp in one to four bytes, for example 0xE9 as C3 A9. string passes only values up to
// 0x10FFFF that are not surrogates, because it combines pairs and rejects lone halves.
inline void append_utf8(std::string& out, std::uint32_t cp) {
    char b[4];
    std::size_t n;
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = static_cast<char>(0xF0 | (cp >> 18));
        b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[3] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 4;
    }
    out.append(b, n);
}

// Largest size the 32-bit size_ of a Value can hold; a longer string or a bigger list or object
// fails with TooLarge.
constexpr std::uint64_t kSize32 = std::numeric_limits<std::uint32_t>::max();

}  // namespace

// The walker. One instance per call; every method leaves `p` just past what it read.
class Builder {
  public:
    // The text must outlive the built tree, because strings without escapes, and keys taken from
    // them, point into it. The arena may be null only for validation, which never allocates.
    Builder(std::string_view text, Arena* arena)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), arena_(arena) {}

    Error error() const {
        Error e{code_, static_cast<std::size_t>(at_ - begin_), 1, 1};
        const char* line_start = begin_;
        for (const char* q = begin_; q < at_; ++q) {
            if (*q == '\n') {
                ++e.line;
                line_start = q + 1;
            }
        }
        e.column = static_cast<std::size_t>(at_ - line_start) + 1;
        return e;
    }

    // Records the code and place of a failure and returns false, so a caller can write return
    // fail(...). error() reads the result back later.
    bool fail(ErrorCode code, const char* at) {
        code_ = code;
        at_ = at;
        return false;
    }

    void skip_space() {
        while (p_ < end_ && is_space(static_cast<unsigned char>(*p_))) ++p_;
    }

    bool at_end() const { return p_ == end_; }
    // Callers test at_end() first; peek does not.
    char peek() const { return *p_; }
    const char* position() const { return p_; }
    void advance() { ++p_; }

    // Builds one value whose lists and objects start at level base_level + 1.
    bool build_value(Value& out, std::size_t base_level);
    // Validates one value without building it and without a depth limit.
    bool skip_value();

    // A string, p just past its opening quote. With Decode, `out` receives it.
    template <bool Decode>
    bool string(Value* out);

    bool number(Value& out);
    bool skip_number();
    bool literal(Value& out);

    // Wraps n items already placed, or null for none, as a list. n must fit the 32-bit size, which
    // the callers check.
    Value make_list(const Value* items, std::size_t n) {
        Value v;
        v.kind_ = Kind::List;
        v.size_ = static_cast<std::uint32_t>(n);
        v.payload_.items = items;
        return v;
    }

    // Uninitialised arena space for n Values; null for none, so an empty list costs no allocation.
    Value* allocate_values(std::size_t n) {
        if (n == 0) return nullptr;
        return static_cast<Value*>(arena_->allocate(n * sizeof(Value), alignof(Value)));
    }

  private:
    Value close_list(std::size_t start);
    Value close_object(std::size_t start);
    Member* place_unordered(const Member* first, std::size_t n, std::size_t& kept);

    struct Frame {
        std::size_t start;  // index of the first item (vals_) or member (mems_)
        bool object;
    };

    const char* begin_;
    const char* p_;
    const char* end_;
    Arena* arena_;
    // Shared stacks for all open lists and objects. Each frame's entries lie contiguously from its
    // start to the end, because a nested container's entries are popped off before its parent
    // takes the next one.
    std::vector<Value> vals_;
    std::vector<Member> mems_;
    std::vector<Frame> frames_;
    std::vector<std::uint8_t> skip_stack_;
    struct SortKey {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    // Scratch for place_unordered, reused across objects.
    std::vector<SortKey> order_;
    struct Shape {
        std::vector<std::string_view> keys;  // the keys as written
        std::vector<std::uint32_t> order;    // positions to keep, in key order
    };
    // A slot is overwritten whenever an object of another shape maps to it.
    static constexpr std::size_t kShapeSlots = 64;
    Shape shapes_[kShapeSlots];
    // Scratch for decoding escaped strings, reused so that each string does not allocate anew.
    std::string buf_;
    // The first failure; at_ points into the text.
    ErrorCode code_ = ErrorCode::UnexpectedEnd;
    const char* at_ = nullptr;
};

// Works in two passes. The fast pass scans to the closing quote, checking UTF-8 on the way; with
// no escape the value is a view of the input text itself, marked by flags_ 0. At the first
// backslash the slow pass copies the prefix into buf_, decodes escapes into it and copies the
// result into the arena, marked by flags_ 1. Without Decode both passes only validate.
template <bool Decode>
bool Builder::string(Value* out) {
    const char* start = p_;
    for (;;) {
        p_ = find_special(p_, end_);
        if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            const std::size_t n = static_cast<std::size_t>(p_ - start);
            // In the fast pass the bytes of the text are the bytes of the value, so this is its
            // final size.
            if (n > kSize32) return fail(ErrorCode::TooLarge, start);
            if constexpr (Decode) {
                out->kind_ = Kind::String;
                out->flags_ = 0;
                out->size_ = static_cast<std::uint32_t>(n);
                out->payload_.s = start;
            }
            ++p_;
            return true;
        }
        if (c >= 0x80) {
            const std::size_t n = utf8_sequence(p_, end_);
            if (n == 0) return fail(ErrorCode::InvalidUtf8, p_);
            p_ += n;
            continue;
        }
        if (c == '\\') break;
        return fail(ErrorCode::ControlCharacter, p_);
    }
    // Slow path: at least one escape. Decode into buf_ (when building).
    if constexpr (Decode) buf_.assign(start, p_);
    for (;;) {
        if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            if constexpr (Decode) {
                const std::size_t n = buf_.size();
                if (n > kSize32) return fail(ErrorCode::TooLarge, start);
                char* dst = n ? static_cast<char*>(arena_->allocate(n, 1)) : nullptr;
                if (n) std::memcpy(dst, buf_.data(), n);
                out->kind_ = Kind::String;
                out->flags_ = 1;
                out->size_ = static_cast<std::uint32_t>(n);
                out->payload_.s = dst;
            }
            return true;
        }
        if (c == '\\') {
            // A backslash as the last byte of the text reports UnexpectedEnd at the end.
            if (end_ - p_ < 2) return fail(ErrorCode::UnexpectedEnd, end_);
            const char e = p_[1];
            char decoded = 0;
            switch (e) {
                case '"':
                    decoded = '"';
                    break;
                case '\\':
                    decoded = '\\';
                    break;
                case '/':
                    decoded = '/';
                    break;
                case 'b':
                    decoded = '\b';
                    break;
                case 'f':
                    decoded = '\f';
                    break;
                case 'n':
                    decoded = '\n';
                    break;
                case 'r':
                    decoded = '\r';
                    break;
                case 't':
                    decoded = '\t';
                    break;
                case 'u': {
                    const char* esc = p_;
                    // Reads four hex digits at q into cp. It fails if fewer than four bytes remain
                    // or any of them is not a hex digit.
                    auto hex4 = [&](const char* q, std::uint32_t& cp) {
                        if (end_ - q < 4) return false;
                        cp = 0;
                        for (int i = 0; i < 4; ++i) {
                            int h = hex_value(static_cast<unsigned char>(q[i]));
                            if (h < 0) return false;
                            cp = (cp << 4) | static_cast<std::uint32_t>(h);
                        }
                        return true;
                    };
                    std::uint32_t cp;
                    if (!hex4(p_ + 2, cp)) {
                        // Short text gives UnexpectedEnd, and a bad digit with six bytes available
                        // gives InvalidEscape; both point at the backslash.
                        return fail(
                            end_ - p_ < 6 ? ErrorCode::UnexpectedEnd : ErrorCode::InvalidEscape,
                            esc);
                    }
                    p_ += 6;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail(ErrorCode::InvalidSurrogate, esc);
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u' || !hex4(p_ + 2, low) ||
                            low < 0xDC00 || low > 0xDFFF) {
                            return fail(ErrorCode::InvalidSurrogate, esc);
                        }
                        p_ += 6;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    if constexpr (Decode) append_utf8(buf_, cp);
                    continue;
                }
                default:
                    return fail(ErrorCode::InvalidEscape, p_);
            }
            // Each simple escape takes two bytes of text and yields one byte.
            if constexpr (Decode) buf_.push_back(decoded);
            p_ += 2;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t n = utf8_sequence(p_, end_);
            if (n == 0) return fail(ErrorCode::InvalidUtf8, p_);
            if constexpr (Decode) buf_.append(p_, n);
            p_ += n;
            continue;
        }
        if (c < 0x20) return fail(ErrorCode::ControlCharacter, p_);
        // Other ASCII: the run up to the next byte that needs a look is copied in one append.
        const char* run = find_special(p_, end_);
        if constexpr (Decode) buf_.append(p_, run);
        p_ = run;
    }
}

// Checks the number grammar from p; on success p is past the number.
// Reports whether it has a fraction or exponent.
static inline bool scan_number(const char*& p, const char* end, bool& has_fraction) {
    // The grammar is an optional minus, then 0 or a digit 1-9 followed by digits. After that comes
    // an optional fraction with at least one digit, then an optional exponent with an optional
    // sign and at least one digit. An exponent alone also sets has_fraction, so 1e2 becomes a
    // double.
    has_fraction = false;
    if (p < end && *p == '-') ++p;
    if (p == end) return false;
    // A leading zero ends the integer part. For "01" the scan succeeds after "0", and the caller
    // then fails on "1" as trailing content or an unexpected character.
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        ++p;
        while (p < end && is_digit(static_cast<unsigned char>(*p))) ++p;
    } else {
        return false;
    }
    if (p < end && *p == '.') {
        ++p;
        // On failure p is left at the offending byte or at the end, which tells the callers
        // InvalidNumber from UnexpectedEnd. "1." at the end of the text is UnexpectedEnd; "1.x" is
        // InvalidNumber.
        if (p == end || !is_digit(static_cast<unsigned char>(*p))) return false;
        while (p < end && is_digit(static_cast<unsigned char>(*p))) ++p;
        has_fraction = true;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !is_digit(static_cast<unsigned char>(*p))) return false;
        while (p < end && is_digit(static_cast<unsigned char>(*p))) ++p;
        has_fraction = true;
    }
    return true;
}

// For a decimal text whose value is out of the range of a double: whether its
// magnitude is huge (infinity) rather than tiny (zero).
static bool magnitude_is_huge(const char* s, const char* end) {
    // Called only on text scan_number accepted, so an exponent sign is always followed by a digit.
    // The position of the first significant digit is the count of integer digits from the first
    // nonzero one, or minus the zeros that open the fraction; the exponent shifts it. "1e400"
    // gives 1 + 400 > 0 (huge); "0.001e-400" gives -2 - 400 (tiny).
    if (*s == '-') ++s;
    long long exp10 = 0;
    bool seen_nonzero = false;
    long long int_digits = 0, leading_frac_zeros = 0;
    const char* q = s;
    while (q < end && is_digit(static_cast<unsigned char>(*q))) {
        if (*q != '0') seen_nonzero = true;
        if (seen_nonzero) ++int_digits;
        ++q;
    }
    if (q < end && *q == '.') {
        ++q;
        while (q < end && is_digit(static_cast<unsigned char>(*q))) {
            if (!seen_nonzero) {
                if (*q != '0') {
                    seen_nonzero = true;
                } else {
                    ++leading_frac_zeros;
                }
            }
            ++q;
        }
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        bool neg = false;
        if (*q == '+' || *q == '-') neg = *q++ == '-';
        long long e = 0;
        while (q < end && is_digit(static_cast<unsigned char>(*q))) {
            // The exponent stops growing below 10^10, so it cannot overflow; a value that far out
            // is beyond a double either way.
            if (e < 1000000000LL) e = e * 10 + (*q - '0');
            ++q;
        }
        exp10 = neg ? -e : e;
    }
    const long long position = int_digits > 0 ? int_digits : -leading_frac_zeros;
    return position + exp10 > 0;
}

// Integers without fraction or exponent are kept exact. Up to 19 digits cannot exceed 2^64, and
// longer ones are checked digit by digit. Negative integers down to -2^63 become Negative.
// Everything else goes through from_chars as a double: -0, integers beyond those ranges, and any
// number with a fraction or exponent.
bool Builder::number(Value& out) {
    const char* start = p_;
    bool has_fraction;
    if (!scan_number(p_, end_, has_fraction)) {
        return fail(p_ == end_ ? ErrorCode::UnexpectedEnd : ErrorCode::InvalidNumber, p_);
    }
    const bool negative = *start == '-';
    if (!has_fraction) {
        const char* d = start + (negative ? 1 : 0);
        std::uint64_t v = 0;
        bool overflow = false;
        const std::size_t digits = static_cast<std::size_t>(p_ - d);
        if (digits <= 19) {
            for (; d < p_; ++d) v = v * 10 + static_cast<std::uint64_t>(*d - '0');
        } else {
            for (; d < p_ && !overflow; ++d) {
                overflow = __builtin_mul_overflow(v, 10u, &v) ||
                           __builtin_add_overflow(v, static_cast<std::uint64_t>(*d - '0'), &v);
            }
        }
        if (!overflow) {
            if (!negative) {
                out.kind_ = Kind::Unsigned;
                out.payload_.u = v;
                return true;
            }
            // v == 0 is "-0", left to from_chars so that it stays -0.0. v == 2^63 becomes
            // INT64_MIN through unsigned negation, with no signed overflow.
            if (v != 0 && v <= (std::uint64_t{1} << 63)) {
                out.kind_ = Kind::Negative;
                out.payload_.i = static_cast<std::int64_t>(std::uint64_t{0} - v);
                return true;
            }
        }
    }
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(start, p_, d, std::chars_format::general);
    // from_chars reports out of range for both overflow and underflow. The text decides which:
    // ±infinity for 1e400 and ±0.0 for 1e-400.
    if (ec == std::errc::result_out_of_range) {
        d = magnitude_is_huge(start, p_) ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) d = -d;
    } else if (ec != std::errc() || ptr != p_) {
        return fail(ErrorCode::InvalidNumber, start);
    }
    out.kind_ = Kind::Floating;
    out.payload_.d = d;
    return true;
}

// The same grammar check as number, without converting; used for validation and for skipped
// members.
bool Builder::skip_number() {
    bool has_fraction;
    if (!scan_number(p_, end_, has_fraction)) {
        return fail(p_ == end_ ? ErrorCode::UnexpectedEnd : ErrorCode::InvalidNumber, p_);
    }
    return true;
}

// Called only at 't', 'f' or 'n', so the default case tests null. A literal cut short by the end
// of the text is InvalidLiteral, not UnexpectedEnd.
bool Builder::literal(Value& out) {
    const std::size_t avail = static_cast<std::size_t>(end_ - p_);
    switch (*p_) {
        case 't':
            if (avail >= 4 && std::memcmp(p_, "true", 4) == 0) {
                out.kind_ = Kind::Bool;
                out.payload_.b = true;
                p_ += 4;
                return true;
            }
            break;
        case 'f':
            if (avail >= 5 && std::memcmp(p_, "false", 5) == 0) {
                out.kind_ = Kind::Bool;
                out.payload_.b = false;
                p_ += 5;
                return true;
            }
            break;
        default:
            if (avail >= 4 && std::memcmp(p_, "null", 4) == 0) {
                out = Value();
                p_ += 4;
                return true;
            }
            break;
    }
    return fail(ErrorCode::InvalidLiteral, p_);
}

// Moves the open list's items from the shared stack into an arena array and pops them off the
// stack.
Value Builder::close_list(std::size_t start) {
    const std::size_t n = vals_.size() - start;
    Value* items = allocate_values(n);
    if (n) std::memcpy(static_cast<void*>(items), vals_.data() + start, n * sizeof(Value));
    vals_.resize(start);
    return make_list(items, n);
}

namespace {

// Bytewise key order (unsigned bytes; a prefix sorts first). Most keys are short,
// and for them a plain loop beats a call to memcmp.
inline int compare_keys(const Member& a, const Member& b) {
    // Lexicographic order of unsigned bytes. memcmp also compares as unsigned char, so both
    // branches agree. On a common prefix the shorter key comes first.
    const std::string_view x = a.key(), y = b.key();
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    if (n > 8) {
        // Long keys often share long prefixes (unique ids of one project).
        const int c = std::memcmp(x.data(), y.data(), n);
        if (c != 0) return c;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char cx = static_cast<unsigned char>(x[i]);
            const unsigned char cy = static_cast<unsigned char>(y[i]);
            if (cx != cy) return cx < cy ? -1 : 1;
        }
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

}  // namespace

// The first eight bytes of a key as a big-endian number (zero-padded), so that
// most key comparisons of a sort are one integer comparison.
inline std::uint64_t key_prefix(std::string_view key) {
    // For example "ab" gives 0x6162000000000000. Keys that differ within their first eight bytes
    // order as their prefixes do. Equal prefixes, such as "ab" against "ab\0" or two keys sharing
    // eight bytes, still need compare_keys.
    unsigned char b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(b, key.data(), key.size() < 8 ? key.size() : 8);
    std::uint64_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    return v;
}

// The members of an object whose keys are not in strictly ascending order, sorted
// into the arena with the last of each repeated key kept. Objects of one document
// tend to repeat the same keys in the same order (every column, every node), so
// the order found for a sequence of keys is remembered and reused when the next
// object has the very same keys. The slot is chosen by the size and the first
// and last keys, so that objects of one-off shapes (a map keyed by names) rarely
// push out the shapes that recur.
Member* Builder::place_unordered(const Member* first, std::size_t n, std::size_t& kept) {
    // Reached only with n >= 2, since a single member is always ordered. The hash mixes the
    // prefixes of the first and last keys with the count, and its upper half picks one of the 64
    // slots.
    const std::uint64_t hash = (key_prefix(first[0].key()) * 0x9E3779B97F4A7C15ull) ^
                               (key_prefix(first[n - 1].key()) * 0xC2B2AE3D27D4EB4Full) ^ n;
    Shape& shape = shapes_[(hash >> 32) % kShapeSlots];
    // A hit needs every key equal at its position, so the remembered order is exactly the sort and
    // deduplication this object needs. A mismatch in any key recomputes the order and replaces the
    // slot.
    bool same = shape.keys.size() == n;
    for (std::size_t i = 0; same && i < n; ++i) same = shape.keys[i] == first[i].key();
    if (!same) {
        // Sort (key prefix, position) pairs, the position breaking ties so that
        // among equal keys the last one written comes last.
        order_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            order_[i] = {key_prefix(first[i].key()), static_cast<std::uint32_t>(i)};
        }
        auto less = [first](const SortKey& a, const SortKey& b) {
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            const int c = compare_keys(first[a.index], first[b.index]);
            if (c != 0) return c < 0;
            return a.index < b.index;
        };
        // Insertion sort for small objects, std::sort for the rest; the index tie-break makes both
        // give the same order.
        if (n <= 16) {
            for (std::size_t i = 1; i < n; ++i) {
                const SortKey k = order_[i];
                std::size_t j = i;
                while (j > 0 && less(k, order_[j - 1])) {
                    order_[j] = order_[j - 1];
                    --j;
                }
                order_[j] = k;
            }
        } else {
            std::sort(order_.begin(), order_.end(), less);
        }
        shape.keys.resize(n);
        for (std::size_t i = 0; i < n; ++i) shape.keys[i] = first[i].key();
        shape.order.clear();
        // Of a run of equal keys only the last, which has the largest index, is kept. Keys b, a, b
        // sort to (a,1), (b,0), (b,2), and positions 1 and 2 are kept.
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 1 < n && order_[i].prefix == order_[i + 1].prefix &&
                compare_keys(first[order_[i].index], first[order_[i + 1].index]) == 0) {
                continue;
            }
            shape.order.push_back(order_[i].index);
        }
    }
    kept = shape.order.size();
    Member* members =
        static_cast<Member*>(arena_->allocate(kept * sizeof(Member), alignof(Member)));
    for (std::size_t i = 0; i < kept; ++i) members[i] = first[shape.order[i]];
    return members;
}

// Strictly ascending keys with no repeats are copied as they are. Any repeat or out-of-order pair
// sends the object through place_unordered. Either way the members leave mems_, and the object's
// size is the count kept.
Value Builder::close_object(std::size_t start) {
    Member* first = mems_.data() + start;
    const std::size_t n = mems_.size() - start;
    bool ordered = true;
    for (std::size_t i = 1; i < n; ++i) {
        if (compare_keys(first[i - 1], first[i]) >= 0) {
            ordered = false;
            break;
        }
    }
    Member* members = nullptr;
    std::size_t kept = n;
    if (ordered) {
        if (n) {
            members = static_cast<Member*>(arena_->allocate(n * sizeof(Member), alignof(Member)));
            std::memcpy(static_cast<void*>(members), first, n * sizeof(Member));
        }
    } else {
        members = place_unordered(first, n, kept);
    }
    mems_.resize(start);
    Value v;
    v.kind_ = Kind::Object;
    v.size_ = static_cast<std::uint32_t>(kept);
    v.payload_.members = members;
    return v;
}

// An iterative walk with gotos instead of recursion. value reads a scalar or opens a container,
// and member reads a key and its colon. done hands the finished value to the innermost open
// container, or to out when none is open. frames_ is the stack of open containers.
bool Builder::build_value(Value& out, std::size_t base_level) {
    Value v;
    Value key;
    frames_.clear();
value:
    skip_space();
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    switch (*p_) {
        case '{':
            // The new container would sit at level base_level + frames_.size() + 1, which must
            // stay below kDepthLimit; parse passes 0, read_record 1.
            if (base_level + frames_.size() + 1 >= kDepthLimit) {
                return fail(ErrorCode::TooDeep, p_);
            }
            ++p_;
            skip_space();
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                // An empty object needs no frame and no allocation.
                v = Value();
                v.kind_ = Kind::Object;
                goto done;
            }
            frames_.push_back({mems_.size(), true});
            goto member;
        case '[':
            if (base_level + frames_.size() + 1 >= kDepthLimit) {
                return fail(ErrorCode::TooDeep, p_);
            }
            ++p_;
            skip_space();
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                v = make_list(nullptr, 0);
                goto done;
            }
            frames_.push_back({vals_.size(), false});
            // Goes straight to value, which skips white space itself; member, in contrast, expects
            // it already skipped.
            goto value;
        case '"':
            ++p_;
            if (!string<true>(&v)) return false;
            goto done;
        case 't':
        case 'f':
        case 'n':
            if (!literal(v)) return false;
            goto done;
        default:
            if (*p_ == '-' || is_digit(static_cast<unsigned char>(*p_))) {
                if (!number(v)) return false;
                goto done;
            }
            return fail(ErrorCode::UnexpectedCharacter, p_);
    }

member:
    // p at the opening quote of a key (white space already skipped).
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ != '"') return fail(ErrorCode::UnexpectedCharacter, p_);
    ++p_;
    if (!string<true>(&key)) return false;
    skip_space();
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ != ':') return fail(ErrorCode::UnexpectedCharacter, p_);
    ++p_;
    {
        // A key shorter than Member::kLongKey is kept as a pointer, with its size in the value's
        // 16-bit key_size_. A longer one is copied into an arena block after its eight-byte
        // length, and key_size_ holds the kLongKey marker.
        Member& m = mems_.emplace_back();
        if (key.size_ < Member::kLongKey) {
            m.key_ = key.payload_.s;
            m.value_.key_size_ = static_cast<std::uint16_t>(key.size_);
        } else {
            char* block = static_cast<char*>(arena_->allocate(8 + key.size_, 8));
            const std::uint64_t size = key.size_;
            std::memcpy(block, &size, 8);
            std::memcpy(block + 8, key.payload_.s, key.size_);
            m.key_ = block;
            m.value_.key_size_ = Member::kLongKey;
        }
    }
    // The member's value is read next and stored into mems_.back() at done.
    goto value;

done:
    if (frames_.empty()) {
        out = v;
        return true;
    }
    skip_space();
    if (frames_.back().object) {
        {
            // Every field but the key's size, which the member already holds.
            Value& target = mems_.back().value_;
            target.kind_ = v.kind_;
            target.flags_ = v.flags_;
            target.size_ = v.size_;
            target.payload_ = v.payload_;
        }
        if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
        if (*p_ == ',') {
            ++p_;
            skip_space();
            goto member;
        }
        if (*p_ == '}') {
            ++p_;
            // size_ is 32 bits, so an object with more members fails with TooLarge at its closing
            // brace.
            if (mems_.size() - frames_.back().start > kSize32) {
                return fail(ErrorCode::TooLarge, p_ - 1);
            }
            // The closed container becomes v, and going to done again hands it to its own parent.
            v = close_object(frames_.back().start);
            frames_.pop_back();
            goto done;
        }
        return fail(ErrorCode::UnexpectedCharacter, p_);
    }
    // A list item goes onto the shared stack; an object's value was already stored in its member
    // above.
    vals_.push_back(v);
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ == ',') {
        ++p_;
        goto value;
    }
    if (*p_ == ']') {
        ++p_;
        if (vals_.size() - frames_.back().start > kSize32) {
            return fail(ErrorCode::TooLarge, p_ - 1);
        }
        v = close_list(frames_.back().start);
        frames_.pop_back();
        goto done;
    }
    return fail(ErrorCode::UnexpectedCharacter, p_);
}

bool Builder::skip_value() {
    // One byte per open list ('[') or object ('{'): the only state a validation
    // needs, so that any depth costs one byte per level and no recursion.
    skip_stack_.clear();
value:
    skip_space();
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    // The same grammar as build_value, but nothing is stored and no depth is limited. Strings go
    // through string<false> and numbers through skip_number.
    switch (*p_) {
        case '{':
            ++p_;
            skip_space();
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                goto done;
            }
            skip_stack_.push_back('{');
            goto member;
        case '[':
            ++p_;
            skip_space();
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                goto done;
            }
            skip_stack_.push_back('[');
            goto value;
        case '"':
            ++p_;
            if (!string<false>(nullptr)) return false;
            goto done;
        case 't':
        case 'f':
        case 'n': {
            Value ignored;
            if (!literal(ignored)) return false;
            goto done;
        }
        default:
            if (*p_ == '-' || is_digit(static_cast<unsigned char>(*p_))) {
                if (!skip_number()) return false;
                goto done;
            }
            return fail(ErrorCode::UnexpectedCharacter, p_);
    }

member:
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ != '"') return fail(ErrorCode::UnexpectedCharacter, p_);
    ++p_;
    if (!string<false>(nullptr)) return false;
    skip_space();
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ != ':') return fail(ErrorCode::UnexpectedCharacter, p_);
    ++p_;
    goto value;

done:
    if (skip_stack_.empty()) return true;
    skip_space();
    if (p_ == end_) return fail(ErrorCode::UnexpectedEnd, p_);
    if (*p_ == ',') {
        ++p_;
        // In an object a comma leads to the next key, which member expects with white space
        // already skipped; in a list value skips it itself.
        if (skip_stack_.back() == '{') {
            skip_space();
            goto member;
        }
        goto value;
    }
    // The closing bracket must match the innermost open one: '}' closes only '{'.
    if (*p_ == (skip_stack_.back() == '{' ? '}' : ']')) {
        ++p_;
        skip_stack_.pop_back();
        goto done;
    }
    return fail(ErrorCode::UnexpectedCharacter, p_);
}

// Record reading needs the Builder's internals and the Record's; it lives here.
class RecordReader {
  public:
    static Parsed<Record> read(std::string_view text, std::span<const RecordMember> members);
    static Parsed<Document> parse(std::string_view text);

  private:
    enum class Step { Next, Closed, Failed };
    // After a member or an element: Next at ',' (and the white space after
    // it), Closed at the closing bracket `close`; anything else fails.
    static Step after_item(Builder& b, char close) {
        b.skip_space();
        if (b.at_end()) {
            b.fail(ErrorCode::UnexpectedEnd, b.position());
            return Step::Failed;
        }
        if (b.peek() == ',') {
            b.advance();
            b.skip_space();
            return Step::Next;
        }
        if (b.peek() == close) {
            b.advance();
            return Step::Closed;
        }
        b.fail(ErrorCode::UnexpectedCharacter, b.position());
        return Step::Failed;
    }
};

// Reads an object or a list into fixed slots, one Value per entry of members in their order. Each
// value is built with build_value at base level 1, so nesting counts from the record. Bit i of the
// 64-bit present_ is set once slot i is filled, which is why more than 64 members fail with
// TooLarge.
Parsed<Record> RecordReader::read(std::string_view text, std::span<const RecordMember> members) {
    Record record;
    // The record's document owns the arena, so the built values outlive the Builder.
    record.document_.arena_ = std::make_unique<Arena>();
    Builder b(text, record.document_.arena_.get());
    auto fail = [&b](ErrorCode code, const char* at) {
        b.fail(code, at);
        return b.error();
    };
    const std::size_t n = members.size();
    if (n > 64) return fail(ErrorCode::TooLarge, text.data());
    Value* values = b.allocate_values(n);
    // Every slot starts as a default Value, so an absent optional member reads as that.
    for (std::size_t i = 0; i < n; ++i) new (values + i) Value();
    record.values_ = b.make_list(values, n);

    b.skip_space();
    if (b.at_end()) {
        b.fail(ErrorCode::EmptyInput, b.position());
        return b.error();
    }
    if (b.peek() == '{') {
        b.advance();
        b.skip_space();
        if (!b.at_end() && b.peek() == '}') {
            b.advance();
        } else {
            for (;;) {
                if (b.at_end()) return fail(ErrorCode::UnexpectedEnd, b.position());
                const char* key_at = b.position();
                if (b.peek() != '"') {
                    b.fail(ErrorCode::UnexpectedCharacter, key_at);
                    return b.error();
                }
                b.advance();
                Value key;
                if (!b.string<true>(&key)) return b.error();
                b.skip_space();
                if (b.at_end()) return fail(ErrorCode::UnexpectedEnd, b.position());
                if (b.peek() != ':') {
                    b.fail(ErrorCode::UnexpectedCharacter, b.position());
                    return b.error();
                }
                b.advance();
                // Linear search of the expected names by the decoded key; a key not among them
                // leaves index at n.
                std::size_t index = n;
                for (std::size_t i = 0; i < n; ++i) {
                    if (members[i].name == key.as_string()) {
                        index = i;
                        break;
                    }
                }
                if (index < n) {
                    // A repeat of an expected member fails at the repeated key; repeats of other
                    // keys pass, since those are only validated.
                    if (record.present(index)) {
                        b.fail(ErrorCode::RepeatedMember, key_at);
                        return b.error();
                    }
                    if (!b.build_value(values[index], 1)) return b.error();
                    record.present_ |= std::uint64_t{1} << index;
                } else if (!b.skip_value()) {
                    return b.error();
                }
                Step step = after_item(b, '}');
                if (step == Step::Failed) return b.error();
                if (step == Step::Closed) break;
            }
        }
        b.skip_space();
        if (!b.at_end()) return fail(ErrorCode::TrailingContent, b.position());
        // Required members are checked only after the whole text is read, so a later syntax error
        // is reported first. The missing-member error points at the start of the text.
        for (std::size_t i = 0; i < n; ++i) {
            if (members[i].required && !record.present(i)) {
                b.fail(ErrorCode::MissingMember, text.data());
                return b.error();
            }
        }
        return record;
    }
    if (b.peek() == '[') {
        const char* list_at = b.position();
        b.advance();
        b.skip_space();
        std::size_t count = 0;
        if (!b.at_end() && b.peek() == ']') {
            b.advance();
        } else {
            for (;;) {
                // A list longer than members fails at the first extra item.
                if (count == n) {
                    b.fail(ErrorCode::WrongLength, b.position());
                    return b.error();
                }
                if (!b.build_value(values[count], 1)) return b.error();
                record.present_ |= std::uint64_t{1} << count;
                ++count;
                Step step = after_item(b, ']');
                if (step == Step::Failed) return b.error();
                if (step == Step::Closed) break;
            }
        }
        b.skip_space();
        if (!b.at_end()) return fail(ErrorCode::TrailingContent, b.position());
        // needed is one past the last required member. With required flags true, false, true a
        // list needs three items; with true, false, false it needs one. Optional slots after the
        // last required one may be left out.
        std::size_t needed = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (members[i].required) needed = i + 1;
        }
        if (count < needed) {
            b.fail(ErrorCode::WrongLength, list_at);
            return b.error();
        }
        return record;
    }
    // Neither an object nor a list: still report a syntax error as such.
    const char* value_at = b.position();
    // skip_value reads only the value itself, so "5 x" still ends as NotARecord rather than
    // TrailingContent.
    if (!b.skip_value()) return b.error();
    b.fail(ErrorCode::NotARecord, value_at);
    return b.error();
}

Parsed<Record> read_record(std::string_view text, std::span<const RecordMember> members) {
    return RecordReader::read(text, members);
}

Parsed<Document> parse(std::string_view text) { return RecordReader::parse(text); }

// The root is built at base level 0, so its outermost container is level 1. Anything but white
// space after it is TrailingContent.
Parsed<Document> RecordReader::parse(std::string_view text) {
    Document doc;
    doc.arena_ = std::make_unique<Arena>();
    Builder b(text, doc.arena_.get());
    b.skip_space();
    if (b.at_end()) {
        b.fail(ErrorCode::EmptyInput, b.position());
        return b.error();
    }
    if (!b.build_value(doc.root_, 0)) return b.error();
    b.skip_space();
    if (!b.at_end()) {
        b.fail(ErrorCode::TrailingContent, b.position());
        return b.error();
    }
    return doc;
}

// Needs no arena, because skip_value and string<false> never allocate. Unlike parse, it accepts
// any depth.
Parsed<Valid> validate(std::string_view text) {
    Builder b(text, nullptr);
    b.skip_space();
    if (b.at_end()) {
        b.fail(ErrorCode::EmptyInput, b.position());
        return b.error();
    }
    if (!b.skip_value()) return b.error();
    b.skip_space();
    if (!b.at_end()) {
        b.fail(ErrorCode::TrailingContent, b.position());
        return b.error();
    }
    return Valid{};
}

}  // namespace quarn::json
