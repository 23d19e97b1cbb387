/*
 * Keeps the running pulses and works out how strongly each one shows. Add stores a look with its
 * start time, and ShownAt drops the ended pulses before it computes the fade of the rest.
 */
#include "app/desktop/HapticPulses.h"

#include <algorithm>

namespace rubble::desktop {

PulseLook PulseLookOf(HapticKind kind) {
  // Impacts in white, outcomes in their usual colours.
  switch (kind) {
    case HapticKind::Selection:
      return {0.15f, 0.08f, 0.75f, 0.85f, 1};
    case HapticKind::LightImpact:
      return {0.2f, 0.12f, 1, 1, 1};
    case HapticKind::SoftImpact:
      return {0.25f, 0.12f, 1, 0.95f, 0.85f};
    case HapticKind::MediumImpact:
      return {0.3f, 0.2f, 1, 1, 1};
    case HapticKind::RigidImpact:
      return {0.3f, 0.22f, 1, 1, 0.9f};
    case HapticKind::HeavyImpact:
      return {0.45f, 0.34f, 1, 0.95f, 0.8f};
    case HapticKind::Success:
      return {0.4f, 0.26f, 0.45f, 0.95f, 0.5f};
    case HapticKind::Warning:
      return {0.4f, 0.26f, 1, 0.75f, 0.25f};
    case HapticKind::Failure:
      return {0.5f, 0.34f, 1, 0.35f, 0.3f};
    case HapticKind::None:
      break;
  }
  // The default look lasts 0 seconds, which is how Add knows to start nothing.
  return {};
}

void HapticPulses::Add(HapticKind kind, double now) {
  PulseLook look = PulseLookOf(kind);
  if (look.seconds > 0) pulses_.push_back({look, now});
}

std::vector<HapticPulses::Shown> HapticPulses::ShownAt(double now) {
  // Removing ended pulses first keeps the share left below above 0, and the order of the others
  // stays as it was.
  std::erase_if(pulses_, [now](const Pulse& p) { return now - p.start >= p.look.seconds; });
  std::vector<Shown> shown;
  shown.reserve(pulses_.size());
  for (const Pulse& p : pulses_) {
    // A time before the start counts as the start, so the strength never exceeds 1. Halfway
    // through a 0.5 s pulse, 0.5 is left and the strength is 0.25.
    float left = 1 - static_cast<float>(std::max(0.0, now - p.start) / p.look.seconds);
    // Quick to fade at first, like a buzz dying away.
    shown.push_back({p.look, left * left});
  }
  return shown;
}

}  // namespace rubble::desktop
