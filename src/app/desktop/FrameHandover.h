#pragma once

#include "app/desktop/Window.h"

namespace rubble::desktop {

/// Shows each frame's picture once the next frame's game work is done and its picture worked out
/// (DesktopView::Prepare). A software renderer draws a picture on its own threads from the moment
/// it is handed over, and the swap waits for them: meanwhile the game's thread works out the next
/// frame instead of waiting too. A picture shows one frame's game work later than it could, which
/// at a frame's pace nobody notices; a driver on a graphics chip queues its pictures the same way
/// of its own accord.
class FrameHandover {
 public:
  explicit FrameHandover(Window& window) : window_(window) {}
  FrameHandover(const FrameHandover&) = delete;
  FrameHandover& operator=(const FrameHandover&) = delete;
  /// Shows whatever was handed over and not shown yet.
  ~FrameHandover() { ShowWaiting(); }

  /// Sets the driver drawing the picture just made, to be shown by the next ShowWaiting.
  void Hand();
  /// Shows the picture handed over last, if one waits, and returns once it is drawn and shown:
  /// the next picture's work does not overlap it, so a frame's clock reads what it cost.
  void ShowWaiting();

 private:
  Window& window_;
  bool waiting_ = false;
};

}  // namespace rubble::desktop
