// What the Python tests cannot see: manifest_relation's result for entries that
// the loader would discard anyway, and the three operations on their own.

#include "manifest/manifest.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A parsed text kept together with the text, which its values refer into.
struct Parsed {
    // The source is moved into text before parsing, so the document's values point into this
    // object's own string and not into the argument. A failed parse only records a non-fatal
    // expectation showing the text, and doc is then left default-constructed.
    explicit Parsed(std::string source) : text(std::move(source)) {
        auto parsed = quarn::json::parse(text);
        EXPECT_TRUE(parsed.ok()) << text;
        if (parsed) doc = std::move(parsed).value();
    }
    Parsed(const Parsed&) = delete;  // the values point into `text`
    const quarn::json::Value& root() const { return doc.root(); }

    // Declared before doc, so doc is destroyed first and never outlives the string its values
    // point into.
    std::string text;
    quarn::json::Document doc;
};

// Deleting the copy constructor also removes the implicit move, so this return compiles only
// through C++17 guaranteed elision. Callers use the temporary within one full expression, such as
// parse(...).root(), which keeps the string alive until the comparison ends.
Parsed parse(std::string text) { return Parsed(std::move(text)); }

// One parameter row. Through the generator lambda, name becomes the test-name suffix, so it must
// be unique and use only characters gtest accepts in names.
struct EntryCase {
    const char* name;
    const char* unique_id;
    const char* node;
    std::optional<std::string> resource_type;  // nullopt: left out
};

class Entries : public testing::TestWithParam<EntryCase> {};

TEST_P(Entries, ResourceType) {
    const EntryCase& c = GetParam();
    const Parsed doc(c.node);
    auto relation = quarn::manifest_relation(c.unique_id, doc.root());
    // Stops the test when presence differs, so *c.resource_type below is never read on a nullopt
    // row.
    ASSERT_EQ(relation.has_value(), c.resource_type.has_value());
    if (relation) {
        EXPECT_EQ(relation->resource_type, *c.resource_type);
        EXPECT_EQ(relation->unique_id, c.unique_id);
    }
}

// The rows expect an explicit resource_type to be used as given, even with a dotless id like "x".
// Without it, or when it is null, the type is the id's text before the first dot: "analysis.p.a"
// gives "analysis". A leading dot, no dot, an empty id, an empty resource_type, a missing name or
// a non-object node all give no relation.
INSTANTIATE_TEST_SUITE_P(
    ManifestRelation, Entries,
    testing::Values(
        EntryCase{"typed", "x", R"({"name": "n", "resource_type": "test", "relation_name": "r"})",
                  "test"},
        EntryCase{"from_id", "analysis.p.a", R"({"name": "n", "relation_name": "r"})", "analysis"},
        EntryCase{"from_id_type_null", "exposure.p",
                  R"({"name": "n", "relation_name": "r", "resource_type": null})", "exposure"},
        EntryCase{"id_starts_with_dot", ".p.a", R"({"name": "n", "relation_name": "r"})",
                  std::nullopt},
        EntryCase{"id_without_dot", "model", R"({"name": "n", "relation_name": "r"})",
                  std::nullopt},
        EntryCase{"empty_id", "", R"({"name": "n", "relation_name": "r"})", std::nullopt},
        EntryCase{"empty_type", "model.p.a",
                  R"({"name": "n", "relation_name": "r", "resource_type": ""})", std::nullopt},
        EntryCase{"no_name", "model.p.a", R"({"relation_name": "r"})", std::nullopt},
        EntryCase{"not_object", "model.p.a", R"(["n"])", std::nullopt}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Expected: database and name joined with a dot ("d" and "n" give "d.n"), nullopt for a null
// identifier even with a name present, and nullopt for a non-object node.
TEST(RelationFromParts, OnItsOwn) {
    EXPECT_EQ(quarn::relation_from_parts(parse(R"({"database": "d", "name": "n"})").root()),
              std::optional<std::string>("d.n"));
    EXPECT_EQ(quarn::relation_from_parts(parse(R"({"identifier": null, "name": "n"})").root()),
              std::nullopt);
    EXPECT_EQ(quarn::relation_from_parts(parse("[]").root()), std::nullopt);
}

// A column counts when its tags hold "PII" or its meta has pii true. The result lists "a" before
// "b" although "b" comes first in the text. A null node gives an empty list.
TEST(PiiColumns, OnItsOwn) {
    const Parsed doc(R"({"columns": {"b": {"tags": ["PII"]}, "a": {"meta": {"pii": true}}}})");
    EXPECT_EQ(quarn::pii_columns(doc.root()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(quarn::pii_columns(parse("null").root()).empty());
}

// A top-level sources value that is not an object fails the whole load with kind Manifest and
// exactly this message; only ok() and error() are inspected.
TEST(Loader, ErrorKindAndNoPartialResult) {
    auto bad = quarn::load_manifest_json_text(R"({"nodes": {}, "sources": 1})", "p");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind(), quarn::CoreError::Manifest);
    EXPECT_EQ(bad.error().message(), "Invalid manifest: expected top-level 'sources' object");
}

}  // namespace
