#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the blocks, bombs, scatter projectiles and objects that come apart.
void RegisterBlockTypes(TypeRegistry& types);

}  // namespace rubble
