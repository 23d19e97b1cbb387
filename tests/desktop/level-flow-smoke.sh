#!/usr/bin/env bash
# From level 4 to level 6 in a real window, the way a player goes: level 4 is won by its kept
# script and Next is clicked on the success panel; the game is closed on level 5 and started
# again, level 5 is won, and the reward chest over its success panel is opened, its reward taken
# with Continue, and Next clicked. Every button is clicked with xdotool where the game's log says
# it shows. The state the game writes at each end must show the level reached and the save
# advanced, and the chest taken for level 5 in Stars.Data.
#
#   level-flow-smoke.sh GAME
#
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no OpenGL window).
set -euo pipefail
game=${1:?usage: level-flow-smoke.sh GAME}
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../scripts/levels

for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

out=""
fail() {
  echo "level flow smoke: $*"
  if [ -n "$out" ] && [ -f "$out" ]; then
    echo "--- the game's output, last lines but its analytics:"
    grep -v -e '^event ' -e '^\[info\] logged ' -e '^\[info\] frameRate' "$out" | tail -n 25
  fi
  exit 1
}

# Polls until the command succeeds; fails after `limit` seconds, or at once when the process
# being watched has gone. The limits are generous for a sanitized game on a busy machine.
watched=""
wait_for() {
  local what=$1 limit=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if [ -n "$watched" ] && ! kill -0 "$watched" 2>/dev/null; then fail "gone while waiting for $what"; fi
    if [ "$SECONDS" -ge "$deadline" ]; then fail "no $what after $limit s"; fi
    sleep 0.1
  done
}
logged() { grep -q -- "$1" "$out"; }

Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
watched=$xvfb
wait_for "X server" 60 grep -q . "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# No ads load, so no ad card covers a button and the chest pays plain coins.
echo '{"fillShare": 0}' >"$work/kit.json"
mkdir -p "$work/data"
echo '{"launchCount":3,"level":4}' >"$work/data/Save.Data"

# Starts the game on the saved level with that level's kept script, drawn at the scripts' size.
window=""
height=0
play() {
  local level=$1 run=$2
  out=$work/game-$run.out
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" --data-dir "$work/data" --seed 7 --screen 1080x1920 --kit "$work/kit.json" \
    --input "$scripts/level$level.jsonl" --state-out "$work/state-$run.json" >"$out" 2>&1 &
  game_pid=$!
  watched=$game_pid
  opened() { logged "playing in the window" || logged "running headless"; }
  wait_for "window" 300 opened
  if logged "running headless"; then
    echo "skipped: no OpenGL window here: $(grep -m 1 'running headless' "$out")"
    exit 77
  fi
  find_window() {
    window=$(xdotool search --name '^Rubble$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
  }
  wait_for "game window" 60 find_window
  height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
}

# Clicks the button that the last log line containing `moment` places (pixels from the lower left).
click() {
  local moment=$1
  local at
  at=$(grep "$moment" "$out" | tail -n 1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\)$/\1 \2/p')
  [ -n "$at" ] || fail "the line \"$moment\" places no button"
  read -r x y <<<"$at"
  xdotool mousemove --window "$window" "$x" $((height - y)) click 1
}

# Ends the run as a window manager's close button would and checks it ended well.
close() {
  python3 "$here/close-window.py" "$window" || fail "could not ask the window to close"
  local deadline=$((SECONDS + 120))
  while kill -0 "$game_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end within 120 s of closing its window"
    sleep 0.1
  done
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" = 0 ] || fail "the game exited with status $status"
}

state_has() { grep -q -- "$2" "$work/state-$1.json" || fail "the state of run $1 lacks $2"; }

# Level 4: won by its script, then Next on the success panel.
play 4 a
wait_for "success panel on level 4" 600 logged "Level 4: the success panel shows, Next at"
click "Level 4: the success panel shows, Next at"
wait_for "pick on level 5" 300 logged "Level 5 waits for a pick"
close
state_has a '"scene": 5,'
grep -q '"level":5,' "$work/data/Save.Data" || fail "the saved level is not 5: $(cat "$work/data/Save.Data")"

# Level 5, started again: won, the chest opened and its reward taken, then Next to level 6.
play 5 b
wait_for "chest on level 5" 600 logged "Level 5: the reward chest shows, Open at"
click "Level 5: the reward chest shows, Open at"
wait_for "chest's reward" 120 logged "Level 5: the chest's reward shows, Continue at"
click "Level 5: the chest's reward shows, Continue at"
sleep 0.5
click "Level 5: the success panel shows, Next at"
wait_for "pick on level 6" 300 logged "Level 6 waits for a pick"
close
state_has b '"scene": 6,'
grep -q '"level":6,' "$work/data/Save.Data" || fail "the saved level is not 6: $(cat "$work/data/Save.Data")"
grep -q '"chests":\[5\]' "$work/data/Stars.Data" || fail "the chest is not taken: $(cat "$work/data/Stars.Data")"
grep -q '"4":[1-3],"5":[1-3]' "$work/data/Stars.Data" || fail "stars not kept: $(cat "$work/data/Stars.Data")"
echo "level flow smoke: passed (level 4 to level 6 through the chest; save at 6; $(cat "$work/data/Stars.Data"))"
