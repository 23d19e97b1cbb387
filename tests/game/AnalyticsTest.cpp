/*
 * Runs the analytics service inside small scenes and checks the events it records and the lines it
 * logs. The first fixture starts a scene that holds a data manager and the service, then each test
 * calls the service and reads the last recorded event. The first-run and frame-rate tests make no
 * logging call of their own: they start the scene, step frames and look at what was sent. The save
 * record is static and shared with the service, so a test sets it before the call that reads it,
 * and a save file has to be written before Start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "data/DataManager.h"
#include "game/GameTypes.h"
#include "game/ServicesScene.h"
#include "services/AnalyticManager.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

const std::string kServicesOnly = R"({"objects": [
  {"name": "Services", "components": [{"type": "DataManager"}, {"type": "AnalyticManager"}]}]})";

class AnalyticsTest : public SceneFixture {
 protected:
  void SetUp() override {
    WriteScenes({kServicesOnly});
    Start();
  }
  AnalyticManager& analytics() { return *AnalyticManager::instance; }
  // Calling back() on an empty list is undefined, so an event must have been recorded before this
  // is used.
  const RecordedEvent& lastEvent() const { return events().back(); }
};

std::vector<std::pair<std::string, std::string>> Params(const RecordedEvent& e) {
  return e.params.Items();
}

// The caller's own level of 99 loses to the common level from the save record. The entry stays
// between stars and flag, so the value is replaced in place rather than removed and added at the
// end. Comparing vectors of pairs makes the order part of the check.
TEST_F(AnalyticsTest, EventsCarryTheirValueThenTheCommonParametersInOrder) {
  DataManager::saveData.level = 6;
  CustomParams custom = {{"stars", 2.5f}, {"level", 99}, {"flag", true}};
  analytics().logEvent("score", 1200, &custom);
  EXPECT_EQ(lastEvent().name, "fbc_score");
  std::vector<std::pair<std::string, std::string>> expected = {{"score", "1200"},
                                                               {"stars", "2.5"},
                                                               {"level", "6"},
                                                               {"flag", "True"},
                                                               {"current_game_state", "0"},
                                                               {"device_name", "Test Device"},
                                                               {"device_model", "Test Model"},
                                                               {"device_os", "Test OS 1.0"}};
  EXPECT_EQ(Params(lastEvent()), expected);
  EXPECT_EQ(logLines().back().text, "logged score for value:1200");
}

TEST_F(AnalyticsTest, ValuesTakeTheirTextForms) {
  struct Case {
    EventValue value;
    const char* text;
  };
  const Case cases[] = {{1.0f, "1"},
                        {7.5f, "7.5"},
                        {0.1f, "0.1"},
                        {-3, "-3"},
                        {true, "True"},
                        {false, "False"},
                        {std::string("hi there"), "hi there"},
                        {std::string(""), ""}};
  for (const Case& c : cases) {
    analytics().logEvent("bucketName", c.value);
    const std::string* param = lastEvent().params.Find("bucketName");
    // Stops the test on a missing parameter, because the next line dereferences the pointer.
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(*param, c.text);
  }
}

TEST_F(AnalyticsTest, AnEventWithoutAValueSendsNoParameterUnderItsName) {
  analytics().logEvent("opened");
  EXPECT_EQ(lastEvent().params.Find("opened"), nullptr);
  EXPECT_EQ(logLines().back().text, "logged opened for value:");
}

TEST_F(AnalyticsTest, LevelEventsLeaveOutNegativeStarsAndTimes) {
  struct Case {
    int level;
    LevelAction action;
    float stars;
    int levelTime;
    const char* name;
    const char* starsText;
    const char* timeText;
  };
  // Minus one leaves a parameter out, but zero is a real value and is sent as "0", as the Fail row
  // shows. The value 7 cast to LevelAction gives just the bare prefix as event name.
  const Case cases[] = {
      {4, LevelAction::Start, -1, -1, "fbc_level_start", nullptr, nullptr},
      {0, LevelAction::Complete, 1, -1, "fbc_level_complete", "1", nullptr},
      {2, LevelAction::Fail, 0, 0, "fbc_level_fail", "0", "0"},
      {3, LevelAction::Replay, -1, 12, "fbc_level_replay", nullptr, "12"},
      {3, static_cast<LevelAction>(7), -1, -1, "fbc_", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    analytics().logLevel(c.level, c.action, c.stars, c.levelTime);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lastEvent().name, c.name);
    // Cuts off the four characters of "fbc_": "fbc_level_fail" leaves "level_fail", the parameter
    // that carries the level number. For the bare prefix substr starts exactly at the end, which
    // is allowed and gives an empty string, so that row skips the check.
    std::string own = std::string(c.name).substr(4);
    if (!own.empty()) {
      EXPECT_EQ(*lastEvent().params.Find(own), std::to_string(c.level));
    }
    const std::string* stars = lastEvent().params.Find("stars");
    const std::string* time = lastEvent().params.Find("level_time");
    if (c.starsText) {
      ASSERT_NE(stars, nullptr);
      EXPECT_EQ(*stars, c.starsText);
    } else {
      EXPECT_EQ(stars, nullptr);
    }
    if (c.timeText) {
      ASSERT_NE(time, nullptr);
      EXPECT_EQ(*time, c.timeText);
    } else {
      EXPECT_EQ(time, nullptr);
    }
  }
}

// Has no SetUp, so that each test can settle what is in the save file before it calls Start.
class FirstRunTest : public SceneFixture {};

TEST_F(FirstRunTest, OnlyTheFirstRunEverSendsTheFirstRunReport) {
  WriteScenes({kServicesOnly});
  Start();
  Step();
  ASSERT_EQ(eventNames(), (std::vector<std::string>{"fbc_level_complete", "fbc_template_version"}));
  // Both the event's own value and the common level are 0 here, while the next event already
  // carries level 1: the temporary level covers the first event alone.
  EXPECT_EQ(*events()[0].params.Find("level_complete"), "0");
  EXPECT_EQ(*events()[0].params.Find("level"), "0");
  EXPECT_EQ(events()[0].params.Find("stars"), nullptr);
  EXPECT_EQ(*events()[1].params.Find("template_version"), "3");
  EXPECT_EQ(*events()[1].params.Find("level"), "1");
  EXPECT_EQ(DataManager::saveData.level, 1);  // the temporary 0 was put back

  // A second run of the app on the same data folder.
  ResetGameRun();
  size_t before = events().size();
  Start();
  Step();
  EXPECT_EQ(events().size(), before);
  EXPECT_EQ(DataManager::saveData.launchCount, 2);
}

// Adding one to 2147483647 would overflow a signed integer, so the counter has to stop there. The
// comma in the searched text makes sure that the saved number ends where expected.
TEST_F(FirstRunTest, RunCounterSavedAtItsLargestValueStaysThere) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  data().Write("Save.Data", R"({"launchCount":)" + std::to_string(kLargest) + "}");
  WriteScenes({kServicesOnly});
  Start();
  Step();
  EXPECT_EQ(DataManager::saveData.launchCount, kLargest);
  EXPECT_TRUE(eventNames().empty()) << "not a first run";
  EXPECT_NE(data().Read("Save.Data").find("\"launchCount\":" + std::to_string(kLargest) + ","), std::string::npos);
}

class FrameRateTest : public SceneFixture {
 protected:
  std::vector<std::string> SampleValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const RecordedEvent& e : events()) {
      if (e.name == "fbc_" + name) values.push_back(*e.params.Find(name));
    }
    return values;
  }
};

// A saved launch count of 5 keeps the first-run events out. The 1860 frames make 31 seconds,
// enough for ten windows of 3 seconds and exactly one of 30.
TEST_F(FrameRateTest, SteadyFramesReportTheNominalRate) {
  data().Write("Save.Data", R"({"launchCount":5})");
  WriteScenes({kServicesOnly});
  Start();
  Step(60 * 31);
  std::vector<std::string> three = SampleValues("frame_rate_3_sec");
  ASSERT_GE(three.size(), 10u);
  EXPECT_EQ(three[0], "60");
  EXPECT_EQ(SampleValues("frame_rate_30_sec"), std::vector<std::string>{"60"});
  EXPECT_EQ(logLines().back().text.rfind("logged frame_rate_", 0), 0u);
}

// The count is divided by the nominal window length, not by the time that really passed: 31 / 3
// gives 10, where 31 frames over 10.5 seconds would come to just under 3. The long frame also
// yields one sample, although it spans several windows.
TEST_F(FrameRateTest, ALongFrameClosesTheWindowWithTheFramesCountedSoFar) {
  data().Write("Save.Data", R"({"launchCount":5})");
  WriteScenes({kServicesOnly});
  Start();
  Step(30);       // half a second of frames
  Step(1, 10.0);  // then one frame of ten seconds closes the window
  EXPECT_EQ(SampleValues("frame_rate_3_sec"), std::vector<std::string>{"10"});  // 31 frames / 3
}

}  // namespace
}  // namespace rubble::testing
