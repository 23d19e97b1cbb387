#!/usr/bin/env bash
# Draws the README's pictures of the panels into docs/screenshots/, offscreen at the scripts'
# 1080x1920 and scaled to 540x960: level 5's reward chest, opened, and its success panel after it;
# the failure panel of level 1 missed three times; the pause panel and the level map on level 3.
# The frames are those of the kept scripts: after a level changes, look at the pictures again.
# Outlines multisampled (--aa msaa), as on a phone's GPU.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default -j 6 --target rubble >/dev/null
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"fillShare": 0}' >"$work/kit.json"

# A tap (press and release two frames later) at x,y in script pixels.
tap() { printf '{"frame": %d, "touch": 0, "phase": "began", "x": %d, "y": %d}\n{"frame": %d, "touch": 0, "phase": "ended", "x": %d, "y": %d}\n' "$1" "$2" "$3" $(($1 + 2)) "$2" "$3"; }

# picture NAME LEVEL FRAMES SCRIPT [STARS]: the last frame of a run from the splash.
picture() {
  local data=$work/data-$1
  mkdir -p "$data"
  echo "{\"launchCount\":3,\"level\":$2}" >"$data/Save.Data"
  [ -n "${5:-}" ] && echo "$5" >"$data/Stars.Data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/rubble --data-dir "$data" --seed 7 --frames "$3" \
    --screen 1080x1920 --aa msaa --kit "$work/kit.json" --input "$4" --screenshot "$work/$1.png" >"$work/$1.log" 2>&1
  convert "$work/$1.png" -resize 540x960 "$out/$1.png"
  echo "$out/$1.png"
}

# Level 5: Open, then Continue where Open was.
{ cat tests/scripts/levels/level5.jsonl; tap 1000 540 630; tap 1100 540 630; } >"$work/chest.jsonl"
picture chest 5 990 "$work/chest.jsonl"
picture success 5 1400 "$work/chest.jsonl"
picture failure 1 1700 tests/scripts/level1-miss.jsonl
# Level 3: the pause button beside the settings, then Levels.
{ tap 400 855 1740; tap 450 540 710; } >"$work/pause.jsonl"
stars='{"stars":{"1":3,"2":2},"chests":[]}'
picture pause 3 430 "$work/pause.jsonl" "$stars"
picture level-map 3 480 "$work/pause.jsonl" "$stars"
