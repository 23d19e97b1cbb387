#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rubble {

/// A piece of a text: plain characters, or one picture of the text's sprite sheet.
struct TextRun {
  /// The characters; empty for a sprite.
  std::string text;
  /// The sprite's index in the sheet, or -1 for plain characters.
  int sprite = -1;

  bool IsSprite() const { return sprite >= 0; }
  bool operator==(const TextRun&) const = default;
};

/// Splits a text at its inline sprite tags, "<sprite=N>" with N a non-negative decimal number.
/// Anything else, such as "<sprite=x>" or an unclosed tag, stays plain text; neighbouring plain
/// characters make one run, and an empty text gives no runs.
std::vector<TextRun> SplitSpriteTags(std::string_view text);

}  // namespace rubble
