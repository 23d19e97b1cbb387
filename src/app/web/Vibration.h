#pragma once

#include "platform/kit/Haptics.h"

namespace rubble::web {

/// How long the phone's motor runs for a haptic kind, in milliseconds (0: not felt).
int VibrationMillis(HapticKind kind);
/// Whether the browser offers a vibration at all (most phones' browsers do, some do not); a desktop
/// browser may offer one with no motor behind it.
bool HasVibration();
/// Plays a haptic through the browser's vibration, where the browser has one.
void Vibrate(HapticKind kind);

}  // namespace rubble::web
