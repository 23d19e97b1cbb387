#pragma once

#include <string_view>

#include "launch/PullLauncherControll.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// The camera rig: eases between one pose per camera stage and tells the pull launcher when the
/// camera has reached the aiming pose. Poses are the anchors' local values, applied as the rig's
/// own local values, so the anchors share the rig's parent; an anchor placed elsewhere (the
/// last-shot anchor moves with the chaser) is taken at its world pose.
class CameraControl : public Component {
 public:
  static constexpr std::string_view TypeName = "CameraControl";

  Ref<GameObject> startPos;
  Ref<GameObject> pick;
  Ref<GameObject> aim;
  Ref<GameObject> launch;
  Ref<GameObject> lastShot;
  /// How far the intro has carried the rig toward the picking pose.
  float introLerp = 0;

  void OnStart();
  void OnLateFrame();

  /// Eases the local position toward `target` by frame time x `speed` (at most all the way).
  void camPosition(Vector3 target, float speed);
  /// Eases the local rotation toward `target` by frame time x `speed` (at most all the way).
  void camRotate(Quaternion target, float speed);

  static constexpr auto Fields() {
    return std::tuple{Field("startPos", &CameraControl::startPos), Field("pick", &CameraControl::pick),
                      Field("aim", &CameraControl::aim),           Field("launch", &CameraControl::launch),
                      Field("lastShot", &CameraControl::lastShot), Field("introLerp", &CameraControl::introLerp),
                      PrivateField("plc", &CameraControl::plc)};
  }

 private:
  void PlayIntro();
  /// Eases toward the anchor's pose at its own follow speed; false when the anchor is missing.
  bool EaseToward(const Ref<GameObject>& anchor);
  void SetReady(bool ready);

  Ref<PullLauncherControll> plc;
};

}  // namespace rubble
