#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/render/LineRenderer.h"

namespace rubble {

class GameObject;

/// The marker at the end of the predicted path while the player aims; its visible part spins while
/// it overlaps an enemy or a block. It has no body of its own: moved onto a resting structure, a
/// body would wake it, so what it overlaps is asked of the physics each frame instead. Where
/// the path ends on a surface the marker lies flat on it, its forward axis along the surface's
/// normal, so that a flat visible part reads as a ring on what the shot will hit; a path that ends
/// in the air leaves it facing the camera.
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
  /// How far around the marker a target counts as overlapped, in world units.
  float radius = 1.2f;

  void OnStart();
  void OnFrame();
  /// Targets within `radius` as of this frame.
  int Overlapping() const { return overlapping; }

  static constexpr auto Fields() {
    return std::tuple{
        Field("lr", &TargetPlacement::lr),         Field("pos", &TargetPlacement::pos),
        Field("sprite", &TargetPlacement::sprite), Field("turnSpd", &TargetPlacement::turnSpd),
        Field("radius", &TargetPlacement::radius), PrivateField("overlapping", &TargetPlacement::overlapping)};
  }

 private:
  void FollowPath();
  void ShowSprite(bool show);
  /// The normal of the surface the path's last stretch runs into, if it runs into one.
  std::optional<Vector3> SurfaceAtEnd(const LineRenderer& line) const;
  void Face();
  int CountOverlappedTargets() const;

  /// Colliders tagged "Enemy" or "Blocks" within `radius`, as of this frame.
  int overlapping = 0;
  /// The normal of the surface the marker was last placed on; none when it was placed in the air.
  std::optional<Vector3> surfaceNormal_;
};

}  // namespace rubble
