#include "app/desktop/DesktopLoop.h"

#include <epoxy/gl.h>

#include <iostream>
#include <stdexcept>

#include "app/desktop/FramePacer.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/PointerInput.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/UiRenderer.h"

namespace rubble::desktop {
namespace {

/// Empties SDL's queue into the pointer; false once the window was asked to close.
bool PumpEvents(PointerInput& pointer) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    pointer.Handle(event);
  }
  return open;
}

}  // namespace

int RunDesktop(Engine& engine, Window& window, const DesktopRun& run) {
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<UiRenderer> ui;
  try {
    renderer = std::make_unique<SceneRenderer>(window.IsGles());
    ui = std::make_unique<UiRenderer>(window.IsGles());
  } catch (const std::runtime_error& e) {
    std::cerr << "rubble: " << e.what() << "\n";
    return 1;
  }
  if (!ui->FontProblem().empty()) engine.GetLog().Info(ui->FontProblem());
  // Audio will open beside the renderer and be fed from the engine's audio sources each frame.
  PointerInput pointer(window.Width(), window.Height());
  FramePacer pacer(engine.GetTime().TargetFrameRate());
  FrameTimes frameTimes;
  // Nobody watches an invisible window: its frames run as fast as they can.
  bool paced = window.IsVisible();
  int status = 0;

  while (!(run.stopRequested && *run.stopRequested) && (!run.frames || engine.GetTime().FrameCount() < *run.frames)) {
    double frameSeconds = pacer.TakeFrameSeconds();
    FramePacer::Clock::time_point workStart = FramePacer::Clock::now();
    if (!PumpEvents(pointer)) break;
    std::vector<TouchReport> touches = pointer.TakeFrameReports();
    long frame = engine.GetTime().FrameCount() + 1;
    if (run.scriptedTouches) {
      std::vector<TouchReport> scripted = run.scriptedTouches(frame);
      touches.insert(touches.end(), scripted.begin(), scripted.end());
    }
    engine.RunFrame(run.fixedFrameSeconds.value_or(frameSeconds), touches);

    renderer->Draw(engine.GetWorld(), window.Width(), window.Height());
    ui->Draw(engine.GetWorld(), window.Width(), window.Height());
    bool last = run.frames && engine.GetTime().FrameCount() >= *run.frames;
    if (last && run.screenshot) {
      std::string error;
      if (!WriteScreenshot(*run.screenshot, window.Width(), window.Height(), error)) {
        std::cerr << "rubble: " << error << "\n";
        status = 1;
      }
    }
    window.Swap();
    // Without this the driver may still be drawing when the clock is read, and frames look cheap.
    if (!paced) glFinish();
    frameTimes.Add(std::chrono::duration<double>(FramePacer::Clock::now() - workStart).count());
    if (paced) {
      pacer.SetRate(engine.GetTime().TargetFrameRate());
      pacer.WaitForNextFrame();
    }
  }
  if (std::string summary = frameTimes.Summary(); !summary.empty()) engine.GetLog().Info("Frame time, " + summary);
  return status;
}

}  // namespace rubble::desktop
