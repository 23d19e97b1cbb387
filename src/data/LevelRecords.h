#pragma once

#include <map>
#include <set>
#include <string>

namespace rubble {

class Log;

/// The best stars won in each level and the levels whose reward chest has been taken, kept in a
/// file of their own ("Stars.Data") beside the save so that the save record and its bytes never
/// change. One compact JSON object: {"stars":{"1":3,"2":2},"chests":[5]}.
class LevelRecords {
 public:
  /// The file that `Load` reads and every change rewrites, in the given data folder.
  static std::string FilePath(const std::string& dataFolder) { return dataFolder + "/Stars.Data"; }

  /// Reads the file at `path` leniently: members and entries it cannot use are skipped. A file
  /// that is not a JSON object is copied aside (".unreadable") and the records start empty.
  void Load(const std::string& path, Log& log);
  /// Forgets every record and the file's path (nothing is written until the next Load).
  void Clear();

  /// The most stars won in `level`, 0 when it was never won.
  int BestStars(int level) const;
  /// Keeps `stars` (one to three) as the best of `level` when it beats it, and writes the file.
  void RecordStars(int level, int stars, Log& log);

  bool ChestTaken(int level) const { return chests_.count(level) != 0; }
  void MarkChestTaken(int level, Log& log);

  /// The compact JSON the file holds.
  std::string ToJson() const;

 private:
  void Save(Log& log) const;

  std::string path_;
  std::map<int, int> bestStars_;
  std::set<int> chests_;
};

}  // namespace rubble
