/*
 * Tells where an object shows on the screen, and whether that place has stopped moving from one
 * frame to the next.
 */
#include "app/PickView.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace rubble {
namespace {

constexpr float kRestPixels = 0.5f;

}  // namespace

std::optional<Vector3> ShownOnScreen(const Camera& camera, const GameObject& object, Vector2 screen) {
  Vector3 at = camera.WorldToScreenPoint(object.GetTransform().Position());
  if (at.z <= 0 || at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return std::nullopt;
  return at;
}

bool PickViewWatch::Settled(std::optional<Vector3> shownAt) {
  // A first sighting never settles, having nothing to compare with; neither does the first after a
  // gap.
  const bool resting = shownAt && last_ && Vector3::Distance(*shownAt, *last_) < kRestPixels;
  last_ = shownAt;
  return resting;
}

}  // namespace rubble
