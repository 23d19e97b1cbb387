#pragma once

#include <optional>

#include "platform/math/Vector.h"

namespace rubble {

class Camera;
class GameObject;

/// Where `object` shows on a screen of `screen` pixels seen through `camera`: x and y in the pixels
/// of --input scripts (y upward), z its depth. Nothing when it is behind the camera or off the screen.
std::optional<Vector3> ShownOnScreen(const Camera& camera, const GameObject& object, Vector2 screen);

/// Follows the next projectile, frame by frame, while the camera eases back onto the picking view
/// after a shot. A player taps once the view stands still; here, once the projectile shows on the
/// screen and has moved less than half a pixel since the frame before.
class PickViewWatch {
 public:
  /// Takes where the projectile shows this frame (nothing: not on the screen); true once the view
  /// has come to rest with it in sight.
  bool Settled(std::optional<Vector3> shownAt);
  /// Forgets the frames seen so far, for a view that has left the picking stage.
  void Reset() { last_.reset(); }

 private:
  std::optional<Vector3> last_;
};

}  // namespace rubble
