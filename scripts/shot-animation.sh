#!/usr/bin/env bash
# Draws the README's animated picture of one whole shot of level 1 (pick, pull, flight, impact,
# fall): the kept winning script is played offscreen once per picture up to that frame, from the
# same save and seed as the level tests, and the pictures are joined into docs/screenshots/shot.gif.
# Outlines multisampled (--aa msaa), as on a phone's GPU.
# Needs the built game and ImageMagick; takes a minute or two.
#
#   scripts/shot-animation.sh [GAME]   GAME: the rubble binary (default build/rubble)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/rubble}")
[ -x "$game" ] || { echo "no game binary at $game (cmake --build --preset default --target rubble)" >&2; exit 2; }
command -v convert >/dev/null || { echo "ImageMagick is missing (scripts/setup.sh installs it)" >&2; exit 2; }
script=$(realpath tests/scripts/levels/level1.jsonl)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# From just before the pick, every other frame through the pull, then every third.
pull_frames=$(seq 196 2 238)
flight_frames=$(seq 240 3 420)
draw() {
  local frame=$1 data="$work/data-$1"
  mkdir -p "$data"
  echo '{"level":1}' >"$data/Save.Data"
  env -u DISPLAY SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --seed 7 --frames "$frame" --screen 1080x1920 \
    --aa msaa --input "$script" --screenshot "$work/full-$frame.png" >/dev/null 2>&1
  convert "$work/full-$frame.png" -resize 240x427 "$work/$(printf %04d "$frame").png"
  rm -rf "$data" "$work/full-$frame.png"
}
export -f draw
export game script work
printf '%s\n' $pull_frames $flight_frames | xargs -P 6 -I{} bash -c 'draw {}'

pictures() { for f in "$@"; do printf '%s/%04d.png ' "$work" "$f"; done; }
# shellcheck disable=SC2046
convert -loop 0 \( -delay 6 $(pictures $pull_frames) \) \( -delay 6 $(pictures $flight_frames) \) \
  -delay 120 "$work/0420.png" -fuzz 3% -colors 80 -layers OptimizeTransparency docs/screenshots/shot.gif
echo "docs/screenshots/shot.gif: $(identify docs/screenshots/shot.gif | wc -l) pictures"
