#!/usr/bin/env bash
# Creates or updates the Debian testing build root that holds the i386 toolchain
# (multilib g++, cmake, SDL3 >= 3.4.2, googletest, benchmark). The root lives outside
# the checkout so every clone and CI run on this machine shares it. Idempotent: a root that
# holds every listed package is left alone; packages added to the list are installed in place.
#
#   tools/buildroot.sh          create or update the root when the host lacks the toolchain
#   tools/buildroot.sh --force  create or update it even on a host that has the toolchain
#   tools/buildroot.sh --path   print where the root is (or would be)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/buildroot-common.sh
. "$here/buildroot-common.sh"

force=0
case "${1:-}" in
  --path) echo "$BUILDROOT"; exit 0 ;;
  --force) force=1 ;;
  "") ;;
  *) echo "usage: $0 [--force | --path]" >&2; exit 2 ;;
esac

if [ "$force" = 0 ] && host_has_toolchain; then
  say "this host has the i386 toolchain and SDL3 >= $SDL3_MIN: no build root needed"
  exit 0
fi

if root_is_current; then
  say "build root $BUILDROOT is up to date"
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  say "creating the build root needs root (debootstrap, chroot)"; exit 1
fi

mirror=$(host_mirror)
mkdir -p "$(dirname "$BUILDROOT")"
exec 9>"$BUILDROOT.lock"
flock 9
# Another run may have finished the job while this one waited for the lock.
if root_is_current; then
  say "build root $BUILDROOT is up to date"
  exit 0
fi

if [ ! -x "$BUILDROOT/usr/bin/apt-get" ]; then
  if ! command -v debootstrap >/dev/null 2>&1; then
    say "installing debootstrap on the host"
    apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
  fi
  say "creating the build root in $BUILDROOT from $mirror (Debian $SUITE, about a minute)"
  rm -rf "$BUILDROOT.new"
  # An older debootstrap has no script for the newest suites; testing uses the same one as sid.
  script=/usr/share/debootstrap/scripts/$SUITE
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  debootstrap --variant=minbase "$SUITE" "$BUILDROOT.new" "$mirror" "$script" >"$BUILDROOT.debootstrap.log" 2>&1 || {
    say "debootstrap failed; its log is $BUILDROOT.debootstrap.log"; tail -n 20 "$BUILDROOT.debootstrap.log" >&2; exit 1; }
  rm -rf "$BUILDROOT"
  mv "$BUILDROOT.new" "$BUILDROOT"
fi

say "installing the toolchain packages into the build root"
# The mirror's Release files may be past their Valid-Until date.
echo 'Acquire::Check-Valid-Until "false";' >"$BUILDROOT/etc/apt/apt.conf.d/99mv8pc-no-valid-until"
cp /etc/resolv.conf "$BUILDROOT/etc/resolv.conf" 2>/dev/null || true
# Packages that testing lacks at times (Wine) come from unstable, named as NAME/sid in the
# list; the low pin keeps every other package on testing.
echo "deb $mirror sid main" >"$BUILDROOT/etc/apt/sources.list.d/mv8pc-sid.list"
printf 'Package: *\nPin: release a=unstable\nPin-Priority: 100\n' >"$BUILDROOT/etc/apt/preferences.d/mv8pc-sid"
in_root_plain dpkg --add-architecture i386
in_root_plain apt-get update -qq
# Testing's packages first, then those from unstable: resolved in one go, apt may take a
# library from unstable for one architecture and from testing for the other.
: >"$BUILDROOT.apt.log"
for part in "$(package_list | tr ' ' '\n' | grep -v '/sid$' | tr '\n' ' ')" \
            "$(package_list | tr ' ' '\n' | grep '/sid$' | tr '\n' ' ')"; do
  [ -n "${part// /}" ] || continue
  # shellcheck disable=SC2086
  in_root_plain env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $part >>"$BUILDROOT.apt.log" 2>&1 || {
    say "package installation failed; its log is $BUILDROOT.apt.log"; tail -n 30 "$BUILDROOT.apt.log" >&2; exit 1; }
done
in_root_plain apt-get clean
record_packages
say "build root ready: $(in_root_plain sh -c 'g++ --version | head -n1; echo SDL3 $(PKG_CONFIG_PATH=/usr/lib/i386-linux-gnu/pkgconfig pkg-config --modversion sdl3 2>/dev/null || echo ?)' | tr '\n' ' ')"
