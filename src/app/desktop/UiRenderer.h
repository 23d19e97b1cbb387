#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Font.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/SpriteArtAtlas.h"
#include "platform/core/World.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {
class Image;
class Text;
}  // namespace rubble

namespace rubble::desktop {

/// Draws the UI canvases over the scene in their draw order: images with their sprites tinted by
/// their colour over the part their fill shows, and texts with their inline sprites. World-space
/// canvases (labels over enemies) come first, where the main camera sees them. Needs its GL
/// context current from construction to destruction.
class UiRenderer {
 public:
  /// Paints the interface art and bakes the font; without the font, texts are not drawn.
  explicit UiRenderer(bool gles);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Why texts are not drawn, or empty when they are.
  const std::string& FontProblem() const { return fontProblem_; }

  /// Draws into the current framebuffer, `width` by `height` pixels, over what is there.
  void Draw(const World& world, int width, int height);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };

  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  /// Queues one rectangle of a texture; a change of texture first draws what is queued.
  void Quad(GLuint texture, const UiRect& r, float u0, float v0, float u1, float v1, const Color& c);
  /// The picture over the rectangle with its edges kept `border` pixels wide.
  void SlicedQuad(const SpriteAtlas::Region& region, const UiRect& r, float border, const Color& c);
  void Flush();

  GlProgram program_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
  SpriteAtlas atlas_;
  std::unique_ptr<Font> font_;
  std::string fontProblem_;
  std::vector<Vertex> queued_;
  GLuint queuedTexture_ = 0;
};

}  // namespace rubble::desktop
