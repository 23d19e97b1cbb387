#include "level/hud/LevelProgressMeter.h"

#include <string>

#include "level/LevelManager.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rubble {

void LevelProgressMeter::OnStart() {
  const LevelManager* level = LevelManager::instance.Get();
  if (level) enemyStart = static_cast<float>(level->badguys);
  Engine& engine = GetEngine();
  int scene = engine.ActiveSceneIndex();
  if (Text* label = curr.Get()) label->text = std::to_string(scene);
  // The next number is where Next leads: the last level goes back to level 1, and a level with no
  // scene after it leads nowhere, so it shows no number rather than one that does not exist.
  std::string nextLevel;
  if (level && level->isLastLevel) {
    nextLevel = "1";
  } else if (scene + 1 < engine.GetContent().SceneCount()) {
    nextLevel = std::to_string(scene + 1);
  }
  if (Text* label = next.Get()) label->text = nextLevel;
}

void LevelProgressMeter::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  Image* image = bar.Get();
  if (!level || !image) return;
  enemyCurr = static_cast<float>(level->badguys);
  // A level is meant to start with an enemy; one that starts with none has nothing left to beat.
  image->SetFillAmount(enemyStart == 0 ? 1.0f : 1.0f - enemyCurr / enemyStart);
  fill = image->FillAmount();
}

}  // namespace rubble
