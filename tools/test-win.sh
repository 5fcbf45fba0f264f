#!/usr/bin/env bash
# Builds the Windows program (tools/build-win.sh) and runs the Windows checks under Wine in
# the build root: a Wine prefix under the Windows build folder (made once), WINEDEBUG=-all,
# and standard output always redirected, so the program shows no message box.
#   tools/test-win.sh [--no-build] [CHECK-NAME...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if [ "${1:-}" = --no-build ]; then shift; else tools/build-win.sh >/dev/null; fi
exec tools/inroot.sh --with win bash tools/testwin/checks.sh \
  "$top/${MV8PC_BUILD_DIR:-build}" "$top/${MV8PC_WIN_BUILD_DIR:-build-win}" "$@"
