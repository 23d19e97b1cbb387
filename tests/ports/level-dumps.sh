#!/usr/bin/env bash
# Usage: level-dumps.sh OUT-DIR GAME-COMMAND...
# Replays every level's kept script (tests/scripts/levels/levelN.jsonl) headless, as the level tests
# do (seed 7, the level saved as the one to play, 900 frames after the last touch), and writes each
# run's state dump to OUT-DIR/levelN.json. GAME-COMMAND may start the game through an emulator
# ("qemu-aarch64 build-arm64/rubble"). RUBBLE_JOBS runs that many levels at once (default 2). Fails
# when a run fails or a kept script no longer wins its level.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: level-dumps.sh OUT-DIR GAME-COMMAND..." >&2
  exit 2
fi
out=$1
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

replay() {
  local script=$1
  shift
  local name level last data
  name=$(basename "$script" .jsonl)
  level=${name#level}
  last=$(grep -o '"frame": *[0-9]*' "$script" | tail -1 | grep -o '[0-9]*$')
  data="$work/$name"
  mkdir -p "$data"
  printf '{"level":%s}' "$level" >"$data/Save.Data"
  if ! "$@" --headless --seed 7 --frames $((last + 900)) --data-dir "$data" --input "$script" \
    --state-out "$out/$name.json" >"$work/$name.log" 2>&1; then
    echo "$name: the run failed"
    tail -5 "$work/$name.log"
    return 1
  fi
  if ! grep -q '"levelSuccess": *true' "$out/$name.json"; then
    echo "$name: its script did not win"
    return 1
  fi
}
export -f replay
export out work

# Every kept script, not a fixed list: a level added with its script is compared too.
find "$root/tests/scripts/levels" -name 'level*.jsonl' | sort -V |
  xargs -P "${RUBBLE_JOBS:-2}" -I{} bash -c 'replay "$@"' _ {} "$@"
