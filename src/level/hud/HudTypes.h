#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the level's displays, the tutorial hints, the game manager and the
/// finger overlay.
void RegisterHudTypes(TypeRegistry& types);

}  // namespace rubble
