#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace rubble {

class Log;

/// Key-value preferences that outlive the run, kept as one JSON object in a file of the data
/// folder and written through whenever a value changes.
class Preferences {
 public:
  Preferences(std::filesystem::path file, Log& log);

  bool HasKey(const std::string& key) const { return values_.contains(key); }
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, const std::string& value);
  void DeleteAll();

 private:
  void Write();

  std::filesystem::path file_;
  Log* log_;
  std::map<std::string, std::string> values_;
};

}  // namespace rubble
