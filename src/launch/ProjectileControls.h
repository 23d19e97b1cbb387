#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class Rigidbody;
struct Contact;

/// Rides on every projectile: its pose while held, the end of its shot (at rest, out of the play
/// height, or flown long enough), and the burst and haptics of its hard impacts.
class ProjectileControls : public Component {
 public:
  static constexpr std::string_view TypeName = "ProjectileControls";

  bool picked = false;
  bool done = false;
  Vector3 offset;
  Vector3 rotOffset;
  bool launched = false;
  Ref<GameObject> particle;

  void OnStart();
  void OnFrame();
  void OnContactBegin(const Contact& contact);

  static constexpr auto Fields() {
    return std::tuple{Field("picked", &ProjectileControls::picked),
                      PrivateField("rb", &ProjectileControls::rb),
                      PrivateField("timer", &ProjectileControls::timer),
                      PrivateField("hardTimer", &ProjectileControls::hardTimer),
                      PrivateField("spd", &ProjectileControls::spd),
                      Field("done", &ProjectileControls::done),
                      Field("offset", &ProjectileControls::offset),
                      Field("rotOffset", &ProjectileControls::rotOffset),
                      PrivateField("rotDone", &ProjectileControls::rotDone),
                      Field("launched", &ProjectileControls::launched),
                      Field("particle", &ProjectileControls::particle),
                      PrivateField("cooldown", &ProjectileControls::cooldown),
                      PrivateField("collided", &ProjectileControls::collided)};
  }

 private:
  Ref<Rigidbody> rb;
  float timer = 0;
  float hardTimer = 0;
  float spd = 0;
  bool rotDone = false;
  float cooldown = 0;
  bool collided = false;
};

}  // namespace rubble
