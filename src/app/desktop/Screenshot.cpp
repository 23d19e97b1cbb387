/*
 * Reads the framebuffer back from the GL, turns the rows over with alpha forced opaque, and hands
 * the result to stb_image_write as a PNG.
 */
#include "app/desktop/Screenshot.h"

#include "app/desktop/Gl.h"
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace rubble::desktop {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
  // Rows come without padding, so `row` is their exact stride; the setting stays on in the context
  // afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top, PNG's top to bottom; alpha is whatever blending left behind.
  std::vector<uint8_t> image(pixels.size());
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    // With a height of 3, output row 0 takes GL row 2 and row 2 takes row 0.
    const uint8_t* from = pixels.data() + (static_cast<size_t>(height) - 1 - y) * row;
    uint8_t* to = image.data() + y * row;
    for (size_t x = 0; x < row; x += 4) {
      to[x] = from[x];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x + 2];
      to[x + 3] = 255;
    }
  }
  if (stbi_write_png(file.string().c_str(), width, height, 4, image.data(), static_cast<int>(row)) == 0) {
    error = "could not write the screenshot " + file.string();
    return false;
  }
  return true;
}

}  // namespace rubble::desktop
