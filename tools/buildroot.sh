#!/usr/bin/env bash
# Creates or updates the Debian testing build root that holds the i386 toolchain
# (multilib g++, cmake, SDL3 >= 3.4.2, googletest, benchmark). The root lives outside
# the checkout so every clone and CI run on this machine shares it. Idempotent: a root that
# holds every wanted package is left alone; packages added to a list are installed in place.
#
#   tools/buildroot.sh [--with SET]...  create or update the root (the Linux set, plus the
#                                       extra sets named: win, fuzz) when the host lacks them
#   tools/buildroot.sh --force ...      create or update it even on a host that has the tools
#   tools/buildroot.sh --path           print where the root is (or would be)
#   tools/buildroot.sh --remove         remove the root, its logs and its lock
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/buildroot-common.sh
. "$here/buildroot-common.sh"

usage() { echo "usage: $0 [--force] [--with SET]... | --path | --remove" >&2; exit 2; }
force=0
while [ $# -gt 0 ]; do
  case $1 in
    --path) echo "$BUILDROOT"; exit 0 ;;
    --remove)
      [ -e "$BUILDROOT" ] || [ -e "$BUILDROOT.lock" ] || { say "no build root at $BUILDROOT"; exit 0; }
      exec 9>"$BUILDROOT.lock"
      flock -n 9 || { say "the build root $BUILDROOT is being set up; try again when that ends"; exit 1; }
      for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" != "$BUILDROOT" ] || {
          say "a command still runs in the build root (process ${p#/proc/}); try again when it ends"; exit 1; }
      done
      say "removing $BUILDROOT ($(du -sh "$BUILDROOT" 2>/dev/null | cut -f1 || echo ?))"
      # Mounts made by these scripts live in private namespaces: nothing outside the root is reached.
      rm -rf --one-file-system "$BUILDROOT" "$BUILDROOT.new" "$BUILDROOT".*.log
      rm -f "$BUILDROOT.lock"
      exit 0 ;;
    --force) force=1 ;;
    --with) [ $# -gt 1 ] || usage; add_sets "$2"; shift ;;
    --with=*) add_sets "${1#--with=}" ;;
    *) usage ;;
  esac
  shift
done

if [ "$force" = 0 ] && host_has_toolchain; then
  say "this host has the i386 toolchain${WITH_SETS:+ and the tools of: $WITH_SETS}: no build root needed"
  exit 0
fi

if root_is_current; then exit 0; fi

if [ "$(id -u)" != 0 ]; then
  say "creating the build root needs root (debootstrap, chroot)"; exit 1
fi

mirror=$(host_mirror)
mkdir -p "$(dirname "$BUILDROOT")"
exec 9>"$BUILDROOT.lock"
flock 9
# Another run may have finished the job while this one waited for the lock.
if root_is_current; then exit 0; fi

started=$SECONDS
if [ ! -x "$BUILDROOT/usr/bin/apt-get" ]; then
  if ! command -v debootstrap >/dev/null 2>&1; then
    say "installing debootstrap on the host"
    apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
  fi
  say "creating the build root in $BUILDROOT from $mirror (Debian $SUITE; this first set-up takes one to two minutes)"
  rm -rf "$BUILDROOT.new"
  # An older debootstrap has no script for the newest suites; testing uses the same one as sid.
  script=/usr/share/debootstrap/scripts/$SUITE
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  debootstrap --variant=minbase "$SUITE" "$BUILDROOT.new" "$mirror" "$script" >"$BUILDROOT.debootstrap.log" 2>&1 || {
    say "debootstrap failed; its log is $BUILDROOT.debootstrap.log"; tail -n 20 "$BUILDROOT.debootstrap.log" >&2; exit 1; }
  rm -rf "$BUILDROOT"
  mv "$BUILDROOT.new" "$BUILDROOT"
fi

say "installing the packages of the build root (the Linux set${WITH_SETS:+, and: $WITH_SETS})"
# The mirror's Release files may be past their Valid-Until date.
echo 'Acquire::Check-Valid-Until "false";' >"$BUILDROOT/etc/apt/apt.conf.d/99mv8pc-no-valid-until"
# A build root needs no manuals, documentation or translations, and no fsync after each
# file: smaller and faster to set up.
mkdir -p "$BUILDROOT/etc/dpkg/dpkg.cfg.d"
printf '%s\n' 'path-exclude /usr/share/doc/*' 'path-exclude /usr/share/man/*' 'path-exclude /usr/share/info/*' \
  'path-exclude /usr/share/locale/*' 'path-include /usr/share/locale/locale.alias' 'path-exclude /usr/share/lintian/*' \
  >"$BUILDROOT/etc/dpkg/dpkg.cfg.d/90mv8pc-slim"
echo force-unsafe-io >"$BUILDROOT/etc/dpkg/dpkg.cfg.d/90mv8pc-unsafe-io"
cp /etc/resolv.conf "$BUILDROOT/etc/resolv.conf" 2>/dev/null || true
# Packages that testing lacks at times (Wine) come from unstable, named as NAME/sid in a
# list; the low pin keeps every other package on testing.
if package_list | tr ' ' '\n' | grep -q '/sid$'; then
  echo "deb $mirror sid main" >"$BUILDROOT/etc/apt/sources.list.d/mv8pc-sid.list"
  printf 'Package: *\nPin: release a=unstable\nPin-Priority: 100\n' >"$BUILDROOT/etc/apt/preferences.d/mv8pc-sid"
fi
in_root_plain dpkg --add-architecture i386
: >"$BUILDROOT.apt.log"
in_root_plain apt-get update -qq >>"$BUILDROOT.apt.log" 2>&1 || {
  say "apt-get update failed; its log is $BUILDROOT.apt.log"; tail -n 30 "$BUILDROOT.apt.log" >&2; exit 1; }
# Testing's packages first, then those from unstable: resolved in one go, apt may take a
# library from unstable for one architecture and from testing for the other.
for part in "$(package_list | tr ' ' '\n' | grep -v '/sid$' | tr '\n' ' ')" \
            "$(package_list | tr ' ' '\n' | grep '/sid$' | tr '\n' ' ')"; do
  [ -n "${part// /}" ] || continue
  # shellcheck disable=SC2086
  in_root_plain env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $part >>"$BUILDROOT.apt.log" 2>&1 || {
    say "package installation failed; its log is $BUILDROOT.apt.log"; tail -n 30 "$BUILDROOT.apt.log" >&2; exit 1; }
done
# The downloaded packages and the package lists (a later update fetches the lists again).
in_root_plain apt-get clean
rm -rf "$BUILDROOT"/var/lib/apt/lists/* "$BUILDROOT"/var/cache/apt/*.bin
record_packages
say "build root ready in $((SECONDS - started)) s, $(du -sh --one-file-system "$BUILDROOT" | cut -f1): $(in_root_plain sh -c 'g++ --version | head -n1; echo SDL3 $(PKG_CONFIG_PATH=/usr/lib/i386-linux-gnu/pkgconfig pkg-config --modversion sdl3 2>/dev/null || echo ?)' | tr '\n' ' ')"
