#pragma once

#include <chrono>

namespace rubble::desktop {

/// Holds the loop to a frame rate by sleeping until each frame's slot, and measures the real
/// time between frames. A loop that falls behind starts counting afresh rather than rushing to
/// catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `framesPerSecond` of 0 or less means 60.
  explicit FramePacer(int framesPerSecond);

  void SetRate(int framesPerSecond);
  /// Seconds of real time since the previous call (since construction for the first).
  double TakeFrameSeconds();
  /// Sleeps until the next frame is due.
  void WaitForNextFrame();

 private:
  Clock::duration period_;
  Clock::time_point lastFrame_;
  Clock::time_point nextDue_;
};

}  // namespace rubble::desktop
