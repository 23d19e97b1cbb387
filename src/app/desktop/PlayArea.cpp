#include "app/desktop/PlayArea.h"

#include <algorithm>

namespace rubble::desktop {
namespace {

// The phones the layout is made for: 1080 by 1920.
constexpr int kShapeWidth = 9, kShapeHeight = 16;

}  // namespace

PlayArea PlayArea::In(int windowWidth, int windowHeight) {
  int width = std::max(windowWidth, 1), height = std::max(windowHeight, 1);
  // Rounded up, so that a window of exactly the phones' shape is never trimmed by a pixel.
  int portraitWidth = std::max((height * kShapeWidth + kShapeHeight - 1) / kShapeHeight, 1);
  if (width <= portraitWidth) return {0, 0, width, height};
  return {(width - portraitWidth) / 2, 0, portraitWidth, height};
}

std::string PlayArea::Placement(int windowWidth, int windowHeight) const {
  if (Fills(windowWidth, windowHeight)) return "";
  return "the game " + std::to_string(width) + "x" + std::to_string(height) + " in its middle from x " +
         std::to_string(x);
}

std::vector<TouchReport> PlayArea::ToGame(std::vector<TouchReport> touches) const {
  for (TouchReport& touch : touches)
    touch.position = ToGame(touch.position);
  return touches;
}

}  // namespace rubble::desktop
