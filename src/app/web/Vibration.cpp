#include "app/web/Vibration.h"

#include <emscripten.h>

namespace rubble::web {

int VibrationMillis(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return 8;
    case HapticKind::LightImpact:
    case HapticKind::SoftImpact:
      return 12;
    case HapticKind::MediumImpact:
      return 20;
    case HapticKind::HeavyImpact:
    case HapticKind::RigidImpact:
      return 35;
    case HapticKind::Success:
      return 40;
    case HapticKind::Warning:
      return 50;
    case HapticKind::Failure:
      return 70;
    case HapticKind::None:
      return 0;
  }
  return 0;
}

bool HasVibration() {
  return EM_ASM_INT({ return navigator.vibrate ? 1 : 0; }) != 0;
}

void Vibrate(HapticKind kind) {
  int millis = VibrationMillis(kind);
  if (millis <= 0) return;
  // Browsers without a motor (or that refuse before the first touch) have no vibrate, or return false.
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      millis);
}

}  // namespace rubble::web
