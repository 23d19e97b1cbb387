#pragma once

#include <epoxy/gl.h>

#include "app/desktop/GlProgram.h"
#include "platform/core/World.h"

namespace rubble::desktop {

/// Draws the UI canvases over the scene: each plain image (no sprite) as a rectangle of its colour
/// over the part its fill shows, in the canvases' draw order. Texts and sprite images are not
/// drawn yet. Needs its
/// GL context current from construction to destruction.
class UiRenderer {
 public:
  explicit UiRenderer(bool gles);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws into the current framebuffer, `width` by `height` pixels, over what is there.
  void Draw(const World& world, int width, int height);

 private:
  GlProgram flat_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
};

}  // namespace rubble::desktop
