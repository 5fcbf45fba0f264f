# Shared by the build-root scripts: where the root is, what goes into it, how to run in it.
SUITE=forky
SDL3_MIN=3.4.2
BUILDROOT=${MV8PC_BUILDROOT:-/var/cache/mv8pc/buildroot-$SUITE}
TOOLS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

say() { echo "[buildroot] $*" >&2; }

# The root's packages come in sets: the Linux set (tools/buildroot-packages.txt: build, run,
# tests) always, and the extra sets (tools/buildroot-packages-SET.txt: win, fuzz) for the
# scripts that ask for them. WITH_SETS names the extra sets wanted, separated by spaces.
WITH_SETS=
known_sets() { local f; for f in "$TOOLS_DIR"/buildroot-packages-*.txt; do f=${f##*/buildroot-packages-}; echo "${f%.txt}"; done; }
add_sets() {
  local s
  for s in ${1//,/ }; do
    [ -f "$TOOLS_DIR/buildroot-packages-$s.txt" ] || { say "no package set '$s' (known: $(known_sets | tr '\n' ' '))"; return 2; }
    case " $WITH_SETS " in *" $s "*) ;; *) WITH_SETS="${WITH_SETS:+$WITH_SETS }$s" ;; esac
  done
}
set_files() { local s; echo "$TOOLS_DIR/buildroot-packages.txt"; for s in $WITH_SETS; do echo "$TOOLS_DIR/buildroot-packages-$s.txt"; done; }
package_list() { set_files | xargs cat | grep -v '^[[:space:]]*#' | tr -s '[:space:]' ' '; }

# The root records the packages it holds in STAMP, one per line. It is up to date when it
# holds every package of the wanted sets; checkouts whose lists differ then share one root
# without reinstalling each other's packages back and forth.
STAMP=$BUILDROOT/.mv8pc-packages
root_is_current() {
  [ -f "$STAMP" ] || return 1
  local p
  for p in $(package_list); do grep -qxF "$p" "$STAMP" || return 1; done
}
record_packages() { { cat "$STAMP" 2>/dev/null; package_list | tr ' ' '\n'; } | grep -v '^$' | sort -u >"$STAMP.new" && mv "$STAMP.new" "$STAMP"; }

# The mirror this machine's own apt sources name.
host_mirror() {
  local m
  m=$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list.d/* /etc/apt/sources.list 2>/dev/null \
      | grep -v security | head -n1 | sed -E 's/^URIs:[[:space:]]*//; s/^deb (\[[^]]*\] )?//; s/[[:space:]].*$//')
  echo "${m:-http://deb.debian.org/debian}"
}

version_ge() { [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -n1)" = "$2" ]; }

# True when the host itself can build the i386 program: multilib g++, cmake, ninja,
# googletest and SDL3 >= SDL3_MIN for i386, and the tools of every wanted extra set.
host_has_toolchain() {
  command -v g++ >/dev/null && command -v cmake >/dev/null && command -v ninja >/dev/null || return 1
  echo 'int main(){}' | g++ -m32 -x c++ - -o /dev/null 2>/dev/null || return 1
  local v s
  v=$(PKG_CONFIG_PATH=/usr/lib/i386-linux-gnu/pkgconfig pkg-config --modversion sdl3 2>/dev/null) || return 1
  version_ge "$v" "$SDL3_MIN" || return 1
  [ -f /usr/lib/i386-linux-gnu/libgtest.a ] || [ -f /usr/lib/i386-linux-gnu/libgtest.so ] || return 1
  for s in $WITH_SETS; do
    case $s in
      win) command -v i686-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null && command -v python3 >/dev/null || return 1 ;;
      fuzz) echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
              | clang++ -m32 -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null || return 1 ;;
      *) return 1 ;;
    esac
  done
}

# Runs a command in the root with private mounts that vanish when it ends.
in_root_plain() {
  unshare -m --propagation private sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    exec chroot "$root" "$@"' sh "$BUILDROOT" "$@"
}
