// Frame times in the window of the largest shipped level while a shot plays out: the engine frame,
// the scene, the UI and the desktop overlays drawn at 720x1280, and the swap. As in the game's
// loop, a frame shows the picture before it once its game work is done and its own picture worked
// out (FrameHandover), and waits until that one is drawn and shown: the driver's work is all in
// some frame's clock, and the frames' times add up to the run's. Without a display it draws
// offscreen; with no OpenGL at all it is skipped.
//
// Run it in a virtual X screen a little larger than the window, once per core count:
//   xvfb-run -a -s "-screen 0 800x1400x24 -nolisten tcp" env LP_NUM_THREADS=2 build/rubble_bench
//   --benchmark_filter=WindowShot
// scripts/frame-time.sh does both core counts.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include "LevelShot.h"

#include "app/Game.h"
#include "app/TouchBot.h"
#include "app/desktop/DesktopView.h"
#include "app/desktop/FrameHandover.h"
#include "app/desktop/Window.h"
#include "game/GameTypes.h"
#include "level/LevelManager.h"
#include "platform/runtime/Engine.h"
#include "targets/enemies/StartRagdoll.h"

namespace rubble {
namespace {

constexpr int kWidth = 720, kHeight = 1280;
/// The frames from knocking over every enemy of level 1 by which its success panel shows in full.
constexpr int kPanelShownFrames = 300;

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// CPU time of every thread of the process: the software renderer's threads work for the frame too.
double ProcessCpuMs() {
  return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

/// CPU time of the calling thread alone: the game's thread, whose share of the frame (the engine,
/// collecting the shapes, and the driver's work on the vertices) no other core can take.
double ThreadCpuMs() {
  return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

/// Where a frame's time goes: the engine's frame, the wait for the picture before to be drawn and
/// shown (a software renderer draws it on its own threads meanwhile), and working out this frame's
/// picture (before the wait) and handing it to the GL (after it). Their medians show which one to
/// work on; the game thread's CPU time while preparing and handing over is steadier than its wall
/// clock on a busy machine.
struct FramePhases {
  std::vector<double> engineMs, submitMs, submitCpuMs, swapMs;

  void Report(benchmark::State& state) {
    for (auto [name, times] : {std::pair{"engine_ms", &engineMs},
                               {"submit_ms", &submitMs},
                               {"submit_cpu_ms", &submitCpuMs},
                               {"swap_ms", &swapMs}}) {
      if (times->empty()) continue;
      std::sort(times->begin(), times->end());
      state.counters[name] = (*times)[times->size() / 2];
    }
  }
};

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_WindowShotFrame(benchmark::State& state) {
  auto opened = desktop::Window::Open(kWidth, kHeight, true);
  if (auto* reason = std::get_if<std::string>(&opened)) {
    state.SkipWithError(reason->c_str());
    return;
  }
  std::unique_ptr<desktop::Window> window = std::move(std::get<std::unique_ptr<desktop::Window>>(opened));
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("rubble-bench-" + std::to_string(std::random_device{}()));
  std::vector<double> frameMs;
  FramePhases phases;
  double cpuMs = 0;
  int level = 0;
  EngineSettings probeSettings = BenchSettings(data.string() + "-probe");
  probeSettings.screenWidth = kWidth;
  probeSettings.screenHeight = kHeight;
  const std::optional<Pull> pull = ScoringPull(probeSettings, GameTypes());
  std::error_code ignored;
  std::filesystem::remove_all(probeSettings.dataFolder, ignored);
  if (!pull) {
    state.SkipWithError("no pull tried lands in the largest level's structure");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameRun();
    EngineSettings settings = BenchSettings(data);
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    Engine engine(settings, GameTypes());
    level = LargestLevel(engine);
    engine.Start(level);
    desktop::DesktopView view(engine, window->IsGles());
    TouchBot bot(engine);
    if (!ShootFirstWaiting(engine, bot, *pull)) {
      state.SkipWithError("the largest level offers no shot");
      break;
    }
    // The player has seen the level before shooting: the renderer's programs are built on their
    // first draw (a software renderer compiles them then), which the game does long before a shot.
    desktop::FrameHandover handover(*window);
    view.Draw(kWidth, kHeight);
    handover.Hand();
    handover.ShowWaiting();
    state.ResumeTiming();
    double cpuStart = ProcessCpuMs();
    // The shot: from the release until the level is back at the picking stage (or 6 s have passed).
    for (int frame = 0; frame < 360; ++frame) {
      auto start = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60.0);
      auto engineDone = std::chrono::steady_clock::now();
      const double prepareCpuStart = ThreadCpuMs();
      view.Prepare(kWidth, kHeight);
      const double prepareCpuMs = ThreadCpuMs() - prepareCpuStart;
      auto prepared = std::chrono::steady_clock::now();
      handover.ShowWaiting();
      auto shown = std::chrono::steady_clock::now();
      const double submitCpuStart = ThreadCpuMs();
      view.Draw(kWidth, kHeight);
      handover.Hand();
      phases.submitCpuMs.push_back(prepareCpuMs + ThreadCpuMs() - submitCpuStart);
      auto end = std::chrono::steady_clock::now();
      frameMs.push_back(MsBetween(start, end));
      phases.engineMs.push_back(MsBetween(start, engineDone));
      phases.swapMs.push_back(MsBetween(prepared, shown));
      phases.submitMs.push_back(MsBetween(engineDone, prepared) + MsBetween(shown, end));
      LevelManager* manager = LevelManager::instance.Get();
      if (manager && manager->viewNum == 2) break;
    }
    handover.ShowWaiting();
    if (!ShotScored()) {
      state.SkipWithError("the timed shot scored nothing");
      break;
    }
    cpuMs += ProcessCpuMs() - cpuStart;
  }
  state.SetLabel("level " + std::to_string(level) + ", " + window->Description());
  ReportFrameTimes(state, frameMs);
  phases.Report(state);
  // Steadier than the wall clock on a busy machine, and what the frame costs summed over all cores.
  state.counters["cpu_ms"] = cpuMs / static_cast<double>(frameMs.size());
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  ResetGameRun();
}
BENCHMARK(BM_WindowShotFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// Frame times in the window while level 1's success panel shows over the dimmed level: at the first
// pick its enemies are knocked over, headless, and the frames are timed once the panel has come up.
void BM_WindowSuccessPanelFrame(benchmark::State& state) {
  auto opened = desktop::Window::Open(kWidth, kHeight, true);
  if (auto* reason = std::get_if<std::string>(&opened)) {
    state.SkipWithError(reason->c_str());
    return;
  }
  std::unique_ptr<desktop::Window> window = std::move(std::get<std::unique_ptr<desktop::Window>>(opened));
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("rubble-bench-" + std::to_string(std::random_device{}()));
  std::vector<double> frameMs;
  double cpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameRun();
    EngineSettings settings = BenchSettings(data);
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    Engine engine(settings, GameTypes());
    engine.Start(1);
    desktop::DesktopView view(engine, window->IsGles());
    TouchBot bot(engine);
    bot.WaitForPickingStage();
    for (StartRagdoll* enemy : engine.GetWorld().FindAllOfType<StartRagdoll>())
      enemy->ragdoll = true;
    // The fall, the 2.5 s the panel waits after the win, and its stars filling in.
    for (int frame = 0; frame < kPanelShownFrames; ++frame)
      engine.RunFrame(1.0 / 60.0);
    LevelManager* manager = LevelManager::instance.Get();
    if (!manager || !manager->levelComplete) {
      state.SkipWithError("knocking over level 1's enemies did not win it");
      break;
    }
    desktop::FrameHandover handover(*window);
    view.Draw(kWidth, kHeight);
    handover.Hand();
    handover.ShowWaiting();
    state.ResumeTiming();
    const double cpuStart = ProcessCpuMs();
    for (int frame = 0; frame < 120; ++frame) {
      auto start = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60.0);
      view.Prepare(kWidth, kHeight);
      handover.ShowWaiting();
      view.Draw(kWidth, kHeight);
      handover.Hand();
      frameMs.push_back(MsBetween(start, std::chrono::steady_clock::now()));
    }
    handover.ShowWaiting();
    cpuMs += ProcessCpuMs() - cpuStart;
  }
  state.SetLabel("level 1's success panel, " + window->Description());
  ReportFrameTimes(state, frameMs);
  if (!frameMs.empty()) state.counters["cpu_ms"] = cpuMs / static_cast<double>(frameMs.size());
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  ResetGameRun();
}
BENCHMARK(BM_WindowSuccessPanelFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble
