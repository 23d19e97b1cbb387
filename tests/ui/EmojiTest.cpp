// The HUD emoji: pictures per reaction, the pop, the repeat within a second, the return to the
// start face two seconds of game time later, the slide-in and taps.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/reflect/TypeBuilder.h"
#include "ui/EmojiController.h"
#include "ui/UiFixture.h"
#include "ui/UiPanelTypes.h"

namespace rubble::testing {
namespace {

// An eighth of a second adds up exactly, so the two-second countdown ends on a known frame.
constexpr double kStep = 0.125;
const Vector3 kRest{2, 2, 2};

std::string GameTemplate(const std::string& relative) {
  std::ifstream in(std::string(RUBBLE_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The game's emoji on a HUD canvas, at rest scale 2, stepped in eighths of a second.
class EmojiTest : public UiFixture {
 protected:
  EmojiTest() {
    AddType<EmojiController>();
    ResetGameRun();
    WriteContent("templates/ui/emoji.json", GameTemplate("templates/ui/emoji.json"));
    WriteScenes({R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}],
      "children": [{"template": "templates/ui/emoji.json", "scale": [2, 2, 2]}]}]})"});
    Start();
    emoji = EmojiController::instance.Get();
  }
  ~EmojiTest() override { ResetGameRun(); }

  /// Lets the first frame's return to the start face and its bounce play out.
  void Settle() { Step(8, kStep); }
  std::string Picture() const { return emoji->currentEmoji->sprite; }
  Vector3 Scale() const { return emoji->GetTransform().LocalScale(); }
  /// Whether a request pops: a pop shrinks the emoji by 1.1 at once.
  bool Pops(EmojiType type) {
    Vector3 before = Scale();
    emoji->ChangeState(type);
    return Scale() != before;
  }

  EmojiController* emoji = nullptr;
};

TEST_F(EmojiTest, TheFirstFrameShowsTheStartFaceWithAShrinkAndBack) {
  ASSERT_NE(emoji, nullptr);
  Step(1, kStep);
  EXPECT_EQ(Picture(), "emoji-start");
  // Half way through a quarter-second tween towards 0.85 of the rest scale, eased out.
  EXPECT_FLOAT_EQ(Scale().x, 2 * (1 - 0.15f * 0.75f));
  Step(1, kStep);
  EXPECT_FLOAT_EQ(Scale().x, 2 * 0.85f);
  Step(1, kStep);
  EXPECT_EQ(Scale(), kRest);
  // Parked: nothing changes afterwards.
  Step(40, kStep);
  EXPECT_EQ(Scale(), kRest);
  EXPECT_EQ(Picture(), "emoji-start");
}

TEST_F(EmojiTest, ReactionsPopAndMostReturnToTheStartFaceAfterTwoSeconds) {
  struct Case {
    EmojiType type;
    std::set<std::string> pictures;
    bool returns;
  };
  const Case cases[] = {
      {EmojiType::Happy, {"emoji-happy"}, true},
      {EmojiType::Cry, {"emoji-cry"}, true},
      {EmojiType::Ouch, {"emoji-ouch", "emoji-sad"}, true},
      {EmojiType::Sad, {"emoji-sad"}, false},
      {EmojiType::Win, {"emoji-win", "emoji-success2", "emoji-success3"}, false},
      {EmojiType::Fail, {"emoji-fail", "emoji-fail2"}, false},
      {EmojiType::Success3, {"emoji-success3"}, false},
      {EmojiType::Angry, {"emoji-angry"}, false},
  };
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    emoji->ChangeState(EmojiType::Start2);  // a different type, so the request below pops
    Step(24, kStep);
    EXPECT_TRUE(Pops(c.type));
    EXPECT_EQ(Scale(), kRest / 1.1f);
    std::string shown = Picture();
    EXPECT_TRUE(c.pictures.contains(shown)) << shown;
    Step(2, kStep);
    EXPECT_FLOAT_EQ(Scale().x, 2 * 1.25f);
    Step(1, kStep);
    EXPECT_EQ(Scale(), kRest);
    // The countdown of 2 s reaches exactly 0 on the 16th frame, which still counts as time left.
    Step(13, kStep);
    EXPECT_EQ(Picture(), shown);
    Step(1, kStep);
    EXPECT_EQ(Picture(), c.returns ? "emoji-start" : shown);
    EXPECT_EQ(Scale().x < 2, c.returns);  // the return bounces
  }
}

TEST_F(EmojiTest, TheSameRequestWithinTheFirstSecondAfterAPopDoesNotPopAgain) {
  struct Case {
    int framesApart;
    bool popsAgain;
  };
  const Case cases[] = {{4, false}, {8, false}, {9, true}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesApart);
    Settle();
    Step(24, kStep);
    EXPECT_TRUE(Pops(EmojiType::Happy));
    Step(c.framesApart, kStep);
    EXPECT_EQ(Pops(EmojiType::Happy), c.popsAgain);
    emoji->ChangeState(EmojiType::Cry);
  }
}

TEST_F(EmojiTest, StartSlidesInFromTheLeftAndItsFaceBecomesTheStartFace) {
  Settle();
  float endX = emoji->GetTransform().Position().x;
  std::set<std::string> faces;
  for (int i = 0; i < 6; ++i) {
    emoji->ChangeState(EmojiType::Start);
    std::string face = Picture();
    faces.insert(face);
    EXPECT_FLOAT_EQ(emoji->GetTransform().Position().x, endX - 400);
    Step(8, kStep);
    EXPECT_FLOAT_EQ(emoji->GetTransform().Position().x, endX);
    // Another reaction that returns comes back to the face Start drew.
    emoji->ChangeState(EmojiType::Scared);
    Step(17, kStep);
    EXPECT_EQ(Picture(), face);
  }
  for (const std::string& face : faces)
    EXPECT_TRUE(face == "emoji-start" || face == "emoji-start2" || face == "emoji-start3") << face;
  EXPECT_GT(faces.size(), 1u);
}

TEST_F(EmojiTest, DepricatedGrowsFromNothingAndLeavesTheCountdownAlone) {
  Settle();
  Step(24, kStep);
  emoji->ChangeState(EmojiType::Happy);
  Step(4, kStep);
  emoji->ChangeState(EmojiType::Depricated);
  EXPECT_EQ(Scale(), Vector3::Zero());
  EXPECT_EQ(Picture(), "emoji-depricated");
  Step(6, kStep);
  EXPECT_EQ(Scale(), kRest);
  // Happy's countdown still runs out 17 frames after its pop, and the start face comes back.
  Step(6, kStep);
  EXPECT_EQ(Picture(), "emoji-depricated");
  Step(1, kStep);
  EXPECT_EQ(Picture(), "emoji-start");
  // While parked, a Depricated request stays.
  Step(8, kStep);
  emoji->ChangeState(EmojiType::Depricated);
  Step(40, kStep);
  EXPECT_EQ(Picture(), "emoji-depricated");
}

TEST_F(EmojiTest, ATapShowsSuccess3AndItStays) {
  Settle();
  Vector2 at = emoji->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  Tap(at, at);
  EXPECT_EQ(Picture(), "emoji-success3");
  Step(40, kStep);
  EXPECT_EQ(Picture(), "emoji-success3");
}

TEST_F(EmojiTest, RandomRequestsNeverDrawAngry) {
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    emoji->ChangeRandomState();
    seen.insert(Picture());
  }
  EXPECT_FALSE(seen.contains("emoji-angry"));
  EXPECT_TRUE(seen.contains("emoji-depricated"));
  EXPECT_TRUE(seen.contains("emoji-start"));
}

}  // namespace
}  // namespace rubble::testing
