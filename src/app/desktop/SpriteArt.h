#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rubble::desktop {

/// A square picture, rows from the top, four bytes a pixel (RGBA, straight alpha).
struct SpritePicture {
  int size = 0;
  std::vector<uint8_t> rgba;
};

/// The interface art, painted by code: the picture the game calls `name`, `size` pixels square.
/// A name the art does not know gives a neutral rounded rectangle.
SpritePicture DrawSprite(std::string_view name, int size);
/// Picture `index` of the sprite sheet `sheet` ("flags", "button-icons"); one past a sheet's end,
/// or a sheet the art does not know, gives the neutral rounded rectangle.
SpritePicture DrawSheetSprite(std::string_view sheet, int index, int size);

/// Every name DrawSprite paints a picture of its own for.
std::vector<std::string> KnownSprites();
/// How many pictures a sprite sheet holds; 0 for a sheet the art does not know.
int SheetLength(std::string_view sheet);

/// The part of each side, as a fraction of the picture, that keeps its size when the picture is
/// stretched over a rectangle of another shape (rounded corners stay round); 0 when the whole
/// picture stretches.
float SliceBorder(std::string_view name);

}  // namespace rubble::desktop
