#!/usr/bin/env bash
# Sets everything up, builds the program, and runs the game. Arguments go to the program:
#   tools/run.sh [--save PATH | --no-save] [--set KEY=VALUE]... [ROM]
# Without a ROM argument the program looks for baserom.hlv in the current folder.
# MV8PC_JOBS=N limits the build's parallel jobs.
#
# In the build root the program sees the host's files where they are: the current folder,
# the folders of its arguments (the image, the save file), the home folder, /tmp, /mnt,
# /media and the like (tools/inroot.sh --user-files).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MV8PC_BUILD_DIR:-build}
(cd "$top" && tools/build.sh --target mv8pc-sdl >&2)
exec "$top/tools/inroot.sh" --user-files "$top/$build/mv8pc-sdl" "$@"
