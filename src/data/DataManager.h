#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "data/ABData.h"
#include "data/LevelRecords.h"
#include "data/SaveData.h"
#include "data/SessionData.h"
#include "platform/core/Component.h"

namespace rubble {

/// Owns the three records for the whole run and mirrors "Save.Data" and "AB.Data" in the data
/// folder: read once at creation, written back at once, then rewritten whenever either record's
/// text no longer matches what was last written.
class DataManager : public Component {
 public:
  static constexpr std::string_view TypeName = "DataManager";

  static SaveData saveData;
  static ABData abData;
  static SessionData sessionData;
  /// Best stars and chests taken per level, in their own file beside "Save.Data".
  static LevelRecords levelRecords;

  /// The ad rules as a map of field names to values, read from the text last written or set; none
  /// before the first save.
  static std::optional<nlohmann::ordered_json> getABDictionary();
  /// Makes the map the ad rules: its text becomes the last-set text and the record is read from it.
  static void setABData(const nlohmann::ordered_json& map);

  void OnCreate();
  void OnFrame();

 private:
  friend class SaveTool;

  static void UsePaths(const std::string& dataFolder);
  static void Load();
  static void Save();
  static void Delete();

  static std::string filePathSaveData;
  static std::string filePathABData;
  static std::string filePathLevelRecords;
  static std::optional<std::string> jsonSaveData;
  static std::optional<std::string> jsonABData;
  /// The file existed but could not be read: this run leaves it untouched.
  static bool saveDataHeld;
  static bool abDataHeld;
};

}  // namespace rubble
