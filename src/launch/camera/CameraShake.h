#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Shakes the camera pivot for a while after a hard impact. Whoever causes the impact finds the
/// scene's one CameraShake and sets shakeDuration and shakeAmount; the shake runs only in normal
/// time and ends with the pivot back at its rest position.
class CameraShake : public Component {
 public:
  static constexpr std::string_view TypeName = "CameraShake";

  /// Shake time left, in seconds of game time.
  float shakeDuration = 0;
  /// Radius of the shake.
  float shakeAmount = 0.7f;
  /// How fast the shake time runs out.
  float decreaseFactor = 1;

  void OnCreate();
  void OnEnabled();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{
        PrivateField("camTransform", &CameraShake::camTransform), Field("shakeDuration", &CameraShake::shakeDuration),
        Field("shakeAmount", &CameraShake::shakeAmount), Field("decreaseFactor", &CameraShake::decreaseFactor),
        PrivateField("originalPos", &CameraShake::originalPos)};
  }

 private:
  /// What shakes: this object unless set.
  Ref<GameObject> camTransform;
  /// The rest local position.
  Vector3 originalPos;
};

}  // namespace rubble
