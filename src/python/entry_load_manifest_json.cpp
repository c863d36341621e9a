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

// Lets other Python threads run while the core reads the text. The texts it
// reads are the UTF-8 buffers of the argument strs, which the caller keeps
// alive and which no thread can change; the core touches no Python object.
class WithoutGil {
  public:
    WithoutGil() : state_(PyEval_SaveThread()) {}
    WithoutGil(const WithoutGil&) = delete;
    WithoutGil& operator=(const WithoutGil&) = delete;
    ~WithoutGil() { PyEval_RestoreThread(state_); }

  private:
    PyThreadState* state_;
};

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
        std::optional<Result<DbtManifest>> loaded;
        {
            WithoutGil released;
            loaded.emplace(load_manifest_json_text(*text, *path));
        }
        if (!loaded->ok()) return py_err(loaded->error());
        DbtManifest manifest = std::move(*loaded).value();
        loaded.reset();
        DictBuilder result;
        result.set("path", to_python(manifest.path));
        result.set("generated_at", to_python(manifest.generated_at));
        result.set("nodes", relations_to_python(std::move(manifest.nodes)));
        result.set("sources", relations_to_python(std::move(manifest.sources)));
        return result.finish();
    });
}

}  // namespace quarn::python
