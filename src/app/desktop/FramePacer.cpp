/*
 * Keeps a schedule of due times one period apart, separate from the clock reading that measures
 * frames.
 */
#include "app/desktop/FramePacer.h"

#include <thread>

namespace rubble::desktop {

FramePacer::FramePacer(int framesPerSecond) : lastFrame_(Clock::now()), nextDue_(lastFrame_) {
  SetRate(framesPerSecond);
}

void FramePacer::SetRate(int framesPerSecond) {
  int rate = framesPerSecond > 0 ? framesPerSecond : 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

double FramePacer::TakeFrameSeconds() {
  Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return seconds;
}

void FramePacer::WaitForNextFrame() {
  nextDue_ += period_;
  Clock::time_point now = Clock::now();
  // Up to one period late, the schedule stands and the sleep returns at once, so the loop can make
  // up the time.
  if (nextDue_ < now - period_) {
    nextDue_ = now;
    return;
  }
  std::this_thread::sleep_until(nextDue_);
}

}  // namespace rubble::desktop
