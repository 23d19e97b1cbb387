#!/usr/bin/env bash
# Installs what the browser build and its tests need, when any of it is missing: the WebAssembly
# compiler, node for its tools and the headless replays, Debian's source-package tools for the
# libraries built from source, Chromium and a DevTools client (python3-websocket) for the touch test,
# and the font the game draws its texts with.
set -euo pipefail

packages=(emscripten nodejs node-acorn chromium python3 python3-websocket dpkg-dev cmake ninja-build
          fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
