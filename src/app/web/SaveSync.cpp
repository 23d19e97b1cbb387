/*
 * Detects changes in the data folder by comparing a text fingerprint of it after each frame with
 * the last one seen. On a difference the new fingerprint is kept before the page is told, so one
 * change is announced once.
 */
#include "app/web/SaveSync.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace rubble::web {

SaveSync::SaveSync(std::filesystem::path folder) : folder_(std::move(folder)), signature_(Signature(folder_)) {}

void SaveSync::AfterFrame() {
  std::string now = Signature(folder_);
  if (now == signature_) return;
  signature_ = std::move(now);
  // The page owns the storage (see rubble-page.js); it coalesces copies that overlap.
  EM_ASM({
    if (Module.rubbleSaveChanged) Module.rubbleSaveChanged();
  });
}

std::string SaveSync::Signature(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code statError;
    auto size = entry.is_regular_file(statError) ? entry.file_size(statError) : 0;
    long long time =
        std::chrono::duration_cast<std::chrono::microseconds>(entry.last_write_time(statError).time_since_epoch())
            .count();
    entries.push_back(entry.path().filename().string() + " " + std::to_string(size) + " " + std::to_string(time));
  }
  // Directory iteration has no set order; without sorting, an unchanged folder could give a
  // different text. Subfolders are listed with size 0 and not entered.
  std::sort(entries.begin(), entries.end());
  std::string signature;
  for (const std::string& line : entries)
    signature += line + "\n";
  return signature;
}

}  // namespace rubble::web
