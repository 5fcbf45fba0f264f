# Shared by tools/build.sh and tools/test.sh: how many jobs run at once. MV8PC_JOBS=N, or
# -j N on the command line (which wins), limits them; empty means every core.
set_jobs() {
  case $1 in
    ''|*[!0-9]*|0*) echo "$(basename "$0"): the number of jobs must be a whole number from 1 up, not '$1'" >&2; exit 2 ;;
  esac
  MV8PC_JOBS=$1
}
# take_jobs ARGS...: takes -j N, -jN, --jobs N and --jobs=N out of ARGS; the rest is left in REST.
take_jobs() {
  REST=()
  while [ $# -gt 0 ]; do
    case $1 in
      -j|--jobs) [ $# -gt 1 ] || set_jobs ""; set_jobs "$2"; shift ;;
      -j*) set_jobs "${1#-j}" ;;
      --jobs=*) set_jobs "${1#--jobs=}" ;;
      *) REST+=("$1") ;;
    esac
    shift
  done
}
MV8PC_JOBS=${MV8PC_JOBS:-}
[ -z "$MV8PC_JOBS" ] || set_jobs "$MV8PC_JOBS"
export MV8PC_JOBS
