#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the enemies' components and the renderer hiders.
void RegisterEnemyTypes(TypeRegistry& types);

}  // namespace rubble
