#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector.h"

namespace rubble::desktop {

/// Where the game is drawn in its window, in pixels from the lower-left corner. The game is laid
/// out for portrait phones: a window wider than that shape (a landscape window, a fullscreen
/// monitor) shows it as a portrait column in the middle with a backdrop at the sides, so that the
/// HUD never grows over the play; a window of the phones' shape or narrower is all game.
struct PlayArea {
  int x = 0, y = 0, width = 0, height = 0;

  /// The area for a window of `windowWidth` x `windowHeight` pixels.
  static PlayArea In(int windowWidth, int windowHeight);

  bool Fills(int windowWidth, int windowHeight) const {
    return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
  }
  /// For the log: where the game is drawn ("the game 405x720 in its middle from x 437"), or empty
  /// when it fills the window. Whoever drives the window from outside adds that x to the game's pixels.
  std::string Placement(int windowWidth, int windowHeight) const;
  /// A pixel of the window as a pixel of the game; outside the area it lies beyond the game's edges.
  Vector2 ToGame(Vector2 windowPixel) const {
    return {windowPixel.x - static_cast<float>(x), windowPixel.y - static_cast<float>(y)};
  }
  /// The player's touches, from window pixels to the game's.
  std::vector<TouchReport> ToGame(std::vector<TouchReport> touches) const;
};

}  // namespace rubble::desktop
