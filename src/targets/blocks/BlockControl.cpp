#include "targets/blocks/BlockControl.h"

#include "feedback/SoundManager.h"
#include "launch/camera/CameraShake.h"
#include "level/LevelManager.h"
#include "level/Value.h"
#include "level/hud/ScorePop.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "targets/blocks/LandingDust.h"

namespace rubble {
namespace {

constexpr float kGlassWear = 2;
constexpr float kSoftContact = 5;
constexpr float kHardHit = 25;
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakePerSpeed = 0.01f;
// Two unit vectors are farther apart than 1 once the angle between them passes 60 degrees.
constexpr float kTippedDistance = 1;

}  // namespace

void BlockControl::OnStart() {
  startAngle = GetTransform().Up();
  if (Value* own = Owner().GetComponent<Value>()) value = own->value;
  if (Collider* collider = Owner().GetComponent<Collider>()) {
    Vector3 edges = collider->bounds().Size();
    size = edges.x + edges.y + edges.z;
  }
  Rigidbody* body = Owner().GetComponent<Rigidbody>();
  if (body) body->mass = size + baseMass;
  life += (body ? body->mass : 0) + lifeAdj;
  if (isGlass) life = 1;
  // Structures stand still until something hits them or a blast reaches them.
  if (body) body->Sleep();
}

void BlockControl::OnFrame() {
  if (life <= 0) {
    Score();
    SoundManager::Play(isGlass ? SoundManager::soundEffect::GlassBreak : SoundManager::soundEffect::WoodCrack);
    if (GameObject* pieces = broken.Get()) {
      pieces->GetTransform().SetParent(nullptr, true);
      pieces->SetActive(true);
    }
    GetEngine().GetWorld().Destroy(Owner());
  }
  // A block that has not moved since the last look has not tipped further: sleeping structures
  // cost nothing here.
  uint64_t stamp = GetTransform().HierarchyStamp();
  if (stamp == lookedAtStamp_) return;
  lookedAtStamp_ = stamp;
  if (Vector3::Distance(startAngle, GetTransform().Up()) > kTippedDistance) {
    life = 0;
    if (!dead) {
      GetEngine().GetHaptics().Play(HapticKind::RigidImpact);
      dead = true;
    }
  }
}

void BlockControl::OnContactBegin(const Contact& contact) {
  float v = contact.relativeVelocity.Magnitude();
  // What it lands on comes up at it: the upward part is how hard the block came down, and a hit
  // from the side or from above raises no dust.
  if (const float landing = contact.relativeVelocity.y; landing > 0)
    LandingDust::RaiseAt(contact.contacts.empty() ? GetTransform().Position() : contact.contacts.front().point,
                         landing);
  if (v > kGlassWear && isGlass) life -= v;
  if (v <= kSoftContact) return;
  if (!done && v > kHardHit) {
    Engine& engine = GetEngine();
    if (CameraShake* shake = engine.GetWorld().FindOfType<CameraShake>()) {
      shake->shakeDuration = kShakeSeconds;
      shake->shakeAmount = v * kShakePerSpeed;
    }
    engine.GetHaptics().Play(HapticKind::LightImpact);
    Score();
    done = true;
  }
  life -= v;
}

void BlockControl::Score() {
  if (points) return;
  if (LevelManager* level = LevelManager::instance.Get()) level->levelScore += value;
  ScorePopSpawner::PopAt(GetTransform().Position(), value);
  points = true;
}

}  // namespace rubble
