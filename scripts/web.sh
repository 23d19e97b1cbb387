#!/usr/bin/env bash
# web.sh [--lan] [--port N] [--build-only]: the game in a phone's browser. Installs what it needs
# (scripts/setup-web.sh), builds SDL2, SDL2_mixer and Bullet from Debian's source packages once into
# build-web/deps, builds the game with emscripten into build-web (the page in build-web/site, the
# headless game for node as build-web/rubble-node.js), then serves the page on 127.0.0.1 and prints
# the address to open. --lan serves it to the whole network instead, for a phone on the same one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=(--port 8642)
build_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) serve+=(--lan) ;;
    --port) serve+=(--port "${2:?--port takes a number}"); shift ;;
    --build-only) build_only=true ;;
    *) echo "usage: web.sh [--lan] [--port N] [--build-only]" >&2; exit 2 ;;
  esac
  shift
done

export RUBBLE_JOBS="${RUBBLE_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's tools need node's acorn
build="$root/build-web"
bash "$root/scripts/setup-web.sh"
bash "$root/scripts/build-web-deps.sh" "$build/deps"
bullet=$(RUBBLE_CACHE="$build/deps" bash "$root/scripts/build-bullet.sh" web)
emcmake cmake -S "$root/cmake/web" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DRUBBLE_WEB_DEPS="$build/deps" -DRUBBLE_WEB_BULLET="$bullet" >/dev/null
cmake --build "$build" -j "$RUBBLE_JOBS"
$build_only && exit 0
exec python3 "$root/scripts/serve-web.py" "$build/site" "${serve[@]}"
