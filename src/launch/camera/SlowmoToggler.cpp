/*
 * Sets the engine-wide time scale to a quarter or to full speed, keeping no state.
 */
#include "launch/camera/SlowmoToggler.h"

#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kSlowScale = 0.25f;

}  // namespace

void SlowmoToggler::Slowmo(bool slowmo) {
  GetEngine().GetTime().SetTimeScale(slowmo ? kSlowScale : 1.0f);
}

}  // namespace rubble
