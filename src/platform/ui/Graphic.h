#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace rubble {

class RectTransform;

/// What images and texts share: a colour and whether pointer raycasts can hit the element. An
/// element is drawn and hit where its object's RectTransform lies; without one it is neither.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Pointer raycasts hit this element (and it blocks the elements under it).
  bool raycastTarget;

  /// Its object's RectTransform, or nullptr.
  RectTransform* Rect() const;
  /// The colour as drawn: every channel clamped to 0..1, so an alpha above 1 draws opaque and one
  /// below 0 draws invisible.
  Color DrawnColor() const;

 protected:
  explicit Graphic(bool raycastTargetByDefault) : raycastTarget(raycastTargetByDefault) {}
};

}  // namespace rubble
