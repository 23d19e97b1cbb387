/*
 * Registers the interface components by type, so that content can name them. A component type that
 * content names but the registry does not know stops the load with an error, so a new panel
 * component needs its own line here and its header above. The components its references point to
 * need their full headers too, since forward declarations are not enough for registration.
 */
#include "ui/UiPanelTypes.h"

#include "platform/reflect/TypeBuilder.h"
// Registering a component needs the full types of the components its fields refer to.
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ChestPanelController.h"
#include "ui/ChestRewardGranter.h"
#include "ui/EmojiController.h"
#include "ui/FitToScreen.h"
#include "ui/GamerTagManager.h"
#include "ui/LevelMap.h"
#include "ui/MusicSettingFollower.h"
#include "ui/PanelToggle.h"
#include "ui/PauseMenu.h"
#include "ui/PrimaryHUDController.h"
#include "ui/SettingsController.h"
#include "ui/UISwitch.h"

namespace rubble {

void RegisterPanelTypes(TypeRegistry& types) {
  types.Register<UISwitch>();
  types.Register<SettingsController>();
  types.Register<MusicSettingFollower>();
  types.Register<ChestPanelController>();
  types.Register<ChestRewardGranter>();
  types.Register<EmojiController>();
  types.Register<GamerTagManager>();
  types.Register<PrimaryHUDController>();
  types.Register<PanelToggle>();
  types.Register<PauseMenu>();
  types.Register<LevelTile>();
  types.Register<LevelMap>();
  types.Register<FitToScreen>();
}

}  // namespace rubble
