#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <variant>

namespace rubble::web {

/// The page's canvas as the game's window, with a WebGL 2 context (GLES 3.0) current. The page's
/// style sizes the canvas; its pixels are that size times the device pixel ratio, so a
/// high-density phone screen is drawn at its own resolution. Owns SDL's video subsystem.
class CanvasWindow {
 public:
  /// Opens the canvas, or says why it cannot. The requested size is only used when the page's
  /// style does not size the canvas itself; `allowInvisible` has no meaning in a page.
  static std::variant<std::unique_ptr<CanvasWindow>, std::string> Open(int width, int height, bool allowInvisible);
  ~CanvasWindow();
  CanvasWindow(const CanvasWindow&) = delete;
  CanvasWindow& operator=(const CanvasWindow&) = delete;

  /// The drawing buffer's size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// One line for the log: size, pixel ratio and the WebGL version.
  std::string Description() const;

  void Swap() { SDL_GL_SwapWindow(window_); }
  /// Reads a new size after the page was resized, rotated or made fullscreen; true when it changed.
  bool Handle(const SDL_Event& event);

 private:
  CanvasWindow() = default;
  void ReadSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace rubble::web
