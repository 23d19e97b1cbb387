#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// The pause button's menu: it freezes the level (time scale 0, and the controls that play it by
/// touch switched off) under a panel with Resume, Restart and Levels. Levels opens the level map
/// over it. After the last level the next scene opens with the map shown.
class PauseMenu : public Component {
 public:
  static constexpr std::string_view TypeName = "PauseMenu";

  Ref<GameObject> panel;
  Ref<GameObject> levelMap;

  void OnStart();

  void Pause();
  void Resume();
  /// Plays the level again from the start, as the end panels' Replay does.
  void Restart();
  /// Shows the level map over the pause panel, pausing first if need be.
  void Levels();
  bool Paused() const { return paused; }

  static constexpr auto Fields() {
    return std::tuple{Field("panel", &PauseMenu::panel), Field("levelMap", &PauseMenu::levelMap),
                      PrivateField("paused", &PauseMenu::paused)};
  }
  static constexpr auto Methods() {
    return std::tuple{Method("Pause", &PauseMenu::Pause), Method("Resume", &PauseMenu::Resume),
                      Method("Restart", &PauseMenu::Restart), Method("Levels", &PauseMenu::Levels)};
  }

 private:
  void HoldPlayControls();
  void ReleasePlayControls();

  bool paused = false;
  /// The touch controls this pause switched off, to be switched on again on resume.
  std::vector<Ref<Component>> held_;
};

}  // namespace rubble
