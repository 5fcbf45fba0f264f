#!/usr/bin/env bash
# Configures and builds the program, the test program, the tests and the benchmarks in
# build/ (with the build root when the host lacks the toolchain).
#
#   tools/build.sh [-j N] [--target NAME]... [CMAKE-ARGS...]
#
# -j N (or MV8PC_JOBS=N) limits the parallel compile jobs (default: every core);
# --target builds only the named targets. Other arguments go to CMake's configure step,
# e.g. -DMV8PC_ROM_SHA1=<40 hex digits>. MV8PC_BUILD_DIR names another build folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. tools/jobs-common.sh
build=${MV8PC_BUILD_DIR:-build}
take_jobs "$@"
set -- ${REST[@]+"${REST[@]}"}
targets=() args=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) [ $# -gt 1 ] || { echo "build: --target needs a name" >&2; exit 2; }; targets+=(--target "$2"); shift ;;
    *) args+=("$1") ;;
  esac
  shift
done
tools/inroot.sh bash -c '
  set -e
  build=$1 jobs=$2 ntargets=$3; shift 3
  targets=("${@:1:$ntargets}"); shift "$ntargets"
  # One build of a folder at a time (a test of the run scripts builds while others may too).
  mkdir -p "$build"
  exec 9>"$build/.mv8pc-build.lock"
  flock 9
  if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake "$@" >/dev/null
  fi
  cmake --build "$build" -j "${jobs:-$(nproc)}" "${targets[@]}"' bash "$build" "$MV8PC_JOBS" "${#targets[@]}" ${targets[@]+"${targets[@]}"} ${args[@]+"${args[@]}"}
# The program checks the image against the digest it was built with: without one it refuses
# every image, which a first run would otherwise learn only from the program (a build of
# other targets only, such as the test program, does not need one).
case " ${targets[*]-} " in "  " | *" mv8pc-sdl "*) sdl=1 ;; *) sdl=0 ;; esac
if [ "$sdl" = 1 ] && grep -qx 'MV8PC_ROM_SHA1:STRING=' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "build: no image digest is set (MV8PC_ROM_SHA1), so $build/mv8pc-sdl accepts no image;" \
       "set it with tools/build.sh -DMV8PC_ROM_SHA1=<40 hex digits> (README.md, 'Building for your image')" >&2
fi
