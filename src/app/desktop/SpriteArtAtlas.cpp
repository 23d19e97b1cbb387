#include "app/desktop/SpriteArtAtlas.h"

#include <cmath>
#include <stdexcept>

#include "app/desktop/SpriteArt.h"

namespace rubble::desktop {
namespace {

// A picture sits in its cell with a clear margin, so that sampling near its edge, and the smaller
// mipmap levels, do not pick up the neighbouring pictures.
constexpr int kCell = 128, kMargin = 4, kPicture = kCell - 2 * kMargin;
constexpr int kColumns = 16, kRows = 8;

}  // namespace

SpriteAtlas::SpriteAtlas()
    : width_(kColumns * kCell), height_(kRows * kCell), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {
  // The white cell is white to its edges, so plain rectangles keep sharp sides.
  white_ = Add(std::vector<uint8_t>(static_cast<size_t>(kCell) * kCell * 4, 255), kCell, 0);
  neutral_ = Add(DrawSprite("", kPicture).rgba, kPicture, SliceBorder(""));
  for (const std::string& name : KnownSprites())
    sprites_[name] = Add(DrawSprite(name, kPicture).rgba, kPicture, SliceBorder(name));
  for (std::string_view sheet : {"flags", "button-icons"}) {
    std::vector<Region>& pictures = sheets_[std::string(sheet)];
    for (int i = 0; i < SheetLength(sheet); ++i)
      pictures.push_back(Add(DrawSheetSprite(sheet, i, kPicture).rgba, kPicture, 0));
  }
}

SpriteAtlas::Region SpriteAtlas::Add(const std::vector<uint8_t>& rgba, int size, float slice) {
  if (used_ >= kColumns * kRows) throw std::logic_error("the sprite atlas is full");
  const int left = (used_ % kColumns) * kCell + (kCell - size) / 2;
  const int top = (used_ / kColumns) * kCell + (kCell - size) / 2;
  ++used_;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* from = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      uint8_t* to = &pixels_[(static_cast<size_t>(top + y) * width_ + left + x) * 4];
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<uint8_t>((from[c] * from[3] + 127) / 255);
      to[3] = from[3];
    }
  }
  // Inside its border a stretched picture shows only the pixels there.
  const int border = static_cast<int>(std::ceil(slice * static_cast<float>(size)));
  bool opaqueInside = border * 2 < size;
  for (int y = border; opaqueInside && y < size - border; ++y) {
    for (int x = border; opaqueInside && x < size - border; ++x)
      opaqueInside = rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] == 255;
  }
  // Half a texel in from the picture's edge, so that filtering stays inside it.
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  return {(static_cast<float>(left) + 0.5f) / w,
          (static_cast<float>(top) + 0.5f) / h,
          (static_cast<float>(left + size) - 0.5f) / w,
          (static_cast<float>(top + size) - 0.5f) / h,
          slice,
          static_cast<float>(size),
          opaqueInside};
}

const SpriteAtlas::Region& SpriteAtlas::Sprite(std::string_view name) const {
  if (name.empty()) return white_;
  auto found = sprites_.find(name);
  return found == sprites_.end() ? neutral_ : found->second;
}

const SpriteAtlas::Region& SpriteAtlas::SheetSprite(std::string_view sheet, int index) const {
  auto found = sheets_.find(sheet);
  if (found == sheets_.end() || index < 0 || index >= static_cast<int>(found->second.size())) return neutral_;
  return found->second[static_cast<size_t>(index)];
}

}  // namespace rubble::desktop
