// A C entry point over the JSON reader for tests and benchmarks written in
// Python (loaded with ctypes; not part of the module).
//
// quarn_json_dump renders the tree as JSON in which every value is tagged with
// its kind, so that Python can compare kinds, values and member order exactly:
//   null, true, false, ["u", "<digits>"], ["n", "<digits>"], ["f", "<%.17g>"],
//   ["s", "<string>"], ["l", [items]], ["o", [[key, value], ...]]
// A refused text gives {"error": <code number>}.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace {

using quarn::json::Kind;
using quarn::json::Value;

void quote(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Depth is at most 127 for a parsed tree, so plain recursion is fine here.
void dump(std::string& out, const Value& v) {
    char buf[64];
    switch (v.kind()) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += v.as_bool() ? "true" : "false";
            return;
        case Kind::Unsigned:
            std::snprintf(buf, sizeof buf, "[\"u\", \"%" PRIu64 "\"]", v.as_unsigned());
            out += buf;
            return;
        case Kind::Negative:
            std::snprintf(buf, sizeof buf, "[\"n\", \"%" PRId64 "\"]", v.as_negative());
            out += buf;
            return;
        case Kind::Floating:
            if (std::isinf(v.as_floating())) {
                out += v.as_floating() > 0 ? "[\"f\", \"inf\"]" : "[\"f\", \"-inf\"]";
            } else {
                std::snprintf(buf, sizeof buf, "[\"f\", \"%.17g\"]", v.as_floating());
                out += buf;
            }
            return;
        case Kind::String:
            out += "[\"s\", ";
            quote(out, v.as_string());
            out += ']';
            return;
        case Kind::List: {
            out += "[\"l\", [";
            bool first = true;
            for (const Value& item : v.items()) {
                if (!first) out += ", ";
                first = false;
                dump(out, item);
            }
            out += "]]";
            return;
        }
        case Kind::Object: {
            out += "[\"o\", [";
            bool first = true;
            for (const auto& m : v.members()) {
                if (!first) out += ", ";
                first = false;
                out += '[';
                quote(out, m.key());
                out += ", ";
                dump(out, m.value());
                out += ']';
            }
            out += "]]";
            return;
        }
    }
}

}  // namespace

extern "C" {

// The tagged dump of `text` (malloc'ed, NUL-terminated); free it with quarn_json_free.
__attribute__((visibility("default"))) char* quarn_json_dump(const char* text, size_t size) {
    std::string out;
    auto parsed = quarn::json::parse(std::string_view(text, size));
    if (parsed) {
        dump(out, parsed.value().root());
    } else {
        out = "{\"error\": " + std::to_string(static_cast<int>(parsed.error().code)) + "}";
    }
    char* result = static_cast<char*>(std::malloc(out.size() + 1));
    if (result != nullptr) std::memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

__attribute__((visibility("default"))) void quarn_json_free(char* dump) { std::free(dump); }

// 0 when the text is valid JSON, else 1 + the error code. Builds nothing.
__attribute__((visibility("default"))) int quarn_json_validate(const char* text, size_t size) {
    auto valid = quarn::json::validate(std::string_view(text, size));
    return valid ? 0 : 1 + static_cast<int>(valid.error().code);
}

// 0 when the text parses into a tree (built, then released), else 1 + the error code.
__attribute__((visibility("default"))) int quarn_json_parse(const char* text, size_t size) {
    auto parsed = quarn::json::parse(std::string_view(text, size));
    return parsed ? 0 : 1 + static_cast<int>(parsed.error().code);
}
}
