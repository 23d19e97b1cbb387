/*
 * Formats analytics events as JSON lines, appends them to an optional file and then calls the
 * listeners in the order they were added.
 */
#include "platform/kit/EventLogger.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rubble {

void EventParams::Set(std::string key, std::string value) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.first == key; });
  if (it != items_.end()) {
    it->second = std::move(value);
  } else {
    items_.emplace_back(std::move(key), std::move(value));
  }
}

const std::string* EventParams::Find(std::string_view key) const {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.first == key; });
  return it == items_.end() ? nullptr : &it->second;
}

EventLogger::EventLogger(const std::filesystem::path& file) {
  // Appending keeps the events of earlier runs, and binary mode keeps each line end a single '\n'.
  if (!file.empty()) file_.open(file, std::ios::app | std::ios::binary);
}

void EventLogger::LogEvent(const std::string& name, const EventParams& params) {
  if (file_.is_open()) {
    file_ << ToJsonLine(name, params) << '\n';
    // Flushed per event, so that lines already logged are not lost in the stream's buffer if the
    // game crashes.
    file_.flush();
  }
  for (const Listener& listener : listeners_)
    listener(name, params);
}

std::string EventLogger::ToJsonLine(const std::string& name, const EventParams& params) {
  // dump() adds the quotes and escapes line breaks, which keeps an event on one line.
  auto quoted = [](const std::string& text) { return nlohmann::json(text).dump(); };
  // Put together by hand because a default nlohmann::json object would sort the parameters by key.
  std::string line = "{\"event\": " + quoted(name) + ", \"params\": {";
  bool first = true;
  for (const auto& [key, value] : params.Items()) {
    if (!first) line += ", ";
    first = false;
    line += quoted(key) + ": " + quoted(value);
  }
  line += "}}";
  return line;
}

}  // namespace rubble
