/*
 * Polls the enemy's StartRagdoll each frame and, once that is done, credits the level and pops the
 * score. Setting `isDead` blocks a second count and is also what ColorChange waits for.
 */
#include "targets/enemies/BadGuyControl.h"

#include "level/LevelManager.h"
#include "level/Value.h"
#include "level/hud/ScorePop.h"
#include "platform/core/GameObject.h"
#include "targets/enemies/StartRagdoll.h"

namespace rubble {

void BadGuyControl::OnStart() {
  if (const Value* points = Owner().GetComponent<Value>()) value = points->value;
}

void BadGuyControl::OnFrame() {
  const StartRagdoll* ragdoll = Owner().GetComponent<StartRagdoll>();
  if (!ragdoll || !ragdoll->done || isDead) return;
  // Without a level the death is still popped and marked, so it is not credited later.
  if (LevelManager* level = LevelManager::instance.Get()) {
    level->levelScore += value;
    level->badguys -= 1;
  }
  ScorePopSpawner::PopAt(GetTransform().Position(), value);
  isDead = true;
}

}  // namespace rubble
