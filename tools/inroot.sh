#!/usr/bin/env bash
# Runs a command with the i386 toolchain: natively when the host has it, otherwise inside
# the build root (created or updated first) with the checkout, and ../shared when present,
# bind-mounted at their own paths and the current folder kept. The mounts are private to
# this command and vanish when it ends.
#
#   tools/inroot.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/buildroot-common.sh"
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

if host_has_toolchain; then exec "$@"; fi
"$here/buildroot.sh"

top=$(cd "$here/.." && pwd)
shared=$(cd "$top/.." && pwd)/shared
[ -d "$shared" ] || shared=
cwd=$(pwd)
exec unshare -m --propagation private bash -c '
  set -e
  root=$1 top=$2 shared=$3 cwd=$4; shift 4
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  for d in "$top" $shared; do mkdir -p "$root$d"; mount --rbind "$d" "$root$d"; done
  # A desktop session, when there is one, for running the game itself.
  if [ -d /tmp/.X11-unix ]; then mkdir -p "$root/tmp/.X11-unix"; mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; fi
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then mkdir -p "$root$XDG_RUNTIME_DIR"; mount --bind "$XDG_RUNTIME_DIR" "$root$XDG_RUNTIME_DIR"; fi
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then mkdir -p "$root$(dirname "$XAUTHORITY")"; touch "$root$XAUTHORITY"; mount --bind "$XAUTHORITY" "$root$XAUTHORITY"; fi
  if [ -n "${HOME:-}" ] && [ -d "$HOME" ]; then mkdir -p "$root$HOME"; mount --bind "$HOME" "$root$HOME"; fi
  cd "$cwd" 2>/dev/null || cd "$top"
  exec chroot "$root" /usr/bin/env --chdir="$cwd" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' \
  bash "$BUILDROOT" "$top" "$shared" "$cwd" "$@"
