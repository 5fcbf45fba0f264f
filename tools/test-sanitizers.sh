#!/usr/bin/env bash
# Builds and runs the whole test suite in the two sanitizer builds, each in its own folder:
# the address sanitizer in build-asan, the undefined-behaviour sanitizer in build-ubsan (which
# stops at the first fault it finds). Fails when either build fails or has a failing test.
#
#   tools/test-sanitizers.sh [-j N] [CTEST-ARGS...]
#
# -j N (or MV8PC_JOBS=N) limits the parallel compile jobs and tests (default: every core);
# other arguments go to ctest in both builds (tools/test-sanitizers.sh -R Sram).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. tools/jobs-common.sh
take_jobs "$@"
# Leaks are reported, but for the sound libraries' own allocations (kept until the process
# ends), which the suppressions name.
asan_options="detect_leaks=1:abort_on_error=0:halt_on_error=1"
lsan_options="suppressions=$top/tools/lsan-sound.supp:print_suppressions=0"
ubsan_options="halt_on_error=1:print_stacktrace=1"
failed=()
for build in asan ubsan; do
  case $build in
    asan) sanitize=address ;;
    ubsan) sanitize=undefined ;;
  esac
  dir=build-$build
  echo "== $dir: -DMV8PC_SANITIZE=$sanitize"
  start=$SECONDS
  if ! MV8PC_BUILD_DIR=$dir tools/build.sh -DMV8PC_SANITIZE=$sanitize; then
    failed+=("$dir (build)")
    continue
  fi
  if ! tools/inroot.sh env ASAN_OPTIONS="$asan_options" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="$ubsan_options" \
      bash -c 'build=$1 jobs=$2; shift 2
        exec ctest --test-dir "$build" --output-on-failure -j "${jobs:-$(nproc)}" --timeout 900 "$@"' \
      bash "$dir" "$MV8PC_JOBS" ${REST[@]+"${REST[@]}"}; then
    failed+=("$dir")
  fi
  echo "== $dir: $((SECONDS - start)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-sanitizers: failed in ${failed[*]}" >&2
  exit 1
fi
echo "test-sanitizers: both sanitizer builds pass the whole suite"
