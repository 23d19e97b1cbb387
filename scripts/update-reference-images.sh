#!/usr/bin/env bash
# Draws the reference pictures in tests/desktop/reference/ again, after the game's look changed on
# purpose: builds the game, then draws each picture offscreen as the ReferenceImages test does.
# Look at the new pictures before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target rubble
bash tests/desktop/reference-images.sh --update build/rubble
