/*
 * Carries a projectile from the tap that picks it to its flight. OnFrame looks for a pick first
 * and then serves a pending launch request; OnLateFrame draws the prediction and moves the held
 * projectile to the launch point. PullLauncherControll steers this through `force` and `launch`,
 * and LevelManager holds the shot count and camera stage that are updated here.
 */
#include "launch/LaunchControls.h"

#include "feedback/SoundManager.h"
#include "launch/ProjectileControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/predict/TrajectoryPredictor.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void LaunchControls::OnStart() {
  tp = Owner().GetComponent<TrajectoryPredictor>();
  // Counted once, so this is the limit of shots for the level: with 3 tagged objects, launches
  // pass at objNum 0, 1 and 2 and are refused at 3.
  objCount = static_cast<int>(GetEngine().GetWorld().FindAllWithTag("Projectile").size());
}

void LaunchControls::OnFrame() {
  SelectTarget();
  if (!launch) return;
  // Cleared before the tests, so a refused request is dropped instead of being tried again on each
  // later frame.
  launch = false;
  LevelManager* level = LevelManager::instance.Get();
  if (level && level->objNum < objCount) Launch();
}

void LaunchControls::SelectTarget() {
  Engine& engine = GetEngine();
  if (!engine.GetInput().PointerPressedThisFrame()) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  Ray ray = camera->ScreenPointToRay(engine.GetInput().PointerPosition());
  RaycastHit hit;
  if (!engine.GetPhysics().Raycast(ray.origin, ray.direction, hit)) return;
  GameObject& object = hit.collider->Owner();
  ProjectileControls* projectile = object.GetComponent<ProjectileControls>();
  // The tag and the component are both required, and a projectile already in flight can't be taken
  // back.
  if (!object.CompareTag("Projectile") || !projectile || projectile->launched) return;
  if (LevelManager* level = LevelManager::instance.Get()) level->viewNum = CameraStage::Aiming;
  projectile->picked = true;
  pickedObj = object;
}

void LaunchControls::OnLateFrame() {
  Engine& engine = GetEngine();
  GameObject* point = launchPoint.Get();
  if (!point) return;
  const Transform& from = point->GetTransform();
  if (TrajectoryPredictor* predictor = tp.Get()) {
    // Unscaled time makes the line last one real frame, also in slow motion, until the next
    // prediction replaces it.
    predictor->lineLifetime = engine.GetTime().UnscaledDeltaTime();
    // The held projectile is moved to the launch point only after this, so it may still sit a
    // little ahead of it: it is the body being aimed, not an obstacle.
    predictor->Predict3D(from.Position(), from.Forward() * force, engine.GetPhysics().Gravity(), 0, pickedObj.Get());
  }
  if (GameObject* held = pickedObj.Get()) {
    Transform& t = held->GetTransform();
    t.SetPosition(from.Position());
    ProjectileControls* projectile = held->GetComponent<ProjectileControls>();
    // The offset is in the parent's local space and goes on top of the launch point; setting the
    // world position afterwards would wipe it out.
    if (projectile) t.SetLocalPosition(t.LocalPosition() + projectile->offset);
  }
}

void LaunchControls::Launch() {
  Engine& engine = GetEngine();
  World& world = engine.GetWorld();
  // Found or created on the first launch, then kept for the later ones.
  if (!launchObjParent) {
    launchObjParent = world.Find("Launched Objects");
    if (!launchObjParent) launchObjParent = world.CreateObject("Launched Objects");
  }
  LevelManager* level = LevelManager::instance.Get();
  if (level) level->objNum += 1;
  SoundManager::Play(SoundManager::soundEffect::LaunchWhoosh);

  GameObject* held = pickedObj.Get();
  GameObject* point = launchPoint.Get();
  if (held && point) {
    Transform& parent = launchObjParent->GetTransform();
    Vector3 velocity = point->GetTransform().Forward() * force;
    held->GetTransform().SetParent(&parent, true);
    if (Rigidbody* body = held->GetComponent<Rigidbody>()) {
      // A kinematic body isn't driven by its velocity, so it has to become dynamic before the
      // launch speed can carry it.
      body->isKinematic = false;
      body->SetVelocity(velocity);
      Random& random = engine.GetRandom();
      float x = random.Range(-1.0f, 1.0f);
      float y = random.Range(-1.0f, 1.0f);
      float z = random.Range(-1.0f, 1.0f);
      // A small random tumble, up to 1 either way on each axis, for the body on the projectile's
      // root.
      body->SetAngularVelocity({x, y, z});
    }
    // A projectile built of several bodies flies off as separate bodies with one velocity.
    for (Rigidbody* body : held->GetComponentsInChildren<Rigidbody>()) {
      // Moved out from under the projectile, so that the parts no longer follow its transform.
      body->Owner().GetTransform().SetParent(&parent, true);
      body->isKinematic = false;
      body->SetVelocity(velocity);
    }
    if (auto* projectile = held->GetComponent<ProjectileControls>()) projectile->launched = true;
  }
  // OnLateFrame still runs this frame and would pull the projectile back to the launch point if it
  // were still held.
  pickedObj.Reset();
  if (level) level->viewNum = CameraStage::Launched;
}

}  // namespace rubble
