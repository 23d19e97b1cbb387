#!/usr/bin/env bash
# Installs what the 64-bit Arm cross build needs, when any of it is missing: the cross compiler, the
# emulator the tests run under, and Debian's arm64 builds of the libraries the game links (Bullet
# excepted: scripts/build-bullet.sh arm64 builds it with the game's floating-point flags).
set -euo pipefail

packages=(
  g++-aarch64-linux-gnu qemu-user dpkg-dev cmake ninja-build pkg-config nlohmann-json3-dev
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libepoxy-dev:arm64 libstb-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 libc6-dev:arm64
  # The window tests draw through Mesa's arm64 software renderer.
  libgl1-mesa-dri:arm64 libegl1:arm64 libegl-mesa0:arm64 libglx-mesa0:arm64
  # SDL2_mixer pulls in a jack library; naming this one keeps the host's own jack in place.
  libjack-dev:arm64 libjack0:arm64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo[@]}" dpkg --add-architecture arm64
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
