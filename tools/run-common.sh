# Shared by tools/run.sh and tools/run-test-campaign.sh: how the program's command line names
# its image and save file, and the run of the test campaign.
#
# The program (port/startup.cpp, PortParseArgs) takes option words up to "--", the options
# --set, --scale, --seed and --save with their value in the next word (or after '='), and
# one other word: the image. Without it, it opens baserom.hlv in the current folder.
DEFAULT_IMAGE=baserom.hlv

# read_command_line ARGS...: IMAGE_ARG is the image the words name ("" for none), SAVE_CHOSEN
# 1 when they choose the save file (--save, --save=, --no-save).
read_command_line() {
  IMAGE_ARG= SAVE_CHOSEN=0
  local options=1
  while [ $# -gt 0 ]; do
    if [ "$options" = 1 ]; then
      case $1 in
        --) options=0; shift; continue ;;
        --save | --no-save | --save=*) SAVE_CHOSEN=1 ;;
      esac
      case $1 in
        --set | --scale | --seed | --save) shift 2 || shift; continue ;;
        -?*) shift; continue ;;
      esac
    fi
    [ -n "$IMAGE_ARG" ] || IMAGE_ARG=$1
    shift
  done
}

# The image the program would open: the one named, else DEFAULT_IMAGE when the current folder
# holds one; "" when there is none.
image_to_open() {
  read_command_line "$@"
  if [ -n "$IMAGE_ARG" ]; then echo "$IMAGE_ARG"
  elif [ -e "$DEFAULT_IMAGE" ]; then echo "$DEFAULT_IMAGE"
  fi
}

# run_test_campaign TOP BUILD NOTE ARGS...: builds the test program and runs it on the test
# cartridge with ARGS after the cartridge's path (and --no-save unless ARGS choose the save
# file), after printing NOTE (when not empty) on the error stream.
run_test_campaign() {
  local top=$1 build=$2 note=$3
  shift 3
  case $build in /*) ;; *) build=$top/$build ;; esac
  read_command_line "$@"
  local save=()
  [ "$SAVE_CHOSEN" = 1 ] || save=(--no-save)
  (cd "$top" && MV8PC_BUILD_DIR=$build tools/build.sh --target mv8pc-test >&2)
  if [ ! -x "$build/mv8pc-test" ] || [ ! -f "$build/testcart.hlv" ]; then
    echo "$(basename "$0"): $build has no mv8pc-test or testcart.hlv (built with -DMV8PC_TESTS=OFF?)" >&2
    exit 1
  fi
  [ -z "$note" ] || echo "$note" >&2
  exec "$top/tools/inroot.sh" --user-files "$build/mv8pc-test" "$build/testcart.hlv" ${save[@]+"${save[@]}"} "$@"
}
