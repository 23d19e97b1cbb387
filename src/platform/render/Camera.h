#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// A half-line in world space.
struct Ray {
  Vector3 origin;
  /// Unit length.
  Vector3 direction;
};

/// A perspective view from its object's transform: forward is the view direction. The main
/// camera is the first active one on an object tagged "MainCamera".
class Camera : public Component {
 public:
  static constexpr std::string_view TypeName = "Camera";
  static constexpr bool kEngineComponent = true;

  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  /// The main camera, or nullptr when the scene has none.
  static Camera* Main();

  /// The ray from the camera through a screen point (pixels, x right, y up).
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  /// A world point's screen position in pixels; z is its depth in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Width over height of the screen.
  float Aspect() const;

  static constexpr auto Fields() {
    return std::tuple{Field("fieldOfView", &Camera::fieldOfView), Field("nearClipPlane", &Camera::nearClipPlane),
                      Field("farClipPlane", &Camera::farClipPlane)};
  }
};

}  // namespace rubble
