/*
 * Runs the game's ad rules against a local publisher kit: when interstitials may show, when
 * rewards count, how remote variables change the rules, and what happens to the music around an
 * ad. A test starts the engine with chosen kit settings, moves game time on in quarter-second
 * frames, asks for an ad and steps one more frame for the kit to close or fail it. Results are
 * read from the static save and rule data, the recorded events and log lines, and the music
 * source. Tests that loop over cases reset the game run before each start.
 */
#include "services/AdvertisingManager.h"

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "services/RemoteValues.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kStep = 0.25;  // exact in binary, so game times land on whole thresholds

const std::string kScene = R"({"objects": [
  {"name": "Services", "components": [{"type": "DataManager"}, {"type": "AnalyticManager"},
                                      {"type": "AdvertisingManager"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music"}},
                                   {"type": "SoundManager", "fields": {"bgMusic": {"object": "Music"}}}]}]})";

class AdsTest : public SceneFixture {
 protected:
  // Starts with the given remote variables. An initDelay of 0 lets the kit report in during the
  // start, a negative one means it never does, and a failShare of 1 makes each ad fail to display.
  void StartWith(std::map<std::string, std::string> remote, double initDelay = 0, double failShare = 0) {
    KitSettings settings;
    settings.remoteVariables = std::move(remote);
    settings.initDelay = initDelay;
    settings.failShare = failShare;
    StartWithKit(settings);
  }
  // Overrides the load and display times whatever the caller set: ads are ready at once, and one
  // on screen ends after a single frame, which is why the tests step exactly once to see it close.
  void StartWithKit(KitSettings settings) {
    settings.loadTime = 0;
    settings.displayTime = kStep;
    data().Write("Save.Data", R"({"launchCount":4})");  // not a first run: no first-run events
    WriteScenes({kScene});
    // The kit has to be in place between creating the engine and starting it, so that the scene's
    // managers meet this kit from their first frame.
    CreateEngine().SetKit(std::make_unique<PublisherKit>(settings));
    engine().Start();
    Step(2, kStep);
  }
  AdvertisingManager& ads() { return *AdvertisingManager::instance; }
  float Now() { return engine().GetTime().GameTime(); }
  // Stops on the first frame at or past gameTime. For multiples of 0.25 it lands exactly on the
  // time, which the tests of exact limits need.
  void StepUntil(float gameTime) {
    while (Now() < gameTime)
      Step(1, kStep);
  }
  // Collects, in order, the parameter that has the same name as the event without its "fbc_"
  // prefix. An event without that parameter still adds "(none)", so the size of the result is the
  // number of events.
  std::vector<std::string> EventsNamed(const std::string& name) {
    std::vector<std::string> values;
    for (const RecordedEvent& e : events()) {
      if (e.name == "fbc_" + name) values.push_back(e.params.Find(name) ? *e.params.Find(name) : "(none)");
    }
    return values;
  }
  AudioSource& music() { return *world().Find("Music")->GetComponent<AudioSource>(); }
};

TEST_F(AdsTest, TheInterstitialDelayRunsFromTheLastClose) {
  StartWith({{"interDelay", "30"}});
  // Far past the 30 s delay, so the first request cannot be refused for coming too early.
  StepUntil(100);
  ads().showIntersitital();
  // The count goes up when the ad is shown, not when it closes.
  EXPECT_EQ(DataManager::saveData.interCount, 1);
  EXPECT_FALSE(music().IsPlaying());
  Step(1, kStep);  // the ad closes
  EXPECT_TRUE(music().IsPlaying());
  float closedAt = AdvertisingManager::LastInterstitialTime();
  // The delay is measured from the close, one frame after the request.
  EXPECT_EQ(closedAt, Now());
  StepUntil(closedAt + 30);
  ASSERT_EQ(Now(), closedAt + 30);
  ads().showIntersitital();  // exactly at the end of the delay: refused, without a trace
  EXPECT_EQ(DataManager::saveData.interCount, 1);
  Step(1, kStep);
  ads().showIntersitital();
  EXPECT_EQ(DataManager::saveData.interCount, 2);
  EXPECT_EQ(EventsNamed("interstitial_shown"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(EventsNamed("interstitial_finished"), std::vector<std::string>{"1"});
  EXPECT_EQ(music().PlayCount(), 2);  // at the start, and from the beginning after the first ad
  EXPECT_FALSE(music().IsPlaying());  // the second one is still on screen
}

TEST_F(AdsTest, TheRuleNeedsTheLevelAboveTheMinimumAndInterstitialsAllowed) {
  struct Case {
    std::map<std::string, std::string> remote;
    int level;
    bool shown;
  };
  // The level must be strictly above the minimum: with a minimum of 2, level 2 is refused and
  // level 3 is let through. Without remote values the minimum is 0, so level 1 passes.
  const Case cases[] = {{{{"interMinLevelShow", "2"}}, 2, false},
                        {{{"interMinLevelShow", "2"}}, 3, true},
                        {{{"interShouldShow", "False"}}, 5, false},
                        {{}, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The save data and rules are static and outlive an engine, so counts from one case would
    // otherwise carry into the next.
    ResetGameRun();
    StartWith(c.remote);
    DataManager::saveData.level = c.level;
    ads().showIntersitital();
    EXPECT_EQ(DataManager::saveData.interCount, c.shown ? 1 : 0);
  }
}

TEST_F(AdsTest, RewardsWithinFiveSecondsOfGameTimeCountOnce) {
  StartWith({});
  // The reward at 53 comes 3 s after the one at 50 and is dropped. The one at 55.5 is only 2.5 s
  // after the dropped one but 5.5 s after the one that counted, so it counts: a dropped reward
  // does not restart the five seconds.
  for (float rewardAt : {50.0f, 53.0f, 55.5f}) {
    // Asks one frame early, because the reward is granted a frame after the video is shown.
    StepUntil(rewardAt - kStep);
    ads().showRewardedVideo(RVReward{2});
    Step(1, kStep);  // the video grants its reward and closes
  }
  EXPECT_EQ(DataManager::saveData.rewardedVideoCount, 2);
  EXPECT_EQ(EventsNamed("rv_finished"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(EventsNamed("rv_finished_2"), (std::vector<std::string>{"0", "0"}));
  for (const RecordedEvent& e : events()) {
    if (e.name != "fbc_rv_finished") continue;
    EXPECT_EQ(*e.params.Find("2"), "0");
    EXPECT_EQ(*e.params.Find("rv_type"), "2");
  }
  // A reward also holds interstitials back for the delay.
  EXPECT_EQ(AdvertisingManager::LastInterstitialTime(), 55.5f);
  EXPECT_TRUE(music().IsPlaying());
}

TEST_F(AdsTest, ARewardedVideoClosedBeforeItsEndGrantsNoReward) {
  StartWith({});
  StepUntil(50);
  ads().showRewardedVideo(RVReward{2});
  // Makes sure the video is really up; otherwise the missing reward below would prove nothing.
  ASSERT_TRUE(engine().GetKit().AdOnScreen().has_value());
  engine().GetKit().CloseAd();  // the player closes the card at once
  // CloseAd is followed by a frame so that the game hears of the close before the checks.
  Step(1, kStep);
  EXPECT_FALSE(engine().GetKit().AdOnScreen().has_value());
  EXPECT_EQ(DataManager::saveData.rewardedVideoCount, 0);
  EXPECT_TRUE(EventsNamed("rv_finished").empty());
  EXPECT_TRUE(music().IsPlaying());  // the close is still reported: the music comes back
}

TEST_F(AdsTest, ARewardedVideoThatIsNotReadyOnlySaysSo) {
  StartWith({}, -1);  // the mediation service never reports in
  ads().showRewardedVideo(RVReward{0});
  EXPECT_EQ(logLines().back().text, "showRV: 0, is ready: False");
  EXPECT_TRUE(music().IsPlaying());
  EXPECT_EQ(DataManager::abData.interDelay, 5);  // the rules stay as "AB.Data" held them
}

TEST_F(AdsTest, RemoteVariablesSetTheRulesAndAreReportedInFieldOrder) {
  struct Case {
    std::map<std::string, std::string> remote;
    std::vector<std::string> events;
    int interDelay;
    int interMinLevelShow;
    bool interShouldShow;
    bool filesWritten;
  };
  // The first case shows the order: the map sorts interDelay before interMinLevelShow, yet the
  // events come the other way round. A value that cannot be read, such as "soon", sends no event
  // and leaves its rule alone. The two cases that expect a file hold a value of another type than
  // its field: "30.0" for a whole number and "1" for a bool.
  const Case cases[] = {
      {{{"interDelay", "30"}, {"interMinLevelShow", "2"}},
       {"fbc_interMinLevelShow", "fbc_interDelay", "fbc_bucketName"},
       30,
       2,
       true,
       false},
      {{{"interShouldShow", " False "}}, {"fbc_interShouldShow", "fbc_bucketName"}, 5, 0, false, false},
      {{{"interDelay", "30.0"}}, {"fbc_interDelay", "fbc_bucketName"}, 30, 0, true, true},
      {{{"interShouldShow", "1"}, {"interDelay", "soon"}}, {"fbc_interShouldShow", "fbc_bucketName"}, 5, 0, true, true},
      {{}, {"fbc_bucketName"}, 5, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events.front());
    ResetGameRun();
    std::filesystem::remove(data().Path() / "AB.Data");  // each case starts from the default rules
    // The recorder keeps the events of earlier cases, so only those from this index on belong to
    // this one.
    size_t before = events().size();
    StartWith(c.remote, 2 * kStep);  // reports in after the first frames
    // Removed again after the start, so that the file's presence at the end tells only whether
    // applying the remote values wrote it.
    std::filesystem::remove(data().Path() / "AB.Data");
    Step(3, kStep);
    std::vector<std::string> names = eventNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.events);
    EXPECT_EQ(DataManager::abData.interDelay, c.interDelay);
    EXPECT_EQ(DataManager::abData.interMinLevelShow, c.interMinLevelShow);
    EXPECT_EQ(DataManager::abData.interShouldShow, c.interShouldShow);
    EXPECT_EQ(data().Has("AB.Data"), c.filesWritten);
  }
  EXPECT_EQ(*events().back().params.Find("bucketName"), "");
}

TEST_F(AdsTest, AnAdThatFailsToDisplayStopsTheMusicAndThenBringsItBack) {
  struct Case {
    bool interstitial;
    std::vector<std::string> lines;  // the ad's own lines and events, in the order they came
  };
  const Case cases[] = {
      {true, {"fbc_interstitial_shown", "music stopped", "fbc_interstitial_failed_display", "music started"}},
      {false, {"showRV: 1did try show", "music stopped", "rv failed display", "music started"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interstitial ? "interstitial" : "rewarded video");
    ResetGameRun();
    // A minimum level and delay of 0 keep the interstitial rule out of the way, and a share of 1.0
    // makes the display fail.
    StartWith({{"interMinLevelShow", "0"}, {"interDelay", "0"}}, 0, 1.0);
    std::vector<std::string> seen;
    bool wasPlaying = true;
    // Notes the music only when its state differs from the last look, so a stop and a start within
    // one frame would go unseen.
    auto watchMusic = [&] {
      if (music().IsPlaying() != wasPlaying) seen.push_back(music().IsPlaying() ? "music started" : "music stopped");
      wasPlaying = music().IsPlaying();
    };
    size_t eventsBefore = events().size(), linesBefore = logLines().size();
    // Adds what is new since the last call, moving both indices on so that nothing is added twice.
    // Within one call events come before log lines and the music comes last, whatever order they
    // happened in.
    auto collect = [&] {
      for (; eventsBefore < events().size(); ++eventsBefore) {
        if (events()[eventsBefore].name.find("interstitial") != std::string::npos)
          seen.push_back(events()[eventsBefore].name);
      }
      for (; linesBefore < logLines().size(); ++linesBefore) {
        const std::string& text = logLines()[linesBefore].text;
        if (text.find("did try show") != std::string::npos || text == "rv failed display") seen.push_back(text);
      }
      watchMusic();
    };
    ASSERT_TRUE(music().IsPlaying());
    if (c.interstitial) {
      ads().showIntersitital();
    } else {
      ads().showRewardedVideo(RVReward{1});
    }
    // Collecting both before and after the frame keeps the lines of the request apart from those
    // of the failure.
    collect();
    Step(1, kStep);  // the kit reports the failure
    collect();
    EXPECT_EQ(seen, c.lines);
    EXPECT_TRUE(music().IsPlaying());
    // Once at the start and once more after the failed ad.
    EXPECT_EQ(music().PlayCount(), 2);
    EXPECT_EQ(DataManager::saveData.interFailedDisplayCount, c.interstitial ? 1 : 0);
    EXPECT_EQ(engine()
                  .GetKit()
                  .CountsOf(c.interstitial ? PublisherKit::AdKind::Interstitial : PublisherKit::AdKind::Rewarded)
                  .failures,
              1);
  }
}

TEST_F(AdsTest, TheLocalKitHoldsInterstitialsBackByDefaultAndAKitFileSetsAnyValue) {
  struct Case {
    const char* kitFile;
    int interDelay;
    int interMinLevelShow;
  };
  // A value missing from the kit file keeps its default: the second case changes the delay to 10
  // and leaves the minimum level at 3.
  const Case cases[] = {
      {"{}", 45, 3},
      {R"({"remoteVariables": {"interDelay": "10"}})", 10, 3},
      {R"({"remoteVariables": {"interMinLevelShow": "0", "interDelay": "5", "bucketName": "b"}})", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kitFile);
    ResetGameRun();
    std::filesystem::remove(data().Path() / "AB.Data");
    std::string error;
    std::optional<KitSettings> kit = KitSettings::Parse(c.kitFile, error);
    ASSERT_TRUE(kit) << error;
    // The kit then reports in within the two frames of StartWithKit, before the rules are checked.
    kit->initDelay = 0;
    StartWithKit(*kit);
    EXPECT_EQ(DataManager::abData.interDelay, c.interDelay);
    EXPECT_EQ(DataManager::abData.interMinLevelShow, c.interMinLevelShow);
  }
  // With the defaults, a player on level 3 sees no interstitial and one on level 4 may.
  ResetGameRun();
  KitSettings defaults;
  defaults.initDelay = 0;
  StartWithKit(defaults);
  // Past the default delay of 45 s, so only the level decides.
  StepUntil(50);
  for (int level : {3, 4}) {
    DataManager::saveData.level = level;
    ads().showIntersitital();
  }
  // Level 3 equals the default minimum and is refused; level 4 is above it and gives the one
  // count.
  EXPECT_EQ(DataManager::saveData.interCount, 1);
}

TEST(RemoteValueTest, TheReadingOrderDecidesTheType) {
  struct Case {
    const char* text;
    RemoteValue value;
  };
  // Whole numbers are tried first, then numbers with a fraction or exponent, then true and false
  // in any case; anything else has no value. Spaces around the text are ignored. 3000000000 does
  // not fit a 32-bit int, whose largest value is 2147483647, so it becomes a float.
  const Case cases[] = {
      {"30", 30},           {" -2 ", -2},     {"+7", 7},      {"30.0", 30.0f},        {"1e3", 1000.0f},
      {"3000000000", 3e9f}, {"False", false}, {"TRUE", true}, {"", std::monostate{}}, {"yes", std::monostate{}},
      {"1.", 1.0f},         {".5", 0.5f}};
  for (const Case& c : cases)
    EXPECT_EQ(ReadRemoteValue(c.text), c.value) << c.text;
  // Widening 0.1f to a double would print as 0.10000000149011612; the shorter text has to survive.
  EXPECT_EQ(FloatAsJson(0.1f).dump(), "0.1");
}

}  // namespace
}  // namespace rubble::testing
