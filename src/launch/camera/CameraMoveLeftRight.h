#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Rides on the main camera: while the player aims, raises it and moves it back as the launcher
/// is pulled back, and otherwise eases it home. It never touches x, which the launcher slides.
class CameraMoveLeftRight : public Component {
 public:
  static constexpr std::string_view TypeName = "CameraMoveLeftRight";

  /// The local position to return to; x follows the camera's current x.
  Vector3 startPos;
  /// The scene object named "Launcher".
  Ref<GameObject> target;
  /// The launcher's local z at start.
  float zStart = 0;
  /// How far the launcher has moved along its local z since start; negative while pulled back.
  float diff = 0;
  float zPos = 3.5f;
  float yPos = 1;

  void OnStart();
  void OnLateFrame();

  /// Eases the local position toward `to` by frame time x `speed` (at most all the way).
  void camPosition(Vector3 to, float speed);

  static constexpr auto Fields() {
    return std::tuple{Field("startPos", &CameraMoveLeftRight::startPos), Field("target", &CameraMoveLeftRight::target),
                      Field("zStart", &CameraMoveLeftRight::zStart),     Field("diff", &CameraMoveLeftRight::diff),
                      Field("zPos", &CameraMoveLeftRight::zPos),         Field("yPos", &CameraMoveLeftRight::yPos)};
  }
};

}  // namespace rubble
