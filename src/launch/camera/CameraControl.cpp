/*
 * Drives the camera rig from the level's viewNum. OnStart puts the rig at the start anchor and
 * moves the level into the intro; from then on OnLateFrame reads the stage once a frame and eases
 * the rig toward that stage's anchor. PlayIntro is the one stage that ends itself, by writing
 * Picking back into the shared level state. The launcher's readyToLaunch flag is raised only while
 * aiming, once the rig is close to the aim anchor.
 */
#include "launch/camera/CameraControl.h"

#include "launch/PullLauncherControll.h"
#include "launch/camera/CamFollowSpeed.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kStartSpeed = 5;
constexpr float kIntroRate = 0.01f;  // introLerp gained per second of game time
constexpr float kIntroEnd = 0.05f;
constexpr float kAimArrival = 0.5f;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

/// The anchor's pose as local values of the rig. Anchors beside the rig give their own local
/// values; an anchor elsewhere, such as the last-shot anchor riding on the chaser, gives its world
/// pose seen from the rig's parent.
Pose PoseFor(const Transform& rig, const Transform& anchor) {
  // Siblings skip the conversion because their local values already share the rig's space. Without
  // a parent the rig's local space is world space, so the world pose serves unchanged.
  const Transform* parent = rig.Parent();
  if (anchor.Parent() == parent) return {anchor.LocalPosition(), anchor.LocalRotation()};
  if (!parent) return {anchor.Position(), anchor.Rotation()};
  return {parent->InverseTransformPoint(anchor.Position()), parent->Rotation().Inverse() * anchor.Rotation()};
}

}  // namespace

void CameraControl::OnStart() {
  plc = GetEngine().GetWorld().FindOfType<PullLauncherControll>();
  if (GameObject* start = startPos.Get()) {
    GetTransform().SetLocalRotation(start->GetTransform().LocalRotation());
    GetTransform().SetLocalPosition(start->GetTransform().LocalPosition());
  }
  if (LevelManager* level = LevelManager::instance.Get()) level->viewNum = CameraStage::Intro;
}

void CameraControl::OnLateFrame() {
  LevelManager* level = LevelManager::instance.Get();
  if (!level) return;
  int viewNum = level->viewNum;
  // Covers LevelStart and Intro as well as Picking, so a flag left over from an earlier shot
  // cannot outlast the return to these stages.
  if (viewNum <= CameraStage::Picking) SetReady(false);
  switch (viewNum) {
    case CameraStage::LevelStart:
      if (GameObject* start = startPos.Get()) {
        camRotate(start->GetTransform().LocalRotation(), kStartSpeed);
        camPosition(start->GetTransform().LocalPosition(), kStartSpeed);
      }
      break;
    case CameraStage::Intro:
      PlayIntro();
      break;
    case CameraStage::Picking:
      EaseToward(pick);
      SetReady(false);
      break;
    case CameraStage::Aiming:
      // EaseToward must come first: its true result guarantees that aim resolves before the
      // dereference. The distance is measured in world space, after this frame's step, and must be
      // under 0.5.
      if (EaseToward(aim) && Vector3::Distance(GetTransform().Position(), aim->GetTransform().Position()) < kAimArrival)
        SetReady(true);
      break;
    case CameraStage::Launched:
      EaseToward(launch);
      SetReady(false);
      break;
    case CameraStage::LastShot:
      EaseToward(lastShot);
      SetReady(false);
      break;
    default:
      break;
  }
}

// The growing introLerp is applied to the remaining way each frame, so the motion compounds. At
// 0.01 per second it reaches 0.05 after 5 seconds of game time, whether or not the rig has
// arrived.
void CameraControl::PlayIntro() {
  introLerp += GetEngine().GetTime().DeltaTime() * kIntroRate;
  if (GameObject* target = pick.Get()) {
    Transform& own = GetTransform();
    own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), target->GetTransform().LocalPosition(), introLerp));
    own.SetLocalRotation(Quaternion::Lerp(own.LocalRotation(), target->GetTransform().LocalRotation(), introLerp));
  }
  if (introLerp >= kIntroEnd) {
    if (LevelManager* level = LevelManager::instance.Get()) level->viewNum = CameraStage::Picking;
    // Starts from zero again should the stage ever return to Intro.
    introLerp = 0;
  }
}

bool CameraControl::EaseToward(const Ref<GameObject>& anchor) {
  GameObject* target = anchor.Get();
  if (!target) return false;
  const CamFollowSpeed* follow = target->GetComponent<CamFollowSpeed>();
  float speed = follow ? follow->speed : CamFollowSpeed::kDefaultSpeed;
  Pose pose = PoseFor(GetTransform(), target->GetTransform());
  camRotate(pose.rotation, speed);
  camPosition(pose.position, speed);
  return true;
}

void CameraControl::SetReady(bool ready) {
  if (PullLauncherControll* launcher = plc.Get()) launcher->readyToLaunch = ready;
}

void CameraControl::camPosition(Vector3 target, float speed) {
  Transform& own = GetTransform();
  // With speed 5 and a 0.02 s frame, each call covers a tenth of the remaining way.
  own.SetLocalPosition(Vector3::Lerp(own.LocalPosition(), target, GetEngine().GetTime().DeltaTime() * speed));
}

void CameraControl::camRotate(Quaternion target, float speed) {
  Transform& own = GetTransform();
  own.SetLocalRotation(Quaternion::Lerp(own.LocalRotation(), target, GetEngine().GetTime().DeltaTime() * speed));
}

}  // namespace rubble
