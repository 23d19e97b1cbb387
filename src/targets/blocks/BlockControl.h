#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
struct Contact;

/// A breakable block of a structure. Hits wear its life down; when the life is gone, or the block
/// has tipped over, its ready-made broken version takes its place. It scores its Value once, at
/// its first hard hit or when it breaks. Its object carries a Rigidbody, a collider and a Value,
/// and is tagged "Blocks".
class BlockControl : public Component {
 public:
  static constexpr std::string_view TypeName = "BlockControl";

  /// Sum of the edges of the collider's world bounding box; worked out at the start hook.
  float size = 0;
  /// Added to `size` to give the block's mass.
  float baseMass = 15;
  /// The start hook adds the mass and `lifeAdj` to this value.
  float life = 50;
  float lifeAdj = 0;
  /// The broken version: an inactive object in the block's place, shown in its stead.
  Ref<GameObject> broken;
  /// Glass has a life of 1 and is worn down by lighter contacts.
  bool isGlass = false;

  void OnStart();
  void OnFrame();
  void OnContactBegin(const Contact& contact);

  static constexpr auto Fields() {
    return std::tuple{PrivateField("value", &BlockControl::value),
                      PrivateField("done", &BlockControl::done),
                      Field("size", &BlockControl::size),
                      Field("baseMass", &BlockControl::baseMass),
                      Field("life", &BlockControl::life),
                      Field("lifeAdj", &BlockControl::lifeAdj),
                      Field("broken", &BlockControl::broken),
                      PrivateField("startAngle", &BlockControl::startAngle),
                      PrivateField("points", &BlockControl::points),
                      Field("isGlass", &BlockControl::isGlass),
                      PrivateField("dead", &BlockControl::dead)};
  }

 private:
  /// Adds the block's points to the level score unless they were added before.
  void Score();

  int value = 0;
  /// The first hard hit has happened.
  bool done = false;
  /// The block's up direction at the start hook, in world space.
  Vector3 startAngle;
  bool points = false;
  /// The tip-over haptic has been played.
  bool dead = false;
  /// The transform's stamp at the last tip-over check.
  uint64_t lookedAtStamp_ = 0;
};

}  // namespace rubble
