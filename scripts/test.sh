#!/usr/bin/env bash
# Builds the game and runs every test. With --sanitize, the same tests in a second build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

preset=default
[ "${1:-}" = "--sanitize" ] && preset=sanitize
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
