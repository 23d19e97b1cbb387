/*
 * Splits ending a frame in two: Hand flushes the GL commands, ShowWaiting later swaps.
 */
#include "app/desktop/FrameHandover.h"

#include "app/desktop/Gl.h"

namespace rubble::desktop {

void FrameHandover::Hand() {
  glFlush();
  waiting_ = true;
}

void FrameHandover::ShowWaiting() {
  if (!waiting_) return;
  waiting_ = false;
  window_.Swap();
  glFinish();
}

}  // namespace rubble::desktop
