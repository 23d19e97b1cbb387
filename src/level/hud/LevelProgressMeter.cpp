#include "level/hud/LevelProgressMeter.h"

#include <string>

#include "level/LevelManager.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rubble {

void LevelProgressMeter::OnStart() {
  if (const LevelManager* level = LevelManager::instance.Get()) enemyStart = static_cast<float>(level->badguys);
  int scene = GetEngine().ActiveSceneIndex();
  if (Text* label = curr.Get()) label->text = std::to_string(scene);
  if (Text* label = next.Get()) label->text = std::to_string(scene + 1);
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
