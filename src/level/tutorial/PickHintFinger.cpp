/*
 * Projects each waiting projectile to screen pixels and moves the element's pivot onto the one
 * with the smallest horizontal distance from the middle.
 */
#include "level/tutorial/PickHintFinger.h"

#include <cmath>
#include <optional>

#include "launch/ProjectileControls.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"

namespace rubble {

void PickHintFinger::PointAtNearest() {
  Camera* camera = Camera::Main();
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  if (!camera || !rect) return;
  const Vector2 screen = GetEngine().ScreenSize();
  std::optional<Vector2> nearest;
  for (ProjectileControls* projectile : GetEngine().GetWorld().FindAllOfType<ProjectileControls>()) {
    if (projectile->picked || projectile->launched || !projectile->Owner().CompareTag("Projectile")) continue;
    const Vector3 shown = camera->WorldToScreenPoint(projectile->GetTransform().Position());
    // The depth test is needed as well as the bounds, since a point behind the camera can still
    // project inside the window.
    if (shown.z <= 0 || shown.x < 0 || shown.y < 0 || shown.x > screen.x || shown.y > screen.y) continue;
    // Height plays no part: on a screen 1000 wide, x = 450 beats x = 600. On a tie the first one
    // found stays.
    if (!nearest || std::abs(shown.x - screen.x / 2) < std::abs(nearest->x - screen.x / 2)) {
      nearest = Vector2{shown.x, shown.y};
    }
  }
  if (nearest) rect->MovePivotTo(*nearest);
}

}  // namespace rubble
