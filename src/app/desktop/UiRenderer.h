#pragma once

#include "app/desktop/Gl.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/Font.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/SpriteArtAtlas.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {
class Image;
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
  /// The larger rectangles, in pixels, that Draw will cover with opaque colour: nothing drawn
  /// before it shows there. A panel over the level hides a good part of the screen.
  std::vector<UiRect> OpaqueRects(const World& world, int width, int height) const;

  /// The desktop's own shapes over the canvases, between BeginOverlay and EndOverlay, in pixels
  /// with y up: a named sprite (the plain white cell for an empty name) tinted by `color`, its
  /// border kept at the art's size for the screen, and one line of text `line` pixels high.
  void BeginOverlay(int width, int height);
  void OverlaySprite(std::string_view sprite, const UiRect& r, const Color& color);
  void OverlayText(std::string_view text, const UiRect& box, float line, TextAlignment alignment, const Color& color);
  void EndOverlay();

  /// One piece of a line of text: a character, or a sprite of the text's sheet.
  struct Piece {
    char32_t character = 0;
    int sprite = -1;
  };

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };

  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  /// Lines of pieces set `line` pixels high in the box as `alignment` places them.
  void DrawPieces(const std::vector<std::vector<Piece>>& lines, const UiRect& box, float line, TextAlignment alignment,
                  const Color& c, std::string_view spriteSheet);
  /// Sets up the program and state for pixels with y up; End draws what is queued and restores.
  void Begin(int width, int height);
  void End();
  /// Queues one rectangle of a texture; a change of texture first draws what is queued. Texture 0
  /// is the plain colour.
  void Quad(GLuint texture, const UiRect& r, float u0, float v0, float u1, float v1, const Color& c);
  /// Queues a rectangle of `region` of the sprite atlas: a plain rectangle takes no texture.
  void SpriteQuad(const SpriteAtlas::Region& region, const UiRect& r, float u1, const Color& c);
  /// The picture over the rectangle with its edges kept `border` pixels wide.
  void SlicedQuad(const SpriteAtlas::Region& region, const UiRect& r, float border, const Color& c);
  void Flush();

  /// Textured, and plain: a software renderer samples a texture at a cost even where it is one
  /// colour, and the plain rectangles (the dimming behind a panel) can cover the whole screen.
  GlProgram program_, plainProgram_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
  SpriteAtlas atlas_;
  std::unique_ptr<Font> font_;
  std::string fontProblem_;
  std::vector<Vertex> queued_;
  GLuint queuedTexture_ = 0;
  float overlayScale_ = 1;
};

}  // namespace rubble::desktop
