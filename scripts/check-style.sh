#!/usr/bin/env bash
# Checks formatting and lint without changing anything: clang-format on every
# C++ file of the project, ruff's formatter and linter on every Python file.
# To fix what it reports: clang-format -i FILE..., ruff format ., ruff check --fix .
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z -- '*.cpp' '*.hpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
ruff format --check --quiet .
ruff check --quiet .

# A source file's "Tests:" line names the files that test it: each must exist.
status=0
while IFS= read -r line; do
    file=${line%%:*}
    for ref in $(grep -o 'tests/[A-Za-z0-9_./-]*[A-Za-z0-9_]' <<<"${line#*Tests:}"); do
        if [ ! -e "$ref" ]; then
            echo "$file names $ref, which does not exist" >&2
            status=1
        fi
    done
done < <(git ls-files -z -- 'src/*' | xargs -0 grep -H 'Tests:' || true)
exit $status
