#!/usr/bin/env bash
# Frame time in the window at 720x1280 of the largest shipped level during a shot that lands in its
# structure, under Mesa's software renderer in a virtual X screen: once with the renderer on 2
# threads (LP_NUM_THREADS=2)
# and once on every core. Prints one line per run: the core count, the median and worst frame (wall
# clock, the frame finished before the clock stops), the CPU time a frame takes over all cores, and
# the medians of the frame's parts (the engine's frame, handing the picture over, the swap).
#
#   scripts/frame-time.sh [BENCH]   BENCH: the rubble_bench binary (default build/rubble_bench)
#
# The numbers come from BM_WindowShotFrame (bench/WindowShotBench.cpp); a busy machine inflates
# the wall-clock figures, the CPU figure less so.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/rubble_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench (cmake --build --preset default --target rubble_bench)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }

for threads in 2 "$(nproc)"; do
  line=$(xvfb-run -a -s "-screen 0 800x1400x24 -nolisten tcp" env LP_NUM_THREADS="$threads" "$bench" \
    --benchmark_filter=WindowShot 2>&1 | grep BM_WindowShotFrame) || { echo "the benchmark did not run" >&2; exit 1; }
  median=$(grep -oE 'median_ms=[0-9.]+' <<<"$line" | cut -d= -f2)
  worst=$(grep -oE 'worst_ms=[0-9.]+' <<<"$line" | cut -d= -f2)
  cpu=$(grep -oE 'cpu_ms=[0-9.]+' <<<"$line" | cut -d= -f2)
  level=$(grep -oE 'level [0-9]+' <<<"$line")
  parts=$(grep -oE '(engine|submit|swap)_ms=[0-9.]+' <<<"$line" | sed 's/_ms=/ /' | awk '{printf "%s%s %.2f", sep, $1, $2; sep=", "}')
  printf '%s cores: median %.2f ms, worst %.2f ms, %.2f ms CPU a frame (%s; medians: %s)\n' "$threads" "$median" "$worst" \
    "$cpu" "$level" "$parts"
done
