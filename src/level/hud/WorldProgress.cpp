/*
 * At the start hides the group markers, then lights the first markers of complete, up to the
 * scene's place in its world.
 */
#include "level/hud/WorldProgress.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

int WorldProgress::MarkerCount(int buildIndex) {
  if (buildIndex <= 0) return 0;
  // Counting from zero for the remainder keeps a world's last level at ten: 10 gives 9 % 10 + 1 =
  // 10, where a plain 10 % 10 would give 0.
  return (buildIndex - 1) % LevelsPerWorld + 1;
}

void WorldProgress::OnStart() {
  for (size_t i = 0; i < currentWorld.size(); ++i) {
    SetActive(currentWorld[i], false);
    if (i < nextWorld.size()) SetActive(nextWorld[i], false);
  }
  size_t count = std::min(static_cast<size_t>(MarkerCount(GetEngine().ActiveSceneIndex())), complete.size());
  for (size_t i = 0; i < count; ++i)
    SetActive(complete[i], true);
}

}  // namespace rubble
