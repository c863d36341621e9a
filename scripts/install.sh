#!/usr/bin/env bash
# Installs everything on a fresh Debian 12 machine: the Debian packages the
# build and the tests need, the Python test tools, and the package itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    g++ make pkg-config git \
    libre2-dev libicu-dev zlib1g-dev libdeflate-dev \
    libgtest-dev libgmock-dev \
    clang libclang-rt-14-dev clang-format

python3 -m pip install --quiet --upgrade pip
python3 -m pip install --quiet -r "$root/requirements-test.txt"
# The package is built once as a wheel (kept for the stable-ABI audit of
# scripts/test.sh) and installed from it.
rm -rf "$root/build/wheel"
python3 -m pip wheel --quiet --no-deps --wheel-dir "$root/build/wheel" "$root"
python3 -m pip install --quiet --force-reinstall --no-deps "$root"/build/wheel/quarn-*-cp311-abi3-*.whl
