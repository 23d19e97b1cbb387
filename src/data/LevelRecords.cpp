/*
 * Holds star and chest records in memory and mirrors them to one JSON file. Load empties the
 * records, sets the path and fills them from the file. RecordStars and MarkChestTaken change them
 * and, when something really changed, have Save rewrite the whole file from ToJson. Records
 * changed while no path is set stay in memory, and the next Load drops them.
 */
#include "data/LevelRecords.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/io/Files.h"
#include "platform/runtime/Log.h"

namespace rubble {
namespace {

constexpr int kMaxStars = 3;

/// A level number written as a JSON key; none for anything but a whole number above 0.
std::optional<int> LevelOfKey(const std::string& key) {
  int level = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
  // The parse stops at the first character it can't use, so the test of `end` is what refuses
  // "12a"; a number too large for an int is refused through `ec`.
  if (ec != std::errc() || end != key.data() + key.size() || level < 1) return std::nullopt;
  return level;
}

}  // namespace

void LevelRecords::Load(const std::string& path, Log& log) {
  Clear();
  // Set before the existence test, so that the first record can create a file that isn't there
  // yet.
  path_ = path;
  if (!files::Exists(path)) return;
  std::string error;
  std::optional<std::string> text = files::ReadAllText(path, error);
  if (text) {
    // With exceptions off, a syntax error gives a discarded value, which is no object and so falls
    // through to the error report.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object()) {
      // A hand-edited or older file loses only the entries that make no sense.
      if (auto stars = j.find("stars"); stars != j.end() && stars->is_object()) {
        for (auto& [key, value] : stars->items()) {
          std::optional<int> level = LevelOfKey(key);
          if (!level || !value.is_number_integer()) continue;
          int count = value.get<int>();
          if (count >= 1 && count <= kMaxStars) bestStars_[*level] = count;
        }
      }
      if (auto chests = j.find("chests"); chests != j.end() && chests->is_array()) {
        for (const nlohmann::json& level : *chests)
          if (level.is_number_integer() && level.get<int>() >= 1) chests_.insert(level.get<int>());
      }
      return;
    }
    error = j.is_discarded() ? "the text is not valid JSON" : "the JSON is not an object";
  }
  log.Error("Failed to read JSON at filePath: " + path);
  log.Error(error);
  // Kept aside, so that stars won before can be recovered by hand; the next record writes anew.
  files::CopyOver(path, path + ".unreadable");
}

void LevelRecords::Clear() {
  path_.clear();
  bestStars_.clear();
  chests_.clear();
}

int LevelRecords::BestStars(int level) const {
  auto found = bestStars_.find(level);
  return found == bestStars_.end() ? 0 : found->second;
}

void LevelRecords::RecordStars(int level, int stars, Log& log) {
  // An unrecorded level reads as 0, so a first win passes. After 2 stars, another 2 or a 1 changes
  // nothing and writes nothing.
  if (level < 1 || stars < 1 || stars > kMaxStars || stars <= BestStars(level)) return;
  bestStars_[level] = stars;
  Save(log);
}

void LevelRecords::MarkChestTaken(int level, Log& log) {
  if (level < 1 || !chests_.insert(level).second) return;
  Save(log);
}

std::string LevelRecords::ToJson() const {
  // Keeps insertion order: level 2 is written before level 10, where sorted text keys would put
  // "10" first.
  nlohmann::ordered_json j;
  j["stars"] = nlohmann::ordered_json::object();
  for (auto [level, stars] : bestStars_)
    j["stars"][std::to_string(level)] = stars;
  j["chests"] = nlohmann::ordered_json::array();
  for (int level : chests_)
    j["chests"].push_back(level);
  return j.dump();
}

void LevelRecords::Save(Log& log) const {
  if (path_.empty()) return;
  std::string error;
  // The records stay in memory after a failed write, so the next change tries the whole set again.
  if (!files::WriteAllText(path_, ToJson(), error)) log.Error("Unable to save stars!\nException: " + error);
}

}  // namespace rubble
