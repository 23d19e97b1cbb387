#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/desktop/Window.h"
#include "platform/runtime/Engine.h"

namespace rubble::desktop {

/// What a run in the window is asked to do.
struct DesktopRun {
  /// Stop after this many frames; without it the run lasts until the window closes.
  std::optional<long> frames;
  /// The frame time each frame reports, for a picture that comes out the same every run; without
  /// it each frame reports the real time it took.
  std::optional<double> fixedFrameSeconds;
  /// Where the last frame goes as a PNG when the run ends (its frames run out, the window closes,
  /// or a stop is requested), at the window's size then.
  std::optional<std::filesystem::path> screenshot;
  /// Touches a script adds to a frame, by frame number, on top of the mouse and fingers.
  std::function<std::vector<TouchReport>(long frame)> scriptedTouches;
  /// Called after each engine frame, before it is drawn.
  std::function<void()> afterFrame;
  /// How the shapes' outlines are smoothed.
  EdgeSmoothing edges = EdgeSmoothing::Auto;
  /// Set from outside (a signal) to end the run after the current frame.
  const std::atomic<bool>* stopRequested = nullptr;
};

/// Plays the started engine in the window: events to touches, one engine frame, the scene drawn,
/// paced to the engine's target frame rate (60 unless the game sets one). Returns 0, or 1 when
/// the screenshot could not be made.
int RunDesktop(Engine& engine, Window& window, const DesktopRun& run);

}  // namespace rubble::desktop
