#!/usr/bin/env bash
# Installs what the 64-bit Arm cross build needs, when any of it is missing: the cross compiler, the
# emulator the tests run under, and Debian's arm64 builds of the libraries the game links (Bullet
# excepted: scripts/build-bullet.sh arm64 builds it with the game's floating-point flags).
set -euo pipefail
source "$(dirname "$0")/apt-need.sh"

packages=(
  g++-aarch64-linux-gnu qemu-user dpkg-dev cmake ninja-build pkg-config nlohmann-json3-dev
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libepoxy-dev:arm64 libstb-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 libc6-dev:arm64
  # The window tests draw through Mesa's arm64 software renderer.
  libgl1-mesa-dri:arm64 libegl1:arm64 libegl-mesa0:arm64 libglx-mesa0:arm64
  # SDL2_mixer pulls in a jack library; naming this one keeps the host's own jack in place.
  libjack-dev:arm64 libjack0:arm64
)

apt_need --arch arm64 "${packages[@]}"
