#!/usr/bin/env bash
# Runs a command with the i386 toolchain: natively when the host has it, otherwise inside
# the build root (created or updated first). The command sees, at their own paths: the
# checkout, ../shared when present, the home folder, the current folder, and the folder of
# every argument that names an existing path (or a file to be made in an existing folder;
# also after --opt= and KEY=), of $MV8PC_USER_DIR and of $XDG_DATA_HOME. Folders of the
# system's own (/usr, /etc, /var, ...) stay the root's, but for one the root lacks. With
# --user-files (for the game, whose arguments are the user's files) it also sees the host's
# /home, /root, /tmp, /var/tmp, /mnt, /media, /srv and /opt whole, and a file named in a
# system folder by itself. The mounts are private to this command and vanish when it ends.
#
#   tools/inroot.sh [--with SET]... [--user-files] COMMAND [ARGS...]
#     --with SET      the root also holds the extra package set SET (win, fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/buildroot-common.sh"
with=() user_files=0
while [ $# -gt 0 ]; do
  case $1 in
    --with) [ $# -gt 1 ] || break; add_sets "$2"; with+=(--with "$2"); shift 2 ;;
    --user-files) user_files=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--with SET]... [--user-files] COMMAND [ARGS...]" >&2; exit 2; }

if host_has_toolchain; then exec "$@"; fi
"$here/buildroot.sh" "${with[@]}"

top=$(cd "$here/.." && pwd)
shared=$(cd "$top/.." && pwd)/shared
[ -d "$shared" ] || shared=
cwd=$(pwd)

# The system's own folders, which stay the root's.
is_system_path() { case $1 in /var/tmp|/var/tmp/*) return 1 ;; /usr|/usr/*|/etc|/etc/*|/var|/var/*|/lib*|/bin|/bin/*|/sbin|/sbin/*|/boot|/boot/*|/proc|/proc/*|/sys|/sys/*|/dev|/dev/*|/run|/run/*|/) return 0 ;; esac; return 1; }
# The folders (mounts) and the single files (files) the command is shown.
mounts=() files=()
show() {  # show PATH: make PATH's folder (PATH itself when a folder) visible
  local p=$1 d
  [ -n "$p" ] && [ "${p#*$'\n'}" = "$p" ] || return 0
  if [ -d "$p" ]; then d=$p
  elif [ -e "$p" ] || { [ "${p#*/}" != "$p" ] && [ -d "$(dirname -- "$p")" ]; }; then d=$(dirname -- "$p")
  else return 0
  fi
  d=$(realpath -- "$d") || return 0
  if is_system_path "$d"; then
    # A folder the root has stays the root's; a file named in it is shown by itself.
    if [ ! -e "$BUILDROOT$d" ]; then mounts+=("$d")
    elif [ -f "$p" ] && [ "$user_files" = 1 ]; then files+=("$(realpath -- "$p")")
    fi
  else
    mounts+=("$d")
  fi
}
show "$cwd/."
for a in "$@"; do
  show "$a"
  case $a in *=*) show "${a#*=}" ;; esac
  # A link is followed to the folder it points into.
  [ ! -L "$a" ] || show "$(realpath -- "$a" 2>/dev/null || true)"
done
show "${MV8PC_USER_DIR:-}/."; show "${XDG_DATA_HOME:-}/."
if [ "$user_files" = 1 ]; then
  for d in /home /root /tmp /var/tmp /mnt /media /srv /opt; do [ -d "$d" ] && [ ! -L "$d" ] && mounts+=("$d"); done
fi
# One per line, parents before their subfolders, without what a shown folder already holds
# (and never the host's / itself, which would hide the root).
list=$(printf '%s\n' "$top" $shared ${HOME:+"$HOME"} "${mounts[@]}" | grep -vx '/*' | LC_ALL=C sort -u)
keep=$(echo "$list" | awk '{ for (i = 1; i <= n; i++) if (index($0 "/", kept[i] "/") == 1 && $0 != kept[i]) next; kept[++n] = $0; print }')

exec unshare -m --propagation private bash -c '
  set -e
  root=$1 cwd=$2 keep=$3 files=$4; shift 4
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  while IFS= read -r d; do
    [ -n "$d" ] || continue
    mkdir -p "$root$d" 2>/dev/null && mount --rbind "$d" "$root$d" || echo "[inroot] cannot show $d inside the build root" >&2
  done <<<"$keep"
  while IFS= read -r f; do
    [ -n "$f" ] || continue
    { mkdir -p "$root$(dirname "$f")" && touch "$root$f" && mount --bind "$f" "$root$f"; } 2>/dev/null || echo "[inroot] cannot show $f inside the build root" >&2
  done <<<"$files"
  # A desktop session, when there is one, for running the game itself.
  if [ -d /tmp/.X11-unix ]; then mkdir -p "$root/tmp/.X11-unix"; mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; fi
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then mkdir -p "$root$XDG_RUNTIME_DIR"; mount --bind "$XDG_RUNTIME_DIR" "$root$XDG_RUNTIME_DIR"; fi
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then mkdir -p "$root$(dirname "$XAUTHORITY")"; touch "$root$XAUTHORITY"; mount --bind "$XAUTHORITY" "$root$XAUTHORITY"; fi
  [ -d "$root$cwd" ] || { echo "[inroot] the current folder $cwd cannot be shown inside the build root" >&2; exit 125; }
  exec chroot "$root" /usr/bin/env --chdir="$cwd" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' \
  bash "$BUILDROOT" "$cwd" "$keep" "$(printf '%s\n' "${files[@]}")" "$@"
