#pragma once

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/TouchBot.h"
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

/// Picks the first projectile waiting in the row and lets it go with the finger drawn a little to
/// the left: in the largest level that shot lands in the structure and brings part of it down, the
/// dearest frames to draw and simulate. False when the level offers none.
inline bool ShootFirstWaiting(Engine& engine, TouchBot& bot) {
  GameObject* projectiles = engine.GetWorld().Find("Projectiles");
  if (!projectiles || projectiles->GetTransform().Children().empty()) return false;
  return bot.Shoot("Projectiles/" + projectiles->GetTransform().Children().front()->Owner().Name(), -40, 0);
}

/// Whether the shot timed scored, so a change to the level that makes it miss shows in the
/// benchmark rather than timing an easier shot.
inline bool ShotScored() {
  const LevelManager* manager = LevelManager::instance.Get();
  return manager && manager->levelScore > 0;
}

}  // namespace rubble
