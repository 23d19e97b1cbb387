/*
 * Builds the one table of component types the game knows and offers a way to reset static state
 * between runs. The platform, block, enemy, HUD and panel groups are entered by their own
 * functions, the remaining types one by one here. The table is built on the first call of
 * GameTypes and shared from then on, while ResetGameRun leaves it alone.
 */
#include "game/GameTypes.h"

#include "data/Bank.h"
#include "data/DataManager.h"
#include "feedback/EffectManager.h"
#include "feedback/SoundManager.h"
#include "launch/LaunchControls.h"
#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "launch/abilities/AddGravity.h"
#include "launch/abilities/ChaseBullet.h"
#include "launch/abilities/MoveMighty.h"
#include "launch/abilities/ProjectileSpecial.h"
#include "launch/abilities/SpecialControl.h"
#include "launch/aim/DrawString.h"
#include "launch/aim/RotateView.h"
#include "launch/aim/SelectionArrow.h"
#include "launch/aim/TargetPlacement.h"
#include "launch/camera/CamFollowSpeed.h"
#include "launch/camera/CameraControl.h"
#include "launch/camera/CameraMoveLeftRight.h"
#include "launch/camera/CameraShake.h"
#include "launch/camera/PositionChaser.h"
#include "launch/camera/SlowmoToggler.h"
#include "level/CallsOnShow.h"
#include "level/CelebrateWin.h"
#include "level/DontDestroy.h"
#include "level/LevelEndButtons.h"
#include "level/LevelManager.h"
#include "level/Value.h"
#include "level/hud/HudTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/predict/TrajectoryPredictor.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/RunStatics.h"
#include "services/AdButtons.h"
#include "services/AdvertisingManager.h"
#include "services/AnalyticManager.h"
#include "targets/blocks/BlockTypes.h"
#include "targets/enemies/EnemyTypes.h"
#include "ui/ChestMilestone.h"
#include "ui/UiPanelTypes.h"

namespace rubble {

const TypeRegistry& GameTypes() {
  // A function-local static is initialized once, even when several threads make the first call
  // together. Building it in a lambda lets the registry be filled step by step and still end up
  // const.
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    // A new type that belongs to one of these groups goes into that group's function, not into the
    // list below.
    RegisterPlatformTypes(r);
    RegisterBlockTypes(r);
    RegisterEnemyTypes(r);
    RegisterHudTypes(r);
    RegisterPanelTypes(r);
    // Each type is named by template argument alone, so its full definition has to be included
    // above. A new component needs both its header and a line here before scene files can name it.
    r.Register<DataManager>();
    r.Register<Bank>();
    r.Register<SoundManager>();
    r.Register<EffectManager>();
    r.Register<AnalyticManager>();
    r.Register<AdvertisingManager>();
    r.Register<AdButtons>();
    r.Register<CallsOnShow>();
    r.Register<ChestMilestone>();
    r.Register<LevelManager>();
    r.Register<Value>();
    r.Register<LevelEndButtons>();
    r.Register<CelebrateWin>();
    r.Register<DontDestroy>();
    r.Register<ProjectileControls>();
    r.Register<LaunchControls>();
    r.Register<PullLauncherControll>();
    r.Register<CameraControl>();
    r.Register<CamFollowSpeed>();
    r.Register<CameraMoveLeftRight>();
    r.Register<CameraShake>();
    r.Register<PositionChaser>();
    r.Register<SlowmoToggler>();
    r.Register<SelectionArrow>();
    r.Register<TargetPlacement>();
    r.Register<DrawString>();
    r.Register<RotateView>();
    r.Register<ProjectileSpecial>();
    r.Register<SpecialControl>();
    r.Register<ChaseBullet>();
    r.Register<AddGravity>();
    r.Register<MoveMighty>();
    return r;
  }();
  // The same object on each call, so callers may hold on to the reference for the life of the
  // process.
  return registry;
}

// The registry describes types and holds no state of a run, so it isn't rebuilt, and references to
// it outlive a reset.
void ResetGameRun() {
  ResetRunStatics();
}

}  // namespace rubble
