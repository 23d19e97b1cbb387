#pragma once

#include <fstream>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/web/CanvasWindow.h"
#include "platform/runtime/Engine.h"

namespace rubble::web {

/// Everything a run in the page owns. The browser calls each frame after the run's setup has
/// returned, so nothing of it may live on that setup's stack.
struct BrowserRun {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<CanvasWindow> window;
  std::optional<InputScript> script;
  std::unique_ptr<std::ofstream> logFile;
  CommandLine commandLine;
};

/// Hands the started engine to the browser's per-frame callback and returns at once: 0 when
/// the frames are running, 1 when the renderer could not start. The run lasts as long as the page.
int PlayInBrowser(BrowserRun run);

}  // namespace rubble::web
