#!/usr/bin/env bash
# Builds the fuzz targets of the settings readers (libFuzzer, clang from the build root, i386
# with the undefined-behaviour checks) and runs each for a bounded time.
#
#   tools/fuzz.sh [SECONDS]       (default 60 per target; MV8PC_FUZZ_SECONDS also sets it)
#
# The seed inputs in fuzz/corpus/<target>/ include an options file the program itself
# wrote (written.txt, kept up to date by the FuzzRegression tests). Inputs that make a
# target fail are copied to fuzz/regressions/<target>/, where the test suite reads them
# again (FuzzRegression tests): commit them with the fix.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-${MV8PC_FUZZ_SECONDS:-60}}
exec tools/inroot.sh --with fuzz bash -c '
  set -euo pipefail
  seconds=$1
  out=build-fuzz
  mkdir -p "$out"
  # The reader with the binding table and the key names of the program itself.
  common=(port/ostravel/ostravel_settings.cpp port/ostravel/ostravel_options.cpp
          port/ostravel/ostravel_savestate.cpp port/platform_files.cpp port/bindings.cpp
          port/platform_sdl.cpp fuzz/fuzz_support.cpp)
  flags=(-m32 -std=c++20 -O1 -g -I. -fno-omit-frame-pointer -fsanitize=fuzzer,undefined
         -fno-sanitize-recover=undefined -D_FORTIFY_SOURCE=3)
  status=0
  for target in options_file option_set; do
    clang++ "${flags[@]}" "fuzz/fuzz_$target.cpp" "${common[@]}" -lSDL3 -o "$out/fuzz_$target"
    corpus="$out/corpus_$target"
    crashes="$out/crashes_$target"
    mkdir -p "$corpus" "$crashes"
    echo "[fuzz] $target: $seconds s"
    if ! "$out/fuzz_$target" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=1024 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "fuzz/corpus/$target" \
        "fuzz/regressions/$target" >"$out/fuzz_$target.log" 2>&1; then
      status=1
      echo "[fuzz] $target FAILED; last lines of $out/fuzz_$target.log:"
      tail -n 30 "$out/fuzz_$target.log"
      for f in "$crashes"/*; do
        [ -f "$f" ] || continue
        cp "$f" "fuzz/regressions/$target/$(basename "$f")"
        echo "[fuzz] kept fuzz/regressions/$target/$(basename "$f")"
      done
    else
      grep -E "stat::number_of_executed_units|Done" "$out/fuzz_$target.log" | tail -n 2 || true
      echo "[fuzz] $target: clean"
    fi
  done
  exit $status' bash "$seconds"
