#!/usr/bin/env bash
# build-web-deps.sh PREFIX: builds what the WebAssembly game links, from Debian's source packages,
# into PREFIX, each once (a later run finds it there and builds nothing):
#   SDL2 with the browser's video, touch and audio; SDL2_mixer with WAV only (the game's music and
#   sounds are synthesised WAV). Bullet comes from scripts/build-bullet.sh web.
# Needs emscripten (scripts/setup-web.sh). RUBBLE_JOBS sets the build's parallel jobs (default 2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${RUBBLE_JOBS:-2}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's tools need node's acorn

build_one() {  # build_one NAME SOURCE-PACKAGE CMAKE-OPTIONS...
  local name=$1 package=$2
  shift 2
  [ -f "$prefix/.$name-built" ] && return 0
  local sources="$prefix/src/$package"
  bash "$root/scripts/debian-source.sh" "$package" "$sources"
  local build="$prefix/build/$name"
  rm -rf "$build"
  mkdir -p "$build"
  echo "Building $name for the browser (once, into $prefix)..."
  if ! { emcmake cmake -S "$sources" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" &&
         cmake --build "$build" -j "$jobs" && cmake --install "$build"; } >"$build/log.txt" 2>&1; then
    tail -40 "$build/log.txt" >&2
    echo "build-web-deps.sh: building $name failed; the whole log is $build/log.txt" >&2
    exit 1
  fi
  rm -rf "$build"
  touch "$prefix/.$name-built"
}

build_one sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_ASSEMBLY=OFF -DSDL_CPUINFO=OFF
build_one sdl2-mixer libsdl2-mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
rm -rf "$prefix/build"
