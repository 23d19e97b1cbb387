/*
 * Follows one projectile from pick to the end of its shot and answers its impacts. OnFrame sets
 * the held pose once, then runs two clocks while the body is free; when either runs out, it marks
 * the shot done and sends the camera stage back to picking. OnContactBegin works apart from this,
 * grading each contact by its relative speed.
 */
#include "launch/ProjectileControls.h"

#include <algorithm>

#include "feedback/SoundManager.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kRestSpeed = 0.4f;
constexpr float kLowestHeight = -10;
constexpr float kHighestHeight = 30;
constexpr float kRestTime = 1.2f;
constexpr float kFlightTime = 4;
constexpr float kLightHit = 15;
constexpr float kHardHit = 25;
constexpr float kSoftSound = 3;
constexpr float kLoudestHit = 30;
constexpr float kBurstCooldown = 0.5f;

// Soft knocks for the bumps of a roll, a hard one for a real hit; louder the harder it hits.
void PlayImpactSound(float speed) {
  if (speed <= kSoftSound) return;
  // A speed of 15 gives a soft knock at volume 0.5, 18 a hard one at 0.6, and from 30 on the
  // volume stays at 1.
  float volume = std::min(1.0f, speed / kLoudestHit);
  SoundManager::Play(speed > kLightHit ? SoundManager::soundEffect::HardImpact : SoundManager::soundEffect::SoftImpact,
                     volume);
}

}  // namespace

void ProjectileControls::OnStart() {
  rb = Owner().GetComponent<Rigidbody>();
}

void ProjectileControls::OnFrame() {
  float dt = GetEngine().GetTime().DeltaTime();
  if (picked) {
    // Applied once, so that the turn given by later motion isn't overwritten.
    if (!rotDone) {
      GetTransform().SetLocalEulerAngles(rotOffset);
      rotDone = true;
    }
    // A held projectile is kinematic, so its clocks wait for the launch to free it.
    if (Rigidbody* body = rb.Get(); body && !body->isKinematic) {
      spd = body->Velocity().Magnitude();
      float height = GetTransform().Position().y;
      // The time adds up and isn't reset: 0.7 s of slow rolling, a fast stretch and a further 0.6
      // s at rest end the shot.
      if (spd <= kRestSpeed || height < kLowestHeight || height > kHighestHeight || collided) timer += dt;
      hardTimer += dt;
    }
  }
  // `done` lets this happen once, so an old projectile can't change the camera stage during a
  // later shot.
  if (!done && (timer > kRestTime || hardTimer > kFlightTime)) {
    picked = false;
    if (LevelManager* level = LevelManager::instance.Get()) level->viewNum = CameraStage::Picking;
    done = true;
  }
  if (cooldown > 0) cooldown -= dt;
}

void ProjectileControls::OnContactBegin(const Contact& contact) {
  float v = contact.relativeVelocity.Magnitude();
  Engine& engine = GetEngine();
  // The cooldown keeps a rattling projectile from spawning a burst at each touch, and the last
  // test guards the use of the first contact point.
  if (GameObject* burst = particle.Get(); burst && v > kHardHit && cooldown <= 0 && !contact.contacts.empty()) {
    engine.Instantiate(*burst, contact.contacts.front().point, Quaternion::Identity());
    cooldown = kBurstCooldown;
  }
  // The two tests aren't exclusive: a hit at 26 plays both pulses, one at 20 just the light one.
  if (v > kLightHit) engine.GetHaptics().Play(HapticKind::LightImpact);
  if (v > kHardHit) engine.GetHaptics().Play(HapticKind::MediumImpact);
  PlayImpactSound(v);
}

}  // namespace rubble
