#pragma once

#include <bitset>

#include "app/PickView.h"
#include "platform/runtime/Engine.h"

namespace rubble {

class GameObject;
class LevelManager;

/// Logs the moments of a level that a player, or a script driving the window from outside, waits
/// for: the level waiting for a projectile to be picked, the launcher ready to pull, a shot
/// launched, and each HUD panel as it shows, with the place of the button that leads on. One line
/// each time a moment comes, never one a frame.
class PlayStageLog {
 public:
  explicit PlayStageLog(Engine& engine) : engine_(engine) {}

  /// Looks at the level after a frame has run.
  void AfterFrame();

 private:
  void WatchPick(const LevelManager& level);
  void WatchPanels(const std::string& name);
  GameObject* NextProjectile() const;

  Engine& engine_;
  int scene_ = -1;
  bool pickAnnounced_ = false;
  int pickFrames_ = 0;
  PickViewWatch pickView_;
  bool ready_ = false;
  int launched_ = 0;
  std::bitset<8> panelsShown_;
};

}  // namespace rubble
