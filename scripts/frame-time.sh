#!/usr/bin/env bash
# Frame times in the window at 720x1280 under Mesa's software renderer in a virtual X screen, once
# with the renderer on 2 threads (LP_NUM_THREADS=2) and once on every core: the largest shipped level
# during a shot that lands in its structure, and level 1's success panel over the dimmed level.
# Prints a line per run and picture: the core count, the median and worst frame (wall clock, the
# frame finished before the clock stops), the CPU time a frame takes over all cores, and for the
# shot the medians of the frame's parts (the engine's frame; working the picture out and handing it
# over, and the game thread's CPU time meanwhile; the swap, which waits for the picture before).
#
#   scripts/frame-time.sh [BENCH]   BENCH: the rubble_bench binary (default build/rubble_bench)
#
# The numbers come from BM_WindowShotFrame and BM_WindowSuccessPanelFrame
# (bench/WindowShotBench.cpp); a busy machine inflates the wall-clock figures, the CPU figure less so.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/rubble_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench (cmake --build --preset default --target rubble_bench)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }

# A whole name: "cpu_ms" is also the end of "submit_cpu_ms".
figure() {
  grep -oE "\b$1=[0-9.]+" <<<"$2" | cut -d= -f2
}

for threads in 2 "$(nproc)"; do
  out=$(xvfb-run -a -s "-screen 0 800x1400x24 -nolisten tcp" env LP_NUM_THREADS="$threads" "$bench" \
    --benchmark_filter='WindowShot|WindowSuccessPanel' 2>&1)
  shot=$(grep BM_WindowShotFrame <<<"$out") || { echo "the shot benchmark did not run" >&2; exit 1; }
  panel=$(grep BM_WindowSuccessPanelFrame <<<"$out") || { echo "the panel benchmark did not run" >&2; exit 1; }
  if grep -q 'ERROR OCCURRED' <<<"$shot$panel"; then
    grep 'ERROR OCCURRED' <<<"$out" >&2
    exit 1
  fi
  level=$(grep -oE 'level [0-9]+' <<<"$shot" | head -n 1)
  parts=$(grep -oE '(engine|submit|submit_cpu|swap)_ms=[0-9.]+' <<<"$shot" | sed 's/_ms=/ /' | awk '{printf "%s%s %.2f", sep, $1, $2; sep=", "}')
  printf '%s cores, shot: median %.2f ms, worst %.2f ms, %.2f ms CPU a frame (%s; medians: %s)\n' "$threads" \
    "$(figure median_ms "$shot")" "$(figure worst_ms "$shot")" "$(figure cpu_ms "$shot")" "$level" "$parts"
  printf '%s cores, success panel: median %.2f ms, worst %.2f ms, %.2f ms CPU a frame\n' "$threads" \
    "$(figure median_ms "$panel")" "$(figure worst_ms "$panel")" "$(figure cpu_ms "$panel")"
done
