/*
 * During module execution, adds the six functions from a static table of method definitions. Each
 * function is bound to the module, set as an attribute, and has its name appended to __all__.
 * exec_module runs behind the boundary, so a C++ exception during registration becomes a Python
 * exception and -1.
 */
#include "python/module.hpp"

#include "python/boundary.hpp"
#include "python/entries.hpp"

namespace quarn::python {

namespace {

// Every function uses the fast call convention with keywords. The cast passes through a plain
// function pointer type rather than casting straight between function types. The docstring opens
// with the signature followed by "\n--\n\n", which CPython reads as the function's
// __text_signature__.
#define QUARN_FUNCTION(name, signature)                                               \
    PyMethodDef {                                                                     \
#name, reinterpret_cast < PyCFunction>(reinterpret_cast <void (*)()>(&name)), \
            METH_FASTCALL | METH_KEYWORDS, signature "\n--\n\n"                       \
    }

// The table is static because each function object made from an entry keeps a pointer to that
// entry.
PyMethodDef functions[] = {
    QUARN_FUNCTION(parse_vistrel, "parse_vistrel(text, name, path=None, dialect=\"generic\")"),
    QUARN_FUNCTION(load_manifest_json, "load_manifest_json(text, path)"),
    QUARN_FUNCTION(resolve_refs, "resolve_refs(sql, manifest)"),
    QUARN_FUNCTION(validate_dashboard_json, "validate_dashboard_json(text, path)"),
    QUARN_FUNCTION(diff_png, "diff_png(before, after, tolerance=0)"),
    QUARN_FUNCTION(order_tiebreak, "order_tiebreak(sql, dialect)"),
};

#undef QUARN_FUNCTION

// The module's __all__, created as an empty list when absent.
PyObject* all_list(PyObject* module) {
    // Only AttributeError means __all__ is absent; any other lookup error is passed on.
    PyObject* all = PyObject_GetAttrString(module, "__all__");
    if (all == nullptr) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return nullptr;
        PyErr_Clear();
        all = PyList_New(0);
        if (all == nullptr) return nullptr;
        if (PyObject_SetAttrString(module, "__all__", all) < 0) {
            Py_DECREF(all);
            return nullptr;
        }
        return all;
    }
    // An __all__ that is not a list, such as a tuple, is refused rather than replaced.
    if (!PyList_Check(all)) {
        Py_DECREF(all);
        PyErr_SetString(PyExc_TypeError, "__all__ of the module is not a list");
        return nullptr;
    }
    return all;
}

bool register_functions(PyObject* module) {
    Ref module_name(PyModule_GetNameObject(module));
    if (!module_name) return false;
    for (PyMethodDef& def : functions) {
        // Binding to the module makes the module the function's self and sets the function's
        // __module__ from module_name.
        Ref function(PyCMethod_New(&def, module, module_name.get(), nullptr));
        if (!function) return false;
        Ref name(PyObject_GetAttrString(function.get(), "__name__"));
        if (!name) return false;
        if (!PyUnicode_Check(name.get())) {
            PyErr_SetString(PyExc_TypeError, "function name is not a str");
            return false;
        }
        // __all__ is fetched again for each function, so a list created in the first round is
        // found in later rounds.
        Ref all(all_list(module));
        if (!all) return false;
        if (PyList_Append(all.get(), name.get()) < 0) return false;
        if (PyObject_SetAttr(module, name.get(), function.get()) < 0) return false;
    }
    return true;
}

}  // namespace

int exec_module(PyObject* module) {
    return guarded(-1, [&]() -> int {
        if (module == nullptr) return -1;
        // PyObject_TypeCheck also accepts instances of module subclasses.
        if (!PyObject_TypeCheck(module, &PyModule_Type)) {
            Ref qualname(PyType_GetQualName(Py_TYPE(module)));
            if (qualname)
                PyErr_Format(PyExc_TypeError, "'%U' object is not an instance of '%s'",
                             qualname.get(), "module");
            return -1;
        }
        return register_functions(module) ? 0 : -1;
    });
}

}  // namespace quarn::python
