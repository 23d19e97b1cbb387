#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Describe.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextRuns.h"

namespace rubble {

/// Where a text sits in its rectangle.
enum class TextAlignment : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// A line of text in a colour. The text may hold inline sprite tags, "<sprite=N>", which draw
/// picture N of the sprite sheet named by spriteSheet in place of the tag, one line high.
/// Pointer raycasts pass through texts unless raycastTarget is set.
class Text : public Graphic {
 public:
  static constexpr std::string_view TypeName = "Text";

  Text() : Graphic(false) {}

  std::string text;
  /// Line height in pixels.
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  /// The generated sprite sheet the inline sprite tags draw from.
  std::string spriteSheet;

  /// The text split into plain runs and sprites, in order.
  std::vector<TextRun> Runs() const { return SplitSpriteTags(text); }

  static constexpr auto Fields() {
    return std::tuple{Field("text", &Text::text),
                      Field("color", &Text::color),
                      Field("fontSize", &Text::fontSize),
                      Field("alignment", &Text::alignment),
                      Field("spriteSheet", &Text::spriteSheet),
                      Field("raycastTarget", &Text::raycastTarget)};
  }
};

}  // namespace rubble
