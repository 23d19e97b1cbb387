#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class ProjectileControls;

/// Rides on a special projectile: a moment after its shot has ended, it drops a heavy follow-up
/// object from high above where the projectile came to rest, turned to match "RotateWorld".
class ProjectileSpecial : public Component {
 public:
  static constexpr std::string_view TypeName = "ProjectileSpecial";

  /// Template of the follow-up object.
  Ref<GameObject> obj;
  /// Seconds of game time between the end of the shot and the drop.
  float countdown = 0.75f;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("obj", &ProjectileSpecial::obj), PrivateField("pc", &ProjectileSpecial::pc),
                      Field("countdown", &ProjectileSpecial::countdown), PrivateField("done", &ProjectileSpecial::done),
                      PrivateField("world", &ProjectileSpecial::world)};
  }

 private:
  Ref<ProjectileControls> pc;
  bool done = false;
  Ref<GameObject> world;
};

}  // namespace rubble
