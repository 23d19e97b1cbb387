#!/usr/bin/env bash
# Usage: compare-level-dumps.sh OUT-DIR NAME=COMMAND...
# Replays every level's kept script on each named build (COMMAND is the game as words, e.g.
# "arm64=qemu-aarch64 build-arm64/rubble") into OUT-DIR/NAME/, and checks that every build ends every
# level in the very same state as the first one named.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 3 ]; then
  echo "usage: compare-level-dumps.sh OUT-DIR NAME=COMMAND NAME=COMMAND..." >&2
  exit 2
fi
out=$1
shift
status=0
first=""
for target in "$@"; do
  name=${target%%=*}
  read -r -a command <<<"${target#*=}"
  bash "$here/level-dumps.sh" "$out/$name" "${command[@]}" || status=1
  if [ -z "$first" ]; then
    first=$name
    continue
  fi
  for dump in "$out/$first"/*.json; do
    other="$out/$name/$(basename "$dump")"
    if ! cmp -s "$dump" "$other"; then
      echo "$(basename "$dump" .json): $name ends otherwise than $first"
      diff <(tr ',' '\n' <"$dump") <(tr ',' '\n' <"$other" 2>/dev/null) | head -10 || true
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "Every level ends the same on: ${*%%=*}"
exit $status
