#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Lets scene files name the UI components: RectTransform, Canvas, Image, Text and Button.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace rubble
