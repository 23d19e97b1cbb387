#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
struct Contact;

/// A bomb among the blocks, or launched as a projectile. A strong enough contact sets it off, at
/// once or after its fuse; it then pushes every body in its radius away, wears down the blocks
/// there (the farther, the more) and removes itself.
class Bomb_Control : public Component {
 public:
  static constexpr std::string_view TypeName = "Bomb_Control";

  /// Template of the explosion effect.
  Ref<GameObject> expPrefab;
  float power = 300;
  /// World units.
  float radius = 5;
  float upForce = 3;
  /// Uniform scale of the cloned explosion effect.
  float partScale = 3;
  /// Relative speed that a contact must exceed to set the bomb off.
  float collForceNeeded = 10;
  /// The fuse, in seconds of frame time; a bomb with a fuse above 0 at its start is timed.
  float timer = 0;
  /// The bomb explodes at its next frame update.
  bool explode = false;

  void OnStart();
  void OnFrame();
  void OnContactBegin(const Contact& contact);

  static constexpr auto Fields() {
    return std::tuple{Field("expPrefab", &Bomb_Control::expPrefab),
                      Field("power", &Bomb_Control::power),
                      Field("radius", &Bomb_Control::radius),
                      Field("upForce", &Bomb_Control::upForce),
                      Field("partScale", &Bomb_Control::partScale),
                      Field("collForceNeeded", &Bomb_Control::collForceNeeded),
                      Field("timer", &Bomb_Control::timer),
                      PrivateField("timed", &Bomb_Control::timed),
                      PrivateField("startTimer", &Bomb_Control::startTimer),
                      Field("explode", &Bomb_Control::explode)};
  }

 private:
  void Explode();
  /// While the fuse burns, the bomb's highlight blinks, faster as the blast nears.
  void Blink(float dt);

  bool timed = false;
  /// The fuse is burning; nothing puts it out.
  bool startTimer = false;
  /// Seconds into the current blink.
  float blinkClock_ = 0;
};

}  // namespace rubble
