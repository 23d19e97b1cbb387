#!/usr/bin/env bash
# One shot of level 1 in a real window, played from outside the way a person would, under a
# virtual X server with software GL: xdotool presses on the projectile the game says is waiting,
# drags the launcher down in steps and lets go; then F11 goes fullscreen and back twice, the game
# drawing at the window's true size each time, and the window is resized to landscape. A picture from outside (the X screen) and the game's own (taken as its window
# closes, at the window's last size) must not be blank, and the state the game writes at the end
# must show the shot launched and counted. Every wait is for a line of the game's log.
#
#   window-smoke.sh GAME
#
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick).
set -euo pipefail
game=${1:?usage: window-smoke.sh GAME}
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool import convert identify; do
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

fail() {
  echo "window smoke: $*"
  if [ -f "$work/game.out" ]; then
    echo "--- the game's output, last lines but its analytics:"
    grep -v -e '^event ' -e '^\[info\] logged ' -e '^\[info\] frameRate' "$work/game.out" | tail -n 25
  fi
  exit 1
}

# Polls until the command succeeds; fails after `limit` seconds, or at once when the process
# being watched (the X server, then the game) has gone. A sanitized game on a busy two-core
# machine is slow, so the limits are generous: a passing run never waits for them.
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
logged() { grep -q -- "$1" "$work/game.out"; }

# A server of our own, on a display number it picks itself: other runs may share the machine.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
watched=$xvfb
wait_for "X server" 60 grep -q . "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# Mesa leaks a little on every context it makes, in modules it has unloaded by exit: a sanitized
# build cannot tell those from the game's, and the headless tests check the game's own.
SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$game" --data-dir "$work/data" --seed 1 --state-out "$work/state.json" --screenshot "$work/inside.png" \
  >"$work/game.out" 2>&1 &
game_pid=$!
watched=$game_pid

opened() { logged "playing in the window" || logged "running headless"; }
wait_for "window" 300 opened
if logged "running headless"; then
  echo "skipped: no OpenGL window here: $(grep -m 1 'running headless' "$work/game.out")"
  exit 77
fi
! logged "(invisible)" || fail "the window is invisible"
wait_for "pick on level 1" 300 logged "Level 1 waits for a pick"
find_window() {
  window=$(xdotool search --name '^Rubble$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
wait_for "game window" 60 find_window
read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -s -d ' ')

# The line names the next projectile and where it shows, in pixels from the lower-left corner.
at=$(grep -m 1 "Level 1 waits for a pick" "$work/game.out" | sed -n 's/.* at \([0-9]*\),\([0-9]*\)$/\1 \2/p')
[ -n "$at" ] || fail "the pick line names no projectile on screen"
read -r x y <<<"$at"
xdotool mousemove --window "$window" "$x" $((height - y)) click 1
wait_for "launcher ready" 300 logged "Level 1: the launcher is ready"

# Pull from the middle of the window straight down, a step at a time as a finger moves, and let go.
steps=(mousemove --window "$window" $((width / 2)) $((height / 2)) mousedown 1 sleep 0.1)
for step in $(seq 1 10); do
  steps+=(mousemove --window "$window" $((width / 2)) $((height / 2 + step * height / 64)) sleep 0.05)
done
xdotool "${steps[@]}" mouseup 1
wait_for "launch" 300 logged "Level 1: shot 1 of 3 launched"
import -window root "$work/outside.png"

# The game logs a line each time its window changes: wait for the count to grow, then read the last.
window_lines() { grep -c "Window now" "$work/game.out" || true; }
window_changed() { [ "$(window_lines)" -gt "$1" ]; }
last_window_line() { grep "Window now" "$work/game.out" | tail -n 1; }
# The size the game draws at must be the window's true size, read by X itself: a game that takes
# a size the window does not have draws a cropped picture without its HUD.
game_size() { last_window_line | sed -n 's/^\[info\] Window now \([0-9]*x[0-9]*\).*/\1/p'; }
true_size() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -s -d x; }
# Into fullscreen and out, twice. Without a window manager nobody carries the switch out and the
# window keeps its size; with one it covers the screen and comes back. Either way the game follows.
in_fullscreen() { [[ "$(last_window_line)" == *"(fullscreen)"* ]]; }
windowed() { ! in_fullscreen; }
for turn in 1 2 3 4; do
  lines=$(window_lines)
  xdotool key --window "$window" F11
  wait_for "a line after F11 number $turn" 120 window_changed "$lines"
  if [ $((turn % 2)) = 1 ]; then state=in_fullscreen; else state=windowed; fi
  wait_for "the state F11 number $turn asks for" 120 "$state"
  sleep 1  # a window manager's resize comes in its own time, and the game logs it as it comes
  [ "$(game_size)" = "$(true_size)" ] || fail "after F11 the game draws at $(game_size), the window is $(true_size)"
done
lines=$(window_lines)
xdotool windowsize "$window" 720 540
wait_for "resized window" 120 window_changed "$lines"
# Landscape: the portrait game in a 9:16 column in the middle.
expected="[info] Window now 720x540, the game 304x540 in its middle from x 208"
[ "$(last_window_line)" = "$expected" ] || fail "resizing to 720x540 gave: $(last_window_line)"

# Closed as a window manager's close button would, when Python is there to send the message;
# otherwise stopped as by Ctrl+C. Both end the run the same way.
if command -v python3 >/dev/null; then
  python3 "$here/close-window.py" "$window" || fail "could not ask the window to close"
  ended_by="closing its window"
else
  kill -TERM "$game_pid"
  ended_by="SIGTERM (no python3 to close the window)"
fi
deadline=$((SECONDS + 120))
while kill -0 "$game_pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end within 120 s of $ended_by"
  sleep 0.1
done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game exited with status $status after $ended_by"

# A blank picture has (almost) one colour: its standard deviation is near 0.
spread() { convert "$1" -format '%[fx:standard_deviation]' info:; }
for picture in outside inside; do
  [ -f "$work/$picture.png" ] || fail "no $picture picture"
  s=$(spread "$work/$picture.png")
  awk -v s="$s" 'BEGIN { exit !(s > 0.05) }' || fail "the $picture picture is blank (standard deviation $s)"
done
size=$(identify -format '%wx%h' "$work/inside.png")
[ "$size" = 720x540 ] || fail "the game's picture is $size, not the window's last size 720x540"

[ -f "$work/state.json" ] || fail "no state written at the end"
grep -q '"scene": 1,' "$work/state.json" || fail "the state is not of level 1"
grep -q '"objNum": 1,' "$work/state.json" || fail "the state does not count one shot: $(grep objNum "$work/state.json")"
echo "window smoke: passed (ended by $ended_by; pictures not blank; one shot launched and counted)"
