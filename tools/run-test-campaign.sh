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
. "$top/tools/run-common.sh"
run_test_campaign "$top" "${MV8PC_BUILD_DIR:-build}" "" "$@"
