/*
 * Opens the page's canvas through SDL with a GLES 3.0 context and tracks its drawing size in
 * pixels. Open measures the canvas, sets the context attributes, then creates window and context;
 * resize events later lead back to the same size reading.
 */
#include "app/web/CanvasWindow.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cmath>

namespace rubble::web {

std::variant<std::unique_ptr<CanvasWindow>, std::string> CanvasWindow::Open(int width, int height,
                                                                            bool /*allowInvisible*/) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
  // CSS sizes can be fractional and are rounded, 411.4 to 411. A canvas measured below one pixel
  // either way leaves the caller's size in place.
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS && cssWidth >= 1 &&
      cssHeight >= 1) {
    width = static_cast<int>(std::lround(cssWidth));
    height = static_cast<int>(std::lround(cssHeight));
  }
  // SDL applies these attributes when the window and context are created, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  std::unique_ptr<CanvasWindow> w(new CanvasWindow());
  // Resizable: the page's style decides the size, and SDL follows it when the page changes.
  w->window_ = SDL_CreateWindow("Rubble", 0, 0, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // From here on an early return destroys the half-built object, whose destructor releases
  // whatever exists.
  if (!w->window_) return std::string("no canvas: ") + SDL_GetError();
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return std::string("no WebGL 2: ") + SDL_GetError();
  w->ReadSize();
  return w;
}

CanvasWindow::~CanvasWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CanvasWindow::Handle(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT ||
      (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED))
    return false;
  // SDL can send both event kinds for one resize; comparing against the old size makes the second
  // report false.
  int width = width_, height = height_;
  ReadSize();
  return width != width_ || height != height_;
}

void CanvasWindow::ReadSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

std::string CanvasWindow::Description() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return "Canvas " + std::to_string(width_) + "x" + std::to_string(height_) + " at pixel ratio " +
         std::to_string(emscripten_get_device_pixel_ratio()).substr(0, 4) + ", " + (version ? version : "?");
}

}  // namespace rubble::web
