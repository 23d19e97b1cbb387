#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/desktop/AdCard.h"
#include "app/desktop/EdgeSmoothing.h"
#include "app/desktop/HapticPulses.h"
#include "app/desktop/OffscreenFrame.h"
#include "app/desktop/PlayArea.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"
#include "platform/runtime/Engine.h"

namespace rubble::desktop {

/// Where the game's haptics reach the player: drawn as pulses at the screen's sides where the machine
/// has nothing to play them on, or left to the machine's own vibration (then nothing is drawn).
enum class HapticsOutput { SidePulses, Vibration };

/// Everything a frame in the window shows: the scene, the UI canvases, and over them what the
/// desktop stands in for. The kit's full-screen ad is a card with a close button, its banner a
/// strip at the bottom; each haptic the game plays shows as a short pulse at the screen's sides,
/// unless the machine vibrates for it.
/// Needs its GL context current from construction to destruction, and the engine to outlive it.
class DesktopView {
 public:
  /// Builds the renderers, chooses how the shapes' outlines are smoothed (and logs it), and starts
  /// listening to the engine's haptics where they are drawn; throws std::runtime_error when a
  /// shader does not compile.
  DesktopView(Engine& engine, bool gles, EdgeSmoothing edges = EdgeSmoothing::Auto,
              HapticsOutput haptics = HapticsOutput::SidePulses);

  /// Why texts are not drawn, or empty when they are.
  const std::string& FontProblem() const { return ui_.FontProblem(); }

  /// The player's own touches for the next frame, in the pixels of the game's `width` x `height`
  /// area, before the game gets them: while an ad card shows the card takes them, and a tap on its
  /// close button closes the ad through the kit (its callbacks run at once). Returns the touches
  /// the game gets.
  std::vector<TouchReport> RouteTouches(const std::vector<TouchReport>& live, int width, int height);

  /// Works out what the next Draw of a `windowWidth` by `windowHeight` window shows of the frame the
  /// engine has just run, without waiting for the driver: the frame before may still be drawing.
  void Prepare(int windowWidth, int windowHeight);
  /// Draws the frame the engine has just run into the window's framebuffer, `windowWidth` by
  /// `windowHeight`: the game in its PlayArea, and a backdrop around it where it leaves room.
  void Draw(int windowWidth, int windowHeight);

 private:
  void DrawGame(int width, int height);
  void DrawBackdrop(const PlayArea& area, int windowWidth, int windowHeight);
  void DrawBanner(int width, int height);
  void DrawAdCard(PublisherKit::AdKind kind, int width, int height);
  void DrawPulses(int width, int height);

  Engine& engine_;
  SceneRenderer scene_;
  UiRenderer ui_;
  /// Where the scene is drawn when its outlines are smoothed.
  std::unique_ptr<EdgeSmoother> smoother_;
  // Shared with the engine's haptics listener, which may outlive this view.
  std::shared_ptr<HapticPulses> pulses_ = std::make_shared<HapticPulses>();
  AdTouchGate gate_;
  // Where the game is drawn when the window is wider than the game.
  OffscreenFrame column_;
};

}  // namespace rubble::desktop
