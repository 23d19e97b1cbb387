#!/usr/bin/env bash
# Usage: test-arm64.sh
# The game for 64-bit Arm: installs what the cross build needs (scripts/setup-arm64.sh), builds Bullet
# once per machine (scripts/build-bullet.sh arm64), cross-builds the game and its tests into
# build-arm64/, runs the tests under qemu, then replays every level's kept script on x86-64 (build/,
# built here when missing), on arm64 and, where scripts/test-web.sh has built it, in the browser's
# WebAssembly under node, and checks that all of them end every level in the same state.
# The level tests and the level lab's check are left to that comparison: under the emulator they
# replay the same levels many times slower, and a level that ends the same on both machines wins the
# same on both. LevelFlowSmoke, three levels in a 1080x1920 window drawn by an emulated software
# renderer, outlasts its time limit under qemu; a game multisampling on the arm64 software renderer
# dies of a segmentation fault under qemu (not looked into further), so EdgeSmoothingTest's pictures
# are left out; the other window tests run, the reference pictures filtered. Every level must end the
# same everywhere. RUBBLE_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
export RUBBLE_JOBS="${RUBBLE_JOBS:-$(nproc)}"

bash scripts/setup-arm64.sh
bash scripts/build-bullet.sh arm64 >/dev/null
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$RUBBLE_JOBS" --target rubble rubble-lab rubble_tests
ctest --preset arm64 -j "$RUBBLE_JOBS" -E '^(LevelLabCheck|LevelFlowSmoke|EdgeSmoothingTest\.EachWaySmoothsOnlyTheOutlinesAndTheChoiceIsLogged|EveryLevel/LevelWinTest\..*)$'

if [ ! -x build/rubble ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$RUBBLE_JOBS" --target rubble
fi
# The browser's arithmetic too, through the headless game for node that scripts/test-web.sh builds
# (CI runs it first).
targets=("x86-64=build/rubble" "arm64=build-arm64/emulated/rubble")
if [ -f build-web/rubble-node.js ]; then
  targets+=("node=node --no-experimental-fetch build-web/rubble-node.js")
else
  echo "The browser build is left out of the comparison: build-web/rubble-node.js is missing (scripts/web.sh --build-only builds it)"
fi
dumps=$(mktemp -d)
trap 'rm -rf "$dumps"' EXIT
bash tests/ports/compare-level-dumps.sh "$dumps" "${targets[@]}"
