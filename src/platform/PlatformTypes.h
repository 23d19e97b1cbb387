#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the engine's own components: physics, cameras, renderers, the predictor.
void RegisterPlatformTypes(TypeRegistry& types);

}  // namespace rubble
