#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/TouchBot.h"
#include "platform/runtime/Engine.h"

namespace rubble {

/// One step of a plan: an optional view turn, then a shot with one projectile.
struct PlannedShot {
  float turn = 0;  // a view turn before the shot, in pixels of drag
  std::string projectile;
  float dx = 0;
  float dy = 0;
  int holdFrames = 0;  // a finger held after the launch (flyers climb while it is down)
  float holdDx = 0;
};

/// A projectile still waiting in the level's row.
struct WaitingProjectile {
  std::string name;
  bool flyer = false;
};

/// How a play of a level ended.
struct PlayOutcome {
  bool played = false;
  bool won = false;
  int stars = 0;
  int enemiesLeft = 1 << 20;
  int score = 0;
  int launched = 0;                        // projectiles shot
  std::vector<WaitingProjectile> waiting;  // not yet launched, in the row's order
  bool canTurn = false;
  std::string script;
  long lastFrame = 0;
};

/// Where and how the tools start a level: `rubble --headless` with a data folder whose "Save.Data"
/// holds {"level": N}, the splash first, then that level.
struct LevelStart {
  int level = 1;
  std::filesystem::path contentFolder;
  /// Emptied and written afresh for every play.
  std::filesystem::path dataFolder;
  uint64_t seed = 7;
  PickTiming pickTiming = PickTiming::StageBegins;
};

/// One run of the game from the splash to the end of one level, played by a touch bot at 1/60 s a
/// frame, as a player plays it. The game's run state is per process: one LevelRun at a time.
class LevelRun {
 public:
  explicit LevelRun(const LevelStart& start);
  ~LevelRun();

  /// Runs frames until the level is the active scene; false when it never came.
  bool ReachLevel();
  /// Plays one step; false when the level did not offer it (ended first, no such projectile).
  bool Play(const PlannedShot& shot);
  /// Plays a recorded script's touches, frame by frame, until its last touch.
  void Play(const InputScript& script, long lastFrame);
  /// Lets the level's timers run out (up to `limit` frames) and reads how it ended. A win counts its
  /// stars a moment after the last enemy falls.
  PlayOutcome Finish(int limit = 600);

  /// The projectiles not yet launched, in the row's order.
  std::vector<WaitingProjectile> Waiting();
  Engine& GetEngine() { return *engine_; }
  TouchBot& Bot() { return *bot_; }

 private:
  int level_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TouchBot> bot_;
};

/// Plays `plan` from a fresh start of the level.
PlayOutcome PlayPlan(const LevelStart& start, const std::vector<PlannedShot>& plan);

}  // namespace rubble
