#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class TrajectoryPredictor;

/// Turns the player's choice into a shot: picks a waiting projectile on a tap, holds it at the
/// launch point, draws the predicted path every frame, and launches on the pull launcher's request.
class LaunchControls : public Component {
 public:
  static constexpr std::string_view TypeName = "LaunchControls";

  /// The projectile held at the launch point, or none.
  Ref<GameObject> pickedObj;
  /// Where a held projectile sits; its forward axis is the launch direction.
  Ref<GameObject> launchPoint;
  /// Set by the pull launcher on release; cleared here.
  bool launch = false;
  /// Launch speed along the launch point's forward axis, in units per second.
  float force = 150;

  void OnStart();
  void OnFrame();
  void OnLateFrame();

  void SelectTarget();
  void Launch();

  static constexpr auto Fields() {
    return std::tuple{Field("pickedObj", &LaunchControls::pickedObj),
                      PrivateField("objCount", &LaunchControls::objCount),
                      Field("launchPoint", &LaunchControls::launchPoint),
                      Field("launch", &LaunchControls::launch),
                      Field("force", &LaunchControls::force),
                      PrivateField("launchObjParent", &LaunchControls::launchObjParent),
                      PrivateField("tp", &LaunchControls::tp)};
  }

 private:
  int objCount = 0;
  Ref<GameObject> launchObjParent;
  Ref<TrajectoryPredictor> tp;
};

}  // namespace rubble
