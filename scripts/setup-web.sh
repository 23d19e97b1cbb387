#!/usr/bin/env bash
# Installs what the browser build and its tests need, when any of it is missing: the WebAssembly
# compiler, node for its tools and the headless replays, Debian's source-package tools for the
# libraries built from source, Chromium and a DevTools client (python3-websocket) for the touch test,
# and the font the game draws its texts with.
set -euo pipefail
source "$(dirname "$0")/apt-need.sh"

packages=(emscripten nodejs node-acorn chromium python3 python3-websocket dpkg-dev cmake ninja-build
          fonts-dejavu-core)

apt_need "${packages[@]}"
