#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Debian's clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for SECONDS (default 60) on a corpus seeded from
# content/, tests/scripts/ and fuzz/seeds/. Prints each target's executions; exits non-zero when a
# target fails, leaving the input that broke it in build-fuzz/findings/.
# Usage: fuzz.sh [SECONDS] [TARGET...]   (targets: save-record scene csv kit input-script command-line)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save-record scene csv kit input-script command-line)

bash scripts/setup.sh
cxx=""
for v in 16 15 14; do
  if command -v "clang++-$v" >/dev/null; then cxx="clang++-$v"; break; fi
done
if [ -z "$cxx" ]; then
  bash scripts/setup-clang.sh 16
  cxx=clang++-16
fi

dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" -DRUBBLE_FUZZ=ON \
  -DRUBBLE_WERROR=ON -DBUILD_TESTING=OFF -DRUBBLE_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target $(printf 'fuzz-%s ' "${targets[@]}")

# Seeds: what the game reads in play and in its tests.
seed_folder() {
  local target=$1 out="$dir/seeds/$1"
  rm -rf "$out"
  mkdir -p "$out"
  [ -d "fuzz/seeds/$target" ] && cp "fuzz/seeds/$target"/* "$out"/
  case "$target" in
    scene) cp content/scenes/*.json "$out"/ ;;
    csv) cp content/resources/*.csv "$out"/ ;;
    kit) cp tests/scripts/*.json "$out"/ 2>/dev/null || true ;;
    input-script) find tests/scripts -name '*.jsonl' -exec cp {} "$out"/ \; ;;
  esac
  echo "$out"
}

status=0
mkdir -p "$dir/findings"
printf '%-14s %12s %10s  %s\n' target executions "per second" result
for target in "${targets[@]}"; do
  seeds=$(seed_folder "$target")
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  log="$dir/fuzz-$target.log"
  result=passed
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$dir/fuzz/fuzz-$target" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    result="FAILED (see $log)"
    status=1
  fi
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -m1 -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  printf '%-14s %12s %10s  %s\n' "$target" "$runs" "$rate" "$result"
done
exit $status
