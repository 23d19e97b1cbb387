#!/usr/bin/env bash
# Installs the Debian packages the game builds with, when any is missing.
set -euo pipefail
source "$(dirname "$0")/apt-need.sh"

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev patch
  libsdl2-dev libsdl2-mixer-dev libx11-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl1 libegl-mesa0 libglx-mesa0 libgles2
  xvfb xauth xdotool imagemagick x11-apps python3
)

apt_need "${packages[@]}"
