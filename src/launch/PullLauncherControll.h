#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class LaunchControls;
class Rigidbody;
class SpringJoint;
class TrajectoryPredictor;
class Transform;
struct Touch;

/// The spring launcher the player drags: each finger movement pulls it back and down, turns the
/// aim, raises the launch force and turns the camera with the aim; lifting the finger releases it
/// and asks for the launch. In the view-rotation mode the first drag turns the whole view instead.
class PullLauncherControll : public Component {
 public:
  static constexpr std::string_view TypeName = "PullLauncherControll";

  std::vector<Ref<SpringJoint>> joint;
  std::vector<float> spring = {0, 0};
  Ref<GameObject> holder;
  float startforce = 150;
  Ref<GameObject> viewHolder;
  bool readyToLaunch = false;
  bool rotTop = false;
  float forceAdj = 0.05f;
  float aimVert = 0.03f;
  float pullVert = 0.00125f;
  float pullBack = 0.025f;

  void OnStart();
  void OnFrame();

  /// Eases `obj`'s local position toward `target` by frame time x `speed`.
  void camPosition(Transform& obj, Vector3 target, float speed);
  /// Turns the launcher back toward its rest position as it is pulled.
  void RotateOnPull();
  void Rotate() { RotateOnPull(); }

  static constexpr auto Fields() {
    return std::tuple{Field("joint", &PullLauncherControll::joint),
                      Field("spring", &PullLauncherControll::spring),
                      PrivateField("rb", &PullLauncherControll::rb),
                      PrivateField("startPos", &PullLauncherControll::startPos),
                      Field("holder", &PullLauncherControll::holder),
                      PrivateField("tp", &PullLauncherControll::tp),
                      PrivateField("lc", &PullLauncherControll::lc),
                      Field("startforce", &PullLauncherControll::startforce),
                      Field("viewHolder", &PullLauncherControll::viewHolder),
                      Field("readyToLaunch", &PullLauncherControll::readyToLaunch),
                      Field("rotTop", &PullLauncherControll::rotTop),
                      PrivateField("camRot", &PullLauncherControll::camRot),
                      PrivateField("camStart", &PullLauncherControll::camStart),
                      PrivateField("cam", &PullLauncherControll::cam),
                      PrivateField("camXStart", &PullLauncherControll::camXStart),
                      Field("forceAdj", &PullLauncherControll::forceAdj),
                      Field("aimVert", &PullLauncherControll::aimVert),
                      Field("pullVert", &PullLauncherControll::pullVert),
                      Field("pullBack", &PullLauncherControll::pullBack)};
  }
  static constexpr auto Methods() { return std::tuple{Method("Rotate", &PullLauncherControll::Rotate)}; }

 private:
  void HandleTouch(const Touch& touch, int viewNum);
  void Pull(const Touch& touch, int viewNum);
  void Release();
  void Rest(int viewNum);
  void EaseCameraHome();
  void SetSprings(float first, float second);

  Ref<Rigidbody> rb;
  Vector3 startPos;
  Ref<TrajectoryPredictor> tp;
  Ref<LaunchControls> lc;
  Ref<GameObject> camRot;
  Quaternion camStart;
  Ref<GameObject> cam;
  Vector3 camXStart;
};

}  // namespace rubble
