/*
 * Turns UI graphics into coloured rectangles and draws them in batches that share a texture. Draw
 * and the overlay calls take the same path: Begin sets the projection and GL state, Quad queues
 * six vertices a rectangle, and Flush sends the queue when the texture changes or End is reached,
 * which keeps the drawing order. DrawImage and DrawText work out rectangle, colour and scale, then
 * hand over to SpriteQuad, SlicedQuad or DrawPieces. Texture 0 means plain colour and picks the
 * program without a texture lookup. Whatever queues rectangles must run between Begin and End,
 * because Flush relies on the buffer Begin binds.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/desktop/Mat4.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOrder.h"

namespace rubble::desktop {
namespace {

/// Textured and tinted; the textures hold premultiplied alpha, so the tint is premultiplied too.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Both factors are premultiplied, so the product is too, as the blend function set in Begin
// expects.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

constexpr const char* kPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// An inline sprite is one line high and square, with a little room after it.
constexpr float kSpriteAdvance = 1.1f;

// `rgba` must hold width * height * 4 bytes, as GL reads that many without being told the vector's
// size. The new texture is left bound.
GLuint MakeTexture(int width, int height, const std::vector<uint8_t>& rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The minifying filter below reads the smaller levels, so they have to be built, or the texture
  // would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

/// Pixels on screen per layout unit of the element: 1 on a screen-space canvas, less for a far
/// world-space label, and following any scale tween on the way.
float ScreenScale(const RectTransform& rect) {
  // A mirrored frame has a negative scale, hence the absolute value. Without a placement the 0
  // makes DrawText skip the text.
  std::optional<UiPlacement> placement = rect.Placement();
  return placement ? std::abs(placement->frame.scale.y) : 0;
}

using Piece = UiRenderer::Piece;

// Splits the runs at newlines, not at run ends, so a line can mix runs and sprites. There is at
// least one line, and a trailing newline adds an empty one that counts towards the block's height.
std::vector<std::vector<Piece>> Lines(const Text& text) {
  std::vector<std::vector<Piece>> lines(1);
  for (const TextRun& run : text.Runs()) {
    if (run.IsSprite()) {
      lines.back().push_back({0, run.sprite});
      continue;
    }
    for (char32_t c : Font::DecodeUtf8(run.text)) {
      if (c == U'\n')
        lines.emplace_back();
      else
        lines.back().push_back({c, -1});
    }
  }
  return lines;
}

}  // namespace

UiRenderer::UiRenderer(bool gles) : program_(gles, kVertex, kFragment), plainProgram_(gles, kVertex, kPlainFragment) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // The attribute pointers below record the buffer bound at that moment, so it has to be bound
  // before them. The locations 0, 1 and 2 match the vertex shader's.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  spriteTexture_ = MakeTexture(atlas_.Width(), atlas_.Height(), atlas_.Pixels());

  std::optional<std::filesystem::path> file = Font::FindDejaVuSans();
  if (!file) {
    fontProblem_ = "no DejaVu Sans font (fonts-dejavu-core), texts are not drawn";
    return;
  }
  font_ = Font::Load(*file, fontProblem_);
  // Leaves font_ null and fontTexture_ 0; DrawText and OverlayText check font_ before using
  // either.
  if (!font_) return;
  // White glyphs whose coverage is their alpha, premultiplied like the sprites.
  std::vector<uint8_t> rgba;
  rgba.reserve(font_->Atlas().size() * 4);
  for (uint8_t coverage : font_->Atlas())
    rgba.insert(rgba.end(), {coverage, coverage, coverage, coverage});
  fontTexture_ = MakeTexture(font_->AtlasSize(), font_->AtlasSize(), rgba);
}

UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &spriteTexture_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::Draw(const World& world, int width, int height) {
  Begin(width, height);
  for (Graphic* graphic : GraphicsInDrawOrder(world)) {
    // A graphic that is neither an image nor a text draws nothing.
    if (const auto* image = dynamic_cast<const Image*>(graphic))
      DrawImage(*image);
    else if (const auto* text = dynamic_cast<const Text*>(graphic))
      DrawText(*text);
  }
  End();
}

// Must follow DrawImage's geometry: a rectangle reported here but not fully covered there would
// leave a hole where the scene was skipped.
std::vector<UiRect> UiRenderer::OpaqueRects(const World& world, int width, int height) const {
  // Small ones would cost more to mark than they save.
  const float smallest = static_cast<float>(width) * static_cast<float>(height) / 40;
  std::vector<UiRect> rects;
  for (Graphic* graphic : GraphicsInDrawOrder(world)) {
    const auto* image = dynamic_cast<const Image*>(graphic);
    if (!image || !image->Rect() || image->DrawnColor().a < 1) continue;
    const SpriteAtlas::Region& region = atlas_.Sprite(image->sprite);
    if (!region.opaqueInside) continue;
    UiRect r = image->DrawnRect();
    // As DrawImage draws a sliced picture: its border a fixed number of pixels wide.
    const float border =
        std::min({region.slice * region.pixels * ScreenScale(*image->Rect()), r.Size().x / 2, r.Size().y / 2});
    // Rounds inward so that only whole covered pixels count: 10.3 to 50.7 becomes 11 to 50.
    r = {{std::ceil(r.min.x + border), std::ceil(r.min.y + border)},
         {std::floor(r.max.x - border), std::floor(r.max.y - border)}};
    // On a 1080 by 1920 screen the limit is 51840 pixels, a square of about 228 a side.
    if (r.Size().x > 0 && r.Size().y > 0 && r.Size().x * r.Size().y >= smallest) rects.push_back(r);
  }
  return rects;
}

// The shorter side sets the scale, whichever way the window lies: 1920 by 1080 gives 1, 1280 by
// 720 gives about 0.67.
void UiRenderer::BeginOverlay(int width, int height) {
  Begin(width, height);
  // The art is drawn for a phone's 1080 pixels across, as the canvases are laid out.
  overlayScale_ = static_cast<float>(std::min(width, height)) / 1080.0f;
}

void UiRenderer::OverlaySprite(std::string_view sprite, const UiRect& r, const Color& color) {
  if (color.a <= 0 || r.Size().x <= 0 || r.Size().y <= 0) return;
  const SpriteAtlas::Region& region = atlas_.Sprite(sprite);
  if (region.slice > 0) {
    SlicedQuad(region, r, region.slice * region.pixels * overlayScale_ * 2, color);
  } else {
    SpriteQuad(region, r, region.u1, color);
  }
}

void UiRenderer::SpriteQuad(const SpriteAtlas::Region& region, const UiRect& r, float u1, const Color& c) {
  // Compares addresses, not contents, so Sprite has to return references to regions the atlas
  // keeps. The plain program reads no texture, so the coordinates can be zeros.
  if (&region == &atlas_.Sprite("")) {
    Quad(0, r, 0, 0, 0, 0, c);
  } else {
    Quad(spriteTexture_, r, region.u0, region.v0, u1, region.v1, c);
  }
}

// Unlike Lines, this does not split at newlines: the characters all go on one line. None is a
// sprite, so the empty sheet name is not looked up.
void UiRenderer::OverlayText(std::string_view text, const UiRect& box, float line, TextAlignment alignment,
                             const Color& color) {
  if (!font_ || color.a <= 0 || line <= 0) return;
  std::vector<std::vector<Piece>> lines(1);
  for (char32_t c : Font::DecodeUtf8(text))
    lines.back().push_back({c, -1});
  DrawPieces(lines, box, line, alignment, color, {});
}

void UiRenderer::EndOverlay() {
  End();
}

void UiRenderer::Begin(int width, int height) {
  // Pixels with y upward, as the UI lays itself out, to clip space.
  Mat4 pixels;
  // Scaling by 2 / width and moving by -1 takes 0..width to -1..1: with a width of 800, x = 600
  // lands at 0.5.
  pixels.At(0, 0) = 2.0f / static_cast<float>(width);
  pixels.At(1, 1) = 2.0f / static_cast<float>(height);
  pixels.At(0, 3) = -1;
  pixels.At(1, 3) = -1;
  // A uniform belongs to the program in use, and Flush may pick either one, so both get the
  // matrix.
  plainProgram_.Use();
  glUniformMatrix4fv(plainProgram_.Uniform("uViewProjection"), 1, GL_FALSE, pixels.Data());
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, pixels.Data());
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The colours already carry their alpha, so the source factor is one; multiplying again would
  // darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

// The queue goes out first, while blending and the vertex array are still set.
void UiRenderer::End() {
  Flush();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void UiRenderer::DrawImage(const Image& image) {
  const RectTransform* rect = image.Rect();
  UiRect r = image.DrawnRect();
  Color c = image.DrawnColor();
  if (!rect || c.a <= 0 || r.Size().x <= 0 || r.Size().y <= 0) return;
  const SpriteAtlas::Region& region = atlas_.Sprite(image.sprite);
  if (region.slice > 0) {
    // A bar's fill keeps its round ends at any length.
    SlicedQuad(region, r, region.slice * region.pixels * ScreenScale(*rect), c);
    return;
  }
  // Only the filled part of the picture shows, not the whole picture squeezed into it.
  UiRect whole = rect->ScreenRect();
  // A 200 pixel bar drawn 50 wide shows 0.25 of its picture, from the left edge. A rectangle
  // without width counts as whole, which avoids dividing by zero.
  float shown = whole.Size().x > 0 ? std::clamp(r.Size().x / whole.Size().x, 0.0f, 1.0f) : 1;
  SpriteQuad(region, r, region.u0 + (region.u1 - region.u0) * shown, c);
}

void UiRenderer::DrawText(const Text& text) {
  const RectTransform* rect = text.Rect();
  Color c = text.DrawnColor();
  if (!font_ || !rect || c.a <= 0) return;
  const float line = text.fontSize * ScreenScale(*rect);
  if (line <= 0) return;
  DrawPieces(Lines(text), rect->ScreenRect(), line, text.alignment, c, text.spriteSheet);
}

void UiRenderer::DrawPieces(const std::vector<std::vector<Piece>>& lines, const UiRect& box, float line,
                            TextAlignment alignment, const Color& c, std::string_view spriteSheet) {
  // The alignment's number is row * 3 + column, from the top left: 5 gives column 2 and row 1,
  // right-aligned in the middle.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float block = line * static_cast<float>(lines.size());
  // The top edge of the first line. In a box from 0 to 100, two lines of 20 start at 70 when
  // centred and at 40 when set at the bottom.
  float top = row == 0 ? box.max.y : row == 1 ? box.Center().y + block / 2 : box.min.y + block;
  // Sprites take the text's alpha but not its tint: a flag stays in its own colours.
  const Color spriteTint{1, 1, 1, c.a};
  for (const std::vector<Piece>& pieces : lines) {
    // Measured in line heights before anything is placed, since centred and right-aligned lines
    // need their full width to find x. The advances here must match those added to x below.
    float width = 0;
    for (const Piece& piece : pieces)
      width += piece.sprite >= 0 ? kSpriteAdvance : font_->Find(piece.character).advance;
    width *= line;
    float x = column == 0 ? box.min.x : column == 1 ? box.Center().x - width / 2 : box.max.x - width;
    const float baseline = top - font_->Ascent() * line;
    for (const Piece& piece : pieces) {
      if (piece.sprite >= 0) {
        const SpriteAtlas::Region& s = atlas_.SheetSprite(spriteSheet, piece.sprite);
        // The sprite fills a square one line high, less than its advance: at 20 pixels it is 20
        // wide and leaves a gap of 2.
        Quad(spriteTexture_, {{x, top - line}, {x + line, top}}, s.u0, s.v0, s.u1, s.v1, spriteTint);
        x += kSpriteAdvance * line;
        continue;
      }
      const Font::Glyph& g = font_->Find(piece.character);
      // A glyph with no width queues nothing but still moves x on.
      if (g.right > g.left) {
        UiRect quad{{x + g.left * line, baseline + g.bottom * line}, {x + g.right * line, baseline + g.top * line}};
        Quad(fontTexture_, quad, g.u0, g.v0, g.u1, g.v1, c);
      }
      x += g.advance * line;
    }
    top -= line;
  }
}

void UiRenderer::Quad(GLuint texture, const UiRect& r, float u0, float v0, float u1, float v1, const Color& c) {
  // What is queued shares one texture, so the old batch must go out before queuedTexture_ changes.
  if (texture != queuedTexture_) {
    Flush();
    queuedTexture_ = texture;
  }
  // v0 is the texture row at the rectangle's top edge: the textures' rows run from the top.
  const Vertex a{r.min.x, r.min.y, u0, v1, c.r, c.g, c.b, c.a}, b{r.max.x, r.min.y, u1, v1, c.r, c.g, c.b, c.a};
  const Vertex d{r.min.x, r.max.y, u0, v0, c.r, c.g, c.b, c.a}, e{r.max.x, r.max.y, u1, v0, c.r, c.g, c.b, c.a};
  // Two triangles sharing the diagonal from b to d; there is no index buffer, so those corners are
  // repeated.
  queued_.insert(queued_.end(), {a, b, d, d, b, e});
}

void UiRenderer::SlicedQuad(const SpriteAtlas::Region& region, const UiRect& r, float border, const Color& c) {
  // Opposite borders may meet but not cross: 30 in a rectangle 40 high becomes 20, and the middle
  // row, left without height, is skipped below.
  border = std::min({border, r.Size().x / 2, r.Size().y / 2});
  const float xs[4] = {r.min.x, r.min.x + border, r.max.x - border, r.max.x};
  // Runs from the top down to pair with vs, so a cell's lower edge is the next entry.
  const float ys[4] = {r.max.y, r.max.y - border, r.min.y + border, r.min.y};
  // The picture's share stays the same when the border on screen is capped, so a corner shrinks
  // whole instead of being cut.
  const float du = (region.u1 - region.u0) * region.slice, dv = (region.v1 - region.v0) * region.slice;
  const float us[4] = {region.u0, region.u0 + du, region.u1 - du, region.u1};
  const float vs[4] = {region.v0, region.v0 + dv, region.v1 - dv, region.v1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      UiRect cell{{xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}};
      if (cell.Size().x <= 0 || cell.Size().y <= 0) continue;
      Quad(spriteTexture_, cell, us[i], vs[j], us[i + 1], vs[j + 1], c);
    }
  }
}

void UiRenderer::Flush() {
  if (queued_.empty()) return;
  if (queuedTexture_ == 0) {
    plainProgram_.Use();
  } else {
    program_.Use();
    glBindTexture(GL_TEXTURE_2D, queuedTexture_);
  }
  // Replaces the buffer's whole contents, so a batch always starts at vertex 0.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queued_.size() * sizeof(Vertex)), queued_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(queued_.size()));
  // queuedTexture_ is kept, so the next rectangle of the same texture simply starts a new batch.
  queued_.clear();
}

}  // namespace rubble::desktop
