// Frame times of the largest shipped level while a shot plays out: game logic and physics
// together, as a player's device runs them (headless, so no drawing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "LevelShot.h"
#include "app/Game.h"
#include "app/TouchBot.h"
#include "game/GameTypes.h"
#include "level/LevelManager.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

void BM_LargestLevelShotFrame(benchmark::State& state) {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("rubble-bench-" + std::to_string(std::random_device{}()));
  std::vector<double> frameMs;
  const std::filesystem::path probe = data.string() + "-probe";
  const std::optional<Pull> pull = ScoringPull(BenchSettings(probe), GameTypes());
  std::error_code ignored;
  std::filesystem::remove_all(probe, ignored);
  if (!pull) {
    state.SkipWithError("no pull tried lands in the largest level's structure");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameRun();
    EngineSettings settings = BenchSettings(data);
    Engine engine(settings, GameTypes());
    int level = LargestLevel(engine);
    engine.Start(level);
    TouchBot bot(engine);
    if (!ShootFirstWaiting(engine, bot, *pull)) {
      state.SkipWithError("the largest level offers no shot");
      break;
    }
    state.ResumeTiming();
    // The shot: from the release until the level is back at the picking stage (or 6 s have passed).
    for (int frame = 0; frame < 360; ++frame) {
      auto start = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60.0);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      LevelManager* manager = LevelManager::instance.Get();
      if (manager && manager->viewNum == 2) break;
    }
    if (!ShotScored()) {
      state.SkipWithError("the timed shot scored nothing");
      break;
    }
    state.SetLabel("level " + std::to_string(level));
  }
  ReportFrameTimes(state, frameMs);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  ResetGameRun();
}
BENCHMARK(BM_LargestLevelShotFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble
