#!/usr/bin/env bash
# Configures and builds the program, the test program, the tests and the benchmarks in
# build/ (with the build root when the host lacks the toolchain). Extra arguments go to
# CMake's configure step, e.g. -DMV8PC_ROM_SHA1=<40 hex digits>.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${MV8PC_BUILD_DIR:-build}
exec tools/inroot.sh bash -c '
  set -e
  build=$1; shift
  if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake "$@" >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)"' bash "$build" "$@"
