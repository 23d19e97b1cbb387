/*
 * Applies each moving touch in the allowed screen area to the object's local position and yaw, so
 * several fingers add up within a frame.
 */
#include "launch/aim/RotateView.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputHelper.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kScreenDivisor = 2.5f;  // touches count above the screen height / this: its upper 60%
constexpr float kRisePerPixel = 0.005f;
constexpr float kForwardPerPixel = 0.01f;
constexpr float kYawPerPixel = -0.05f;  // degrees

}  // namespace

void RotateView::OnFrame() {
  float lowest = GetEngine().ScreenSize().y / kScreenDivisor;
  Transform& own = GetTransform();
  for (const Touch& touch : InputHelper::GetTouches()) {
    if (touch.position.y <= lowest || touch.phase != TouchPhase::Moved) continue;
    Vector2 d = touch.deltaPosition;
    Vector3 p = own.LocalPosition();
    // Dragging up 100 pixels adds 0.5 to y and 1 to z, along the parent's axes.
    own.SetLocalPosition({p.x, p.y + d.y * kRisePerPixel, p.z + d.y * kForwardPerPixel});
    // 100 pixels to the right turn it by -5 degrees.
    own.Rotate({0, d.x * kYawPerPixel, 0}, true);
  }
}

}  // namespace rubble
