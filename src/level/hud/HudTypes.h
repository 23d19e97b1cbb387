#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the level's displays, the tutorial hints, the game manager and the
/// finger overlay.
void RegisterHudTypes(TypeRegistry& types);

/// Forgets what these components keep for the whole run (the hints already done, the game
/// manager), as a fresh start of the app has it.
void ResetHudRun();

}  // namespace rubble
