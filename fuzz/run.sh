#!/usr/bin/env bash
# Builds every libFuzzer harness (clang, ASan + UBSan) and runs each one for the
# given number of seconds on a copy of its seed corpus. Any finding fails.
#   fuzz/run.sh [seconds-per-harness] [build-dir]
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}
cc=${QUARN_FUZZ_CC:-clang}
cxx=${QUARN_FUZZ_CXX:-clang++}

CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARN_FUZZ=ON -DQUARN_BUILD_MODULE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || {
    tail -n 60 "$build/build.log" >&2
    exit 1
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for harness in "$build"/fuzz/*_fuzz; do
    name=$(basename "$harness" _fuzz)
    work="$build/corpus/$name"
    mkdir -p "$work"
    seeds="$root/fuzz/seeds/$name"
    [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
    echo "== $name: ${seconds}s"
    # A fixed seed makes a run repeatable: a finding can be reproduced, and a
    # clean run stays clean on the same code.
    if ! "$harness" -seed="${QUARN_FUZZ_SEED:-1}" -max_total_time="$seconds" \
            -rss_limit_mb=2048 -timeout=10 \
            -artifact_prefix="$build/$name-" -print_final_stats=1 "$work" \
            >"$build/$name.log" 2>&1; then
        echo "!! $name found a problem; see $build/$name.log" >&2
        tail -n 40 "$build/$name.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
done
exit $status
