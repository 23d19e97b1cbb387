/*
 * Asks the X server directly for the window's present size, and gives nothing under other video
 * drivers or when a query fails.
 */
#include "app/desktop/NativeWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace rubble::desktop {

std::optional<PixelSize> NativeWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return std::nullopt;
  return PixelSize{attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace rubble::desktop
