#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace rubble {

class Engine;
class Graphic;

/// Turns the primary pointer into UI clicks and answers what lies under it. A press and a release
/// whose topmost hits lead to the same click handler (the first active, enabled ClickHandler on
/// the hit element or above it) make one click; a press or release over nothing, or over another
/// handler, makes none. Works on the running engine's scene.
class UiEventSystem {
 public:
  /// Reads this frame's pointer from the engine's input and delivers a click when one is due.
  /// The frame loop calls it once per frame, right after input has been read.
  void ProcessPointer(Engine& engine);

  /// The raycast targets (images, and texts that ask for it) of the active UI whose rectangles hold
  /// this screen point, topmost first. Valid until the end of the frame.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
  /// At least one raycast target lies under the pointer's current position.
  bool IsPointerOverUIElement() const;

 private:
  /// The click handler that the topmost hit at this point leads to, or none.
  Ref<Component> HandlerAt(Vector2 screenPoint) const;

  Ref<Component> pressed_;
};

}  // namespace rubble
