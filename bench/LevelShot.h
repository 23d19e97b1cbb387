#pragma once

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/TouchBot.h"
#include "game/GameTypes.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {

/// What the frame benchmarks start the game with: the shipped content, a scratch data folder and a
/// fixed seed, so that every run plays the same shot.
inline EngineSettings BenchSettings(const std::filesystem::path& data) {
  EngineSettings settings;
  settings.contentFolder = DefaultContentFolder();
  settings.dataFolder = data;
  settings.seed = 3;
  return settings;
}

/// Median and worst of the frame times, and how many frames they cover.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& frameMs) {
  if (frameMs.empty()) return;
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["worst_ms"] = frameMs.back();
  state.counters["frames"] = static_cast<double>(frameMs.size());
}

/// The level of the build list with the most components once loaded: what the frame benchmarks play.
inline int LargestLevel(Engine& engine) {
  Content& content = engine.GetContent();
  content.LoadBuildList();
  int largest = 1;
  size_t most = 0;
  for (int i = 1; i < content.SceneCount(); ++i) {
    size_t components = 0;
    for (const GameObject* root : content.SceneRoots(i))
      components += root->GetComponentsInChildren<Component>(true).size();
    if (components > most) {
      most = components;
      largest = i;
    }
  }
  return largest;
}

/// A finger's drag on the launcher, in screen pixels.
struct Pull {
  float dx = 0, dy = 0;
};

/// Picks the first projectile waiting in the row and lets it go after `pull`. False when the level
/// offers none.
inline bool ShootFirstWaiting(Engine& engine, TouchBot& bot, Pull pull) {
  GameObject* projectiles = engine.GetWorld().Find("Projectiles");
  if (!projectiles || projectiles->GetTransform().Children().empty()) return false;
  return bot.Shoot("Projectiles/" + projectiles->GetTransform().Children().front()->Owner().Name(), pull.dx, pull.dy);
}

/// Whether the shot so far scored.
inline bool ShotScored() {
  const LevelManager* manager = LevelManager::instance.Get();
  return manager && manager->levelScore > 0;
}

/// The first of a few pulls with which the first waiting projectile of the largest level lands in
/// its structure and scores: the dearest frames to draw and simulate, and a shot that keeps hitting
/// when the level or the launcher is tuned. Each is tried headless from the level's start with
/// `settings`; none when no pull scores.
inline std::optional<Pull> ScoringPull(const EngineSettings& settings, const TypeRegistry& types) {
  const Pull tried[] = {{0, -150}, {-40, -150}, {40, -150}, {0, -100}, {0, -200}, {-40, -200}, {40, -200},
                        {0, -250}, {0, -300},   {0, -50},   {-40, 0},  {0, 0},    {40, 0}};
  for (Pull pull : tried) {
    ResetGameRun();
    Engine engine(settings, types);
    engine.Start(LargestLevel(engine));
    TouchBot bot(engine);
    if (!ShootFirstWaiting(engine, bot, pull)) return std::nullopt;
    bot.WaitForPickingStage(360);
    if (ShotScored()) return pull;
  }
  return std::nullopt;
}

}  // namespace rubble
