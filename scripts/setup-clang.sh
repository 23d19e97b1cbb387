#!/usr/bin/env bash
# Installs the Debian clang compilers the game is also built with (and the fuzzing and sanitizer
# runtimes that come with them), when any is missing. Usage: setup-clang.sh [VERSION...]
# (default: 14 and 16, the versions Debian 12 ships).
set -euo pipefail
source "$(dirname "$0")/apt-need.sh"

versions=("$@")
[ ${#versions[@]} -eq 0 ] && versions=(14 16)

packages=()
for v in "${versions[@]}"; do
  packages+=("clang-$v" "libclang-rt-$v-dev")
done

apt_need "${packages[@]}"
