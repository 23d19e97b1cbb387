#include "platform/input/Input.h"

#include <algorithm>

namespace rubble {

void Input::BeginFrame(const std::vector<TouchReport>& reports) {
  // Fingers that ended or were cancelled last frame are gone now.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (const TouchReport& r : reports) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == r.fingerId; });
    if (it == touches_.end()) {
      if (r.phase != TouchPhase::Began) continue;  // a finger we never saw go down
      touches_.push_back({r.fingerId, TouchPhase::Began, r.position, {}});
      continue;
    }
    it->deltaPosition = r.position - it->position;
    it->position = r.position;
    it->phase = r.phase == TouchPhase::Began ? TouchPhase::Moved : r.phase;
  }

  bool wasHeld = pointerHeld_;
  // The primary pointer belongs to the finger that pressed it until that finger lifts. A finger
  // that was already down never takes it over: lifting one of two fingers would read as a press
  // where the other one rests, and pick or tap whatever lies there.
  auto owner = touches_.end();
  if (primaryFinger_) {
    owner =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == *primaryFinger_; });
  }
  if (owner == touches_.end()) {
    auto began = [](const Touch& t) { return t.phase == TouchPhase::Began; };
    owner = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return began(t) && t.fingerId == 0; });
    if (owner == touches_.end()) owner = std::find_if(touches_.begin(), touches_.end(), began);
  }
  pointerHeld_ = false;
  primaryFinger_.reset();
  if (owner != touches_.end()) {
    pointerPosition_ = owner->position;
    pointerHeld_ = owner->phase != TouchPhase::Ended && owner->phase != TouchPhase::Cancelled;
    if (pointerHeld_) primaryFinger_ = owner->fingerId;
  }
  pointerPressed_ = pointerHeld_ && !wasHeld;
  pointerReleased_ = !pointerHeld_ && wasHeld;
}

}  // namespace rubble
