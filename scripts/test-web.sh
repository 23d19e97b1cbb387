#!/usr/bin/env bash
# test-web.sh: builds the game for the browser and for node (scripts/web.sh --build-only; the
# libraries built from Debian's sources are kept in build-web/deps, so only the first run builds
# them) and runs its two tests: every kept level script replayed by the WebAssembly game under
# node must win its level, and level 1 played by touch in a phone-sized headless Chromium must be
# won and its save must survive the tab being closed. First, the page's server must keep to its folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/web.sh" --build-only
# Debian's own Python, which has the DevTools client (python3-websocket).
python=/usr/bin/python3
"$python" "$root/tests/web/serve-web-test.py"
"$python" "$root/tests/web/node-levels.py" "$root/build-web/rubble-node.js" "$root/tests/scripts/levels" \
  --jobs "${RUBBLE_JOBS:-$(nproc)}"
"$python" "$root/tests/web/browser-touch.py" "$root/build-web/site"
