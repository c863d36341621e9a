/*
 * Python entry load_manifest_json(text, path). It takes the manifest's JSON text and path as str,
 * parses them with load_manifest_json_text, and returns a dict with the keys path, generated_at,
 * nodes and sources. A parse error is raised as ValueError with the core message.
 */
#include "manifest/manifest.hpp"
#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/py_err.hpp"
#include "python/relations.hpp"
#include "python/results.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"text", true}, {"path", true}};
constexpr Signature signature{"load_manifest_json", parameters, 2};

}  // namespace

PyObject* load_manifest_json(PyObject*, PyObject* const* args, Py_ssize_t nargs,
                             PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[2];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto text = convert_str(slots[0], "text");
        if (!text) return nullptr;
        auto path = convert_str(slots[1], "path");
        if (!path) return nullptr;
        // The interpreter lock is held throughout: calls from several threads
        // are serialised, like every function of the module.
        Result<DbtManifest> loaded = load_manifest_json_text(*text, *path);
        if (!loaded.ok()) return py_err(loaded.error());
        // Moving the manifest out of the result lets its node and source vectors move on into
        // relations_to_python below, instead of being copied.
        DbtManifest manifest = std::move(loaded).value();
        DictBuilder result;
        result.set("path", to_python(manifest.path));
        result.set("generated_at", to_python(manifest.generated_at));
        result.set("nodes", relations_to_python(std::move(manifest.nodes)));
        result.set("sources", relations_to_python(std::move(manifest.sources)));
        return result.finish();
    });
}

}  // namespace quarn::python
