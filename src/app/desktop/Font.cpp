/*
 * Turns a TrueType file into one coverage atlas and a table of glyph measures. Load bakes two runs
 * of characters with stb_truetype and stores their glyphs back to back, the order Find relies on
 * to turn a character into an index. Text goes through DecodeUtf8 first, since Find takes whole
 * characters and not bytes.
 */
#include "app/desktop/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace rubble::desktop {
namespace {

// Baked at this line height; texts drawn larger are a little soft, smaller ones use mipmaps.
constexpr float kBakedPixels = 64;
constexpr int kAtlasSize = 1024;
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;

}  // namespace

std::optional<std::filesystem::path> Font::FindDejaVuSans() {
  for (const char* candidate :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    // With an error code to fill, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored)) return std::filesystem::path(candidate);
  }
  return std::nullopt;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // stb_truetype reads from these bytes without copying them, so they must stay in place until the
  // packing and the metrics are done.
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "could not read the font " + file.string();
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font);
  font->atlasSize_ = kAtlasSize;
  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);

  std::vector<stbtt_packedchar> packed(kAsciiCount + kLatinCount);
  stbtt_pack_range ranges[2] = {};
  ranges[0] = {kBakedPixels, kAsciiFirst, nullptr, kAsciiCount, packed.data(), 0, 0};
  // The Latin-1 glyphs go right behind the 95 ASCII ones. A null character list means consecutive
  // characters from the first.
  ranges[1] = {kBakedPixels, kLatinFirst, nullptr, kLatinCount, packed.data() + kAsciiCount, 0, 0};
  stbtt_pack_context pack;
  // The padding keeps neighbouring glyphs apart in the smaller mipmap levels.
  bool baked = stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr) &&
               stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
  if (baked) stbtt_PackEnd(&pack);
  if (!baked) {
    error = "could not bake the font " + file.string();
    return nullptr;
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The descent is negative, so the difference is the full line height: 800 and -200 give 0.8.
  font->ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
  const float toLine = 1 / kBakedPixels, toAtlas = 1.0f / kAtlasSize;
  for (const stbtt_packedchar& c : packed) {
    // The baked offsets run downwards from the baseline, so they change sign, and the lower edge
    // yoff2 becomes the bottom: a yoff of -48 gives a top of 0.75.
    font->glyphs_.push_back({c.xoff * toLine, -c.yoff2 * toLine, c.xoff2 * toLine, -c.yoff * toLine, c.x0 * toAtlas,
                             c.y0 * toAtlas, c.x1 * toAtlas, c.y1 * toAtlas, c.xadvance * toLine});
  }
  return font;
}

// For example U+00E9 is 233, which gives index 95 + 233 - 160 = 168. The reference lasts as long
// as the font.
const Font::Glyph& Font::Find(char32_t character) const {
  if (character >= kAsciiFirst && character < kAsciiFirst + kAsciiCount) return glyphs_[character - kAsciiFirst];
  if (character >= kLatinFirst && character < kLatinFirst + kLatinCount)
    return glyphs_[kAsciiCount + character - kLatinFirst];
  return glyphs_['?' - kAsciiFirst];
}

std::u32string Font::DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell the sequence's length; 0 marks a stray continuation byte or
    // one that cannot lead.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next >> 6) == 2;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
      c = (c << 6) | (next & 0x3f);
    }
    out.push_back(valid ? c : U'?');
    // After a bad sequence only one byte is skipped, so a good character right behind it is still
    // read. A cut-off E2 82 gives two question marks.
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace rubble::desktop
