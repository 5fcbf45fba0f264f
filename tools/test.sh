#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
#
#   tools/test.sh [-j N] [CTEST-ARGS...]
#
# -j N (or MV8PC_JOBS=N) limits the parallel compile jobs and tests (default: every core).
# Other arguments go to ctest, e.g. -R Unit to run only the tests whose names match.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. tools/jobs-common.sh
build=${MV8PC_BUILD_DIR:-build}
take_jobs "$@"
tools/build.sh
exec tools/inroot.sh bash -c 'build=$1 jobs=$2; shift 2
  exec ctest --test-dir "$build" --output-on-failure -j "${jobs:-$(nproc)}" --timeout 600 "$@"' \
  bash "$build" "$MV8PC_JOBS" ${REST[@]+"${REST[@]}"}
