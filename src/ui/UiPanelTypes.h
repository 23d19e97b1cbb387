#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the interface panels' components: the settings panel and its switches,
/// the chest panel and its reward, the emoji, gamer tags and the HUD's settings button.
void RegisterPanelTypes(TypeRegistry& types);

}  // namespace rubble
