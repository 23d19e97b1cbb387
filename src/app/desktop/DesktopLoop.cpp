#include "app/desktop/DesktopLoop.h"

#include <iostream>
#include <stdexcept>

#include "app/desktop/DesktopView.h"
#include "app/desktop/FrameHandover.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/PlayArea.h"
#include "app/desktop/PointerInput.h"
#include "app/desktop/Screenshot.h"

namespace rubble::desktop {
namespace {

/// Empties SDL's queue into the window and the pointer; false once the window was asked to close.
bool PumpEvents(Window& window, PointerInput& pointer, Engine& engine) {
  bool open = true;
  const bool wasFullscreen = window.IsFullscreen();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    window.Handle(event);
    pointer.Handle(event);
  }
  // Some systems give no size back on the way out of fullscreen (none does without a window
  // manager), so the switch itself counts as a change too.
  bool resized = window.RefreshSize() || window.IsFullscreen() != wasFullscreen;
  if (resized) {
    // Cameras and canvases read the engine's screen size, so the next frame is laid out for it.
    PlayArea area = PlayArea::In(window.Width(), window.Height());
    engine.SetScreenSize(area.width, area.height);
    pointer.SetSize(window.Width(), window.Height());
    std::string line = "Window now " + std::to_string(window.Width()) + "x" + std::to_string(window.Height()) +
                       (window.IsFullscreen() ? " (fullscreen)" : "");
    if (std::string placement = area.Placement(window.Width(), window.Height()); !placement.empty())
      line += ", " + placement;
    engine.GetLog().Info(line);
  }
  return open;
}

}  // namespace

int RunDesktop(Engine& engine, Window& window, const DesktopRun& run) {
  std::unique_ptr<DesktopView> view;
  try {
    view = std::make_unique<DesktopView>(engine, window.IsGles(), run.edges);
  } catch (const std::runtime_error& e) {
    std::cerr << "rubble: " << e.what() << "\n";
    return 1;
  }
  if (!view->FontProblem().empty()) engine.GetLog().Info(view->FontProblem());
  // Audio will open beside the renderer and be fed from the engine's audio sources each frame.
  PointerInput pointer(window.Width(), window.Height());
  FramePacer pacer(engine.GetTime().TargetFrameRate());
  FrameTimes frameTimes;
  // Nobody watches an invisible window: its frames run as fast as they can.
  bool paced = window.IsVisible();
  // Nor its frames before the last, when the last one's picture is all a run wants: drawing them
  // would only make a screenshot of a late frame slow to take.
  bool drawsEveryFrame = paced || !run.screenshot || !run.frames;
  FrameHandover handover(window);
  int status = 0;
  bool shot = false;
  auto draw = [&] { view->Draw(window.Width(), window.Height()); };
  auto screenshot = [&] {
    shot = true;
    std::string error;
    if (WriteScreenshot(*run.screenshot, window.Width(), window.Height(), error)) return 0;
    std::cerr << "rubble: " << error << "\n";
    return 1;
  };

  while (!(run.stopRequested && *run.stopRequested) && (!run.frames || engine.GetTime().FrameCount() < *run.frames)) {
    double frameSeconds = pacer.TakeFrameSeconds();
    FramePacer::Clock::time_point workStart = FramePacer::Clock::now();
    if (!PumpEvents(window, pointer, engine)) break;
    // A script replays a play as it ran headless, where no ad card takes touches.
    PlayArea area = PlayArea::In(window.Width(), window.Height());
    std::vector<TouchReport> touches =
        view->RouteTouches(area.ToGame(pointer.TakeFrameReports()), area.width, area.height);
    long frame = engine.GetTime().FrameCount() + 1;
    if (run.scriptedTouches) {
      std::vector<TouchReport> scripted = run.scriptedTouches(frame);
      touches.insert(touches.end(), scripted.begin(), scripted.end());
    }
    engine.RunFrame(run.fixedFrameSeconds.value_or(frameSeconds), touches);
    if (run.afterFrame) run.afterFrame();
    const bool last = run.frames && engine.GetTime().FrameCount() >= *run.frames;
    const bool drawn = drawsEveryFrame || last;
    // Worked out while the driver may still be drawing the picture before.
    if (drawn) view->Prepare(window.Width(), window.Height());
    handover.ShowWaiting();

    if (drawn) {
      draw();
      if (last && run.screenshot) status = screenshot();
      handover.Hand();
    }
    if (drawsEveryFrame) frameTimes.Add(std::chrono::duration<double>(FramePacer::Clock::now() - workStart).count());
    if (paced) {
      pacer.SetRate(engine.GetTime().TargetFrameRate());
      pacer.WaitForNextFrame();
    }
  }
  handover.ShowWaiting();
  // A run that ended early (closed, stopped) still shows how it ended: the frame is drawn again
  // as it stands, at the window's size now.
  if (run.screenshot && !shot) {
    draw();
    status = screenshot();
  }
  if (std::string summary = frameTimes.Summary(); !summary.empty()) engine.GetLog().Info("Frame time, " + summary);
  return status;
}

}  // namespace rubble::desktop
