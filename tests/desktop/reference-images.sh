#!/usr/bin/env bash
# Pictures of the game drawn offscreen (SDL's offscreen driver, no X server), compared with the
# ones kept in tests/desktop/reference/: the splash, level 1 while aiming along the predicted path,
# and level 1's success panel. Each comes from a fixed seed and one of the input scripts in
# tests/scripts/, drawn at the scripts' 1080x1920 and scaled to 540x960. Software GL rounds a
# little differently from one CPU to another, so a picture passes while at most 1% of its pixels
# differ by more than 5%. The outlines are smoothed, as a phone's GPU draws them, not left stepped as
# the software renderer's frames are by default: by the edge filter (--aa filter), since Mesa's arm64
# software renderer crashes multisampling under qemu, where the Arm build runs this too.
#
#   reference-images.sh GAME [OUT]   compare; the pictures drawn and their differences go to OUT
#   reference-images.sh --update GAME   draw new reference pictures (scripts/update-reference-images.sh)
#
# Exit status: 0 when every picture matches (or was written), 1 when one does not, 77 when there
# is no OpenGL or no ImageMagick to draw or compare with.
set -euo pipefail

update=false
if [ "${1:-}" = "--update" ]; then
  update=true
  shift
fi
game=${1:?usage: reference-images.sh [--update] GAME [OUT]}
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../scripts
references=$here/reference
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without OUT the pictures go to a folder of their own, kept when one does not match.
out=${2:-$(mktemp -d)}
mkdir -p "$out"

for tool in convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: ImageMagick's $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

# The frame of a script's last line of this phase.
last_frame() {
  grep "\"phase\": \"$2\"" "$1" | tail -n 1 | sed 's/.*"frame": \([0-9]*\),.*/\1/'
}
aim_script=$scripts/level1-shot.jsonl
win_script=$scripts/level1-win.jsonl
# The finger is still down, pulled back, the frame before it lets go.
aim_frame=$(($(last_frame "$aim_script" ended) - 1))
# The success panel waits 2.5 s after the win, then its stars fill in.
end_frame=$(($(last_frame "$win_script" ended) + 470))

# name, seed, frames, input script (or none)
pictures=(
  "splash 1 1 -"
  "aiming 5 $aim_frame $aim_script"
  "level-end 7 $end_frame $win_script"
)

failed=0
for picture in "${pictures[@]}"; do
  read -r name seed frames script <<<"$picture"
  data=$work/data-$name
  args=(--data-dir "$data" --seed "$seed" --frames "$frames" --screen 1080x1920 --aa filter
    --screenshot "$work/$name-full.png")
  [ "$script" != - ] && args+=(--input "$script")
  # Mesa leaks a little on every context it makes, in modules it has unloaded by exit: a sanitized
  # build cannot tell those from the game's, and the headless tests check the game's own.
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" "${args[@]}" >"$work/$name.log" 2>&1; then
    if grep -q "running headless" "$work/$name.log"; then
      echo "skipped: no offscreen OpenGL here: $(grep -m 1 'running headless' "$work/$name.log")"
      exit 77
    fi
    echo "$name: the game failed:"
    tail -n 20 "$work/$name.log"
    exit 1
  fi
  convert "$work/$name-full.png" -resize 540x960 "$out/$name.png"
  if $update; then
    cp "$out/$name.png" "$references/$name.png"
    echo "$name: written to $references/$name.png"
    continue
  fi
  if [ ! -f "$references/$name.png" ]; then
    echo "$name: no reference picture; scripts/update-reference-images.sh draws one"
    failed=1
    continue
  fi
  limit=$((540 * 960 / 100))
  # compare prints the count of differing pixels on stderr and exits 1 when there are any.
  differing=$(compare -metric AE -fuzz 5% "$out/$name.png" "$references/$name.png" "$out/$name-diff.png" 2>&1) || true
  if ! [[ $differing =~ ^[0-9.e+]+$ ]]; then
    echo "$name: could not compare with the reference: $differing"
    failed=1
  elif awk -v n="$differing" -v limit="$limit" 'BEGIN { exit !(n + 0 > limit) }'; then
    echo "$name: $differing of $((540 * 960)) pixels differ from the reference (at most $limit may);" \
      "drawn: $out/$name.png, differences: $out/$name-diff.png"
    failed=1
  else
    echo "$name: matches the reference ($differing pixels differ)"
  fi
done
if [ "$failed" = 0 ] && [ -z "${2:-}" ]; then rm -rf "$out"; fi
exit "$failed"
