#!/usr/bin/env bash
# Usage: compare-level-dumps.sh [--known NAME=FILE]... OUT-DIR NAME=COMMAND...
# Replays every level's kept script on each named build (COMMAND is the game as words, e.g.
# "arm64=qemu-aarch64 build-arm64/rubble") into OUT-DIR/NAME/, and checks that every build ends every
# level in the very same state as the first one named. FILE names the levels that build NAME is
# already known to end otherwise (one "levelN" a line, # for comments): they are shown and do not fail
# the run, and one that ends the same again is named so that it can come off its list.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
declare -A known=()
while [ "${1:-}" = "--known" ]; do
  case "${2:-}" in
    *=*) ;;
    *) echo "compare-level-dumps.sh: --known takes NAME=FILE" >&2; exit 2 ;;
  esac
  known[${2%%=*}]=$(sed 's/#.*//' "${2#*=}" | tr -s ' \t' '\n' | grep . | tr '\n' ' ' || true)
  shift 2
done
if [ $# -lt 3 ]; then
  echo "usage: compare-level-dumps.sh [--known NAME=FILE]... OUT-DIR NAME=COMMAND NAME=COMMAND..." >&2
  exit 2
fi
isKnown() {  # isKnown NAME LEVEL
  case " ${known[$1]:-} " in *" $2 "*) return 0 ;; esac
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
      isKnown "$name" "$level" && echo "$level: $name now ends the same as $first; it can come off $name's known list"
      continue
    fi
    if isKnown "$name" "$level"; then
      echo "$level: $name ends otherwise than $first, as known"
      knownShown=$((knownShown + 1))
      continue
    fi
    echo "$level: $name ends otherwise than $first (scripts/first-difference.py ${level#level} shows where)"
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
