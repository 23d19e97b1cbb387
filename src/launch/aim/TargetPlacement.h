#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/render/LineRenderer.h"

namespace rubble {

class Collider;
class GameObject;

/// The marker at the end of the predicted path while the player aims. It sits on an object with
/// a trigger collider; its visible part spins while the trigger overlaps an enemy or a block.
class TargetPlacement : public Component {
 public:
  static constexpr std::string_view TypeName = "TargetPlacement";

  /// The predicted path's line, on the scene object named "Debug Line".
  Ref<LineRenderer> lr;
  /// The line's point count when the marker was last placed.
  int pos = 0;
  /// The marker's visible part.
  Ref<GameObject> sprite;
  /// Spin of the visible part in degrees per second of game time while it overlaps a target.
  float turnSpd = 0;

  void OnStart();
  void OnFrame();
  void OnTriggerEnter(Collider& other);
  void OnTriggerLeave(Collider& other);

  static constexpr auto Fields() {
    return std::tuple{Field("lr", &TargetPlacement::lr), Field("pos", &TargetPlacement::pos),
                      Field("sprite", &TargetPlacement::sprite), Field("turnSpd", &TargetPlacement::turnSpd),
                      PrivateField("overlapping", &TargetPlacement::overlapping)};
  }

 private:
  void FollowPath();
  void ShowSprite(bool show);

  /// Colliders tagged "Enemy" or "Blocks" inside the trigger.
  int overlapping = 0;
};

}  // namespace rubble
