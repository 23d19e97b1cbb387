// What images and texts promise about the values they draw: fill amounts, colours, sprite tags.

#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/TextRuns.h"
#include "ui/UiFixture.h"

namespace rubble::testing {
namespace {

class GraphicTest : public UiFixture {};

// NaN is a case of its own: it compares false with both bounds, so an ordinary clamp would let it
// through, yet it must read as 0.
TEST_F(GraphicTest, FillAmountStaysWithinZeroToOneAndCutsTheDrawnRectangle) {
  WriteScenes({Scene(
      {Object("Canvas", {Comp("Canvas")},
              {Object("Bar", {Rect({400, 100}, {0, 0}), Comp("Image", {{"fillAmount", 1.7}, {"fillMethod", 1}})})})})});
  Start();
  auto& bar = *world().Find("Canvas/Bar")->GetComponent<Image>();
  EXPECT_EQ(bar.FillAmount(), 1) << "a scene file's value is clamped too";

  struct Case {
    float set;
    float read;
  };
  for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 1},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.set);
    bar.SetFillAmount(c.set);
    EXPECT_EQ(bar.FillAmount(), c.read);
  }

  // The bar spans x from 340 to 740, 400 wide. A quarter of that is 100, so the fill keeps the
  // left edge and ends at 440. With `FillMethod::None` the full width is drawn although the amount
  // is still 0.25.
  bar.SetFillAmount(0.25f);
  EXPECT_EQ(bar.DrawnRect(), (UiRect{{340, 910}, {440, 1010}}));
  bar.fillMethod = FillMethod::None;
  EXPECT_EQ(bar.DrawnRect(), (UiRect{{340, 910}, {740, 1010}}));
}

// Clamping belongs to drawing alone: the stored alpha keeps 4 or -1, so code that reads it back
// gets the value it set.
TEST(TextColorTest, AlphaIsDrawnClampedToZeroToOne) {
  struct Case {
    float alpha;
    float drawn;
  };
  Text label;
  for (Case c : {Case{4, 1}, Case{1, 1}, Case{0.5f, 0.5f}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.alpha);
    label.color = {0.2f, 0.4f, 0.6f, c.alpha};
    EXPECT_EQ(label.DrawnColor(), (Color{0.2f, 0.4f, 0.6f, c.drawn}));
    EXPECT_EQ(label.color.a, c.alpha) << "the colour itself keeps what was set";
  }
}

// A tag counts only with nothing but digits between "=" and ">", and leading zeros are allowed. A
// sign, a space, a letter, no digits, a missing ">" or a number too large for an int leaves it as
// plain text, joined to the text around it.
TEST(SpriteTagTest, SplitsTextIntoPlainRunsAndSprites) {
  auto plain = [](std::string text) { return TextRun{std::move(text), -1}; };
  auto sprite = [](int index) { return TextRun{"", index}; };
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  // In "<<sprite=5>" the first "<" starts no tag and stays text, while the second still has to be
  // found. Adjacent tags leave no empty run between them.
  const Case cases[] = {
      {"", {}},
      {"doggo", {plain("doggo")}},
      {"<sprite=3>Mojo42", {sprite(3), plain("Mojo42")}},
      {"a<sprite=1><sprite=12>b", {plain("a"), sprite(1), sprite(12), plain("b")}},
      {"<sprite=007>", {sprite(7)}},
      {"<sprite=x>k1tty", {plain("<sprite=x>k1tty")}},
      {"x<sprite=><sprite=2>", {plain("x<sprite=>"), sprite(2)}},
      {"<sprite=-1>", {plain("<sprite=-1>")}},
      {"<sprite=+1>", {plain("<sprite=+1>")}},
      {"<sprite=4", {plain("<sprite=4")}},
      {"<sprite=4 >", {plain("<sprite=4 >")}},
      {"<sprite=99999999999>", {plain("<sprite=99999999999>")}},
      {"<<sprite=5>", {plain("<"), sprite(5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitSpriteTags(c.text), c.runs);
  }
}

}  // namespace
}  // namespace rubble::testing
