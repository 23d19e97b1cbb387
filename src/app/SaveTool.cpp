/*
 * Points DataManager at the running engine's data folder, then deletes the save there.
 */
#include "app/SaveTool.h"

#include "data/DataManager.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void SaveTool::DeleteSave() {
  DataManager::UsePaths(Engine::Current().DataFolder().string());
  DataManager::Delete();
}

}  // namespace rubble
