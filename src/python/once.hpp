#pragma once
// Process-wide Python objects created once, on first use.
//
// A thread that finds the object not yet created lets go of the interpreter
// lock before it waits on the once-only guard and takes the lock back inside
// the guard to create the object, so a thread waiting on the guard never holds
// the lock that the creating thread needs. Once the object exists it is read
// without releasing the lock.

#include <atomic>
#include <mutex>

#include "python/python_api.hpp"

namespace quarn::python {

class OnceObject {
  public:
    // Gives the object (a borrowed reference kept for the life of the process),
    // creating it with `create` on first use; nullptr with the Python error set
    // if creating it failed, in which case a later call tries again.
    template <class Create>
    PyObject* get(Create create) {
        if (PyObject* existing = object_.load(std::memory_order_acquire)) return existing;
        struct Failed {};
        PyThreadState* state = PyEval_SaveThread();
        try {
            std::call_once(flag_, [&] {
                PyEval_RestoreThread(state);
                PyObject* created = create();
                state = PyEval_SaveThread();
                if (created == nullptr) throw Failed{};
                object_.store(created, std::memory_order_release);
            });
        } catch (Failed&) {
            PyEval_RestoreThread(state);
            return nullptr;
        }
        PyEval_RestoreThread(state);
        return object_.load(std::memory_order_acquire);
    }

  private:
    std::once_flag flag_;
    std::atomic<PyObject*> object_{nullptr};
};

}  // namespace quarn::python
