#include <gtest/gtest.h>

#include "app/desktop/AdCard.h"
#include "app/desktop/HapticPulses.h"

namespace rubble::desktop {
namespace {

// Shared edges count as inside, so a rect is inside itself.
bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

TEST(AdCardTest, FitsTheScreenEitherWayUp) {
  // Portrait, landscape and square, so that neither side can be taken for the longer one.
  for (auto [width, height] : {std::pair{720, 1280}, {1280, 720}, {540, 960}, {320, 320}}) {
    AdCardLayout card = LayOutAdCard(width, height);
    const UiRect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    EXPECT_EQ(card.backdrop, screen);
    EXPECT_TRUE(Inside(card.panel, screen)) << width << "x" << height;
    EXPECT_TRUE(Inside(card.close, screen)) << width << "x" << height;
    // The texts sit in the panel, top to bottom, without overlapping.
    const UiRect rows[] = {card.title, card.kind, card.placement, card.countdown};
    // y grows upwards here: each row's top may at most touch the bottom of the row before it.
    for (size_t i = 0; i < std::size(rows); ++i) {
      EXPECT_TRUE(Inside(rows[i], card.panel)) << width << "x" << height << " row " << i;
      if (i > 0) {
        EXPECT_LE(rows[i].max.y, rows[i - 1].min.y) << width << "x" << height << " row " << i;
      }
    }
    // A finger can hit the button: at least about 7 mm on a phone.
    EXPECT_GE(card.close.Size().x, 0.1f * std::min(width, height));
    UiRect banner = BannerStrip(width, height);
    EXPECT_EQ(banner.min, (Vector2{0, 0}));
    EXPECT_EQ(banner.max.x, static_cast<float>(width));
    // The extra 1 leaves room for rounding to whole pixels: on a screen 320 high the strip must
    // stay below 33.
    EXPECT_LT(banner.max.y, 0.1f * static_cast<float>(height) + 1);
  }
}

TEST(AdCardTest, CountdownRoundsUpTheSecondsLeft) {
  using Kind = PublisherKit::AdKind;
  // 2.01 gives 3 while an exact 3 stays 3, so the text never promises the reward too early.
  // Likewise 0.2 still shows 1 rather than 0.
  EXPECT_EQ(AdCountdown(Kind::Rewarded, 2.01), "Reward in 3 s");
  EXPECT_EQ(AdCountdown(Kind::Rewarded, 3), "Reward in 3 s");
  EXPECT_EQ(AdCountdown(Kind::Rewarded, 0), "Reward ready");
  EXPECT_EQ(AdCountdown(Kind::Interstitial, 0.2), "Closes in 1 s");
}

struct GateFixture : ::testing::Test {
  const UiRect close{{600, 900}, {680, 980}};
  AdTouchGate gate;

  // One call is one frame. The gate remembers fingers between calls, and the card counts as up in
  // exactly those frames that pass its close button's rect.
  AdTouchGate::Routed Frame(std::vector<TouchReport> touches, bool card) {
    return gate.Route(touches, card ? std::optional<UiRect>(close) : std::nullopt);
  }
};

TEST_F(GateFixture, WithoutACardTouchesPassThrough) {
  std::vector<TouchReport> touches = {{0, TouchPhase::Began, {10, 10}}, {1, TouchPhase::Moved, {20, 20}}};
  AdTouchGate::Routed routed = Frame(touches, false);
  ASSERT_EQ(routed.forGame.size(), 2u);
  EXPECT_EQ(routed.forGame[1].position, (Vector2{20, 20}));
  EXPECT_FALSE(routed.closePressed);
}

TEST_F(GateFixture, ATapOnCloseClosesAndTheGameSeesNothing) {
  struct Case {
    const char* name;
    Vector2 press, release;
    bool closes;
  };
  // Both the press and the release must land on the button; sliding on or off it closes nothing.
  const Case cases[] = {{"tap on the button", {640, 940}, {645, 935}, true},
                        {"tap beside it", {300, 500}, {300, 500}, false},
                        {"press on it, slide off", {640, 940}, {300, 500}, false},
                        {"press beside it, slide on", {300, 500}, {640, 940}, false}};
  for (const Case& c : cases) {
    AdTouchGate fresh;
    // Each case starts with a new gate, so that no finger from the case before is remembered.
    gate = fresh;
    EXPECT_TRUE(Frame({{0, TouchPhase::Began, c.press}}, true).forGame.empty()) << c.name;
    AdTouchGate::Routed routed = Frame({{0, TouchPhase::Ended, c.release}}, true);
    EXPECT_TRUE(routed.forGame.empty()) << c.name;
    EXPECT_EQ(routed.closePressed, c.closes) << c.name;
  }
}

TEST_F(GateFixture, AFingerHeldWhenTheCardComesUpIsCancelledAndStaysSwallowed) {
  Frame({{0, TouchPhase::Began, {100, 100}}}, false);
  Frame({{0, TouchPhase::Moved, {110, 120}}}, false);
  // This frame reports no touch at all, so the cancellation must come from the gate's own memory,
  // at the last place the finger was seen: 110, 120 rather than where it was pressed.
  AdTouchGate::Routed routed = Frame({}, true);
  ASSERT_EQ(routed.forGame.size(), 1u);
  EXPECT_EQ(routed.forGame[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(routed.forGame[0].position, (Vector2{110, 120}));
  // The card closes by itself while the finger is still down: the game never sees its end
  // without its start.
  EXPECT_TRUE(Frame({{0, TouchPhase::Moved, {130, 130}}}, false).forGame.empty());
  EXPECT_TRUE(Frame({{0, TouchPhase::Ended, {130, 130}}}, false).forGame.empty());
  // The next press is the game's again.
  EXPECT_EQ(Frame({{0, TouchPhase::Began, {5, 5}}}, false).forGame.size(), 1u);
}

TEST(HapticPulsesTest, StrongerKindsShowBiggerAndLonger) {
  PulseLook light = PulseLookOf(HapticKind::LightImpact), medium = PulseLookOf(HapticKind::MediumImpact),
            heavy = PulseLookOf(HapticKind::HeavyImpact);
  EXPECT_LT(light.seconds, medium.seconds);
  EXPECT_LT(medium.seconds, heavy.seconds);
  EXPECT_LT(light.size, medium.size);
  EXPECT_LT(medium.size, heavy.size);
  // Uses None as the end of the kinds, so a kind placed after it in the enum would go unchecked.
  for (int k = 0; k < static_cast<int>(HapticKind::None); ++k) {
    PulseLook look = PulseLookOf(static_cast<HapticKind>(k));
    EXPECT_GE(look.seconds, 0.1f) << k;
    EXPECT_LE(look.seconds, 0.6f) << k;
  }
}

TEST(HapticPulsesTest, APulseFadesOutAndIsForgotten) {
  HapticPulses pulses;
  // None has nothing to show, so adding it must leave no pulse behind.
  pulses.Add(HapticKind::None, 10);
  EXPECT_TRUE(pulses.ShownAt(10).empty());
  pulses.Add(HapticKind::HeavyImpact, 10);
  const float seconds = PulseLookOf(HapticKind::HeavyImpact).seconds;
  EXPECT_FLOAT_EQ(pulses.ShownAt(10).front().strength, 1);
  // Starts above the full strength of 1 so that the first comparison holds; after that each
  // strength must be strictly below the one before.
  float last = 2;
  for (double t : {10.0, 10.1, 10.2, 10.3, 10.4}) {
    std::vector<HapticPulses::Shown> shown = pulses.ShownAt(t);
    ASSERT_EQ(shown.size(), 1u) << t;
    EXPECT_LT(shown[0].strength, last) << t;
    last = shown[0].strength;
  }
  // A second kind overlaps the first and outlasts it.
  pulses.Add(HapticKind::Failure, 10.4);
  EXPECT_EQ(pulses.ShownAt(10.4).size(), 2u);
  // Just past the heavy pulse's end only the later one is left. No pulse lasts longer than 0.6 s,
  // as the test above checks, so one added at 10.4 is over by 11.
  EXPECT_EQ(pulses.ShownAt(10.01 + seconds).size(), 1u);
  EXPECT_TRUE(pulses.ShownAt(11).empty());
}

}  // namespace
}  // namespace rubble::desktop
