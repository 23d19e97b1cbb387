#!/usr/bin/env bash
# compare-level-dumps.sh against stand-in games that write a made-up state dump for each kept level
# script, some of them ending chosen levels otherwise: a difference fails the comparison unless it is
# on that build's own known list, and a listed level that ends the same again is named.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fake-game.sh LEVELS-OFF GAME-ARGUMENTS...: a won level whose dump differs in the levels named.
cat >"$work/fake-game.sh" <<'GAME'
off=$1
shift
while [ $# -gt 0 ]; do
  case "$1" in
    --input) level=$(basename "$2" .jsonl); shift ;;
    --state-out) out=$2; shift ;;
  esac
  shift
done
case ",$off," in *",$level,"*) score=2 ;; *) score=1 ;; esac
printf '{"levelManager": {"levelSuccess": true, "levelScore": %s}}\n' "$score" >"$out"
GAME
printf 'level3\n# a comment\nlevel7 level9\n' >"$work/b-known.txt"
printf 'level4\n' >"$work/c-known.txt"

failures=0
check() {  # check NAME EXPECTED-STATUS EXPECTED-TEXT... -- COMPARE-ARGUMENTS...
  local name=$1 expected=$2 texts=() status=0 text
  shift 2
  while [ "$1" != "--" ]; do texts+=("$1"); shift; done
  shift
  rm -rf "$work/out"
  RUBBLE_JOBS=4 bash "$here/compare-level-dumps.sh" "$@" >"$work/said" 2>&1 || status=$?
  if [ "$status" != "$expected" ]; then
    echo "$name: exit status $status, expected $expected"; cat "$work/said"; failures=$((failures + 1)); return
  fi
  for text in "${texts[@]}"; do
    if ! grep -qF -- "$text" "$work/said"; then
      echo "$name: missing \"$text\""; cat "$work/said"; failures=$((failures + 1))
    fi
  done
}
game="bash $work/fake-game.sh"
check "all the same" 0 "Every level ends the same on: a b c" -- \
  "$work/out" "a=$game none" "b=$game none" "c=$game none"
check "an unknown difference" 1 "level5: c ends otherwise than a" -- \
  --known "b=$work/b-known.txt" "$work/out" "a=$game none" "b=$game level3" "c=$game level5"
check "known differences, each on its own build" 0 "level3: b ends otherwise than a, as known" \
  "level4: c ends otherwise than a, as known" "level7: b now ends the same as a; it can come off b's known list" \
  "apart from 3 known differences" -- \
  --known "b=$work/b-known.txt" --known "c=$work/c-known.txt" "$work/out" "a=$game none" "b=$game level3,level9" \
  "c=$game level4"
check "one build's known level is not another's" 1 "level4: b ends otherwise than a (" -- \
  --known "c=$work/c-known.txt" "$work/out" "a=$game none" "b=$game level4" "c=$game level4"
check "a known list without its build's name" 2 "--known takes NAME=FILE" -- \
  --known "$work/b-known.txt" "$work/out" "a=$game none" "b=$game none"
exit $((failures > 0))
