#include "app/web/BrowserPlay.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "app/PlayStageLog.h"
#include "app/desktop/DesktopView.h"
#include "app/desktop/PointerInput.h"
#include "app/web/SaveSync.h"
#include "app/web/Vibration.h"

namespace rubble::web {
namespace {

// A frame that took longer (a slow phone, a tab brought back) plays in slow motion rather than
// as one big step of the physics.
constexpr double kLongestFrameSeconds = 1.0 / 20.0;

/// The run while the page plays it: lives until the page closes.
struct LiveRun {
  LiveRun(BrowserRun owned, desktop::HapticsOutput haptics)
      : run(std::move(owned)),
        view(*run.engine, true, EdgeSmoothing::Auto, haptics),
        pointer(run.window->Width(), run.window->Height()),
        stages(*run.engine),
        saves(run.engine->DataFolder()),
        lastFrameMs(emscripten_get_now()) {}

  BrowserRun run;
  desktop::DesktopView view;
  desktop::PointerInput pointer;
  PlayStageLog stages;
  SaveSync saves;
  double lastFrameMs;
};

void PumpEvents(LiveRun& live) {
  Engine& engine = *live.run.engine;
  CanvasWindow& window = *live.run.window;
  bool resized = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    resized |= window.Handle(event);
    live.pointer.Handle(event);
  }
  if (resized) {
    engine.SetScreenSize(window.Width(), window.Height());
    live.pointer.SetSize(window.Width(), window.Height());
    engine.GetLog().Info("Canvas now " + std::to_string(window.Width()) + "x" + std::to_string(window.Height()));
  }
}

void RunOneFrame(void* argument) {
  auto& live = *static_cast<LiveRun*>(argument);
  Engine& engine = *live.run.engine;
  CanvasWindow& window = *live.run.window;
  const CommandLine& cl = live.run.commandLine;
  if (cl.frames && engine.GetTime().FrameCount() >= *cl.frames) {
    emscripten_cancel_main_loop();
    return;
  }
  double now = emscripten_get_now();
  double frameSeconds = std::min((now - live.lastFrameMs) / 1000.0, kLongestFrameSeconds);
  live.lastFrameMs = now;

  PumpEvents(live);
  std::vector<TouchReport> touches =
      live.view.RouteTouches(live.pointer.TakeFrameReports(), window.Width(), window.Height());
  long frame = engine.GetTime().FrameCount() + 1;
  if (live.run.script) {
    // A script replays a play frame by frame, as it ran headless.
    std::vector<TouchReport> scripted = live.run.script->ReportsFor(frame);
    touches.insert(touches.end(), scripted.begin(), scripted.end());
    frameSeconds = cl.frameSeconds;
  }
  engine.RunFrame(frameSeconds, touches);
  live.stages.AfterFrame();
  live.saves.AfterFrame();
  live.view.Draw(window.Width(), window.Height());
  window.Swap();
}

}  // namespace

int PlayInBrowser(BrowserRun run) {
  Engine& engine = *run.engine;
  LiveRun* live = nullptr;
  const desktop::HapticsOutput haptics =
      HasVibration() ? desktop::HapticsOutput::Vibration : desktop::HapticsOutput::SidePulses;
  try {
    // Never freed: the page's frames use it until the tab closes.
    live = new LiveRun(std::move(run), haptics);
  } catch (const std::runtime_error& e) {
    std::cerr << "rubble: " << e.what() << "\n";
    return 1;
  }
  if (!live->view.FontProblem().empty()) engine.GetLog().Info(live->view.FontProblem());
  if (haptics == desktop::HapticsOutput::Vibration) {
    engine.GetHaptics().AddListener(Vibrate);
    engine.GetLog().Info("Haptics play through the browser's vibration");
  } else {
    engine.GetLog().Info("Haptics show at the screen's sides: this browser has no vibration");
  }
  // The browser's own frame callback, at the screen's rate; this returns without waiting.
  emscripten_set_main_loop_arg(RunOneFrame, live, 0, false);
  return 0;
}

}  // namespace rubble::web
