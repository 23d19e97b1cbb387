#pragma once

#include <string>
#include <string_view>

#include "platform/reflect/Describe.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {

/// How much of an image its fill amount shows.
enum class FillMethod : int {
  /// All of it, whatever the fill amount.
  None = 0,
  /// The left part, fill amount times its width (a progress bar).
  Horizontal = 1,
};

/// A rectangle drawn in a colour, with a sprite (by the name of one of the game's generated
/// pictures) or plain when the name is empty.
class Image : public Graphic {
 public:
  static constexpr std::string_view TypeName = "Image";

  Image() : Graphic(true) {}

  std::string sprite;
  FillMethod fillMethod = FillMethod::None;

  /// Within 0..1, whatever was set or loaded.
  float FillAmount() const;
  /// Sets the fill amount clamped to 0..1; a value that is not a number counts as 0.
  void SetFillAmount(float amount);
  /// The part of its screen rectangle that is drawn.
  UiRect DrawnRect() const;

  static constexpr auto Fields() {
    return std::tuple{Field("color", &Image::color), Field("sprite", &Image::sprite),
                      Field("fillAmount", &Image::fillAmount_), Field("fillMethod", &Image::fillMethod),
                      Field("raycastTarget", &Image::raycastTarget)};
  }

 private:
  float fillAmount_ = 1;
};

}  // namespace rubble
