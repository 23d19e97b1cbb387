#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

namespace rubble {

/// When the bot taps the projectile it picks.
enum class PickTiming {
  /// The moment the picking stage begins, where the projectile projects then: after a shot the camera is still on
  /// its way back, so the tap may be far off the screen. Quick; what the tests and the lab's measures time by.
  StageBegins,
  /// Once the camera is back at the picking view and the projectile shows at rest on the screen, as a player taps:
  /// for scripts a player replays by hand.
  ViewSettles,
};

/// A bot that plays a level by touch as a person would (for tests, benchmarks and tools): waits for the picking stage,
/// taps a projectile, waits until the launcher is ready, drags and lets go. Each step runs whole frames.
class TouchBot {
 public:
  explicit TouchBot(Engine& engine, double frameSeconds = 1.0 / 60.0) : engine_(engine), frame_(frameSeconds) {}

  void SetPickTiming(PickTiming timing) { pickTiming_ = timing; }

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
  /// Where to tap the projectile at this path, waiting first as the pick timing says; nothing when it is not
  /// there or never shows.
  std::optional<Vector3> PickPlace(const std::string& projectilePath);
  /// In the picking stage, runs frames until the projectile at this path shows at rest on the screen
  /// (or, after a while, shows at all) and says where; nothing when it never shows or the stage ended.
  std::optional<Vector3> WaitForPickView(const std::string& projectilePath);

  Engine& engine_;
  double frame_;
  PickTiming pickTiming_ = PickTiming::StageBegins;
  std::string script_;
};

}  // namespace rubble
