#include "ui/PauseMenu.h"

#include "launch/LaunchControls.h"
#include "launch/PullLauncherControll.h"
#include "launch/abilities/MoveMighty.h"
#include "launch/aim/RotateView.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {

namespace {

/// Switches off every enabled component of type T and notes it in `held`.
template <class T>
void Hold(World& world, std::vector<Ref<Component>>& held) {
  for (T* control : world.FindAllOfType<T>()) {
    if (!control->Enabled()) continue;
    control->SetEnabled(false);
    held.emplace_back(*control);
  }
}

}  // namespace

void PauseMenu::OnStart() {
  if (!LevelManager::lastLevelFinished) return;
  LevelManager::lastLevelFinished = false;
  Levels();
}

void PauseMenu::Pause() {
  if (GameObject* shown = panel.Get()) shown->SetActive(true);
  if (paused) return;
  paused = true;
  if (LevelManager* level = LevelManager::instance.Get()) level->paused = true;
  // The level manager sets the time scale every frame; until then nothing moves this frame.
  GetEngine().GetTime().SetTimeScale(0);
  HoldPlayControls();
}

void PauseMenu::Resume() {
  if (GameObject* map = levelMap.Get()) map->SetActive(false);
  if (GameObject* shown = panel.Get()) shown->SetActive(false);
  if (!paused) return;
  paused = false;
  if (LevelManager* level = LevelManager::instance.Get()) level->paused = false;
  ReleasePlayControls();
}

void PauseMenu::Restart() {
  if (LevelManager* level = LevelManager::instance.Get()) level->ReplayLevel();
}

void PauseMenu::Levels() {
  Pause();
  if (GameObject* map = levelMap.Get()) map->SetActive(true);
}

void PauseMenu::HoldPlayControls() {
  // Touches reach these controls directly, not through the UI, so a panel over them would not
  // stop a drag from pulling the launcher or turning the view.
  World& world = GetEngine().GetWorld();
  Hold<LaunchControls>(world, held_);
  Hold<PullLauncherControll>(world, held_);
  Hold<RotateView>(world, held_);
  Hold<MoveMighty>(world, held_);
}

void PauseMenu::ReleasePlayControls() {
  for (Ref<Component>& control : held_)
    if (Component* held = control.Get()) held->SetEnabled(true);
  held_.clear();
}

}  // namespace rubble
