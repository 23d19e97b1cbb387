// The reward chest: its captions and button modes, the opening's tweens in order, and the coins it
// pays out in plain and rewarded-video mode.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "game/GameTypes.h"
#include "platform/kit/PublisherKit.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "services/AdvertisingManager.h"
#include "ui/ChestPanelController.h"
#include "ui/ChestRewardGranter.h"
#include "ui/UiFixture.h"
#include "ui/UiPanelTypes.h"

namespace rubble::testing {
namespace {

// Sixteenths of a second add up exactly: the hold ends on frame 8, the shrink on frame 12.
constexpr double kStep = 1.0 / 16.0;
// Differs from 1 so that a chest put back to the default scale, not to the remembered one, fails
// the comparisons.
const Vector3 kChestScale{1.5f, 1.5f, 1.5f};

// Reads the whole file in binary mode, so its bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string GameTemplate(const std::string& relative) {
  std::ifstream in(std::string(RUBBLE_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* const kScene = R"({"objects": [
  {"name": "Services", "components": [{"type": "DataManager"}, {"type": "Bank"}, {"type": "AdvertisingManager"}]},
  {"template": "templates/ui/chest-panel.json"}]})";

/// The game's chest panel with the save record, the bank and the ad service over a local kit whose
/// rewarded videos load in a second and stay on screen for two.
class ChestTest : public UiFixture {
 protected:
  // The order matters: the types and content are in place before the engine is created, and the
  // kit with its short times is set before `Start`. The component pointers can only be fetched
  // after that, once the scene's objects exist.
  ChestTest() {
    AddType<ChestPanelController>();
    AddType<ChestRewardGranter>();
    ResetGameRun();
    WriteContent("templates/ui/chest-panel.json", GameTemplate("templates/ui/chest-panel.json"));
    WriteScenes({kScene});
    CreateEngine();
    KitSettings kit;
    kit.initDelay = 0;
    kit.loadTime = 1;
    kit.displayTime = 2;
    engine().SetKit(std::make_unique<PublisherKit>(kit));
    engine().Start();
    GameObject& root = *world().Find("Chest Panel");
    panel = root.GetComponent<ChestPanelController>();
    granter = root.GetComponent<ChestRewardGranter>();
    chestObject = &panel->chest->Owner();
    // Set before any opening, because an opening remembers the scale the chest has at that moment.
    chestObject->GetTransform().SetLocalScale(kChestScale);
    Step(1, kStep);
  }
  ~ChestTest() override { ResetGameRun(); }

  std::string ButtonSprite() const { return panel->chestBTN->Owner().GetComponent<Image>()->sprite; }
  std::string Caption() const { return panel->chestRewardLabel->text; }
  bool Shown(const Ref<GameObject>& object) const { return object->ActiveSelf(); }
  Vector3 ChestScale() const { return chestObject->GetTransform().LocalScale(); }
  // Asks the kit itself, so the button's sprite is compared with the source of the readiness and
  // not with the panel's own view of it.
  bool RVReady() { return engine().GetKit().IsReady(PublisherKit::AdKind::Rewarded); }

  ChestPanelController* panel = nullptr;
  ChestRewardGranter* granter = nullptr;
  GameObject* chestObject = nullptr;
};

// Zero still counts as cash and shows "0"; the negative amounts switch to the reference picture
// and "unlock". `setBestprize` comes after a cash reward of 5 to show that it replaces both the
// picture and the caption.
TEST_F(ChestTest, RewardCaptionsAndPictures) {
  struct Case {
    int cash;
    bool cashPicture;
    std::string caption;
  };
  const Case cases[] = {{0, true, "0"}, {250, true, "250"}, {-1, false, "unlock"}, {-40, false, "unlock"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    panel->setIsCash(c.cash);
    EXPECT_EQ(Shown(panel->chestRewardCashImage), c.cashPicture);
    EXPECT_EQ(Shown(panel->chestRewardReferenceImage), !c.cashPicture);
    EXPECT_EQ(Caption(), c.caption);
  }
  panel->setIsCash(5);
  panel->setBestprize();
  EXPECT_FALSE(Shown(panel->chestRewardCashImage));
  EXPECT_TRUE(Shown(panel->chestRewardReferenceImage));
  EXPECT_EQ(Caption(), "Best Prize");
}

// The opening takes 12 frames: 8 of hold (half a second) at full scale, then 4 of shrink (a
// quarter second). Only the last of them hides the chest, restores its scale and shows the reward.
TEST_F(ChestTest, OpeningHoldsThenShrinksThenRevealsTheRewardAtTheRememberedScale) {
  panel->reset();
  panel->setOpened();
  EXPECT_FALSE(Shown(panel->chestBTN->Owner()));
  EXPECT_EQ(panel->chest->Requests().back(), "bool Open true");
  EXPECT_EQ(panel->chest->PlayingState(), "open");
  for (int frame = 1; frame <= 8; ++frame) {
    Step(1, kStep);
    EXPECT_EQ(ChestScale(), kChestScale) << frame;
  }
  // Frame 11 is three quarters through the shrink. A straight-line shrink would still be at 1.5 /
  // 4 = 0.375 here, so the bound of 0.1 holds only for one that does most of its work early.
  Step(3, kStep);
  EXPECT_LT(ChestScale().x, 0.1f);
  EXPECT_TRUE(chestObject->ActiveSelf());
  EXPECT_FALSE(Shown(panel->reward));
  Step(1, kStep);
  EXPECT_FALSE(chestObject->ActiveSelf());
  // The scale is put back while the chest is hidden, so the next `reset` shows it at full size.
  EXPECT_EQ(ChestScale(), kChestScale);
  EXPECT_TRUE(Shown(panel->reward));

  panel->reset();
  EXPECT_TRUE(chestObject->ActiveSelf());
  EXPECT_TRUE(Shown(panel->chestBTN->Owner()));
  EXPECT_FALSE(Shown(panel->reward));
  EXPECT_EQ(panel->chestBTNLabel->text, "Open");
  EXPECT_EQ(ButtonSprite(), "button-green");
  const std::vector<std::string>& requests = panel->chest->Requests();
  // Only the last two requests are compared, since the opening above has already added its own.
  // `reset` must ask for the close state first and clear the Open flag after it.
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
            (std::vector<std::string>{"play close", "bool Open false"}));
}

// Ten frames are the 8 of hold plus 2 of the shrink, so the chest is caught between full size and
// nothing. The second opening takes that part-way scale as the one to return to, not the original
// 1.5.
TEST_F(ChestTest, ASecondOpeningMidShrinkRemembersTheScaleOfThatMoment) {
  panel->setOpened();
  Step(10, kStep);
  Vector3 partWay = ChestScale();
  ASSERT_LT(partWay.x, kChestScale.x);
  ASSERT_GT(partWay.x, 0);
  panel->setOpened();
  // The first opening's shrink gave way to the second's hold: nothing is revealed early.
  Step(8, kStep);
  EXPECT_EQ(ChestScale(), partWay);
  EXPECT_FALSE(Shown(panel->reward));
  // The second opening's own four shrink frames. Only now does the reward appear, 12 frames after
  // the second request.
  Step(4, kStep);
  EXPECT_FALSE(chestObject->ActiveSelf());
  EXPECT_EQ(ChestScale(), partWay);
  EXPECT_TRUE(Shown(panel->reward));
}

// Without rewarded-video mode one tap pays `coins` and hides the button at once, with no wait for
// the animation.
TEST_F(ChestTest, PlainModeOpensAndPaysCoinsFromTheButton) {
  panel->reset();
  Vector2 at = panel->chestBTN->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  Tap(at, at);
  EXPECT_EQ(DataManager::saveData.currency, granter->coins);
  EXPECT_FALSE(Shown(panel->chestBTN->Owner()));
  // In plain mode the frame update leaves the button's sprite alone.
  panel->chestBTN->Owner().GetComponent<Image>()->sprite = "custom";
  // Forty frames are 2.5 seconds, longer than the one second a video needs to load, so readiness
  // has time to change while the sprite must not.
  Step(40, kStep);
  EXPECT_EQ(ButtonSprite(), "custom");
}

// Follows one video from loading to its reward, checking on each frame that the button agrees with
// the kit. The frame counts are placed just before and just after the load time of one second and
// the display time of two.
TEST_F(ChestTest, RewardedVideoModeFollowsReadinessAndPaysOnceTheRewardIsCounted) {
  panel->reset();
  panel->setRVMode();
  EXPECT_EQ(panel->chestBTNLabel->text, "<sprite=2> Open");
  EXPECT_EQ(ButtonSprite(), "button-purple");
  // Grey from the first frame no video is ready to the first frame one is, whatever happens.
  auto expectFollowsReadiness = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step(1, kStep);
      // A failed assertion here leaves only the lambda, so the test body goes on after it.
      ASSERT_EQ(ButtonSprite(), RVReady() ? "button-purple" : "button-gray");
    }
  };
  // Four frames are a quarter of a second, too short for the video to load, so the purple set by
  // `setRVMode` has to give way to grey.
  expectFollowsReadiness(4);
  EXPECT_EQ(ButtonSprite(), "button-gray");
  // With these 16 frames more than a second has passed since the start, so the video is loaded and
  // the button turns purple again.
  expectFollowsReadiness(16);
  ASSERT_TRUE(RVReady());
  EXPECT_EQ(ButtonSprite(), "button-purple");

  int count = DataManager::saveData.rewardedVideoCount;
  // Calls the granter directly instead of tapping. Showing the video uses up the loaded one, which
  // is why the button is grey one frame later.
  granter->showRewardedVideo();
  expectFollowsReadiness(1);
  EXPECT_EQ(ButtonSprite(), "button-gray");
  EXPECT_EQ(DataManager::saveData.currency, 0);
  // The video is on screen for two seconds and gives its reward as it closes.
  expectFollowsReadiness(30);
  // 31 frames after the request is 1.94 seconds, just short of the display time, so neither the
  // count nor the coins may have moved.
  EXPECT_EQ(DataManager::saveData.rewardedVideoCount, count);
  EXPECT_EQ(DataManager::saveData.currency, 0);
  // These four frames take the video past its two seconds. The count, the coins and the opening of
  // the chest all follow from the reward.
  expectFollowsReadiness(4);
  EXPECT_EQ(DataManager::saveData.rewardedVideoCount, count + 1);
  EXPECT_EQ(DataManager::saveData.currency, granter->videoCoins);
  EXPECT_EQ(panel->chest->PlayingState(), "open");
  // Another 1.25 seconds show that the reward is paid once, and leave time for the next video to
  // load for the last part of the test.
  expectFollowsReadiness(20);
  EXPECT_EQ(DataManager::saveData.currency, granter->videoCoins);

  // Back in plain mode, readiness no longer touches the button.
  panel->reset();
  // The show count proves that a video was ready and has now been used. Without that, a button
  // that stays green would say nothing about plain mode ignoring readiness.
  int before = engine().GetKit().CountsOf(PublisherKit::AdKind::Rewarded).shows;
  granter->showRewardedVideo();
  ASSERT_EQ(engine().GetKit().CountsOf(PublisherKit::AdKind::Rewarded).shows, before + 1);
  Step(1, kStep);
  EXPECT_EQ(ButtonSprite(), "button-green");
}

// The same path through the button itself. The tap only asks for the video: coins, hidden button
// and open chest have to wait for the reward.
TEST_F(ChestTest, RewardedVideoModeButtonAsksForTheVideoAndPaysOnlyOnTheReward) {
  Step(20, kStep);
  ASSERT_TRUE(RVReady());
  panel->reset();
  panel->setRVMode();
  int shows = engine().GetKit().CountsOf(PublisherKit::AdKind::Rewarded).shows;
  Vector2 at = panel->chestBTN->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  Tap(at, at);
  EXPECT_EQ(engine().GetKit().CountsOf(PublisherKit::AdKind::Rewarded).shows, shows + 1);
  EXPECT_EQ(DataManager::saveData.currency, 0);
  EXPECT_TRUE(Shown(panel->chestBTN->Owner()));
  EXPECT_NE(panel->chest->PlayingState(), "open");
  // Forty frames are 2.5 seconds, enough for the two-second video to close and pay.
  Step(40, kStep);
  EXPECT_EQ(DataManager::saveData.currency, granter->videoCoins);
  EXPECT_FALSE(Shown(panel->chestBTN->Owner()));
  // A whole opening lasts 12 frames, so the reward is out by now whichever of the frames above
  // started it.
  Step(12, kStep);
  EXPECT_TRUE(Shown(panel->reward));
}

}  // namespace
}  // namespace rubble::testing
