/*
 * Python entry resolve_refs(sql, manifest). It takes SQL text and a manifest dict and turns the
 * dict into the core manifest form. It returns the rewritten sql together with the refs and
 * sources it found and those it could not find.
 */
#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/relations.hpp"
#include "python/results.hpp"
#include "resolver/resolver.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"sql", true}, {"manifest", true}};
constexpr Signature signature{"resolve_refs", parameters, 2};

}  // namespace

PyObject* resolve_refs(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[2];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto sql = convert_str(slots[0], "sql");
        if (!sql) return nullptr;
        // The dict check comes first, so a non-dict raises TypeError with the note. A failure in
        // manifest_from_python is passed on as nullptr.
        if (!check_dict(slots[1], "manifest")) return nullptr;
        auto manifest = manifest_from_python(slots[1]);
        if (!manifest) return nullptr;

        // Resolution gives a result, not an error, so missing refs and sources are listed in the
        // dict instead of being raised.
        ResolvedRefs resolved = resolve_refs_text(*sql, *manifest);
        return DictBuilder()
            .set("sql", to_python(std::string_view(resolved.sql)))
            .set("refs", to_python(resolved.refs))
            .set("missing_refs", to_python(resolved.missing_refs))
            .set("sources", to_python(resolved.sources))
            .set("missing_sources", to_python(resolved.missing_sources))
            .finish();
    });
}

}  // namespace quarn::python
