/*
 * The first component created registers itself as the shared instance, the start sets a target of
 * 60 frames per second, and a UI raycast answers whether the pointer is over an element.
 */
#include "level/tutorial/GameManager.h"

#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "platform/ui/Graphic.h"

namespace rubble {

Ref<GameManager> GameManager::instance = run_statics::FirstValue(GameManager::instance);

void GameManager::OnCreate() {
  if (!instance) instance = this;
}

void GameManager::OnStart() {
  GetEngine().GetTime().SetTargetFrameRate(60);
}

bool GameManager::IsPointerOverUIElement() {
  // A static method has no component to ask, so the engine comes from Current.
  Engine& engine = Engine::Current();
  std::vector<Graphic*> hits = engine.GetUi().RaycastAll(engine.GetInput().PointerPosition());
  return !hits.empty();
}

}  // namespace rubble
