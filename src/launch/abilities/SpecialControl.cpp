#include "launch/abilities/SpecialControl.h"

#include "launch/camera/CameraShake.h"
#include "platform/physics/Contact.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kHardLanding = 25;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakePerSpeed = 0.01f;

}  // namespace

void SpecialControl::OnContactBegin(const Contact& contact) {
  float v = contact.relativeVelocity.Magnitude();
  if (v <= kHardLanding || done) return;
  Engine& engine = GetEngine();
  if (auto* shake = engine.GetWorld().FindOfType<CameraShake>()) {
    shake->shakeDuration = kShakeSeconds;
    shake->shakeAmount = v * kShakePerSpeed;
  }
  // Straight to the device, as the projectiles' own impacts are: the player's haptics switch
  // governs the game's feedback patterns, not these.
  engine.GetHaptics().Play(HapticKind::HeavyImpact);
  done = true;
}

}  // namespace rubble
