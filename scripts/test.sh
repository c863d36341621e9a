#!/usr/bin/env bash
# Runs every test: formatting and lint, the C++ tests through ctest, the Python tests through pytest
# against the installed package, the stable-ABI audit of the wheel, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz harness. QUARN_TEST_QUICK=1 stops after the audit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARN_TEST_BUILD:-$root/build/tests}
jobs=$(nproc)

# Formatting and lint first: they take seconds and fail fast.
bash "$root/scripts/check-style.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The test-only probe extension (never installed) lives in the test build.
export QUARN_PROBE_DIR="$build/tests/probe" QUARN_REQUIRE_PROBE=1
cd "$root"
status=0
python3 -m pytest -q -p no:cacheprovider tests || status=$?
if [ "$status" -eq 5 ]; then
    echo "pytest collected no tests" >&2
    exit 1
fi
[ "$status" -eq 0 ] || exit "$status"

# Only stable-ABI symbols of CPython 3.11 may be used by the extension: audit the
# wheel that scripts/install.sh built and installed, or else the installed module.
wheel=$(ls "$root"/build/wheel/quarn-*-cp311-abi3-*.whl 2>/dev/null | head -n 1 || true)
if [ -z "$wheel" ]; then
    wheel=$(cd / && python3 -c 'import quarn._core as c; print(c.__file__)')
fi
abi3audit --strict --summary --assume-minimum-abi3 3.11 "$wheel"

[ "${QUARN_TEST_QUICK:-0}" = 1 ] && exit 0

bash "$root/scripts/test-sanitized.sh"
bash "$root/fuzz/run.sh" "${QUARN_FUZZ_SECONDS:-30}"
