/*
 * Python entry order_tiebreak(sql, dialect). It converts both str arguments, calls
 * tiebreak::order_tiebreak and returns the result as a dict of sql, added, keys, reason and
 * limited. The core call gives a plain result, not an error. So only argument errors and failures
 * caught by the boundary are raised here.
 */
#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/results.hpp"
#include "tiebreak/tiebreak.hpp"

namespace quarn::python {

namespace {

constexpr Parameter parameters[] = {{"sql", true}, {"dialect", true}};
constexpr Signature signature{"order_tiebreak", parameters, 2};

}  // namespace

PyObject* order_tiebreak(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[2];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto sql = convert_str(slots[0], "sql");
        if (!sql) return nullptr;
        auto dialect = convert_str(slots[1], "dialect");
        if (!dialect) return nullptr;

        tiebreak::TiebreakResult result = tiebreak::order_tiebreak(*sql, *dialect);
        return DictBuilder()
            .set("sql", to_python(result.sql))
            .set("added", to_python(result.added))
            .set("keys", to_python(result.keys))
            .set("reason", to_python(result.reason))
            .set("limited", to_python_bool(result.limited))
            .finish();
    });
}

}  // namespace quarn::python
