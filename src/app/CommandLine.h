#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace rubble {

/// The game's command line. A contract: tests and tools depend on it.
/// How the outlines of the shapes in a window are smoothed (--aa): as suits the renderer,
/// multisampled whatever it costs, by the edge filter, or not at all.
enum class EdgeSmoothing { Auto, Multisample, Filter, Off };

struct CommandLine {
  bool headless = false;
  bool deleteSave = false;
  bool help = false;
  std::optional<std::filesystem::path> dataFolder;
  std::optional<std::filesystem::path> contentFolder;
  std::optional<long> frames;
  double frameSeconds = 1.0 / 60.0;
  std::optional<uint64_t> seed;
  std::optional<std::filesystem::path> inputScript;
  int screenWidth = 1080;
  int screenHeight = 1920;
  /// Whether --screen set the size; a window without it opens at its own default.
  bool screenGiven = false;
  /// A PNG of the last frame, from a window, written when the run ends.
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> stateOut;
  std::optional<std::filesystem::path> logFile;
  /// Headless only: a line a frame of every body's exact state and the random streams'.
  std::optional<std::filesystem::path> traceFile;
  /// The local publisher kit's settings (remote variables, delays, shares, consent).
  std::optional<std::filesystem::path> kitFile;
  EdgeSmoothing edges = EdgeSmoothing::Auto;
};

/// The parsed command line, or a one-line reason why it is bad.
std::variant<CommandLine, std::string> ParseCommandLine(int argc, const char* const argv[]);

extern const char* const kUsage;

}  // namespace rubble
