/*
 * Registers the UI components with the type registry; a component left out of this list is not
 * registered by this call.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rubble {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<RectTransform>();
  types.Register<Canvas>();
  types.Register<Image>();
  types.Register<Text>();
  types.Register<Button>();
}

}  // namespace rubble
