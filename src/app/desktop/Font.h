#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble::desktop {

/// A TrueType font baked once into an atlas of glyph coverage, for drawing texts at any size.
/// Sizes are line heights: a glyph's measures are fractions of the line it is set in.
class Font {
 public:
  /// Where one character's picture lies, relative to the pen on the baseline (y up, in line
  /// heights), and its place in the atlas (0..1, rows from the top).
  struct Glyph {
    float left, bottom, right, top;
    float u0, v0, u1, v1;
    float advance;
  };

  /// The game's font from Debian's DejaVu package, where it is installed.
  static std::optional<std::filesystem::path> FindDejaVuSans();
  /// Reads and bakes the font; nullptr with `error` set when the file is missing or unreadable.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);

  /// The glyph for a character; a character the atlas lacks gives that of '?'.
  const Glyph& Find(char32_t character) const;
  /// From the top of a line down to its baseline, in line heights.
  float Ascent() const { return ascent_; }

  int AtlasSize() const { return atlasSize_; }
  /// Coverage 0..255, AtlasSize() squared, rows from the top.
  const std::vector<uint8_t>& Atlas() const { return atlas_; }

  /// The characters of UTF-8 text; a malformed byte reads as '?'.
  static std::u32string DecodeUtf8(std::string_view text);

 private:
  Font() = default;

  int atlasSize_ = 0;
  float ascent_ = 0;
  std::vector<uint8_t> atlas_;
  /// Printable ASCII then Latin-1, from kFirst in order.
  std::vector<Glyph> glyphs_;
};

}  // namespace rubble::desktop
