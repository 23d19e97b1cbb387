/*
 * Registers the level's display and tutorial components with the type registry it is given, in one
 * call. The function keeps no state of its own.
 */
#include "level/hud/HudTypes.h"

#include "level/hud/LevelEndHUD.h"
#include "level/hud/LevelEndSummary.h"
#include "level/hud/LevelProgressMeter.h"
#include "level/hud/ScorePop.h"
#include "level/hud/UICoin.h"
#include "level/hud/UILevelScore.h"
#include "level/hud/WorldProgress.h"
#include "level/tutorial/FingerPressManager.h"
#include "level/tutorial/GameManager.h"
#include "level/tutorial/PickHintFinger.h"
#include "level/tutorial/TutorialControl.h"
#include "platform/reflect/TypeBuilder.h"

namespace rubble {

void RegisterHudTypes(TypeRegistry& types) {
  types.Register<LevelEndHUD>();
  types.Register<LevelProgressMeter>();
  types.Register<UILevelScore>();
  types.Register<UICoin>();
  types.Register<WorldProgress>();
  types.Register<LevelEndSummary>();
  // LevelFailSummary, like ScorePopSpawner below, has no include under its own name; its
  // declaration arrives through the headers above, so removing one that looks unused can break
  // this list.
  types.Register<LevelFailSummary>();
  types.Register<ScorePop>();
  types.Register<ScorePopSpawner>();
  types.Register<TutorialControl>();
  types.Register<PickHintFinger>();
  types.Register<GameManager>();
  types.Register<FingerPressManager>();
}

}  // namespace rubble
