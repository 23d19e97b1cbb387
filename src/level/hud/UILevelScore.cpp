/*
 * Writes the level score each frame. Where isLevelEnd is set it also gathers time while badguys is
 * zero, and past five seconds passes starsEarned to LightStars every frame.
 */
#include "level/hud/UILevelScore.h"

#include <algorithm>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace rubble {

void UILevelScore::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level) return;
  if (Text* label = levelScore.Get()) label->text = std::to_string(level->levelScore);
  if (!isLevelEnd || level->badguys != 0) return;
  timer += GetEngine().GetTime().DeltaTime();
  if (!(timer > 5)) return;
  LightStars(level->starsEarned);
}

void UILevelScore::LightStars(int count) {
  // Only counts of one to three light anything.
  if (count < 1 || count > 3) return;
  // The list may hold fewer entries than the count; nothing here turns a lit star off again.
  size_t lit = std::min(static_cast<size_t>(count), stars.size());
  for (size_t i = 0; i < lit; ++i) {
    if (GameObject* star = stars[i].Get()) star->SetActive(true);
  }
}

}  // namespace rubble
