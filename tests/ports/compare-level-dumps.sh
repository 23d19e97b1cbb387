#!/usr/bin/env bash
# Usage: compare-level-dumps.sh [--known FILE] OUT-DIR NAME=COMMAND...
# Replays every level's kept script on each named build (COMMAND is the game as words, e.g.
# "arm64=qemu-aarch64 build-arm64/rubble") into OUT-DIR/NAME/, and checks that every build ends every
# level in the very same state as the first one named. FILE names levels already known to end
# otherwise (one "levelN" a line, # for comments): they are shown and do not fail the run, and one that
# ends the same again is named so that it can come off the list.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
known=()
if [ "${1:-}" = "--known" ]; then
  mapfile -t known < <(sed 's/#.*//' "$2" | tr -s ' \t' '\n' | grep .)
  shift 2
fi
if [ $# -lt 3 ]; then
  echo "usage: compare-level-dumps.sh [--known FILE] OUT-DIR NAME=COMMAND NAME=COMMAND..." >&2
  exit 2
fi
isKnown() {
  local level
  for level in "${known[@]}"; do [ "$level" = "$1" ] && return 0; done
  return 1
}
out=$1
shift
status=0
knownShown=0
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
    level=$(basename "$dump" .json)
    other="$out/$name/$level.json"
    if cmp -s "$dump" "$other"; then
      isKnown "$level" && echo "$level: $name now ends the same as $first; it can come off the known list"
      continue
    fi
    if isKnown "$level"; then
      echo "$level: $name ends otherwise than $first, as known"
      knownShown=$((knownShown + 1))
      continue
    fi
    echo "$level: $name ends otherwise than $first"
    diff "$dump" "$other" | head -10 || true
    status=1
  done
done
if [ $status -eq 0 ]; then
  if [ $knownShown -eq 0 ]; then
    echo "Every level ends the same on: ${*%%=*}"
  else
    echo "Every level ends the same on: ${*%%=*}, apart from $knownShown known differences"
  fi
fi
exit $status
