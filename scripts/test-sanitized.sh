#!/usr/bin/env bash
# Builds the libraries, the C++ tests and the module with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs the C++ tests and the Python tests
# against that build. Any finding fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARN_SANITIZE_BUILD:-$root/build/sanitize}
jobs=$(nproc)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARN_SANITIZE=ON -DQUARN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || {
    tail -n 60 "$build/build.log" >&2
    exit 1
}

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The interpreter is not built with ASan: the runtime is preloaded, and leak
# detection is left to scripts/leak_check.py since the interpreter keeps
# memory until exit by design.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# The C++ runtime is preloaded too, so that ASan can intercept C++ throws.
preload="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
cd "$root"
LD_PRELOAD="$preload" PYTHONPATH="$build/python" \
    QUARN_PROBE_DIR="$build/tests/probe" QUARN_REQUIRE_PROBE=1 \
    python3 -m pytest -q -p no:cacheprovider -x tests
