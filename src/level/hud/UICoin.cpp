/*
 * Rewrites the label from the saved currency each frame, so a changed balance shows without any
 * notification.
 */
#include "level/hud/UICoin.h"

#include <string>

#include "data/DataManager.h"
#include "platform/ui/Text.h"

namespace rubble {

void UICoin::OnFrame() {
  if (Text* label = ui.Get()) label->text = std::to_string(DataManager::saveData.currency);
}

}  // namespace rubble
