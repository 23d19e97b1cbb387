#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Collider;
class GameObject;
class LaunchControls;

/// The last-shot chaser: once every projectile of the level has been launched, it eases after its
/// target projectile in slow motion, holding the camera in the last-shot stage, until its trigger
/// reaches an enemy or a block; 1.25 real seconds later the level is back in the picking stage in
/// normal time. Its parent's frame should be the world's, since it eases its local position toward
/// a world position; the camera's last-shot anchor rides on it.
class ChaseBullet : public Component {
 public:
  static constexpr std::string_view TypeName = "ChaseBullet";

  /// The projectile to follow: the first one picked, unless set in the scene or destroyed.
  Ref<GameObject> target;
  /// Chasing now.
  bool go = false;

  void OnStart();
  void OnFrame();
  void OnTriggerEnter(Collider& other);

  static constexpr auto Fields() {
    return std::tuple{Field("target", &ChaseBullet::target),
                      Field("go", &ChaseBullet::go),
                      PrivateField("lc", &ChaseBullet::lc),
                      PrivateField("started", &ChaseBullet::started),
                      PrivateField("startTimer", &ChaseBullet::startTimer),
                      PrivateField("timer", &ChaseBullet::timer)};
  }

 private:
  Ref<LaunchControls> lc;
  bool started = false;
  bool startTimer = false;
  /// Real seconds since the chase stopped.
  float timer = 0;
};

}  // namespace rubble
