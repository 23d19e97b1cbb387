#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rubble::lab {

/// The lab's command line.
struct LabOptions {
  std::vector<int> levels;  // empty: every level of the build list
  int jobs = 0;             // 0: one per core
  bool check = false;
  bool help = false;
  std::optional<std::filesystem::path> pictures;
  int shots = 121;
  int plays = 48;
  uint64_t seed = 1;
  std::optional<std::filesystem::path> content;  // the content folder (default: the game's own)
  std::optional<std::filesystem::path> scripts;  // where the kept scripts are (default: the game's tests)
};

/// The options, or a one-line reason why the command line is bad.
std::variant<LabOptions, std::string> ParseLabOptions(int argc, const char* const argv[]);

/// What --help prints: the command line and what the lab measures.
extern const char* const kLabUsage;

}  // namespace rubble::lab
