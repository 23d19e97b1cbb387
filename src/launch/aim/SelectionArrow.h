#pragma once

#include <string_view>

#include "launch/ProjectileControls.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/render/Camera.h"

namespace rubble {

class GameObject;
class Transform;

/// A bobbing arrow on a child of a waiting projectile, facing the camera, shown while the level
/// waits for a pick. Its renderer is the MeshRenderer on its own object.
class SelectionArrow : public Component {
 public:
  static constexpr std::string_view TypeName = "SelectionArrow";

  /// Current height of the arrow above the centre of the projectile's collider.
  float offset = 2;
  /// The arrow's size in world units, whatever the projectile's scale.
  Vector3 scale = Vector3::One();
  /// Height of the bob above its lower turning point.
  float movAmount = 1.25f;

  void OnStart();
  void OnFrame();
  void OnLateFrame();

  /// Sets `transform`'s local scale so that its world scale becomes `globalScale`.
  void SetGlobalScale(Transform& transform, Vector3 globalScale);

  static constexpr auto Fields() {
    return std::tuple{
        PrivateField("parent", &SelectionArrow::parent), PrivateField("cam", &SelectionArrow::cam),
        Field("offset", &SelectionArrow::offset),        PrivateField("startOffset", &SelectionArrow::startOffset),
        PrivateField("down", &SelectionArrow::down),     PrivateField("pc", &SelectionArrow::pc),
        Field("scale", &SelectionArrow::scale),          Field("movAmount", &SelectionArrow::movAmount)};
  }

 private:
  void PlaceOverParent();
  void Bob(float dt);
  bool ShouldShow() const;

  Ref<GameObject> parent;
  Ref<Camera> cam;
  float startOffset = 0;
  bool down = false;
  Ref<ProjectileControls> pc;
};

}  // namespace rubble
