#!/usr/bin/env bash
# How fast the level lab plays: the same measurement of every level once on one worker (one core)
# and once on a worker per core. Prints one line per run (plays, shots, seconds, shots a second, the
# CPU seconds it took, shots a CPU second) and the speed-up of every core over one.
#
#   scripts/lab-speed.sh [LAB] [LAB OPTIONS...]   LAB: the rubble-lab binary (default build/rubble-lab);
#                                                 options default to --shots 25 --plays 8
#
# A busy machine lowers the speed-up; the CPU seconds tell how much of it was the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
lab=${1:-build/rubble-lab}
[ -x "$lab" ] || { echo "no lab binary at $lab (cmake --build --preset default --target rubble-lab)" >&2; exit 2; }
shift || true
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--shots 25 --plays 8)

declare -A seconds
for jobs in 1 "$(nproc)"; do
  log=$(mktemp)
  /usr/bin/env time -f 'cpu %U %S' "$lab" "${options[@]}" --jobs "$jobs" 2>"$log" >/dev/null || true
  line=$(grep 'shots a second' "$log") || { cat "$log" >&2; rm -f "$log"; exit 1; }
  cpu=$(awk '/^cpu /{printf "%.1f", $2 + $3}' "$log")
  rm -f "$log"
  seconds[$jobs]=$(grep -oE 'in [0-9.]+ s' <<<"$line" | grep -oE '[0-9.]+')
  shots=$(grep -oE '[0-9]+ shots in' <<<"$line" | grep -oE '^[0-9]+')
  rate=$(awk -v s="$shots" -v c="$cpu" 'BEGIN { printf "%.0f", (c > 0 ? s / c : 0) }')
  echo "${line#rubble-lab: } ($cpu CPU seconds, $rate shots a CPU second)"
done
awk -v one="${seconds[1]}" -v all="${seconds[$(nproc)]}" -v n="$(nproc)" \
  'BEGIN { printf "speed-up on %d cores: %.1fx\n", n, one / all }'
