// The module definition of quarn._core: the only symbol the shared library
// exports is PyInit__core. The six functions are added by the execution step.

#include "python/module.hpp"

namespace {

PyModuleDef_Slot core_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&quarn::python::exec_module)},
    {0, nullptr},
};

PyModuleDef core_module = {
    PyModuleDef_HEAD_INIT, "_core", "", 0, nullptr, core_slots, nullptr, nullptr, nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__core() {
    return PyModuleDef_Init(&core_module);
}
