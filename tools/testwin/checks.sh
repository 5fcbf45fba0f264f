#!/usr/bin/env bash
# The Windows checks, run under Wine by tools/test-win.sh (inside the build root).
#   checks.sh LINUX-BUILD WINDOWS-BUILD [CHECK-NAME...]
set -uo pipefail
host=$1 win=$2; shift 2
export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX=$win/wineprefix
wineserver=$(command -v wineserver || ls /usr/lib/*/wine/wineserver /usr/lib/wine/wineserver 2>/dev/null | head -n1)
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
sys32=$WINEPREFIX/drive_c/windows/system32
# The updater runs the system's curl.exe and tar.exe; a prefix without them gets the
# stand-ins. The hidden-runner check uses the curl stand-in under its own name.
for tool in curl tar; do [ -f "$sys32/$tool.exe" ] || cp "$win/$tool.exe" "$sys32/$tool.exe"; done
cp "$win/curl.exe" "$sys32/mv8pc-hang.exe"

cart=$host/testcart.hlv
# The windowless test program runs every check but the one about SDL3.dll itself.
nosdl=$win/mv8pc-test-nosdl.exe
work=$win/checks
rm -rf "$work"; mkdir -p "$work"
passed=0 failed=0 skipped=0
# Every check gives the program a frame limit (MV8PC_FRAMES) or a test switch that ends it:
# the timeout only stops a program that hangs.
limit=120

# run NAME EXE ENV... -- ARGS...: runs in $work/NAME (made fresh), output in $out, code in $code.
# A command in the array $wrap, when set, runs the program (see run_read_only).
wrap=()
run() {
  local name=$1 exe=$2; shift 2
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done; shift
  dir=$work/$name; mkdir -p "$dir"
  (cd "$dir" && env "${envs[@]}" "${wrap[@]}" timeout $limit wine "$exe" "$@" >"$dir/out.txt" 2>"$dir/err.txt" </dev/null)
  code=$?
  out=$(tr -d '\r' <"$dir/out.txt")
}

# run_read_only FOLDER NAME EXE ENV... -- ARGS...: run, with FOLDER read-only to the program.
# Write bits stop anyone but root; for root, a read-only bind mount in a mount namespace of
# its own, with the Wine server (which opens the files) started inside it and stopped after.
# $code is 125 when the folder could not be made read-only.
run_read_only() {
  local folder=$1; shift
  if [ "$(id -u)" != 0 ]; then
    chmod a-w "$folder"; run "$@"; chmod u+w "$folder"
    return
  fi
  "$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null
  wrap=(unshare -m --propagation unchanged sh -c 'mount --make-rprivate "$(findmnt -n -o TARGET -T "$1")" &&
    mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && ! touch "$1/.probe" 2>/dev/null || exit 125
    shift; exec "$@"' sh "$folder")
  run "$@"
  wrap=()
  "$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null
}
has() { grep -qF -- "$1" <<<"$out"; }
count() { grep -cF -- "$1" <<<"$out"; }
result() {  # result NAME WHAT 1|0 (the checked condition, as "$( { ...; } && echo 1 || echo 0)")
  if [ "$3" = 1 ]; then passed=$((passed + 1)); echo "ok   $1"
  elif [ "$code" = 124 ]; then failed=$((failed + 1)); echo "FAIL $1: $2 (stopped after ${limit} s; output in $dir/out.txt)"
  else failed=$((failed + 1)); echo "FAIL $1: $2 (exit $code; output in $dir/out.txt)"; fi
}
wanted() { [ ${#selected[@]} -eq 0 ] && return 0; local n; for n in "${selected[@]}"; do [ "$n" = "$1" ] && return 0; done; return 1; }
selected=("$@")

if wanted hlv-taken-restart; then
  run hlv-taken-restart "$nosdl" MV8PC_TEST_HLV_TAKEN=1 MV8PC_FRAMES=30 -- --no-save "$cart"
  result hlv-taken-restart "restarted with the regions reserved first, exit 0" \
    "$( { test $code = 0 -a "$(count '[win32] started again with the HLV memory reserved first (the first start found IWRAM 0x03000000 is used by')" = 1; } && echo 1 || echo 0)"
fi

if wanted hlv-taken-both; then
  run hlv-taken-both "$nosdl" MV8PC_TEST_HLV_TAKEN=2 MV8PC_FRAMES=30 -- --no-save "$cart"
  result hlv-taken-both "the conflict logged twice, exit 1" \
    "$( { test $code = 1 -a "$(count 'IWRAM 0x03000000 is used by')" = 1 \
      -a "$(count '[mem] IWRAM 0x03000000 +0x0008000 RESERVATION FAILED')" = 1; } && echo 1 || echo 0)"
fi

if wanted bios-write-skipped; then
  run bios-write-skipped "$nosdl" MV8PC_TEST_FAULT=bios-write MV8PC_FRAMES=30 -- --no-save "$cart"
  result bios-write-skipped "four BIOS writes logged and skipped" \
    "$( { test "$(count '[bios-write] write to 0x000000')" = 3 -a "$(count '[bios-write] write to 0x00000300 dropped')" = 1 \
      -a "$(count '[test] went on after the BIOS writes: 42')" = 1; } && echo 1 || echo 0)"
fi

if wanted null-call-report; then
  run null-call-report "$nosdl" MV8PC_TEST_FAULT=null-call MV8PC_FRAMES=30 -- --no-save "$cart"
  result null-call-report "fault report with the back-trace, exit 3" \
    "$( { test $code = 3 -a "$(count '[fault] signal 11 (Segmentation fault) at EIP=0x00000000, fault address 0x00000000')" = 1 \
      -a "$(count '[fault] mv8pc-test-nosdl.exe, link time stamp 0x')" = 1 -a "$(count 'mv8pc-test-nosdl.exe(+0x')" -ge 1; } && echo 1 || echo 0)"
fi

if wanted div-zero-report; then
  run div-zero-report "$nosdl" MV8PC_TEST_FAULT=div-zero MV8PC_FRAMES=30 -- --no-save "$cart"
  result div-zero-report "signal 8, exit 3" \
    "$( { test $code = 3 -a "$(count '[fault] signal 8 (Floating point exception)')" = 1; } && echo 1 || echo 0)"
fi

if wanted no-sdl3-dll; then
  run no-sdl3-dll "$win/mv8pc-test.exe" MV8PC_FRAMES=30 -- --no-save "$cart"
  result no-sdl3-dll "the missing SDL3.dll reported, exit 1" \
    "$( { test $code = 1 -a "$(count '[win32] SDL3.dll could not be loaded: it must be in the same folder as mv8pc-sdl.exe')" = 1; } && echo 1 || echo 0)"
fi

if wanted old-sdl3-dll; then
  dir=$work/old-sdl3-dll; mkdir -p "$dir/game"
  cp "$win/mv8pc-test.exe" "$win/old-sdl3/SDL3.dll" "$dir/game/"
  run old-sdl3-dll "Z:$dir/game/mv8pc-test.exe" MV8PC_FRAMES=30 -- --no-save "$cart"
  result old-sdl3-dll "the too old SDL3.dll reported, exit 1" \
    "$( { test $code = 1 -a "$(count '[win32] SDL3.dll is too old: it lacks a function mv8pc-sdl.exe uses')" = 1; } && echo 1 || echo 0)"
fi

if wanted pick-rom; then
  dir=$work/pick-rom; mkdir -p "$dir"
  head -c 4096 /dev/zero >"$dir/bad.hlv"; cp "$cart" "$dir/good.hlv"
  run pick-rom "$nosdl" MV8PC_TEST_PICK_ROM='bad.hlv|good.hlv' MV8PC_USER_DIR='Z:'"${dir//\//\\}"'\user' MV8PC_FRAMES=30 -- --no-save
  result pick-rom "the first answer refused, the second taken" \
    "$( { test "$(count "[win32] ROM picker: refused: 'bad.hlv' is not MV8 (USA)")" = 1 \
      -a "$(count "[win32] ROM chosen: 'good.hlv' (remembered for the next start")" = 1 \
      -a "$(count "[mem] ROM 'good.hlv' loaded")" = 1 -a "$(tr -d '\r' <"$dir/user/rom-path.txt")" = good.hlv; } && echo 1 || echo 0)"
fi

if wanted pick-rom-remembered; then
  dir=$work/pick-rom-remembered; mkdir -p "$dir/user"
  cp "$cart" "$dir/good.hlv"; printf 'good.hlv\n' >"$dir/user/rom-path.txt"
  user='Z:'"${dir//\//\\}"'\user'
  run pick-rom-remembered "$nosdl" MV8PC_TEST_PICK_ROM=cancel MV8PC_USER_DIR="$user" MV8PC_FRAMES=1 -- --no-save
  first=$(count "[win32] the ROM chosen at an earlier start: 'good.hlv' (remembered in rom-path.txt)")
  head -c 4096 /dev/zero >"$dir/good.hlv"
  run pick-rom-remembered "$nosdl" MV8PC_TEST_PICK_ROM=cancel MV8PC_USER_DIR="$user" MV8PC_FRAMES=1 -- --no-save
  result pick-rom-remembered "the remembered image used, and asked again once it changed" \
    "$( { test "$first" = 1 -a $code = 1 \
      -a "$(count "[win32] the remembered ROM 'good.hlv' is gone or no longer the original ROM: asking again")" = 1 \
      -a "$(count '[win32] no ROM found: no ROM path given, no baserom.hlv in the current folder')" = 1; } && echo 1 || echo 0)"
fi

if wanted hidden-runs; then
  run hidden-runs "$nosdl" MV8PC_TEST_HIDDEN_RUN=1 MV8PC_FRAMES=30 -- --no-save "$cart"
  ms=$(sed -n "s/.*hanging child: result 0, output 'x', after \([0-9]*\) ms.*/\1/p" <<<"$out")
  result hidden-runs "a hanging child stopped at its deadline; only output and exit 0 count; a long answer cut" \
    "$( { test -n "$ms" && [ "$ms" -ge 1900 ] && [ "$ms" -lt 6000 ] && \
      has "hidden run, quiet child: result 0, output ''" && has "hidden run, speaking child: result 1, output 'ok'" && \
      has "hidden run, failing child: result 0" && has "hidden run, overlong child: result 1, 131072 bytes kept"; } \
      && echo 1 || echo 0)"
fi

if wanted file-helpers; then
  dir=$work/file-helpers; mkdir -p "$dir"
  run file-helpers "$nosdl" MV8PC_TEST_FILE_HELPERS='Z:'"${dir//\//\\}"'\files' MV8PC_FRAMES=30 -- --no-save "$cart"
  result file-helpers "stamps, identities, links, locks and renames" \
    "$( { has '[test] file stamp 0 (size 5, time set 1), missing 1' && has '[test] same file: a/a 1, a/b 0, a/missing -1' && \
      has '[test] final path of a plain file 0' && has '[test] lock: first 1, again 0, read-only file 1' && \
      has "[test] rename 0, the target holds 'new'" && has '[test] error numbers: 1 -> 40, 50 -> 40'; } && echo 1 || echo 0)"
fi

# The default save file of an image in a folder with a dot in its name, found in the per-user
# folder when there is none next to the image; temporary files of ended runs removed.
if wanted save-paths; then
  dir=$work/save-paths; mkdir -p "$dir/v1.2" "$dir/user"
  cp "$cart" "$dir/v1.2/baserom"
  head -c 32768 /dev/zero >"$dir/user/baserom.sav"
  for f in v1.2/baserom.sav user/baserom.sav user/ostravel-options.txt; do printf x >"$dir/$f.tmp.999999996"; done
  w='Z:'"${dir//\//\\}"
  run save-paths "$nosdl" MV8PC_USER_DIR="$w\\user" MV8PC_FRAMES=30 -- "$w\\v1.2\\baserom"
  result save-paths "the save named after the image, the per-user one loaded, left-overs removed" \
    "$( { test $code = 0 \
      -a "$(count "[save] '$w\\v1.2\\baserom.sav' does not exist yet: loading '$w\\user\\baserom.sav' (in the per-user folder)")" = 1 \
      -a "$(count "[save] removed '$w\\v1.2\\baserom.sav.tmp.999999996', left by a write that process 999999996")" = 1 \
      -a "$(count "[save] removed '$w\\user\\baserom.sav.tmp.999999996'")" = 1 \
      -a "$(count "[ostravel] removed '$w\\user\\ostravel-options.txt.tmp.999999996'")" = 1 \
      -a -z "$(ls "$dir"/v1.2/*.tmp.* "$dir"/user/*.tmp.* 2>/dev/null)"; } && echo 1 || echo 0)"
fi

# save-non-ascii, save-read-only-folder, roms-non-ascii, pick-rom-non-ascii: folders and file
# names with letters outside ASCII (the program takes every path as UTF-8), and the save file
# itself: written when save memory changes, read back at the next start.
# The test hook writes its text into the save memory's unused area (offset 0x73A4), which
# the game's own saves never touch.
save_begins() { tail -c +$((0x73A4 + 1)) "$1" 2>/dev/null | head -c "${#2}"; }   # save_begins FILE TEXT
save_ok() {  # save_ok SAVE-PATH-AS-LOGGED FILE TEXT: written, never failed, holds TEXT
  test "$(count "wrote '$1' (")" -ge 1 -a "$(count 'SAVE FAILED')" = 0 -a "$(count 'trying again in')" = 0 \
    -a "$(stat -c %s "$2" 2>/dev/null)" = 32768 -a "$(save_begins "$2" "$3")" = "$3" \
    -a -z "$(ls "$(dirname "$2")"/*.tmp.* 2>/dev/null)"
}

if wanted save-non-ascii; then
  dir=$work/save-non-ascii; mkdir -p "$dir/tëst"
  cp "$cart" "$dir/tëst/gäme.hlv"
  w='Z:'"${dir//\//\\}"'\tëst'
  run save-non-ascii "$nosdl" MV8PC_USER_DIR="$w\\user" MV8PC_TEST_SRAM=first MV8PC_FRAMES=30 -- "$w\\gäme.hlv"
  first=$( { test $code = 0 -a "$(count "[save] save file '$w\\gäme.sav': none yet")" = 1 && \
    save_ok "$w\\gäme.sav" "$dir/tëst/gäme.sav" first; } && echo 1 || echo 0)
  run save-non-ascii "$nosdl" MV8PC_USER_DIR="$w\\user" MV8PC_TEST_SRAM=second MV8PC_FRAMES=30 -- "$w\\gäme.hlv"
  result save-non-ascii "the save written in a folder named 'tëst', read back and written again" \
    "$( { test "$first" = 1 -a $code = 0 -a "$(count "[save] save file '$w\\gäme.sav': loaded (32768 bytes")" = 1 \
      -a "$(count "[test] frame 5: the save memory's unused area held 'first'; 'second' written there")" = 1 && \
      save_ok "$w\\gäme.sav" "$dir/tëst/gäme.sav" second; } && echo 1 || echo 0)"
fi

if wanted save-read-only-folder; then
  dir=$work/save-read-only-folder; mkdir -p "$dir/nür-lesen" "$dir/üser"
  cp "$cart" "$dir/nür-lesen/gäme.hlv"
  w='Z:'"${dir//\//\\}"
  run_read_only "$dir/nür-lesen" save-read-only-folder "$nosdl" MV8PC_USER_DIR="$w\\üser" MV8PC_TEST_SRAM=first \
    MV8PC_FRAMES=30 -- "$w\\nür-lesen\\gäme.hlv"
  if [ $code = 125 ]; then
    skipped=$((skipped + 1)); echo "skip save-read-only-folder: no folder can be made read-only here"
  else
    first=$( { test $code = 0 -a "$(count "so the save file is '$w\\üser\\gäme.sav'")" = 1 && \
      save_ok "$w\\üser\\gäme.sav" "$dir/üser/gäme.sav" first; } && echo 1 || echo 0)
    run_read_only "$dir/nür-lesen" save-read-only-folder "$nosdl" MV8PC_USER_DIR="$w\\üser" MV8PC_TEST_SRAM=second \
      MV8PC_FRAMES=30 -- "$w\\nür-lesen\\gäme.hlv"
    result save-read-only-folder "the save of an image in a read-only folder kept in the per-user folder, and read back" \
      "$( { test "$first" = 1 -a $code = 0 -a "$(count "[save] save file '$w\\üser\\gäme.sav': loaded (32768 bytes")" = 1 \
        -a "$(count "[test] frame 5: the save memory's unused area held 'first'")" = 1 -a "$(ls -A "$dir/nür-lesen")" = gäme.hlv && \
        save_ok "$w\\üser\\gäme.sav" "$dir/üser/gäme.sav" second; } && echo 1 || echo 0)"
  fi
fi

# Started with no image named, from a folder named 'spïel' whose roms folder holds one.
if wanted roms-non-ascii; then
  dir=$work/roms-non-ascii; mkdir -p "$dir/spïel/roms"
  cp "$nosdl" "$dir/spïel/"; cp "$cart" "$dir/spïel/roms/gäme.hlv"
  w='Z:'"${dir//\//\\}"'\spïel'
  run roms-non-ascii "Z:$dir/spïel/$(basename "$nosdl")" MV8PC_USER_DIR="$w\\user" MV8PC_TEST_PICK_ROM=cancel \
    MV8PC_TEST_SRAM=first MV8PC_FRAMES=30 --
  result roms-non-ascii "the image found in the roms folder, its save kept next to the exe" \
    "$( { test $code = 0 \
      -a "$(count "[win32] no ROM path given and no baserom.hlv here: using '$w\\roms\\gäme.hlv' (in the roms folder)")" = 1 \
      -a "$(count "[mem] ROM '$w\\roms\\gäme.hlv' loaded")" = 1 && save_ok "$w\\gäme.sav" "$dir/spïel/gäme.sav" first; } \
      && echo 1 || echo 0)"
fi

# The Open dialog's answer (here the test switch's) names a file in a folder named 'tëst':
# taken, remembered, and taken again from the remembered line at the next start.
if wanted pick-rom-non-ascii; then
  dir=$work/pick-rom-non-ascii; mkdir -p "$dir/tëst"
  cp "$cart" "$dir/tëst/gööd.hlv"
  w='Z:'"${dir//\//\\}"
  run pick-rom-non-ascii "$nosdl" MV8PC_TEST_PICK_ROM="$w\\tëst\\gööd.hlv" MV8PC_USER_DIR="$w\\üser" MV8PC_FRAMES=1 -- --no-save
  first=$( { test $code = 0 -a "$(count "[win32] ROM chosen: '$w\\tëst\\gööd.hlv' (remembered for the next start")" = 1 \
    -a "$(count "[mem] ROM '$w\\tëst\\gööd.hlv' loaded")" = 1 \
    -a "$(tr -d '\r' <"$dir/üser/rom-path.txt" 2>/dev/null)" = "$w\\tëst\\gööd.hlv"; } && echo 1 || echo 0)
  run pick-rom-non-ascii "$nosdl" MV8PC_TEST_PICK_ROM=cancel MV8PC_USER_DIR="$w\\üser" MV8PC_FRAMES=1 -- --no-save
  result pick-rom-non-ascii "the chosen image taken, remembered and taken again" \
    "$( { test "$first" = 1 -a $code = 0 \
      -a "$(count "[win32] the ROM chosen at an earlier start: '$w\\tëst\\gööd.hlv' (remembered in rom-path.txt)")" = 1 \
      -a "$(count "[mem] ROM '$w\\tëst\\gööd.hlv' loaded")" = 1; } && echo 1 || echo 0)"
fi

# update-install / update-bad-digest: one install from a file:// release, and one whose
# download does not match its digest.
make_release() {  # make_release DIR [DIGEST-OVERRIDE [NEW-EXE]]
  local d=$1 newExe=${3:-}
  mkdir -p "$d/game"
  cp "$nosdl" "$d/game/mv8pc-test.exe"
  head -c 200000 /dev/urandom >"$d/game/SDL3.dll"
  python3 - "$d" "$newExe" <<'PY'
import os, sys, zipfile
d, new_exe = sys.argv[1], sys.argv[2]
exe = open(new_exe, "rb").read() if new_exe else os.urandom(1100000)
with zipfile.ZipFile(os.path.join(d, "update.zip"), "w", zipfile.ZIP_STORED) as z:
    z.writestr("MV8-PC-Port-v1.35.0-Windows/mv8pc-sdl.exe", exe)
    z.writestr("MV8-PC-Port-v1.35.0-Windows/SDL3.dll", os.urandom(150000))
    z.extractall(os.path.join(d, "expected"))
PY
  local digest=${2:-$(sha256sum "$d/update.zip" | cut -d' ' -f1)}
  cat >"$d/release.json" <<JSON
{"tag_name": "v1.35.0", "assets": [
  {"name": "MV8-PC-Port-v1.35.0-linux.tar.gz", "browser_download_url": "file:///nowhere"},
  {"name": "MV8-PC-Port-v1.35.0-windows.zip", "digest": "sha256:$digest",
   "browser_download_url": "file:///Z:$d/update.zip"}]}
JSON
}

if wanted update-install; then
  d=$work/update-install; mkdir -p "$d"; make_release "$d"
  cp "$d/game/mv8pc-test.exe" "$d/original.exe"
  run update-install "Z:$d/game/mv8pc-test.exe" MV8PC_TEST_UPDATE_INSTALL=1 MV8PC_TEST_UPDATE_JSON="Z:$d/release.json" \
    MV8PC_FRAMES=30 -- --no-save "$cart"
  new=$d/expected/MV8-PC-Port-v1.35.0-Windows
  result update-install "downloaded, checked, put in place" \
    "$( { test $code = 0 -a "$(count '[update] downloading file:///Z:')" = 1 -a "$(count 'as GitHub gives it')" = 1 \
      -a "$(count 'and SDL3.dll replaced (the old ones kept as .old until the next start)')" = 1 && \
      cmp -s "$d/game/mv8pc-test.exe" "$new/mv8pc-sdl.exe" && cmp -s "$d/game/SDL3.dll" "$new/SDL3.dll" && \
      cmp -s "$d/game/mv8pc-test.exe.old" "$d/original.exe" && [ -f "$d/game/SDL3.dll.old" ]; } && echo 1 || echo 0)"
fi

if wanted update-bad-digest; then
  d=$work/update-bad-digest; mkdir -p "$d"; make_release "$d" "$(printf '0%.0s' $(seq 64))"
  cp "$d/game/mv8pc-test.exe" "$d/original.exe"
  run update-bad-digest "Z:$d/game/mv8pc-test.exe" MV8PC_TEST_UPDATE_INSTALL=1 MV8PC_TEST_UPDATE_JSON="Z:$d/release.json" \
    MV8PC_FRAMES=30 -- --no-save "$cart"
  result update-bad-digest "a download that does not match its digest is not installed" \
    "$( { test $code = 4 -a "$(count 'is not GitHub'"'"'s 0000')" = 1 && cmp -s "$d/game/mv8pc-test.exe" "$d/original.exe" && \
      [ ! -e "$d/game/mv8pc-test.exe.old" ]; } && echo 1 || echo 0)"
fi

# The updater as in play: offered, Select, download, install, restart on the title screen;
# the restarted program (the new one, logging to its own file) cleans up after it.
if wanted update-flow; then
  d=$work/update-flow; mkdir -p "$d"; make_release "$d" "" "$nosdl"
  run update-flow "Z:$d/game/mv8pc-test.exe" MV8PC_TEST_UPDATE_FLOW=1 MV8PC_TEST_UPDATE_JSON="Z:$d/release.json" \
    MV8PC_FRAMES=600 -- --no-save "$cart"
  timeout 60 "$wineserver" -w
  log=$(tr -d '\r' <"$d/game/mv8pc-test.log" 2>/dev/null)
  result update-flow "offered, installed on Select, restarted, cleaned up" \
    "$( { test $code = 0 \
      -a "$(count '[update] latest release v1.35.0, this build v1.34.1: offered on the title screen (Select installs)')" = 1 \
      -a "$(count "[test] notice 'v1.35.0 is out: Select installs it'")" = 1 \
      -a "$(count '[update] Select on the title screen: installing v1.35.0')" = 1 \
      -a "$(count "[test] notice 'Installing v1.35.0...'")" = 1 \
      -a "$(count '[update] v1.35.0 installed: starting it')" = 1 \
      -a "$(count '[port] exit 0')" = 1 && \
      grep -qF '[update] this run follows an install (v1.34.1)' <<<"$log" && \
      grep -qF 'mv8pc-test.exe.old' <<<"$(grep -F '[update] deleted' <<<"$log")" && \
      grep -qF 'just installed: no install offered' <<<"$log" && [ ! -e "$d/game/mv8pc-test.exe.old" ]; } && echo 1 || echo 0)"
fi

"$wineserver" -k 2>/dev/null || true
echo "$passed passed, $failed failed$([ $skipped = 0 ] || echo ", $skipped skipped")"
[ "$failed" = 0 ]
