#!/usr/bin/env bash
# What decides the game (physics, launching, aiming, the camera that taps go through, targets, the
# animators that move colliders) takes its angles and powers from platform/math/PortableMath.h, which
# gives the same bits on every machine; only the desktop's renderer and sound (app/desktop/) may call
# the C library's. Prints each line that breaks this.
set -euo pipefail
src="$1/src"
pattern='(?<![\w.>])(sin|cos|tan|asin|acos|atan|atan2|exp|log|pow|fmod)f?\s*\('
if grep -rnP "$pattern" --include='*.cpp' --include='*.h' --exclude-dir=desktop "$src" |
  grep -vP '^\S+:\d+:\s*//' | grep -v '^[^:]*/platform/math/PortableMath\.h:'; then
  echo "the lines above take the C library's maths where every machine must compute the same"
  exit 1
fi
