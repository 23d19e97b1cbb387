/*
 * Names haptic kinds, and plays one by recording it and passing it to the listeners.
 */
#include "platform/kit/Haptics.h"

namespace rubble {

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return "Selection";
    case HapticKind::Success:
      return "Success";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Failure:
      return "Failure";
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::RigidImpact:
      return "RigidImpact";
    case HapticKind::SoftImpact:
      return "SoftImpact";
    case HapticKind::None:
      return "None";
  }
  // Reached only by a value outside the enumerators, such as a cast 12.
  return "None";
}

void Haptics::Play(HapticKind kind) {
  // Recorded first, so a listener that reads Played() already finds this play in it.
  played_.push_back(kind);
  for (const Listener& listener : listeners_)
    listener(kind);
}

}  // namespace rubble
