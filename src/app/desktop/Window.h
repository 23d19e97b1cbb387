#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <variant>

namespace rubble::desktop {

/// The game's window with its GL context current: OpenGL 3.3 core where the driver has it,
/// GLES 3.0 otherwise. Owns SDL's video subsystem for its lifetime.
class Window {
 public:
  /// Opens a `width` x `height` window, or says in a few words why there is none. A driver that
  /// shows nothing (offscreen, dummy) counts as no display unless `allowInvisible`, which a run
  /// that only wants a screenshot asks for.
  static std::variant<std::unique_ptr<Window>, std::string> Open(int width, int height, bool allowInvisible);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The size of the framebuffer in pixels; it changes as the player resizes the window.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsGles() const { return gles_; }
  /// Whether a person can see it: false under the offscreen driver.
  bool IsVisible() const { return visible_; }
  /// One line for the log: size, video driver, GL version and vsync.
  std::string Description() const;

  void Swap() { SDL_GL_SwapWindow(window_); }

  /// Takes the window's own events: F11 toggles fullscreen.
  void Handle(const SDL_Event& event);
  /// Reads the framebuffer's size again; true when it changed. Called once a frame, after the
  /// events: a fullscreen switch or a resize is carried out by the display server in its own time,
  /// frames later, and not every system says so with an event.
  bool RefreshSize();
  bool IsFullscreen() const;

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool gles_ = false, visible_ = true, vsync_ = false;
};

}  // namespace rubble::desktop
