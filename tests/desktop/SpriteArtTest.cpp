/*
 * Draws sprites by name and by sheet index and checks the pixels, then checks the atlas that
 * serves the same names. Coverage and Difference turn RGBA bytes into shares of pixels, so the
 * tests can demand a filled shape with a clear edge and plainly different pictures without storing
 * reference images. The atlas tests compare the addresses of returned regions, because unknown
 * lookups share one region object.
 */
#include "app/desktop/SpriteArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/SpriteArtAtlas.h"

namespace rubble::desktop {
namespace {

constexpr int kSize = 64;

/// The share of the picture's pixels that are more than half opaque.
double Coverage(const SpritePicture& picture) {
  size_t solid = 0;
  // Alpha is the last of a pixel's four bytes, so the walk starts at index 3. An alpha of exactly
  // 128 does not count as solid.
  for (size_t i = 3; i < picture.rgba.size(); i += 4)
    solid += picture.rgba[i] > 128;
  return static_cast<double>(solid) / (picture.rgba.size() / 4);
}

/// The share of pixels where the two pictures differ plainly in some channel.
double Difference(const SpritePicture& a, const SpritePicture& b) {
  size_t differing = 0;
  // Only the length of a bounds the loop, so b must hold at least as many bytes; the callers draw
  // at kSize throughout.
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    bool plain = false;
    // Alpha is compared like the colours, and a gap of exactly 40 is not yet plain.
    for (size_t c = 0; c < 4; ++c)
      plain = plain || std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 40;
    differing += plain;
  }
  return static_cast<double>(differing) / (a.rgba.size() / 4);
}

void ExpectAllDistinct(const std::vector<SpritePicture>& pictures, const std::vector<std::string>& names) {
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Starting at i + 1 takes each pair once. A 64 by 64 picture has 4096 pixels, so at least 41
    // must differ to exceed 0.01.
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_GT(Difference(pictures[i], pictures[j]), 0.01) << names[i] << " looks like " << names[j];
  }
}

TEST(SpriteArtTest, NamedPicturesAreSolidAndDistinct) {
  // The unknown last name draws the neutral picture, so the named ones are also checked against
  // looking like the fallback.
  const std::vector<std::string> names = {"coin",        "star",        "star_empty", "button-settings",
                                          "panel",       "finger",      "arrow_down", "chest",
                                          "switch-knob", "emoji-happy", "emoji-sad",  "no-such-sprite"};
  std::vector<SpritePicture> pictures;
  for (const std::string& name : names) {
    pictures.push_back(DrawSprite(name, kSize));
    ASSERT_EQ(pictures.back().size, kSize) << name;
    ASSERT_EQ(pictures.back().rgba.size(), size_t{kSize} * kSize * 4) << name;
    EXPECT_GT(Coverage(pictures.back()), 0.1) << name << " is (nearly) empty";
    EXPECT_LT(Coverage(pictures.back()), 1.0) << name << " has no clear edge";
  }
  ExpectAllDistinct(pictures, names);
}

TEST(SpriteArtTest, EveryFaceAndFlagHasItsOwnPicture) {
  std::vector<std::string> names;
  std::vector<SpritePicture> pictures;
  for (const std::string& name : KnownSprites()) {
    if (name.rfind("emoji-", 0) != 0) continue;
    names.push_back(name);
    pictures.push_back(DrawSprite(name, kSize));
  }
  // The exact count guards the filter above: with fewer names found, the comparison of pairs would
  // still pass and prove less.
  EXPECT_EQ(names.size(), 16u);
  ASSERT_EQ(SheetLength("flags"), 10);
  for (int i = 0; i < SheetLength("flags"); ++i) {
    names.push_back("flag " + std::to_string(i));
    pictures.push_back(DrawSheetSprite("flags", i, kSize));
  }
  ExpectAllDistinct(pictures, names);
}

TEST(SpriteArtTest, UnknownNamesAndIndicesDrawTheNeutralPicture) {
  SpritePicture neutral = DrawSprite("never-heard-of-it", kSize);
  EXPECT_EQ(DrawSprite("another-unknown", kSize).rgba, neutral.rgba);
  // Flags run from 0 to 9, so 10 and -1 are the first indices outside at either end.
  EXPECT_EQ(DrawSheetSprite("flags", 10, kSize).rgba, neutral.rgba);
  EXPECT_EQ(DrawSheetSprite("flags", -1, kSize).rgba, neutral.rgba);
  EXPECT_EQ(DrawSheetSprite("no-sheet", 0, kSize).rgba, neutral.rgba);
  EXPECT_NE(DrawSheetSprite("button-icons", 2, kSize).rgba, neutral.rgba);
}

TEST(SpriteArtTest, AtlasFindsEveryPictureInItsOwnCell) {
  SpriteAtlas atlas;
  ASSERT_EQ(atlas.Pixels().size(), size_t(atlas.Width()) * atlas.Height() * 4);
  const SpriteAtlas::Region& coin = atlas.Sprite("coin");
  const SpriteAtlas::Region& star = atlas.Sprite("star");
  EXPECT_FALSE(coin.u0 == star.u0 && coin.v0 == star.v0);
  EXPECT_EQ(&atlas.Sprite("unknown-a"), &atlas.Sprite("unknown-b"));
  EXPECT_EQ(&atlas.SheetSprite("flags", 99), &atlas.Sprite("unknown-a"));
  EXPECT_NE(&atlas.SheetSprite("flags", 3), &atlas.Sprite("unknown-a"));
  // The plain cell is opaque white at its middle, for images without a sprite.
  const SpriteAtlas::Region& white = atlas.Sprite("");
  // The middle of the region, scaled from texture coordinates to pixels, keeps the sample away
  // from neighbouring cells. Rows lie one after another, hence y times the width plus x, times
  // four bytes.
  int x = static_cast<int>((white.u0 + white.u1) / 2 * atlas.Width());
  int y = static_cast<int>((white.v0 + white.v1) / 2 * atlas.Height());
  const uint8_t* middle = &atlas.Pixels()[(size_t(y) * atlas.Width() + x) * 4];
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[3], 255);
  // Bars and panels stretch with their ends kept; a coin stretches whole.
  EXPECT_GT(atlas.Sprite("bar_fill").slice, 0);
  EXPECT_EQ(coin.slice, 0);
}

// What the scene may leave undrawn under a picture: only where it hides everything behind it.
TEST(SpriteArtTest, PicturesOpaqueInsideTheirBorderAreKnown) {
  SpriteAtlas atlas;
  struct Case {
    const char* sprite;
    bool opaqueInside;
  };
  // The flag speaks of the inside only: panel is true here although the coverage test requires
  // some of its pixels to be clear.
  const Case cases[] = {{"", true}, {"panel", true}, {"button", true}, {"star", false}, {"coin", false},
                        {"finger", false}};
  for (const Case& c : cases)
    EXPECT_EQ(atlas.Sprite(c.sprite).opaqueInside, c.opaqueInside) << '"' << c.sprite << '"';
}

}  // namespace
}  // namespace rubble::desktop
