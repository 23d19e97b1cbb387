#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Debian's clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for SECONDS (default 60) on a corpus seeded from
# content/, tests/scripts/ and fuzz/seeds/. Prints each target's executions; exits non-zero when a
# target fails, leaving the input that broke it in build-fuzz/findings/.
# Usage: fuzz.sh [--runs N] [--jobs J] [SECONDS] [TARGET...]
#   (targets: save-record scene csv kit input-script command-line)
# --runs N runs each target for N executions in all instead of for a time, shared out among J
# processes (default 1) on the same corpus; the executions printed are their sum.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=""
jobs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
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

# The first number a log's final statistics give for STAT.
stat_of() {
  grep -m1 -o "stat::$2: *[0-9]*" "$1" | grep -o '[0-9]*$' || echo 0
}

limit=(-max_total_time="$seconds")
[ -n "$runs" ] && limit=(-runs=$(((runs + jobs - 1) / jobs)))
status=0
mkdir -p "$dir/findings"
printf '%-14s %12s %10s %8s  %s\n' target executions "per second" seconds result
for target in "${targets[@]}"; do
  seeds=$(seed_folder "$target")
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  result=passed
  pids=()
  start=$(date +%s)
  for job in $(seq 1 "$jobs"); do
    # Without the fake stacks that catch a use of a returned function's locals: with them, reading
    # the nested templates of a scene spends two thirds of its time allocating stack frames.
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 UBSAN_OPTIONS=print_stacktrace=1 "$dir/fuzz/fuzz-$target" \
      "${limit[@]}" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" "$corpus" "$seeds" >"$dir/fuzz-$target-$job.log" 2>&1 &
    pids+=($!)
  done
  total=0
  for job in $(seq 1 "$jobs"); do
    log="$dir/fuzz-$target-$job.log"
    if ! wait "${pids[$((job - 1))]}"; then
      result="FAILED (see $log)"
      status=1
    fi
    total=$((total + $(stat_of "$log" number_of_executed_units)))
  done
  elapsed=$(($(date +%s) - start))
  printf '%-14s %12s %10s %8s  %s\n' "$target" "$total" $((total / (elapsed > 0 ? elapsed : 1))) "$elapsed" "$result"
done
exit $status
