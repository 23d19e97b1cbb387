/*
 * Shows and ends the tutorial hints from the level manager's camera stage and the pointer. OnStart
 * takes the scene index that selects the level's handler, and each OnFrame notes a new press
 * before the handlers measure a drag from it. The static flags are shared between instances, so a
 * hint finished in one scene is not activated again by a later one.
 */
#include "level/tutorial/TutorialControl.h"

#include <cmath>

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

bool TutorialControl::shown1 = run_statics::FirstValue(TutorialControl::shown1, false);
bool TutorialControl::shown1b = run_statics::FirstValue(TutorialControl::shown1b, false);
bool TutorialControl::shown2 = run_statics::FirstValue(TutorialControl::shown2, false);
std::set<int> TutorialControl::hintsDone = run_statics::FirstValue(TutorialControl::hintsDone);

namespace {

/// Pixels the pointer must travel from the press before a drag ends a hint.
constexpr float kDragPixels = 20;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// Switches off the group around the object and leaves the object's own active state as it was; an
// object without a parent is left alone.
void HideParent(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  if (!o) return;
  if (Transform* parent = o->GetTransform().Parent()) parent->Owner().SetActive(false);
}

}  // namespace

void TutorialControl::OnStart() {
  level = GetEngine().ActiveSceneIndex();
}

void TutorialControl::OnFrame() {
  const Input& input = GetEngine().GetInput();
  // Comes before the level manager check, so a press is noted even in a frame that has no manager.
  if (input.PointerPressedThisFrame()) mouseStart = input.PointerPosition();
  const LevelManager* state = LevelManager::instance.Get();
  if (!state) return;
  UpdateHint(state->viewNum);
  if (level == 2) {
    UpdateLevel2(state->viewNum, input);
  } else if (level == 1) {
    UpdateLevel1(state->viewNum, input);
  }
}

void TutorialControl::UpdateLevel2(int viewNum, const Input& input) {
  if (viewNum == CameraStage::Aiming && !shown2) {
    SetActive(tut2, true);
    if (input.PointerHeld()) {
      mouseCurr = input.PointerPosition();
      // Sideways travel counts in either direction: a press at x = 300 held at 275 is 25 pixels
      // away and ends the hint, while 315 does not.
      if (std::abs(mouseStart.x - mouseCurr.x) > kDragPixels) {
        SetActive(tut2, false);
        shown2 = true;
        HideParent(tut2);
      }
    }
  }
  // Passing the aiming stage ends the hint even if no long enough drag was seen.
  if (viewNum > CameraStage::Aiming) {
    HideParent(tut2);
    shown2 = true;
  }
}

void TutorialControl::UpdateHint(int viewNum) {
  if (!hint.Get()) return;
  // Marked before the SetActive below, so the hint goes in the same frame the stage passes aiming.
  if (viewNum > CameraStage::Aiming) hintsDone.insert(level);
  // A level the player has already shot in keeps quiet on replays.
  SetActive(hint, !hintsDone.contains(level) && viewNum >= CameraStage::Picking);
}

void TutorialControl::UpdateLevel1(int viewNum, const Input& input) {
  // shown1 is set on the first showing, not on a gesture, so the pick hint is activated once and
  // stays up until aiming begins.
  if (viewNum == CameraStage::Picking && !shown1) {
    SetActive(tut1a, true);
    shown1 = true;
  }
  if (viewNum == CameraStage::Aiming && !shown1b) {
    SetActive(tut1a, false);
    SetActive(tut1b, true);
    // Only a downward pull counts: a press at y = 500 held at 470 gives 30 and ends the hint,
    // while an upward drag gives a negative difference.
    if (input.PointerHeld()) {
      mouseCurr = input.PointerPosition();
      // y grows upward, so a pull down makes the press sit above the pointer.
      if (mouseStart.y - mouseCurr.y > kDragPixels) {
        SetActive(tut1a, false);
        SetActive(tut1b, true);
        shown1b = true;
        HideParent(tut1b);
      }
    }
  }
  // Also hides the group in a replay, where shown1b is already set and the block above is skipped.
  if (viewNum > CameraStage::Aiming) {
    shown1b = true;
    HideParent(tut1b);
  }
}

}  // namespace rubble
