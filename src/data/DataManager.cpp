#include "data/DataManager.h"

#include "platform/io/Files.h"
#include "platform/reflect/RecordJson.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

SaveData DataManager::saveData = run_statics::FirstValue(DataManager::saveData);
ABData DataManager::abData = run_statics::FirstValue(DataManager::abData);
SessionData DataManager::sessionData = run_statics::FirstValue(DataManager::sessionData);
LevelRecords DataManager::levelRecords = run_statics::FirstValue(DataManager::levelRecords);
std::string DataManager::filePathSaveData = run_statics::FirstValue(DataManager::filePathSaveData);
std::string DataManager::filePathABData = run_statics::FirstValue(DataManager::filePathABData);
std::string DataManager::filePathLevelRecords = run_statics::FirstValue(DataManager::filePathLevelRecords);
std::optional<std::string> DataManager::jsonSaveData = run_statics::FirstValue(DataManager::jsonSaveData);
std::optional<std::string> DataManager::jsonABData = run_statics::FirstValue(DataManager::jsonABData);
bool DataManager::saveDataHeld = run_statics::FirstValue(DataManager::saveDataHeld, false);
bool DataManager::abDataHeld = run_statics::FirstValue(DataManager::abDataHeld, false);

namespace {

Log& TheLog() {
  return Engine::Current().GetLog();
}

/// Reads one record file over `record`. On failure it logs the two error lines and leaves the
/// record. A file that could not be read at all (permissions, a failing disk) may still hold a
/// player's progress: `held` is set so that this run never writes over it. A file that was read
/// but is garbled is copied beside itself, so the progress can be recovered by hand.
template <class Record>
void LoadRecord(const std::string& path, Record& record, bool& held) {
  held = false;
  if (!files::Exists(path)) return;
  std::string error;
  std::optional<std::string> text = files::ReadAllText(path, error);
  if (!text) {
    TheLog().Error("Failed to read JSON at filePath: " + path);
    TheLog().Error(error + "; the file is left as it is until the next start");
    held = true;
    return;
  }
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_object()) {
    Record loaded;
    ReadRecordJson(j, loaded);
    record = loaded;
    return;
  }
  error = j.is_discarded() ? "the text is not valid JSON" : "the JSON is not an object";
  TheLog().Error("Failed to read JSON at filePath: " + path);
  TheLog().Error(error);
  files::CopyOver(path, path + ".unreadable");
}

}  // namespace

void DataManager::UsePaths(const std::string& dataFolder) {
  filePathSaveData = dataFolder + "/Save.Data";
  filePathABData = dataFolder + "/AB.Data";
  filePathLevelRecords = LevelRecords::FilePath(dataFolder);
}

void DataManager::OnCreate() {
  UsePaths(GetEngine().DataFolder().string());
  Load();
}

void DataManager::Load() {
  LoadRecord(filePathSaveData, saveData, saveDataHeld);
  LoadRecord(filePathABData, abData, abDataHeld);
  Save();
  levelRecords.Load(filePathLevelRecords, TheLog());
}

void DataManager::Save() {
  // Both texts are taken before either file is written, so that a failed write is not tried
  // again every frame: the next attempt waits for the next change to either record.
  jsonSaveData = RecordToJson(saveData);
  jsonABData = RecordToJson(abData);
  std::string error;
  if ((saveDataHeld || files::WriteAllText(filePathSaveData, *jsonSaveData, error)) &&
      (abDataHeld || files::WriteAllText(filePathABData, *jsonABData, error))) {
    return;
  }
  TheLog().Error("Unable to save data!\nException: " + error);
}

void DataManager::OnFrame() {
  // Reused buffers: this runs every frame and should not allocate once warmed up.
  static std::string saveText, abText;
  saveText.clear();
  abText.clear();
  AppendRecordJson(saveData, saveText);
  AppendRecordJson(abData, abText);
  if (saveText != jsonSaveData || abText != jsonABData) Save();
}

void DataManager::Delete() {
  Engine::Current().GetPreferences().DeleteAll();
  Log& log = TheLog();
  if (files::Exists(filePathSaveData)) {
    files::Delete(filePathSaveData);
    log.Info("<color=green>SAVE FILE DELETED</color>");
  } else {
    log.Info("<color=yellow>SAVE FILE NOT FOUND</color>");
  }
  if (files::Exists(filePathABData)) {
    files::Delete(filePathABData);
    log.Info("<color=green>AB FILE DELETED</color>");
  } else {
    log.Info("<color=yellow>AB FILE NOT FOUND</color>");
  }
  files::Delete(filePathLevelRecords);
}

std::optional<nlohmann::ordered_json> DataManager::getABDictionary() {
  if (!jsonABData) return std::nullopt;
  nlohmann::ordered_json map = nlohmann::ordered_json::parse(*jsonABData, nullptr, false);
  if (!map.is_object()) return std::nullopt;
  return map;
}

void DataManager::setABData(const nlohmann::ordered_json& map) {
  jsonABData = map.dump();
  TheLog().Info("ABData to set: " + *jsonABData);
  ABData record;
  ReadRecordJson(nlohmann::json::parse(*jsonABData), record);
  abData = record;
}

}  // namespace rubble
