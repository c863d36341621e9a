/*
 * Python entry diff_png(before, after, tolerance=0). It converts two bytes objects and an optional
 * tolerance from 0 to 255 and passes them to imagediff::diff_png. It returns a dict of both image
 * sizes, the changed and total pixel counts, and the diff image's PNG bytes. A core error is
 * raised as ValueError. Argument errors are TypeError or OverflowError, with a note naming the
 * parameter.
 */
#include "imagediff/imagediff.hpp"
#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/py_err.hpp"
#include "python/results.hpp"

namespace quarn::python {

namespace {

// Positional values fill these slots in turn, so the order here is the call order, with the
// required parameters first.
constexpr Parameter parameters[] = {{"before", true}, {"after", true}, {"tolerance", false}};
constexpr Signature signature{"diff_png", parameters, 3};

}  // namespace

PyObject* diff_png(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        // An optional slot left out stays nullptr, which convert_tolerance reads as 0.
        PyObject* slots[3];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto before = convert_bytes(slots[0], "before");
        if (!before) return nullptr;
        auto after = convert_bytes(slots[1], "after");
        if (!after) return nullptr;
        auto tolerance = convert_tolerance(slots[2], "tolerance");
        if (!tolerance) return nullptr;
        // The byte strings are read in place; the interpreter lock is held
        // throughout, so they stay alive and unchanged.
        auto outcome = imagediff::diff_png(*before, *after, *tolerance);
        if (!outcome) return py_err(outcome.error());
        const imagediff::DiffOutcome& d = outcome.value();
        return DictBuilder()
            .set("before_size", to_python_size(d.before_size.first, d.before_size.second))
            .set("after_size", to_python_size(d.after_size.first, d.after_size.second))
            .set("changed_pixels", to_python_u64(d.changed_pixels))
            .set("total_pixels", to_python_u64(d.total_pixels))
            .set("diff_png", to_python_bytes(d.diff_png.view()))
            .finish();
    });
}

}  // namespace quarn::python
