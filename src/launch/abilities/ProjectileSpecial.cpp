/*
 * Counts down in game time once the ProjectileControls on the same object reports `done`, then
 * instantiates the template a single time.
 */
#include "launch/abilities/ProjectileSpecial.h"

#include "launch/ProjectileControls.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kDropHeight = 50;
constexpr float kDropAhead = 2;
constexpr float kDropYaw = 60;

}  // namespace

void ProjectileSpecial::OnStart() {
  pc = Owner().GetComponent<ProjectileControls>();
  world = GetEngine().GetWorld().Find("RotateWorld");
}

void ProjectileSpecial::OnFrame() {
  const ProjectileControls* controls = pc.Get();
  if (controls && controls->done) countdown -= GetEngine().GetTime().DeltaTime();
  if (countdown >= 0 || done) return;
  // Set before the template is checked, so a missing template also uses up the one drop.
  done = true;
  const GameObject* followUp = obj.Get();
  if (!followUp) return;
  Vector3 rest = GetTransform().Position();
  float yaw = kDropYaw;
  // With the reference turned 30 degrees the yaw is 60 + 30 = 90; without a reference it stays 60.
  if (const GameObject* reference = world.Get()) yaw += reference->GetTransform().EulerAngles().y;
  GameObject& dropped =
      GetEngine().Instantiate(*followUp, {rest.x, kDropHeight, rest.z + kDropAhead}, Quaternion::Identity());
  dropped.GetTransform().SetEulerAngles({0, yaw, 0});
}

}  // namespace rubble
