#!/usr/bin/env bash
# Builds the 32-bit Windows program build-win/mv8pc-sdl.exe, its test variant
# build-win/mv8pc-test.exe and the curl/tar stand-ins of the Windows checks, with the
# MinGW-w64 i686 cross compiler of the build root. The Linux build (tools/build.sh) runs
# first: its tools make the relocation tables and the test cartridge. Extra arguments go to
# CMake's configure step of the Windows build, e.g. -DMV8PC_ROM_SHA1=<40 hex digits>.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
host=${MV8PC_BUILD_DIR:-build}
build=${MV8PC_WIN_BUILD_DIR:-build-win}
tools/build.sh
exec tools/inroot.sh --with win bash -c '
  set -e
  host=$1 build=$2; shift 2
  if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-mingw.cmake \
      -DMV8PC_HOST_BUILD="$PWD/$host" "$@" >/dev/null
  fi
  cmake --build "$build" -j 4
  # The SDL3 functions the program calls, against the list its import library is made from.
  i686-w64-mingw32-nm -u "$build"/CMakeFiles/mv8platform_sdl.dir/port/*.obj "$build"/CMakeFiles/mv8core_objs.dir/port/*.obj \
    | sed -n "s/^ *U _\(SDL_[A-Za-z0-9_]*\)$/\1/p" | sort -u >"$build/sdl3-called.txt"
  unused=$(grep -E "^SDL_" cmake/sdl3.def | sort | comm -23 - "$build/sdl3-called.txt" | tr "\n" " ")
  [ -z "$unused" ] || echo "build-win: cmake/sdl3.def lists SDL3 functions nothing calls: $unused" >&2
' \
  bash "$host" "$build" "$@"
