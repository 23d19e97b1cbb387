#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vector.h"

namespace rubble {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger on the screen, in pixels with x to the right and y upward.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  /// Movement since the previous frame.
  Vector2 deltaPosition;
};

/// A finger's state as a backend reports it for one frame: where it is and whether it went down,
/// moved, lifted or was cancelled. A finger that is down and not reported stays where it was.
struct TouchReport {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
};

/// The input of the current frame: touches and the primary pointer. The finger that goes down while
/// no other owns the primary pointer (touch 0 first, if several do at once) drives its button and
/// position until it lifts; the pointer is pressed only when a finger goes down.
class Input {
 public:
  /// Starts a frame from what the backend reported for it.
  void BeginFrame(const std::vector<TouchReport>& reports);

  const std::vector<Touch>& Touches() const { return touches_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerPressedThisFrame() const { return pointerPressed_; }
  bool PointerReleasedThisFrame() const { return pointerReleased_; }
  Vector2 PointerPosition() const { return pointerPosition_; }

 private:
  std::vector<Touch> touches_;
  bool pointerHeld_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  Vector2 pointerPosition_;
  std::optional<int> primaryFinger_;
};

}  // namespace rubble
