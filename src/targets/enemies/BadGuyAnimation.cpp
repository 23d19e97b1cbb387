/*
 * Drives the idle triggers through `i`: OnStart or a finished clock puts a number in it, and the
 * frame update fires the matching trigger and clears it, so each pick fires once.
 */
#include "targets/enemies/BadGuyAnimation.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kIdleClockLength = 3;
constexpr int kIdleAnimations = 4;

}  // namespace

void BadGuyAnimation::OnStart() {
  anim = Owner().GetComponent<Animator>();
  timer = GetEngine().GetRandom().Range(0.0f, kIdleClockLength);
  i = startSpecific;
}

void BadGuyAnimation::OnFrame() {
  Random& random = GetEngine().GetRandom();
  // At a pace of 0.1 to 1, a full run of the clock takes between 3 and 30 seconds.
  timer += GetEngine().GetTime().DeltaTime() * random.Range(0.1f, 1.0f);
  if (timer > kIdleClockLength) {
    i = random.Range(1, kIdleAnimations + 1);
    timer = 0;
  }
  if (i >= 1 && i <= kIdleAnimations) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("Trig" + std::to_string(i));
    i = 0;
  }
}

}  // namespace rubble
