#pragma once

namespace rubble {

/// Development operations on the save files.
class SaveTool {
 public:
  /// Deletes the preferences and both save files of the running engine's data folder.
  static void DeleteSave();
};

}  // namespace rubble
