#!/usr/bin/env bash
# Sets everything up, builds the program, and runs the game. Arguments go to the program:
#   tools/run.sh [--no-demo] [--save PATH | --no-save] [--set KEY=VALUE]... [ROM]
# Without a ROM argument the program looks for baserom.hlv in the current folder. When there
# is none either, this script runs the test campaign instead (as tools/run-test-campaign.sh
# does, with the same arguments) after a line saying so; --no-demo (or MV8PC_NO_DEMO=1) runs
# the program all the same, which then says that it found no image and exits with status 1.
# MV8PC_JOBS=N limits the build's parallel jobs.
#
# In the build root the program sees the host's files where they are: the current folder,
# the folders of its arguments (the image, the save file), the home folder, /tmp, /mnt,
# /media and the like (tools/inroot.sh --user-files).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/run-common.sh"
build=${MV8PC_BUILD_DIR:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
demo=1
[ "${MV8PC_NO_DEMO:-0}" = 0 ] || demo=0
# --no-demo is the script's own word (before the program's "--", after which words are paths).
args=() paths=0
for a in "$@"; do
  if [ "$paths" = 0 ] && [ "$a" = --no-demo ]; then demo=0; continue; fi
  [ "$a" != -- ] || paths=1
  args+=("$a")
done
set -- ${args[@]+"${args[@]}"}
if [ "$demo" = 1 ] && [ -z "$(image_to_open "$@")" ]; then
  run_test_campaign "$top" "$build" \
    "run: no cartridge image was given and there is no $DEFAULT_IMAGE here, so the built-in test campaign of the project's own making is shown instead; to play your own image: tools/run.sh PATH, after setting its digest with tools/build.sh -DMV8PC_ROM_SHA1=<40 hex digits> (README.md, 'Building for your image')" \
    "$@"
fi
(cd "$top" && MV8PC_BUILD_DIR=$build tools/build.sh --target mv8pc-sdl >&2)
exec "$top/tools/inroot.sh" --user-files "$build/mv8pc-sdl" "$@"
