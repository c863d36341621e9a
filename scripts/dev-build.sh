#!/usr/bin/env bash
# Development build in a build directory of your own: the libraries, the C++
# tests, the test-only probe extension and the module. The importable package
# lands in <build-dir>/python/quarn, so that
#   PYTHONPATH=<build-dir>/python python -m pytest tests
# runs the Python tests against this build without installing anything.
set -euo pipefail
build_dir=${1:-build-dev}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DQUARN_BUILD_TESTS=ON "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-3}"
