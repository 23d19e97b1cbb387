#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/runtime/Engine.h"

namespace rubble {

/// One run of the game as the command line asks for it: sets up the engine, its log and event
/// sinks, runs the frames, and writes the state dump at the end.
class Game {
 public:
  /// The exit status of the run; bad arguments or content give 2 with a one-line reason.
  static int Run(const CommandLine& commandLine);

  /// Set from a signal handler: the run ends after the current frame, as if its frames ran out.
  static std::atomic<bool> stopRequested;
};

/// The data folder a run uses when none is given: $XDG_DATA_HOME/rubble or ~/.local/share/rubble.
std::optional<std::filesystem::path> DefaultDataFolder();
/// The content folder built with the game.
std::filesystem::path DefaultContentFolder();

}  // namespace rubble
