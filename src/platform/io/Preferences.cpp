/*
 * Keeps string pairs in a map that is filled from a JSON file once, at construction, and answers
 * reads from memory. Each change then rewrites the whole file from the map.
 */
#include "platform/io/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/runtime/Log.h"

namespace rubble {

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {
  if (!files::Exists(file_)) return;
  std::string error;
  auto text = files::ReadAllText(file_, error);
  // With exceptions off, bad JSON parses to a discarded value; neither that nor the null of a
  // failed read is an object, so one check covers both.
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    log_->Error("Preferences at " + file_.string() + " are unreadable; starting from none");
    return;
  }
  for (const auto& [key, value] : j.items()) {
    // Members that are not text are skipped, so the next Write drops them from the file.
    if (value.is_string()) values_[key] = value.get<std::string>();
  }
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Write();
}

void Preferences::DeleteAll() {
  values_.clear();
  Write();
}

void Preferences::Write() {
  nlohmann::json j = values_;
  std::string error;
  if (!files::WriteAllText(file_, j.dump(), error)) log_->Error("Could not save preferences: " + error);
}

}  // namespace rubble
