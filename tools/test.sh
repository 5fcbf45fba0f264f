#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${MV8PC_BUILD_DIR:-build}
tools/build.sh
exec tools/inroot.sh bash -c 'ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 600' bash "$build"
