#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rubble::desktop {

/// Every picture of the interface art painted once into one image, cell by cell, for one texture.
class SpriteAtlas {
 public:
  /// Where a picture lies in the atlas (0..1, rows from the top) and how it stretches.
  struct Region {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    /// See SliceBorder, as a fraction of the picture.
    float slice = 0;
    /// The picture's side in atlas pixels.
    float pixels = 0;
    /// Whether it is opaque everywhere inside its slice border (everywhere, unsliced), so that
    /// whatever it is drawn over there cannot show.
    bool opaqueInside = false;
  };

  /// Paints every known sprite and sheet picture, a plain white cell and the neutral picture.
  SpriteAtlas();

  /// The named sprite's region; the plain white cell for an empty name, the neutral picture for
  /// an unknown one.
  const Region& Sprite(std::string_view name) const;
  /// Picture `index` of a sheet, or the neutral picture.
  const Region& SheetSprite(std::string_view sheet, int index) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// RGBA with premultiplied alpha, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  Region Add(const std::vector<uint8_t>& rgba, int size, float slice);

  int width_, height_, used_ = 0;
  std::vector<uint8_t> pixels_;
  Region white_, neutral_;
  std::map<std::string, Region, std::less<>> sprites_;
  std::map<std::string, std::vector<Region>, std::less<>> sheets_;
};

}  // namespace rubble::desktop
