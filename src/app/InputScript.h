#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/Input.h"

namespace rubble {

/// Scripted touches for a headless run: one JSON object a line,
///   {"frame": 12, "touch": 0, "phase": "began", "x": 540, "y": 400}
/// with the phases began, moved, ended and cancelled, in screen pixels with y upward. Frames count
/// from 1, the first frame of the run.
class InputScript {
 public:
  /// Far above any real script (a level's winning script is a few kilobytes).
  static constexpr size_t MaxFileBytes = size_t{16} << 20;

  /// The script, or a one-line reason why it is bad.
  static std::variant<InputScript, std::string> Read(const std::filesystem::path& file);
  static std::variant<InputScript, std::string> Parse(const std::string& text, const std::string& name);

  /// What the script reports for this frame (nothing for most frames).
  const std::vector<TouchReport>& ReportsFor(long frame) const;

 private:
  std::map<long, std::vector<TouchReport>> frames_;
};

}  // namespace rubble
