#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rubble {

class Engine;

/// A maintainer's record of a headless run, for finding the first frame where two machines part:
/// one JSON line a frame with the exact bits of every body's position, rotation and velocities, of
/// the main camera's pose and field of view, and a fingerprint of each random stream. Reading it
/// changes nothing in the run.
class FrameTrace {
 public:
  /// Opens (truncates) the file, or returns the reason it cannot.
  static std::variant<FrameTrace, std::string> Open(const std::filesystem::path& file);

  /// Writes the line for the frame just run.
  void Write(Engine& engine);

 private:
  explicit FrameTrace(std::unique_ptr<std::ofstream> out) : out_(std::move(out)) {}
  std::unique_ptr<std::ofstream> out_;
};

/// The trace line of the frame just run, without its line break.
std::string FrameTraceLine(Engine& engine);

}  // namespace rubble
