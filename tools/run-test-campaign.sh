#!/usr/bin/env bash
# Sets everything up, builds, and runs the test program on the test cartridge in a window
# with sound: what the engine does, seen without the game's own image. The test program
# (mv8pc-test) is linked with the test cartridge's digest, its relocation table and the
# test campaign; the cartridge (testcart.hlv) is written by the build.
#
#   tools/run-test-campaign.sh [--save PATH | --no-save] [--scale N] [--set KEY=VALUE]...
#
# The arguments go to the program after the cartridge's path. Without --save the run keeps
# no save file (--no-save), so none appears next to the cartridge in the build folder;
# `--save PATH` keeps one at PATH. MV8PC_JOBS=N limits the build's parallel jobs.
#
# In the build root the program sees the host's files where they are, as tools/run.sh's does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MV8PC_BUILD_DIR:-build}
case $build in /*) ;; *) build=$top/$build ;; esac

# Does the user choose the save file? Option words end at "--"; the words after the options
# that take a value are values, not options.
chosen=
skip=
for word in "$@"; do
  if [ -n "$skip" ]; then skip=; continue; fi
  case $word in
    --) break ;;
    --save | --no-save | --save=*) chosen=1; break ;;
    --set | --scale | --seed) skip=1 ;;
  esac
done
save=()
[ -n "$chosen" ] || save=(--no-save)

(cd "$top" && tools/build.sh --target mv8pc-test >&2)
if [ ! -x "$build/mv8pc-test" ] || [ ! -f "$build/testcart.hlv" ]; then
  echo "$0: $build has no mv8pc-test or testcart.hlv (built with -DMV8PC_TESTS=OFF?)" >&2
  exit 1
fi
exec "$top/tools/inroot.sh" --user-folders "$build/mv8pc-test" "$build/testcart.hlv" "${save[@]}" "$@"
