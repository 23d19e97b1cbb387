#include "platform/runtime/Time.h"

#include <algorithm>

namespace rubble {

void Time::BeginFrame(double unscaledSeconds) {
  // Real time runs on whatever happened; only the game's own clock is capped.
  unscaledDeltaTime_ = std::max(unscaledSeconds, 0.0);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, kMaxFrameTime) * timeScale_;
  gameTime_ += deltaTime_;
  physicsOwed_ += deltaTime_;
  ++frameCount_;
}

bool Time::TakePhysicsStep() {
  // A sliver of tolerance keeps float drift from skipping a step that is due (0.1 / 0.02 and the like).
  if (physicsOwed_ + 1e-9 < fixedDeltaTime_) return false;
  physicsOwed_ -= fixedDeltaTime_;
  return true;
}

}  // namespace rubble
