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
  auto primary = std::find_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.fingerId == 0; });
  if (primary == touches_.end() && !touches_.empty()) primary = touches_.begin();
  if (primary != touches_.end()) {
    pointerPosition_ = primary->position;
    pointerHeld_ = primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Cancelled;
  } else {
    pointerHeld_ = false;
  }
  pointerPressed_ = pointerHeld_ && !wasHeld;
  pointerReleased_ = !pointerHeld_ && wasHeld;
}

}  // namespace rubble
