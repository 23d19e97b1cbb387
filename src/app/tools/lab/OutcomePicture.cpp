/*
 * Draws a level's aimed shots as a coloured grid and saves it as a PNG. `WriteOutcomePicture`
 * works out the layout from the grid's size, then paints cells, ticks, labels and legend in turn
 * onto a `Canvas`, which holds the pixels in memory until `Write` puts them in the file. Text is
 * blended from the font's atlas, and the layout still works when no font could be loaded.
 */
#include "app/tools/lab/OutcomePicture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/Font.h"

namespace rubble::lab {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBackground{250, 250, 247}, kInk{40, 40, 48}, kGridLine{255, 255, 255};
constexpr Rgb kNotPlayed{20, 20, 24}, kMiss{150, 154, 165}, kHit{236, 168, 42}, kWin{58, 170, 84};
constexpr int kTextSize = 13;
// Margins around the plot, in pixels. The bottom one holds the ticks, the numbers, the axis title
// and the legend, whose squares end 60 pixels below the plot.
constexpr int kLeft = 70, kTop = 34, kRight = 18, kBottom = 74;

Rgb ColourOf(ShotMark mark) {
  switch (mark) {
    case ShotMark::Miss:
      return kMiss;
    case ShotMark::Hit:
      return kHit;
    case ShotMark::Win:
      return kWin;
    case ShotMark::NotPlayed:
      break;
  }
  return kNotPlayed;
}

// An image of three bytes a pixel, rows from the top down with no padding. `font_` may be null.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 3) {
    Fill(0, 0, width, height, kBackground);
    std::string ignored;
    if (auto file = desktop::Font::FindDejaVuSans()) font_ = desktop::Font::Load(*file, ignored);
  }

  // Paints from (x0, y0) up to but not including (x1, y1), cut to the canvas, so callers may pass
  // rectangles that stick out.
  void Fill(int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x)
        Blend(x, y, colour, 1);
    }
  }

  /// Text with its baseline at `y`, starting at `x`, or centred on it.
  void Text(const std::string& text, float x, float y, bool centred = false) {
    if (!font_) return;  // without the game's font the picture keeps its ticks and colours
    // Text 40 pixels wide centred on 100 starts at 80.
    if (centred) x -= Width(text) / 2;
    for (char32_t c : desktop::Font::DecodeUtf8(text)) {
      const desktop::Font::Glyph& g = font_->Find(c);
      DrawGlyph(g, x, y);
      // Glyph measures are fractions of the text size, so they are scaled to pixels here and in
      // `DrawGlyph`.
      x += g.advance * kTextSize;
    }
  }

  // Adds up the same advances as `Text`, so both agree on where a label ends; 0 without a font.
  float Width(const std::string& text) const {
    float width = 0;
    if (font_) {
      for (char32_t c : desktop::Font::DecodeUtf8(text))
        width += font_->Find(c).advance * kTextSize;
    }
    return width;
  }

  bool Write(const std::filesystem::path& file) const {
    return stbi_write_png(file.string().c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
  }

 private:
  // Does not check the position: `Fill` and `DrawGlyph` clip before they call it. `cover` runs
  // from 0 to 1; half cover takes 250 towards 40 to 145.
  void Blend(int x, int y, Rgb colour, float cover) {
    uint8_t* p = &pixels_[static_cast<size_t>(y * width_ + x) * 3];
    auto mix = [cover](uint8_t from, uint8_t to) {
      return static_cast<uint8_t>(std::lround(from + (to - from) * cover));
    };
    p[0] = mix(p[0], colour.r);
    p[1] = mix(p[1], colour.g);
    p[2] = mix(p[2], colour.b);
  }

  // The atlas is baked much larger than these labels: each pixel takes the mean coverage of the
  // part of the glyph it shows.
  void DrawGlyph(const desktop::Font::Glyph& g, float penX, float baseline) {
    const float size = kTextSize, atlas = static_cast<float>(font_->AtlasSize());
    float x0 = penX + g.left * size, x1 = penX + g.right * size;
    // The picture's y grows downwards while the glyph's top and bottom are measured up from the
    // baseline, hence the subtraction.
    float y0 = baseline - g.top * size, y1 = baseline - g.bottom * size;
    // Glyphs without an area have nothing to draw, and would make the divisions below divide by
    // zero.
    if (x1 <= x0 || y1 <= y0) return;
    // Rounded outwards to take in pixels the glyph only partly touches: a box from 3.4 to 9.2
    // visits pixels 3 to 9.
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        // The pixel's two edges as places in the atlas. Clamping keeps an edge pixel from reading
        // beyond this glyph into its neighbours there.
        float u0 = g.u0 + (g.u1 - g.u0) * std::clamp((x - x0) / (x1 - x0), 0.f, 1.f);
        float u1 = g.u0 + (g.u1 - g.u0) * std::clamp((x + 1 - x0) / (x1 - x0), 0.f, 1.f);
        float v0 = g.v0 + (g.v1 - g.v0) * std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
        float v1 = g.v0 + (g.v1 - g.v0) * std::clamp((y + 1 - y0) / (y1 - y0), 0.f, 1.f);
        Blend(x, y, kInk, MeanCoverage(u0 * atlas, u1 * atlas, v0 * atlas, v1 * atlas) / 255.f);
      }
    }
  }

  // Averages whole atlas pixels: 40.2 to 43.9 reads 40, 41 and 42. The end is held at least one
  // past the start, so there is always a pixel to read and the divisor is never zero.
  float MeanCoverage(float ax0, float ax1, float ay0, float ay1) const {
    const int size = font_->AtlasSize();
    int x0 = std::clamp(static_cast<int>(ax0), 0, size - 1), x1 = std::clamp(static_cast<int>(ax1), x0 + 1, size);
    int y0 = std::clamp(static_cast<int>(ay0), 0, size - 1), y1 = std::clamp(static_cast<int>(ay1), y0 + 1, size);
    float sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        sum += font_->Atlas()[static_cast<size_t>(y * size + x)];
    }
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
  }

  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::unique_ptr<desktop::Font> font_;
};

std::string Pixels(float value) {
  return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

// The grid needs at least one row or column, as the cell size is divided by the larger of the two.
// `error` is left alone on success.
bool WriteOutcomePicture(const LevelReport& report, const std::filesystem::path& file, std::string& error) {
  const AimGrid& grid = report.grid;
  // Cells large enough to see one shot, a plot no smaller than its labels.
  const int cell = std::max(6, 300 / std::max(grid.columns, grid.rows));
  // A grid of 15 columns and 10 rows gets cells of 20 pixels and a plot of 300 by 200; beyond 50
  // shots a side the cells stay at 6 and the plot grows instead.
  const int plotW = cell * grid.columns, plotH = cell * grid.rows;
  // Plots narrower than 242 pixels are widened to a picture of 330, for the title and legend.
  const int width = std::max(kLeft + plotW + kRight, 330), height = kTop + plotH + kBottom;
  Canvas canvas(width, height);

  canvas.Text("Level " + std::to_string(report.level) + ": one aimed shot", kLeft, 20);
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      int x = kLeft + column * cell, y = kTop + row * cell;
      // The whole cell in the line colour first, then its inside one pixel smaller on each side,
      // which leaves a two-pixel line between neighbours.
      canvas.Fill(x, y, x + cell, y + cell, kGridLine);
      canvas.Fill(x + 1, y + 1, x + cell - 1, y + cell - 1, ColourOf(report.Mark(row, column)));
    }
  }
  // Ticks at every shot, numbers at the ends and in the middle.
  for (int column = 0; column < grid.columns; ++column) {
    int x = kLeft + column * cell + cell / 2;
    canvas.Fill(x, kTop + plotH + 1, x + 1, kTop + plotH + 5, kInk);
    // One condition, so a grid with a single column gets its number once.
    if (column == 0 || column == grid.columns - 1 || column == grid.columns / 2) {
      canvas.Text(Pixels(grid.Sideways(column)), static_cast<float>(x), kTop + plotH + 18.f, true);
    }
  }
  for (int row = 0; row < grid.rows; ++row) {
    int y = kTop + row * cell + cell / 2;
    canvas.Fill(kLeft - 5, y, kLeft - 1, y + 1, kInk);
    if (row == 0 || row == grid.rows - 1 || row == grid.rows / 2) {
      std::string label = Pixels(grid.Pull(row));
      // Aligned right by its own width, to end three pixels before the tick.
      canvas.Text(label, kLeft - 8 - canvas.Width(label), y + 5.f);
    }
  }
  canvas.Text("sideways drag, px", kLeft + plotW / 2.f, kTop + plotH + 34.f, true);
  canvas.Text("pull", 6, kTop + plotH / 2.f - 2);
  canvas.Text("px", 6, kTop + plotH / 2.f + 13);

  struct Key {
    Rgb colour;
    const char* label;
  };
  const Key keys[] = {{kMiss, "no hit"}, {kHit, "hit"}, {kWin, "win"}};
  float x = kLeft;
  const int y = kTop + plotH + 46;
  for (const Key& key : keys) {
    canvas.Fill(static_cast<int>(x), y, static_cast<int>(x) + 14, y + 14, key.colour);
    canvas.Text(key.label, x + 19, y + 12.f);
    // The minimum of 20 keeps the squares apart without a font, when `Width` gives 0: each key
    // then takes 57 pixels.
    x += 19 + std::max(canvas.Width(key.label), 20.f) + 18;
  }

  if (!canvas.Write(file)) {
    error = "could not write the picture " + file.string();
    return false;
  }
  return true;
}

}  // namespace rubble::lab
