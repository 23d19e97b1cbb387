#pragma once

#include "app/desktop/Gl.h"

namespace rubble::desktop {

/// A picture of its own to draw a frame into (colour and depth), then copied into the window at a
/// place of the caller's choosing. Needs its GL context current from construction to destruction.
class OffscreenFrame {
 public:
  OffscreenFrame() = default;
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  /// Makes it `width` x `height` (kept while the size stays) and the target of the draws that follow.
  void BindAs(int width, int height);
  /// Copies the picture into the window's framebuffer with its lower-left corner at `x`, `y`,
  /// pixel for pixel, and leaves the window's framebuffer bound.
  void CopyToWindow(int x, int y) const;

 private:
  void Release();

  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rubble::desktop
