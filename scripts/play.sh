#!/usr/bin/env bash
# Builds the game and plays it. Any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target rubble
exec build/rubble --frames 600 "$@"
