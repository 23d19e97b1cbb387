#!/usr/bin/env bash
# Usage: build-bullet.sh arm64|web
# Builds Bullet's dynamics, collision and maths libraries from Debian's source package for the 64-bit
# Arm build or the browser build, once per machine, into ${RUBBLE_CACHE:-${XDG_CACHE_HOME:-~/.cache}/rubble}/TARGET/bullet;
# later runs, and other clones, reuse it until the source or the flags change. Prints that folder (its
# lib/pkgconfig holds bullet.pc). Both builds turn off fused multiply-adds, as the game does, so that a
# replay gives the same game on x86-64, on 64-bit Arm and in the browser. The web target needs
# emscripten's emcmake on the PATH. RUBBLE_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
target=${1:-}
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${RUBBLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rubble}"
prefix="$cache/$target/bullet"

case "$target" in
  arm64) configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake") ;;
  web) configure=(emcmake cmake) ;;
  *) echo "usage: build-bullet.sh arm64|web" >&2; exit 2 ;;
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
# The stamp names what the libraries were built from and how; anything else builds them again.
stamp="$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version) ${options[*]}"
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
rm -rf "$prefix"
echo "Building Bullet for $target into $prefix" >&2
if ! "${configure[@]}" -S "$source" -B "$build" "${options[@]}" >"$build/log" 2>&1 ||
  ! cmake --build "$build" -j "${RUBBLE_JOBS:-$(nproc)}" >>"$build/log" 2>&1 ||
  ! cmake --install "$build" >>"$build/log" 2>&1; then
  tail -40 "$build/log" >&2
  exit 1
fi
echo "$stamp" >"$prefix/.built"
echo "$prefix"
