#!/usr/bin/env bash
# Usage: debian-source.sh PACKAGE DEST
# Unpacks Debian's source package PACKAGE (Debian's patches applied) into DEST, once: an existing DEST
# is kept. Adds deb-src entries for the archives and suites the machine already installs from, so the
# source is the same release as the installed binary packages.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: debian-source.sh PACKAGE DEST" >&2
  exit 2
fi
package=$1
dest=$2
[ -d "$dest" ] && exit 0

mkdir -p "$(dirname "$dest")"
# Two builds may want the same source at once; the second finds it unpacked.
exec 8>"$dest.lock"
flock 8
[ -d "$dest" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
command -v dpkg-source >/dev/null || { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq dpkg-dev; }
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sources=/etc/apt/sources.list.d/rubble-sources.sources
  [ -f "$sources" ] || sed -n 's/^Types: deb$/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p; /^$/p' \
    /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$sources" >/dev/null
else
  sources=/etc/apt/sources.list.d/rubble-sources.list
  [ -f "$sources" ] || sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee "$sources" >/dev/null
fi
apt-cache showsrc "$package" 2>/dev/null | grep -q '^Package:' || "${sudo[@]}" apt-get update -qq

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt checks the downloaded files against the archive's signed index; the .dsc's own signature would
# need Debian's keyring, hence --no-check.
(cd "$work" && apt-get source --download-only -qq "$package" >/dev/null)
dpkg-source --no-check -x "$work"/*.dsc "$work/tree" >/dev/null
mv "$work/tree" "$dest"
