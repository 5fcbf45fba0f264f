#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
#
#   tools/test.sh [-j N] [CTEST-ARGS...]
#
# -j N (or MV8PC_JOBS=N) limits the parallel compile jobs and tests (default: every core).
# Other arguments go to ctest, e.g. -R Unit to run only the tests whose names match. A build
# setting (-DNAME=VALUE) is refused: it belongs to tools/build.sh, in a build folder of its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. tools/jobs-common.sh
build=${MV8PC_BUILD_DIR:-build}
take_jobs "$@"
# ctest takes -D too (a dashboard, or a variable of its own script) and would test the usual
# build: a build setting given here is refused before anything is built.
set -- ${REST[@]+"${REST[@]}"}
while [ $# -gt 0 ]; do
  setting=
  case $1 in
    -D) [ $# -lt 2 ] || case $2 in *=* | MV8PC_* | CMAKE_*) setting=$2 ;; esac ;;
    -D*=* | -DMV8PC_* | -DCMAKE_*) setting=${1#-D} ;;
  esac
  if [ -n "$setting" ]; then
    echo "test: -D$setting is a build setting, which the tests do not take: build with it in a folder of its own," \
         "then test that folder, e.g. MV8PC_BUILD_DIR=build-asan tools/build.sh -DMV8PC_SANITIZE=address" \
         "and MV8PC_BUILD_DIR=build-asan tools/test.sh (README.md, 'Building for your image')" >&2
    exit 2
  fi
  shift
done
tools/build.sh
exec tools/inroot.sh bash -c 'build=$1 jobs=$2; shift 2
  exec ctest --test-dir "$build" --output-on-failure -j "${jobs:-$(nproc)}" --timeout 600 "$@"' \
  bash "$build" "$MV8PC_JOBS" ${REST[@]+"${REST[@]}"}
