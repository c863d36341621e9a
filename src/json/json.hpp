#pragma once
// quarn::json: a strict JSON reader over a UTF-8 buffer borrowed from the caller.
//
// The reader walks the text once, iteratively (no input can overflow the stack),
// and builds a compact value tree in an arena owned by the Document. Strings that
// needed no unescaping are views into the input text, so the text must outlive
// the Document (and every Record) read from it.
//
// Rules:
// - the grammar of RFC 8259, nothing more: no comments, no NaN or Infinity, no
//   trailing commas, no leading zeros, no byte-order mark;
// - only space, tab, line feed and carriage return around the document;
// - strings must be valid UTF-8, without raw control characters (below U+0020);
//   escapes are decoded, and a surrogate escape must be a high one directly
//   followed by a low one;
// - numbers come in three kinds: unsigned (no minus sign, fraction or exponent,
//   up to 18446744073709551615), negative (minus sign, no fraction or exponent,
//   from -9223372036854775808 to -1) and floating (everything else: -0, 2.0, 1e2
//   and integers outside both ranges); a floating number too large for a double
//   reads as an infinity, one too small as zero;
// - objects hold their members in ascending bytewise key order; a key repeated
//   within one object keeps its last value;
// - lists and objects that are kept may nest 127 deep (the outermost counts as
//   level 1); one at level 128 refuses the document. Members that a record
//   reading skips are validated without any depth limit and never built.
//
// Nothing here depends on the rest of quarn; nothing throws except std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expected.hpp"

namespace quarn::json {

// Lists and objects at this level (the outermost being level 1) refuse the document.
inline constexpr std::size_t kDepthLimit = 128;

enum class Kind : std::uint8_t {
    Null,
    Bool,
    Unsigned,  ///< integer without minus sign, fraction or exponent, fits in uint64_t
    Negative,  ///< integer with minus sign, no fraction or exponent, fits in int64_t, < 0
    Floating,  ///< every other number
    String,
    List,
    Object,
};

class Member;

// One node of the value tree. A small handle (16 bytes): copying it copies no data.
// A default-constructed Value is JSON null.
class Value {
  public:
    constexpr Value() noexcept : payload_{.u = 0} {}

    Kind kind() const noexcept { return kind_; }
    bool is_null() const noexcept { return kind_ == Kind::Null; }
    bool is_bool() const noexcept { return kind_ == Kind::Bool; }
    bool is_unsigned() const noexcept { return kind_ == Kind::Unsigned; }
    bool is_negative() const noexcept { return kind_ == Kind::Negative; }
    bool is_floating() const noexcept { return kind_ == Kind::Floating; }
    bool is_number() const noexcept {
        return kind_ == Kind::Unsigned || kind_ == Kind::Negative || kind_ == Kind::Floating;
    }
    bool is_string() const noexcept { return kind_ == Kind::String; }
    bool is_list() const noexcept { return kind_ == Kind::List; }
    bool is_object() const noexcept { return kind_ == Kind::Object; }

    // True for the JSON literal true; false for everything else.
    bool is_true() const noexcept { return kind_ == Kind::Bool && payload_.b; }

    // Typed access. Each is meaningful only for its own kind and gives a zero or
    // empty value for any other kind.
    bool as_bool() const noexcept { return kind_ == Kind::Bool && payload_.b; }
    std::uint64_t as_unsigned() const noexcept { return kind_ == Kind::Unsigned ? payload_.u : 0; }
    std::int64_t as_negative() const noexcept { return kind_ == Kind::Negative ? payload_.i : 0; }
    double as_floating() const noexcept { return kind_ == Kind::Floating ? payload_.d : 0.0; }
    // Any number as a double (the unsigned and negative kinds rounded to nearest).
    double as_double() const noexcept;
    std::string_view as_string() const noexcept {
        return kind_ == Kind::String ? std::string_view(payload_.s, size_) : std::string_view();
    }
    // True for a string that is a view into the input text (no escape was decoded).
    bool string_in_input() const noexcept { return kind_ == Kind::String && flags_ == 0; }

    // The items of a list; empty for any other kind.
    std::span<const Value> items() const noexcept;
    // The members of an object in ascending bytewise key order, keys unique;
    // empty for any other kind.
    std::span<const Member> members() const noexcept;
    // Items of a list, members of an object, bytes of a string; 0 otherwise.
    std::size_t size() const noexcept {
        return (kind_ == Kind::String || kind_ == Kind::List || kind_ == Kind::Object) ? size_ : 0;
    }

    // The value of the member with exactly this key (bytes compared), or nullptr
    // when there is none or this value is not an object. Binary search.
    const Value* find(std::string_view key) const noexcept;

  private:
    friend class Builder;
    friend class Member;

    Kind kind_ = Kind::Null;
    std::uint8_t flags_ = 0;      // String: 1 when the bytes live in the Document's arena
    std::uint16_t key_size_ = 0;  // in a Member: the key's size (see Member)
    std::uint32_t size_ = 0;
    union Payload {
        bool b;
        std::uint64_t u;
        std::int64_t i;
        double d;
        const char* s;
        const Value* items;
        const Member* members;
    } payload_;
};

// One member of an object: its key (unescaped) and its value.
class Member {
  public:
    std::string_view key() const noexcept {
        if (value_.key_size_ != kLongKey) return std::string_view(key_, value_.key_size_);
        return long_key();
    }
    const Value& value() const noexcept { return value_; }

  private:
    friend class Builder;

    // The key's size is kept in spare bytes of the value, which keeps a member at
    // 24 bytes; a key of kLongKey bytes or more is kept in the arena behind its size.
    static constexpr std::uint16_t kLongKey = 0xFFFF;
    std::string_view long_key() const noexcept;

    const char* key_ = nullptr;
    Value value_;
};

static_assert(sizeof(Value) == 16);
static_assert(sizeof(Member) == 24);

inline std::span<const Value> Value::items() const noexcept {
    return kind_ == Kind::List ? std::span<const Value>(payload_.items, size_)
                               : std::span<const Value>();
}

inline std::span<const Member> Value::members() const noexcept {
    return kind_ == Kind::Object ? std::span<const Member>(payload_.members, size_)
                                 : std::span<const Member>();
}

// Why the reader refused a text.
enum class ErrorCode : std::uint8_t {
    EmptyInput,           ///< nothing but white space
    UnexpectedEnd,        ///< the text ends inside a value
    UnexpectedCharacter,  ///< a character the grammar does not allow here
    InvalidLiteral,       ///< something that starts like true, false or null but is not
    InvalidNumber,        ///< a number outside the grammar (leading zero, lone minus, ...)
    ControlCharacter,     ///< a raw character below U+0020 inside a string
    InvalidEscape,        ///< an unknown escape or a malformed \u escape
    InvalidSurrogate,     ///< a lone or reversed surrogate escape
    InvalidUtf8,          ///< bytes that are not UTF-8
    TrailingContent,      ///< something other than white space after the document
    TooDeep,              ///< a kept list or object at level kDepthLimit
    TooLarge,             ///< a string, list or object of 2^32 or more bytes or elements
    NotARecord,           ///< record reading: the document is neither an object nor a list
    MissingMember,        ///< record reading: a required member is absent
    RepeatedMember,       ///< record reading: a member of the record occurs twice
    WrongLength,          ///< record reading: the list form has too few or too many items
};

// A short English description of an error code.
std::string_view error_text(ErrorCode code) noexcept;

struct Error {
    ErrorCode code;
    std::size_t offset;  ///< byte offset in the text where the fault was seen
    std::size_t line;    ///< counted from 1
    std::size_t column;  ///< in bytes, counted from 1

    // "<description> at line L, column C".
    std::string message() const;
};

// Either a value or an Error.
template <class T>
using Parsed = Expected<T, Error>;

struct Valid {};

class Arena;

// A parsed document: the root value and the arena that holds the tree. Movable,
// not copyable. Values taken from it are valid while it (and the input text) live.
class Document {
  public:
    Document() noexcept;
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    const Value& root() const noexcept { return root_; }

  private:
    friend class Builder;
    friend class RecordReader;

    std::unique_ptr<Arena> arena_;
    Value root_;
};

// Reads a whole text as one JSON value.
Parsed<Document> parse(std::string_view text);

// Checks that a text is one JSON document without building anything and without
// a depth limit (the same rules as parse otherwise).
Parsed<Valid> validate(std::string_view text);

// One member of a record for read_record.
struct RecordMember {
    std::string_view name;  ///< compared bytewise with the unescaped key
    bool required = false;  ///< absent: the document is refused; else it reads as null
};

// A record as read: one value per declared member, in declared order.
class Record {
  public:
    std::size_t size() const noexcept { return values_.size(); }
    // The member's value; null when the member was absent.
    const Value& operator[](std::size_t index) const noexcept { return values_.items()[index]; }
    // Whether the member was written in the document (in the list form: whether
    // the list had an item at its position).
    bool present(std::size_t index) const noexcept { return (present_ >> index) & 1u; }

  private:
    friend class RecordReader;

    Document document_;
    Value values_;  // a list of size() values in the document's arena
    std::uint64_t present_ = 0;
};

// Reads a whole text as a record of at most 64 members. The document is either
// - an object: members named in `members` are read into the record, in whatever
//   order they stand; a second occurrence of one refuses the document; members of
//   other names are validated and skipped (never built, no depth limit), and may
//   repeat; or
// - a list of the members' values in declared order: missing items at the end
//   read as null; the list must hold every required member and at most
//   members.size() items (so an empty list is refused when any member is required).
// The document's own object or list is level 1; values kept inside it may nest
// down to level 127.
Parsed<Record> read_record(std::string_view text, std::span<const RecordMember> members);

}  // namespace quarn::json
