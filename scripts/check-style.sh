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
