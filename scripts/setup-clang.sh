#!/usr/bin/env bash
# Installs the Debian clang compilers the game is also built with (and the fuzzing and sanitizer
# runtimes that come with them), when any is missing. Usage: setup-clang.sh [VERSION...]
# (default: 14 and 16, the versions Debian 12 ships).
set -euo pipefail

versions=("$@")
[ ${#versions[@]} -eq 0 ] && versions=(14 16)

packages=()
for v in "${versions[@]}"; do
  packages+=("clang-$v" "libclang-rt-$v-dev")
done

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
