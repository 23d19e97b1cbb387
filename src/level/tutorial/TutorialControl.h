#pragma once

#include <set>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class Input;

/// The hints of levels 1 and 2: shown at set camera stages, done once the player has made the
/// gesture or launched. A hint that is done stays done for the rest of the run, across replays.
/// Any other level may carry a one-line `hint` about what it brings in that is new.
class TutorialControl : public Component {
 public:
  static constexpr std::string_view TypeName = "TutorialControl";

  /// Level 1: shown at the picking stage.
  Ref<GameObject> tut1a;
  /// Level 1: shown at the aiming stage; its parent is hidden when the hint is done.
  Ref<GameObject> tut1b;
  /// Level 2: shown at the aiming stage; its parent is hidden when the hint is done.
  Ref<GameObject> tut2;
  /// Any level: shown from the picking stage until the level's first launch.
  Ref<GameObject> hint;
  /// Pointer position at the last press, in screen pixels.
  Vector2 mouseStart;
  /// Pointer position at the last check of a drag, in screen pixels.
  Vector2 mouseCurr;

  /// The pick hint has been shown; shared by every scene for the run.
  static bool shown1;
  /// The pull hint of level 1 is done.
  static bool shown1b;
  /// The aim hint of level 2 is done.
  static bool shown2;
  /// The build indices of the levels whose `hint` is done.
  static std::set<int> hintsDone;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("tut1a", &TutorialControl::tut1a),        Field("tut1b", &TutorialControl::tut1b),
                      Field("tut2", &TutorialControl::tut2),          Field("hint", &TutorialControl::hint),
                      PrivateField("level", &TutorialControl::level), Field("mouseStart", &TutorialControl::mouseStart),
                      Field("mouseCurr", &TutorialControl::mouseCurr)};
  }

 private:
  void UpdateLevel1(int viewNum, const Input& input);
  void UpdateLevel2(int viewNum, const Input& input);
  void UpdateHint(int viewNum);

  /// The build index of the scene, taken at the start.
  int level = 0;
};

}  // namespace rubble
