/*
 * Raises a limited number of dust puffs for hard landings. RaiseAt forwards to the component that
 * OnCreate stored in `instance`; Raise then checks the speed and the cap, clones the template and
 * remembers the clone.
 */
#include "targets/blocks/LandingDust.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleBurst.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {
namespace {

/// However hard the landing, the dust flies no faster than this many times the template's speed.
constexpr float kMostThrow = 2;

}  // namespace

Ref<LandingDust> LandingDust::instance = run_statics::FirstValue(LandingDust::instance);

void LandingDust::OnCreate() {
  // The first one created keeps the place; a later one takes it only if the reference reads as
  // none by then.
  if (!instance) instance = this;
}

bool LandingDust::Raise(Vector3 at, float downwardSpeed) {
  GameObject* original = puff.Get();
  if (!original || downwardSpeed <= hardLanding) return false;
  // Ended puffs must leave the list before it is counted, or they would use up the cap for good.
  std::erase_if(puffs_, [](const Ref<GameObject>& raised) { return !raised; });
  if (static_cast<int>(puffs_.size()) >= maxPuffs) return false;
  GameObject& made = GetEngine().Instantiate(*original, at, Quaternion::Identity());
  made.SetActive(true);
  // With `hardLanding` at 3, a landing at 4.5 throws dust 1.5 times as fast; from 6 upwards the
  // factor stays at 2.
  if (ParticleBurst* burst = made.GetComponent<ParticleBurst>())
    burst->speed *= std::min(downwardSpeed / hardLanding, kMostThrow);
  puffs_.push_back(made);
  return true;
}

void LandingDust::RaiseAt(Vector3 at, float downwardSpeed) {
  if (LandingDust* dust = instance.Get()) dust->Raise(at, downwardSpeed);
}

}  // namespace rubble
