#!/usr/bin/env bash
# Release builds (-O3, warnings as errors) with the compilers a packager may use, each in its own
# folder, build-release-<compiler>. Usage: release-build.sh [--no-tests] [COMPILER...]
# (default: g++-12 clang++-14 clang++-16). --no-tests leaves the tests out (BUILD_TESTING=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."

testing=ON
if [ "${1:-}" = "--no-tests" ]; then
  testing=OFF
  shift
fi
compilers=("$@")
[ ${#compilers[@]} -eq 0 ] && compilers=(g++-12 clang++-14 clang++-16)

bash scripts/setup.sh
for cxx in "${compilers[@]}"; do
  case "$cxx" in clang++-*) bash scripts/setup-clang.sh "${cxx#clang++-}" ;; esac
done

jobs=${JOBS:-$(nproc)}
for cxx in "${compilers[@]}"; do
  dir="build-release-$cxx"
  echo "== Release build with $cxx in $dir"
  # g++ 12 at -O3 reports copies inside std::string as overflowing or over-reading their bounds:
  # known false positives of that compiler, not faults of ours.
  flags=""
  case "$cxx" in g++-12 | g++) flags="-Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict -Wno-array-bounds" ;; esac
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" -DRUBBLE_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DBUILD_TESTING="$testing" -DRUBBLE_BENCHMARKS=OFF >/dev/null
  cmake --build "$dir" -j "$jobs" -- ${NINJA_FLAGS:-}
done
