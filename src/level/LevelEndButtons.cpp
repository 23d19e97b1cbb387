/*
 * Turns a click into a scene change, chosen by the button's type.
 */
#include "level/LevelEndButtons.h"

#include "level/LevelManager.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void LevelEndButtons::ButtonPressed() {
  LevelManager* level = LevelManager::instance.Get();
  switch (type) {
    case ButtonType::Next:
      if (level) level->NextLevel();
      break;
    case ButtonType::Replay:
      if (level) level->ReplayLevel();
      break;
    case ButtonType::JumpTo:
      // Bypasses the level manager, so it works without one and leaves the saved level unchanged.
      GetEngine().LoadScene(jumpToNum);
      break;
  }
}

}  // namespace rubble
