#!/usr/bin/env bash
# Sets everything up, builds, and runs the game. Arguments go to the program:
#   tools/run.sh [--save PATH | --no-save] [--set KEY=VALUE]... [ROM]
# Without a ROM argument the program looks for baserom.hlv in the current folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MV8PC_BUILD_DIR:-build}
(cd "$top" && tools/build.sh >&2)
exec "$top/tools/inroot.sh" "$top/$build/mv8pc-sdl" "$@"
