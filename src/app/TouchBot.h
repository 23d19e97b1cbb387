#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace rubble {

/// A bot that plays a level by touch as a person would (for tests, benchmarks and tools): waits for the picking stage,
/// taps a projectile, waits until the launcher is ready, drags and lets go. Each step runs whole frames.
class TouchBot {
 public:
  explicit TouchBot(Engine& engine, double frameSeconds = 1.0 / 60.0) : engine_(engine), frame_(frameSeconds) {}

  /// Runs frames until `done` holds; false when `limit` frames passed first.
  template <class Fn>
  bool RunUntil(Fn done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Frame(const std::vector<TouchReport>& touches = {});
  /// Picks the projectile at this path, waits for the aim, then pulls by (dx, dy) pixels in ten
  /// steps and lets go. False when the level never offered the shot.
  bool Shoot(const std::string& projectilePath, float dx, float dy);
  /// Picks the projectile at this path, waits for the aim, then puts a finger down and lifts it where
  /// it went down, with no move between: a tap on the launcher. False when the level never offered it.
  bool Tap(const std::string& projectilePath);
  /// In the picking stage, drags a finger sideways by `dx` pixels in twenty steps and lifts it:
  /// the gesture that turns the view in a level that allows it. False when the level ended first.
  bool Turn(float dx);
  /// Holds a finger on the upper screen for `frames` frames, moving it sideways by `dxPerFrame`
  /// pixels each frame, then lifts it: how a player steers a flyer.
  void Hold(int frames, float dxPerFrame);
  /// Runs frames until the shot has played out (back at the picking stage) or the level ended.
  bool WaitForPickingStage(int limit = 3000);
  /// Every touch so far as an input script for `rubble --input`, one JSON line each.
  const std::string& Script() const { return script_; }

 private:
  /// Picks the projectile and waits until the launcher is ready to pull.
  bool PickAndAim(const std::string& projectilePath);

  Engine& engine_;
  double frame_;
  std::string script_;
};

}  // namespace rubble
