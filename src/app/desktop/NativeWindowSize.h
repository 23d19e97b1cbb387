#pragma once

#include <optional>

struct SDL_Window;

namespace rubble::desktop {

struct PixelSize {
  int width = 0, height = 0;
};

/// The window's size as the display server has it, where it can say (X11); nothing elsewhere. SDL
/// records a fullscreen window as the size of the screen as soon as it asks for it, but with no
/// window manager to carry the request out the window keeps its old size: drawing at the recorded
/// size would crop the picture to the window's lower-left part.
std::optional<PixelSize> NativeWindowSize(SDL_Window* window);

}  // namespace rubble::desktop
