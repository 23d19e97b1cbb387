#pragma once

#include <filesystem>
#include <string>

namespace rubble::web {

/// Keeps the data folder's files ("Save.Data", "AB.Data", "Stars.Data", the preferences, the
/// analytics) in the browser's storage. The folder lives in memory, loaded from the storage
/// before the game starts; after each frame in which the game wrote, replaced or deleted a file
/// there, the page copies the folder back, so a closed tab loses nothing the game had saved.
class SaveSync {
 public:
  explicit SaveSync(std::filesystem::path folder);
  /// Looks at the folder after a frame; starts a copy to the storage when it changed.
  void AfterFrame();

  /// The names, sizes and times of the folder's files, in one text; equal texts, equal folders.
  static std::string Signature(const std::filesystem::path& folder);

 private:
  std::filesystem::path folder_;
  std::string signature_;
};

}  // namespace rubble::web
