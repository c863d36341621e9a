// Fuzzes the JSON reader: building, validating and record reading of arbitrary
// bytes must agree with each other, never crash, and build trees that keep the
// reader's promises (keys strictly ascending, depth below the limit).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"

namespace {

using quarn::json::ErrorCode;
using quarn::json::Value;

void check(bool condition) {
    if (!condition) std::abort();
}

// Walks the tree with an explicit stack and checks its invariants.
void check_tree(const Value& root) {
    std::vector<std::pair<const Value*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [v, level] = stack.back();
        stack.pop_back();
        if (v->is_list() || v->is_object()) check(level + 1 < quarn::json::kDepthLimit);
        if (v->is_list()) {
            for (const Value& item : v->items()) stack.push_back({&item, level + 1});
        } else if (v->is_object()) {
            auto members = v->members();
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i > 0) check(members[i - 1].key() < members[i].key());
                check(v->find(members[i].key()) == &members[i].value());
                stack.push_back({&members[i].value(), level + 1});
            }
        } else if (v->is_negative()) {
            check(v->as_negative() < 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = quarn::json::parse(text);
    auto valid = quarn::json::validate(text);
    if (parsed) {
        check(valid.ok());
        check_tree(parsed.value().root());
    } else {
        check(parsed.error().offset <= size);
        // Only the depth limit separates building from validating.
        if (parsed.error().code == ErrorCode::TooDeep) {
            check(valid.ok() || valid.error().offset > parsed.error().offset);
        } else {
            check(!valid.ok());
            check(valid.error().code == parsed.error().code);
            check(valid.error().offset == parsed.error().offset);
        }
    }
    static constexpr quarn::json::RecordMember members[] = {{"a", true}, {"b"}, {"c"}};
    auto record = quarn::json::read_record(text, members);
    if (record) {
        check(valid.ok());
        for (std::size_t i = 0; i < record.value().size(); ++i) check_tree(record.value()[i]);
    }
    return 0;
}
