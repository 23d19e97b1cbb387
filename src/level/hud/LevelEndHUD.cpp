/*
 * Once the level is complete, each frame adds its time to progTimer, and past one second the panel
 * matching the outcome is activated; success is tested first, so it wins if both flags are set.
 */
#include "level/hud/LevelEndHUD.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void LevelEndHUD::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level || !level->levelComplete) return;
  progTimer += GetEngine().GetTime().DeltaTime();
  if (!(progTimer > 1)) return;
  if (level->levelSuccess) {
    if (GameObject* panel = success.Get()) panel->SetActive(true);
  } else if (level->levelFailed) {
    if (GameObject* panel = fail.Get()) panel->SetActive(true);
  }
}

}  // namespace rubble
