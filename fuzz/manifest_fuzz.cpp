// Fuzzes the manifest loader: any text gives a manifest or one of its three
// messages, with sorted, well-formed relation lists.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "manifest/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto loaded = quarn::load_manifest_json_text(text, "fuzz.json");
    // A failure must carry exactly one of these three messages: unreadable JSON, or a top-level
    // 'nodes' or 'sources' member that is not an object. Any other text aborts.
    if (!loaded) {
        const std::string& m = loaded.error().message();
        if (m != "Invalid manifest JSON: fuzz.json" &&
            m != "Invalid manifest: expected top-level 'nodes' object" &&
            m != "Invalid manifest: expected top-level 'sources' object") {
            std::abort();
        }
        return 0;
    }
    const quarn::DbtManifest& manifest = loaded.value();
    // In both lists every entry needs a non-empty name and resource_type, and unique_id must
    // strictly increase, so a duplicate id aborts too.
    for (const auto* list : {&manifest.nodes, &manifest.sources}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const quarn::ManifestRelation& r = (*list)[i];
            if (r.name.empty() || r.resource_type.empty()) std::abort();
            if (i > 0 && !((*list)[i - 1].unique_id < r.unique_id)) std::abort();
        }
    }
    // generated_at may be absent, but if present it must not be empty.
    if (manifest.generated_at && manifest.generated_at->empty()) std::abort();
    return 0;
}
