#include "app/desktop/UiRenderer.h"

#include "app/desktop/Mat4.h"
#include "app/desktop/Shaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiOrder.h"

namespace rubble::desktop {

UiRenderer::UiRenderer(bool gles) : flat_(gles, shaders::kFlatVertex, shaders::kFlatFragment) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::Draw(const World& world, int width, int height) {
  // Pixels with y upward, as the UI lays itself out, to clip space.
  Mat4 pixels;
  pixels.At(0, 0) = 2.0f / static_cast<float>(width);
  pixels.At(1, 1) = 2.0f / static_cast<float>(height);
  pixels.At(0, 3) = -1;
  pixels.At(1, 3) = -1;
  flat_.Use();
  glUniformMatrix4fv(flat_.Uniform("uViewProjection"), 1, GL_FALSE, pixels.Data());
  GLint color = flat_.Uniform("uColor");
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  for (Graphic* graphic : GraphicsInDrawOrder(world)) {
    auto* image = dynamic_cast<Image*>(graphic);
    // A sprite's picture is not drawn yet, and a white block in its place reads worse than nothing.
    if (!image || !image->sprite.empty()) continue;
    UiRect r = image->DrawnRect();
    Color c = image->DrawnColor();
    if (c.a <= 0 || r.Size().x <= 0 || r.Size().y <= 0) continue;
    const Vector3 corners[4] = {
        {r.min.x, r.min.y, 0}, {r.max.x, r.min.y, 0}, {r.min.x, r.max.y, 0}, {r.max.x, r.max.y, 0}};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glUniform4f(color, c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glDisable(GL_BLEND);
}

}  // namespace rubble::desktop
