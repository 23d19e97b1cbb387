// The settings panel: switches that slide on real time, take the saved flags on first showing and
// write changes back, the buttons that close and open it, and the consent button.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "feedback/SoundManager.h"
#include "game/GameTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/PublisherKit.h"
#include "platform/reflect/TypeBuilder.h"
#include "ui/MusicSettingFollower.h"
#include "ui/PrimaryHUDController.h"
#include "ui/SettingsController.h"
#include "ui/UISwitch.h"
#include "ui/UiFixture.h"
#include "ui/UiPanelTypes.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The x of these points is the slide's position, 0 for off and 1 for on. The handle's pivot and
// both its anchors take the same point, which sets it flush against that end of its parent.
const Vector2 kOffPoint{0, 0.5f};
const Vector2 kOnPoint{1, 0.5f};
const Color kOnColor{0, 1, 0, 1};
const Color kOffColor{0.5f, 0.5f, 0.5f, 1};

// Reads in binary so that the text arrives unchanged. A file that cannot be opened gives an empty
// string, with no error at this point.
std::string GameTemplate(const std::string& relative) {
  std::ifstream in(std::string(RUBBLE_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The panel comes from the template, whose root has to be named "Settings Panel": the controller's
// field and the tests both find it by that path.
const char* const kScene = R"({"objects": [
  {"name": "Services", "components": [{"type": "DataManager"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music"}},
                                   {"type": "SoundManager", "fields": {"bgMusic": {"object": "Music"}}}]},
  {"name": "HUD",
   "components": [{"type": "Canvas"},
                  {"type": "PrimaryHUDController", "fields": {"settingsButton": {"object": "HUD/Settings Button"},
                                                              "SettingsMenu": {"object": "HUD/Settings Panel"}}}],
   "children": [
     {"name": "Settings Button",
      "components": [{"type": "RectTransform", "fields": {"sizeDelta": [120, 120], "anchoredPosition": [440, 860]}},
                     {"type": "Image"}, {"type": "Button"}]},
     {"template": "templates/ui/settings-panel.json"}]}]})";

/// The game's settings panel in a HUD, with the save record, the music and a settings button.
class SettingsTest : public UiFixture {
 protected:
  SettingsTest() {
    AddType<UISwitch>();
    AddType<SettingsController>();
    AddType<MusicSettingFollower>();
    AddType<PrimaryHUDController>();
    ResetGameRun();
    // The tests run on the game's own panel, copied to the same relative path that kScene names,
    // so renaming an object in that template can break the lookups below.
    WriteContent("templates/ui/settings-panel.json", GameTemplate("templates/ui/settings-panel.json"));
    WriteScenes({kScene});
  }
  ~SettingsTest() override { ResetGameRun(); }

  /// Starts the scene with these saved flags and a kit that says whether consent rules apply.
  void StartPanel(bool rumble, bool sound, bool music, bool consentApplies = false) {
    // These pointers belong to the previous scene when a test starts the panel more than once, so
    // they are dropped before a new engine is made.
    switches.clear();
    ResetGameRun();
    ResetGameRun();
    CreateEngine();
    KitSettings kit;
    kit.consentApplies = consentApplies;
    // The kit goes in before Start(), so it is already there when the scene's components start.
    engine().SetKit(std::make_unique<PublisherKit>(kit));
    engine().Start();
    // Set before the panel is opened, because the switches take their states from the record when
    // they are first shown.
    DataManager::saveData.rumbleEnabled = rumble;
    DataManager::saveData.soundEnabled = sound;
    DataManager::saveData.musicEnabled = music;
    panel = world().Find("HUD/Settings Panel");
    settingsButton = world().Find("HUD/Settings Button");
    // This order fixes the indices used by the tests: 0 is Haptics, which goes with rumbleEnabled,
    // 1 is Sound and 2 is Music.
    for (const char* name : {"Haptics", "Sound", "Music"})
      switches.push_back(
          world().Find(std::string("HUD/Settings Panel/Window/") + name + "/Switch")->GetComponent<UISwitch>());
    privacy = world().Find("HUD/Settings Panel/Window/Privacy");
    Step();
  }

  void Open() { Click(*settingsButton); }
  // Goes through the pointer, so the object must be active and not covered at its centre. Each
  // click takes three frames, which the timing of the slide test counts on.
  void Click(GameObject& object) {
    Vector2 at = object.GetComponent<RectTransform>()->ScreenRect().Center();
    Tap(at, at);
  }
  UISwitch& sound() { return *switches[1]; }
  static Vector2 HandlePoint(UISwitch& s) { return s.handle->pivot; }
  static float OffScale(UISwitch& s) { return s.off->Owner().GetTransform().LocalScale().x; }
  static Color TrackColor(UISwitch& s) { return s.background->color; }
  // Parses the file afresh on each call. A missing key throws and so fails the test instead of
  // reading as false.
  bool SavedFlagOnDisk(const char* name) {
    return nlohmann::json::parse(data().Read("Save.Data")).at(name).get<bool>();
  }

  Ref<GameObject> panel;
  Ref<GameObject> settingsButton;
  Ref<GameObject> privacy;
  std::vector<UISwitch*> switches;
};

// Compares exactly, without a tolerance, so a finished slide has to land on its end values and not
// merely come close.
void ExpectEndLook(UISwitch& s, bool on) {
  SCOPED_TRACE(s.Owner().Path());
  EXPECT_EQ(s.Get(), on);
  EXPECT_FALSE(s.IsAnimating());
  Vector2 point = on ? kOnPoint : kOffPoint;
  EXPECT_EQ(s.handle->pivot, point);
  EXPECT_EQ(s.handle->anchorMin, point);
  EXPECT_EQ(s.handle->anchorMax, point);
  EXPECT_EQ(s.off->Owner().GetTransform().LocalScale(), on ? Vector3::Zero() : Vector3::One());
  EXPECT_EQ(s.background->color, on ? kOnColor : kOffColor);
}

TEST_F(SettingsTest, HiddenAtStartAndFirstOpeningShowsTheSavedStatesWithoutASlide) {
  StartPanel(false, true, false);
  EXPECT_FALSE(panel->ActiveSelf());
  Open();
  ASSERT_TRUE(panel->ActiveInHierarchy());
  ExpectEndLook(*switches[0], false);
  ExpectEndLook(*switches[1], true);
  ExpectEndLook(*switches[2], false);
  // The settings button only ever opens: a further press leaves the panel open.
  settingsButton->GetComponent<Button>()->Click();
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(SettingsTest, ASlideTakesItsDurationInRealTimeAndIgnoresClicksMeanwhile) {
  // The frame counts are the same in both passes. On game time, a scale of 0.2 would make the
  // slide five times as long and the second pass would fail.
  for (float timeScale : {1.0f, 0.2f}) {
    SCOPED_TRACE(timeScale);
    StartPanel(true, true, true);
    engine().GetTime().SetTimeScale(timeScale);
    Open();
    Click(sound().Owner());
    EXPECT_FALSE(sound().Get());
    EXPECT_TRUE(sound().IsAnimating());
    // The flag follows within a frame, on disk too, while the slide still runs.
    Step(1, kFrame);
    EXPECT_FALSE(DataManager::saveData.soundEnabled);
    EXPECT_FALSE(SavedFlagOnDisk("soundEnabled"));
    EXPECT_TRUE(sound().IsAnimating());
    // Four frames after the first click: ignored.
    Click(sound().Owner());
    EXPECT_FALSE(sound().Get());
    // One frame, three for the ignored click and these two make six frames of 1/60 s. The track's
    // green is then halfway from 1 to 0.5, at 0.75.
    Step(2, kFrame);  // 0.1 s of real time since the click: half way
    EXPECT_NEAR(HandlePoint(sound()).x, 0.5f, 1e-3f);
    EXPECT_NEAR(OffScale(sound()), 0.5f, 1e-3f);
    EXPECT_NEAR(TrackColor(sound()).g, 0.75f, 1e-3f);
    // Eleven frames since the click, just short of the twelve that 0.2 s takes; the two after that
    // carry it past the end.
    Step(5, kFrame);
    EXPECT_TRUE(sound().IsAnimating());
    Step(2, kFrame);
    ExpectEndLook(sound(), false);
    EXPECT_FALSE(DataManager::saveData.soundEnabled);
    EXPECT_TRUE(DataManager::saveData.rumbleEnabled);
    EXPECT_TRUE(DataManager::saveData.musicEnabled);
  }
}

TEST_F(SettingsTest, WithNoDurationAClickShowsTheEndLookAtOnce) {
  StartPanel(true, true, true);
  Open();
  switches[0]->duration = 0;
  Click(switches[0]->Owner());
  Step(1, kFrame);
  ExpectEndLook(*switches[0], false);
  EXPECT_FALSE(DataManager::saveData.rumbleEnabled);
}

TEST_F(SettingsTest, SetIsIgnoredWhileSlidingOrWhenTheStateIsTheSame) {
  StartPanel(true, true, true);
  Open();
  UISwitch& music = *switches[2];
  music.Set(true);
  EXPECT_FALSE(music.IsAnimating());
  music.Set(false);
  EXPECT_TRUE(music.IsAnimating());
  // Even with its second argument true, the call changes nothing while the slide runs.
  music.Set(true, true);
  EXPECT_FALSE(music.Get());
  // Fifteen frames are 0.25 s, enough for the slide to end.
  Step(15, kFrame);
  ExpectEndLook(music, false);
}

TEST_F(SettingsTest, ClosingKeepsTheListenersAndReopeningDoesNotReadTheRecordAgain) {
  StartPanel(true, true, true);
  Open();
  Click(*world().Find("HUD/Settings Panel/Window/Done"));
  EXPECT_FALSE(panel->ActiveSelf());
  // Changed elsewhere while the panel is closed: the open panel puts its own state back.
  DataManager::saveData.musicEnabled = false;
  Open();
  EXPECT_TRUE(panel->ActiveSelf());
  // The switch kept its own state while closed, and reopening writes that state over the false set
  // above.
  EXPECT_TRUE(switches[2]->Get());
  EXPECT_TRUE(DataManager::saveData.musicEnabled);
  Click(*world().Find("HUD/Settings Panel/Window/Close"));
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(SettingsTest, TheMusicFollowsItsSwitchAtOnce) {
  StartPanel(true, true, true);
  AudioSource& music = *world().Find("Music")->GetComponent<AudioSource>();
  // Asserted first, because the check for silence below would prove nothing if the music had never
  // played.
  ASSERT_TRUE(music.IsPlaying());
  Open();
  Click(switches[2]->Owner());
  Step(1, kFrame);
  EXPECT_FALSE(music.IsPlaying());
  // Lets the slide finish, since a click during it would be ignored and the music would stay off.
  Step(15, kFrame);
  Click(switches[2]->Owner());
  Step(1, kFrame);
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SettingsTest, TheConsentButtonShowsOnlyWhereConsentRulesApply) {
  for (bool applies : {false, true}) {
    SCOPED_TRACE(applies);
    StartPanel(true, true, true, applies);
    Open();
    EXPECT_EQ(privacy->ActiveSelf(), applies);
  }
  // Relies on the loop ending with the pass where consent rules apply, which leaves the button
  // showing.
  Click(*privacy);
  std::vector<std::string> lines;
  for (const LoggedLine& line : logLines())
    lines.push_back(line.text);
  auto opened = std::find(lines.begin(), lines.end(), "open GDPR");
  // Has to stop the test on failure, because the next check reads the line just before the one
  // found.
  ASSERT_NE(opened, lines.end());
  EXPECT_EQ(*(opened - 1), "consent dialog requested");
}

}  // namespace
}  // namespace rubble::testing
