#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/input/Input.h"

namespace rubble::desktop {

/// Turns SDL's mouse and finger events into the engine's touch reports: the left mouse button is
/// touch 0, each finger on a touch screen takes the lowest free id from 1. Positions are pixels
/// with y upward. SDL echoes touches as mouse events and (with its hint) the mouse as touches;
/// those echoes are dropped so that no press counts twice.
class PointerInput {
 public:
  /// `width` and `height`: the window's size in pixels, which finger positions are scaled to.
  PointerInput(int width, int height) : width_(width), height_(height) {}
  /// After the window was resized: later events map to the new size; a press in progress goes on.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  void Handle(const SDL_Event& event);
  /// The reports for the frame about to run. A press and a release of one finger between two
  /// frames are split over two frames, so that the game sees the press.
  std::vector<TouchReport> TakeFrameReports();

 private:
  void Add(TouchReport report);
  int FingerIdFor(SDL_FingerID finger, bool claim);

  int width_, height_;
  bool mouseHeld_ = false;
  std::map<SDL_FingerID, int> fingers_;
  std::deque<std::vector<TouchReport>> frames_;
};

}  // namespace rubble::desktop
