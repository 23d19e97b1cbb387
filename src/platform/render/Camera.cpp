/*
 * Finds the main camera and converts between screen pixels and world space. Both conversions use
 * the same half-angle tangent, aspect and current screen size, so a change to one must be mirrored
 * in the other.
 */
#include "platform/render/Camera.h"

#include <numbers>

#include "platform/math/PortableMath.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Dividing by 360 rather than 180 halves the angle while converting to radians: 60 degrees gives
// tan 30°, about 0.577.
float TanHalfFov(float fieldOfView) {
  return math::Tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

}  // namespace

Camera* Camera::Main() {
  // Asked for many times a frame by the game; the search over every object runs again only once
  // something it depends on has changed.
  static uint64_t revision = 0;
  static Ref<Camera> main;
  World& world = Engine::Current().GetWorld();
  if (world.MainCameraRevision() == revision) return main.Get();
  // Cleared first, so a search that finds nothing is remembered as nullptr too.
  main = nullptr;
  for (GameObject* object : world.FindAllWithTag(kMainCameraTag)) {
    if (Camera* camera = object->GetComponent<Camera>(); camera && camera->Enabled()) {
      main = camera;
      break;
    }
  }
  revision = world.MainCameraRevision();
  return main.Get();
}

float Camera::Aspect() const {
  Vector2 screen = GetEngine().ScreenSize();
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

// Pixels map to -1..1 across the screen, then to a plane one unit ahead. The screen centre gives
// 0, 0 and so the forward direction.
Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
  Vector2 screen = GetEngine().ScreenSize();
  float ndcX = screenPoint.x / screen.x * 2 - 1;
  float ndcY = screenPoint.y / screen.y * 2 - 1;
  float t = TanHalfFov(fieldOfView);
  Vector3 local{ndcX * t * Aspect(), ndcY * t, 1};
  const Transform& tf = GetTransform();
  return {tf.Position(), tf.TransformDirection(local).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = GetTransform().Rotation().Inverse() * (world - GetTransform().Position());
  Vector2 screen = GetEngine().ScreenSize();
  // At or behind the camera there is no projection, so callers must check z before using x and y.
  if (local.z <= 1e-6f) return {0, 0, local.z};
  float t = TanHalfFov(fieldOfView);
  float ndcX = local.x / (local.z * t * Aspect());
  float ndcY = local.y / (local.z * t);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, local.z};
}

}  // namespace rubble
