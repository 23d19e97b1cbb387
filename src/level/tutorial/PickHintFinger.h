#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace rubble {

/// The finger of level 1's pick hint: each frame it points at a projectile waiting to be picked, the
/// one shown nearest the middle of the screen, wherever the camera and the window's shape put it.
/// Its element's pivot (the fingertip) is placed on the projectile; while none shows it stays put.
class PickHintFinger : public Component {
 public:
  static constexpr std::string_view TypeName = "PickHintFinger";

  /// From the frame it shows in, so that it never shows where it stood in the template.
  void OnEnabled() { PointAtNearest(); }
  void OnLateFrame() { PointAtNearest(); }

 private:
  void PointAtNearest();
};

}  // namespace rubble
