#!/usr/bin/env bash
# Builds the game and plays it. Any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target rubble
# With no display the game runs headless; give it an end unless the arguments set their own.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --frames 600 "$@"; fi
exec build/rubble "$@"
