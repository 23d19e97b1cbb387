#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rubble {

/// An analytics event's parameters: text keys to text values, in the order they were first set.
/// Setting a key again replaces its value in place.
class EventParams {
 public:
  void Set(std::string key, std::string value);
  const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
  /// The value of `key`, or nullptr.
  const std::string* Find(std::string_view key) const;

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

/// The publisher kit's event logger. The local kit appends each event as one JSON line to a file
/// in the data folder and tells its listeners.
class EventLogger {
 public:
  using Listener = std::function<void(const std::string& name, const EventParams& params)>;

  /// With an empty path, events go to the listeners only.
  explicit EventLogger(const std::filesystem::path& file = {});
  void LogEvent(const std::string& name, const EventParams& params);
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  /// {"event": "fbc_level_start", "params": {"level_start": "1", "level": "1"}}
  static std::string ToJsonLine(const std::string& name, const EventParams& params);

 private:
  std::ofstream file_;
  std::vector<Listener> listeners_;
};

}  // namespace rubble
