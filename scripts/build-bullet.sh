#!/usr/bin/env bash
# Usage: build-bullet.sh native|arm64|web
# Builds Bullet's dynamics, collision and maths libraries from Debian's source package for this machine
# (native), the 64-bit Arm build or the browser build, once per machine, into
# ${RUBBLE_CACHE:-${XDG_CACHE_HOME:-~/.cache}/rubble}/TARGET/bullet; later runs, and other clones, reuse
# it until the source, the flags, the patch or our maths header change. Prints that folder (its
# lib/pkgconfig holds bullet.pc). Every build turns off fused multiply-adds, as the game does, and
# routes Bullet's float sin, cos, atan2, pow and the rest to src/platform/math/PortableMath.h
# (scripts/bullet/portable-maths.patch): each machine's C maths library rounds them its own way, and a
# replay must give the same game on x86-64, on 64-bit Arm and in the browser. The web target needs
# emscripten's emcmake on the PATH. RUBBLE_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
target=${1:-}
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${RUBBLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rubble}"
prefix="$cache/$target/bullet"

case "$target" in
  native) configure=(cmake) ;;
  arm64) configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake") ;;
  web) configure=(emcmake cmake) ;;
  *) echo "usage: build-bullet.sh native|arm64|web" >&2; exit 2 ;;
esac
options=(
  -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DCMAKE_POLICY_DEFAULT_CMP0069=NEW
)

mkdir -p "$cache"
# One build of a target at a time: two checkouts may ask for it at once.
exec 9>"$cache/$target.lock"
flock 9

source="$cache/src/bullet"
bash "$root/scripts/debian-source.sh" bullet "$source" >&2
patch="$root/scripts/bullet/portable-maths.patch"
maths="$root/src/platform/math/PortableMath.h"
# The stamp names what the libraries were built from and how; anything else builds them again.
stamp="$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version) ${options[*]} $(cat "$patch" "$maths" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
rm -rf "$prefix"
echo "Building Bullet for $target into $prefix" >&2
# The unpacked source is shared by every target: patch a copy of it. The installed btScalar.h includes
# the maths header beside it.
cp -a "$source" "$build/source"
patch -s -p1 -d "$build/source" <"$patch"
cp "$maths" "$build/source/src/LinearMath/PortableMath.h"
if ! "${configure[@]}" -S "$build/source" -B "$build/out" "${options[@]}" >"$build/log" 2>&1 ||
  ! cmake --build "$build/out" -j "${RUBBLE_JOBS:-$(nproc)}" >>"$build/log" 2>&1 ||
  ! cmake --install "$build/out" >>"$build/log" 2>&1; then
  tail -40 "$build/log" >&2
  exit 1
fi
cp "$maths" "$prefix/include/bullet/LinearMath/PortableMath.h"
echo "$stamp" >"$prefix/.built"
echo "$prefix"
