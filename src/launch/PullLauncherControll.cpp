/*
 * Turns drags into aim, pull distance and launch force, and a lifted finger into a launch request
 * for LaunchControls. OnStart records the resting pose, springs, force and camera, which the other
 * methods clamp to or return to. Each frame either handles the touches or, when there are none,
 * eases everything back through Rest. The level's camera stage decides whether touches count and
 * whether the camera follows the aim, and `rotTop` diverts a touch to turning the view instead.
 */
#include "launch/PullLauncherControll.h"

#include <algorithm>

#include "feedback/SoundManager.h"
#include "launch/LaunchControls.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/input/InputHelper.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/predict/TrajectoryPredictor.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Negative, so the yaw runs against the drag: 100 pixels to the right turn the aim by -5 degrees,
// and the view by -25.
constexpr float kYawPerPixel = -0.05f;
constexpr float kViewYawPerPixel = -0.25f;
constexpr float kMinZ = -7, kMaxZ = 0;
constexpr float kMaxDrop = 1.5f;
constexpr float kCameraSlidePerPixel = 0.15f;
constexpr float kRestTurnRate = 50;  // degrees per second of game time
constexpr int kPullIterations = 300;

/// Keeps one local Euler angle (read within [0, 360), split at 180) between `low` below zero and
/// `high` above it; each set keeps the other two angles as just read.
void ClampAngle(Transform& t, float Vector3::*axis, float low, float high) {
  // Angles below zero read as 360 less their size. With limits 330 and 30, a reading of 320 (-40)
  // becomes 330 and 50 becomes 30, while 340 (-20) stays.
  Vector3 e = t.LocalEulerAngles();
  if (e.*axis < low && e.*axis > 180) {
    e.*axis = low;
    t.SetLocalEulerAngles(e);
  }
  e = t.LocalEulerAngles();
  if (e.*axis > high && e.*axis < 180) {
    e.*axis = high;
    t.SetLocalEulerAngles(e);
  }
}

/// Keeps a local yaw within 30 degrees either side of straight ahead.
void ClampYaw(Transform& t) {
  ClampAngle(t, &Vector3::y, 330, 30);
}

// Yaw and pitch turns applied one after the other build up a roll, which would tilt the aim or the
// camera sideways.
void ZeroRoll(Transform& t) {
  Vector3 e = t.LocalEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y, 0});
}

}  // namespace

void PullLauncherControll::OnStart() {
  Engine& engine = GetEngine();
  camRot = engine.GetWorld().Find("CameraShake");
  if (camRot) camStart = camRot->GetTransform().LocalRotation();
  if (Camera* main = Camera::Main()) {
    cam = main->Owner();
    camXStart = cam->GetTransform().LocalPosition();
  }
  // Half a unit ahead of where the launcher really rests. OnFrame takes the same 0.5 off again to
  // tell whether it is pulled back, and RotateOnPull gets a clear forward direction even for a
  // tiny pull.
  startPos = GetTransform().LocalPosition() + Vector3{0, 0, 0.5f};
  rb = Owner().GetComponent<Rigidbody>();
  // Two entries exist even with fewer joints, so Release can read both without a check.
  spring.resize(2, 0);
  for (size_t i = 0; i < 2 && i < joint.size(); ++i) {
    if (SpringJoint* j = joint[i].Get()) spring[i] = j->spring;
  }
  tp = Owner().GetComponent<TrajectoryPredictor>();
  lc = Owner().GetComponent<LaunchControls>();
  // Serves both as the force at rest and as the lowest force while pulling.
  if (lc) startforce = lc->force;
}

void PullLauncherControll::OnFrame() {
  LevelManager* level = LevelManager::instance.Get();
  int viewNum = level ? level->viewNum : CameraStage::LevelStart;
  std::vector<Touch> touches = InputHelper::GetTouches();
  if (!touches.empty()) {
    for (const Touch& touch : touches)
      HandleTouch(touch, viewNum);
  } else {
    Rest(viewNum);
  }
  // Tested with or without a touch, so the launcher also turns while it springs back.
  if (GetTransform().LocalPosition().z < startPos.z - 0.5f) RotateOnPull();
}

void PullLauncherControll::HandleTouch(const Touch& touch, int viewNum) {
  if (viewNum < CameraStage::Picking) return;
  // Tested before the launch state: a touch that turns the view can't pull, and the one that ends
  // this mode is used up by it.
  if (rotTop) {
    if (LevelManager* level = LevelManager::instance.Get()) level->timeControl = TimeControl::ViewRotationSlowMotion;
    if (touch.phase == TouchPhase::Moved && viewHolder) {
      viewHolder->GetTransform().Rotate({0, touch.deltaPosition.x * kViewYawPerPixel, 0});
    }
    if (touch.phase == TouchPhase::Ended) rotTop = false;
    return;
  }
  // Release clears this, so further drags do nothing until it is set again.
  if (!readyToLaunch) return;
  if (touch.phase == TouchPhase::Moved) {
    Pull(touch, viewNum);
  } else if (touch.phase == TouchPhase::Ended) {
    Release();
  }
}

void PullLauncherControll::Pull(const Touch& touch, int viewNum) {
  float dx = touch.deltaPosition.x;
  float dy = touch.deltaPosition.y;
  if (TrajectoryPredictor* predictor = tp.Get()) predictor->iterationLimit = kPullIterations;
  // Kinematic while dragged, so that springs and gravity don't work against the finger.
  if (Rigidbody* body = rb.Get()) body->isKinematic = true;
  // The first spring lets go and the second is nearly slack during the pull; Release puts the
  // recorded strengths back.
  SetSprings(0, 1);

  Transform& self = GetTransform();
  Vector3 p = self.LocalPosition();
  // Clamping after each step keeps the launcher between 7 units back and 0, and at most 1.5 below
  // its rest height, however long the drag.
  p.z = std::clamp(p.z + dy * pullBack, kMinZ, kMaxZ);
  p.y = std::clamp(p.y + dy * pullVert, startPos.y - kMaxDrop, startPos.y);
  self.SetLocalPosition(p);

  if (GameObject* pivot = holder.Get()) {
    Transform& aim = pivot->GetTransform();
    aim.Rotate({0, dx * kYawPerPixel, 0});
    ClampYaw(aim);
    aim.Rotate({dy * aimVert, 0, 0});
    // At most 13 degrees up, never down.
    ClampAngle(aim, &Vector3::x, 347, 0);
    ZeroRoll(aim);
  }

  // With forceAdj at 0.5, a dy of -10 adds 5; dragging the other way stops at the starting force.
  if (LaunchControls* launch = lc.Get()) launch->force = std::max(launch->force - dy * forceAdj, startforce);

  GameObject* pivot = camRot.Get();
  if (viewNum >= CameraStage::Aiming && pivot) {
    Transform& camPivot = pivot->GetTransform();
    camPivot.Rotate({0, dx * kYawPerPixel, 0});
    ClampYaw(camPivot);
    float yaw = camPivot.LocalEulerAngles().y;
    if (GameObject* camera = cam.Get(); camera && (yaw <= 30 || yaw > 330)) {
      Transform& c = camera->GetTransform();
      Vector3 local = c.LocalPosition();
      // The target lies ahead of the camera and is covered in part: 100 pixels aim 15 units aside,
      // of which a frame of 0.02 s moves 0.3.
      camPosition(c, {local.x + dx * kCameraSlidePerPixel, local.y, local.z}, 1);
    }
    ZeroRoll(camPivot);
  } else if (viewNum == CameraStage::Picking) {
    EaseCameraHome();
  }
}

void PullLauncherControll::Release() {
  if (Rigidbody* body = rb.Get()) body->isKinematic = false;
  // The body is dynamic again by now, so the restored springs can snap it forward.
  SetSprings(spring[0], spring[1]);
  readyToLaunch = false;
  SoundManager::Play(SoundManager::soundEffect::BandSnap);
  // Rest puts the force back on a frame without touches, so LaunchControls has to take the request
  // before then to launch with the pulled force.
  if (LaunchControls* launch = lc.Get()) launch->launch = true;
}

void PullLauncherControll::Rest(int viewNum) {
  // Ends the slow motion of a view turn, but leaves that of the last shot running.
  if (LevelManager* level = LevelManager::instance.Get();
      level && level->timeControl != TimeControl::LastShotSlowMotion)
    level->timeControl = TimeControl::Normal;
  if (TrajectoryPredictor* predictor = tp.Get()) predictor->iterationLimit = 0;
  if (LaunchControls* launch = lc.Get()) launch->force = startforce;
  // Game time, so the return slows with slow motion; a frame of 0.02 s turns by at most 1 degree.
  float maxTurn = GetEngine().GetTime().DeltaTime() * kRestTurnRate;
  if (GameObject* pivot = holder.Get()) {
    Transform& aim = pivot->GetTransform();
    aim.SetLocalRotation(Quaternion::RotateTowards(aim.LocalRotation(), Quaternion::Identity(), maxTurn));
  }
  if (viewNum == CameraStage::Picking) EaseCameraHome();
}

// The rotation returns at a steady rate, while the position covers a share of what is left each
// frame and so slows as it nears home.
void PullLauncherControll::EaseCameraHome() {
  float maxTurn = GetEngine().GetTime().DeltaTime() * kRestTurnRate;
  if (GameObject* pivot = camRot.Get()) {
    Transform& camPivot = pivot->GetTransform();
    camPivot.SetLocalRotation(Quaternion::RotateTowards(camPivot.LocalRotation(), camStart, maxTurn));
  }
  if (GameObject* camera = cam.Get()) camPosition(camera->GetTransform(), camXStart, 1);
}

void PullLauncherControll::SetSprings(float first, float second) {
  // Either joint may be absent from the list or empty; the other is still set.
  if (joint.size() > 0 && joint[0]) joint[0]->spring = first;
  if (joint.size() > 1 && joint[1]) joint[1]->spring = second;
}

void PullLauncherControll::camPosition(Transform& obj, Vector3 target, float speed) {
  // The share moved is frame time times speed, so at speed 1 a frame of 0.02 s covers 2 percent of
  // the remaining way.
  obj.SetLocalPosition(Vector3::Lerp(obj.LocalPosition(), target, GetEngine().GetTime().DeltaTime() * speed));
}

void PullLauncherControll::RotateOnPull() {
  Transform& self = GetTransform();
  Vector3 toRest = (startPos - self.LocalPosition()).Normalized();
  // At the rest point itself there is no direction to look along, so the rotation is left as it
  // is.
  if (toRest == Vector3::Zero()) return;
  Quaternion target = Quaternion::LookRotation(toRest, Vector3::Up());
  float maxTurn = GetEngine().GetTime().DeltaTime() * kRestTurnRate;
  self.SetLocalRotation(Quaternion::RotateTowards(self.LocalRotation(), target, maxTurn));
}

}  // namespace rubble
