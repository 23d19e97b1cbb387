/*
 * Checks when background music and haptic pulses start, stop or stay silent under the player's
 * saved settings. Each test writes the settings, starts a scene holding both managers, and then
 * drives these through their static instances. Music is judged by the play and stop counts of its
 * audio source, haptics by the list of pulses the engine has recorded. The settings are changed in
 * mid-test as well, because they are expected to be read at each call and not just at the start.
 * The win pattern is the exception: it looks at its setting only when it begins.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "feedback/EffectManager.h"
#include "feedback/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

const std::string kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music", "loop": true}},
                                   {"type": "SoundManager", "fields": {"bgMusic": {"object": "Music"}}}]},
  {"name": "Effects", "components": [{"type": "EffectManager"}]}]})";

class FeedbackTest : public SceneFixture {
 protected:
  // The settings are static and outlive a test, so both are written each time. They must be in
  // place before Start(), since the music starts with the scene.
  void StartScene(bool musicEnabled, bool rumbleEnabled) {
    DataManager::saveData.musicEnabled = musicEnabled;
    DataManager::saveData.rumbleEnabled = rumbleEnabled;
    WriteScenes({kScene});
    Start();
    Step();
  }
  AudioSource& music() { return *world().Find("Music")->GetComponent<AudioSource>(); }
  SoundManager& sound() { return *SoundManager::instance; }
  EffectManager& effects() { return *EffectManager::instance; }
  const std::vector<HapticKind>& played() { return engine().GetHaptics().Played(); }
};

TEST_F(FeedbackTest, MusicStartsWithTheSceneStopsForAdsAndStartsOverAfter) {
  StartScene(true, true);
  EXPECT_TRUE(music().IsPlaying());
  sound().pauseMusic(true);
  EXPECT_FALSE(music().IsPlaying());
  sound().pauseMusic(false);
  EXPECT_TRUE(music().IsPlaying());
  EXPECT_EQ(music().PlayCount(), 2);  // played again, from the beginning of the clip
  EXPECT_EQ(music().StopCount(), 1);
}

TEST_F(FeedbackTest, WithMusicOffNothingStartsItButTheSettingIsReadAtEachCall) {
  StartScene(false, true);
  EXPECT_FALSE(music().IsPlaying());
  sound().pauseMusic(true);
  sound().pauseMusic(false);
  EXPECT_EQ(music().PlayCount(), 0);
  // Pausing music that never started must not count as a stop either.
  EXPECT_EQ(music().StopCount(), 0);
  DataManager::saveData.musicEnabled = true;
  sound().pauseMusic(false);  // an ad that ends after the player turned music on
  EXPECT_TRUE(music().IsPlaying());
  DataManager::saveData.musicEnabled = false;
  sound().soundSettingsChanged();
  EXPECT_FALSE(music().IsPlaying());
  // Playing a sound effect must leave the stopped music alone.
  sound().playSound(SoundManager::soundEffect{3});
  EXPECT_FALSE(music().IsPlaying());
}

TEST_F(FeedbackTest, SingleHapticOperationsFollowTheSetting) {
  struct Case {
    // A pointer to a member function lets one loop run the six operations, first with the setting
    // off and then with it on.
    void (EffectManager::*operation)();
    HapticKind kind;
  };
  const Case cases[] = {{&EffectManager::playSucsess, HapticKind::Success},
                        {&EffectManager::playFailure, HapticKind::Failure},
                        {&EffectManager::playWarning, HapticKind::Warning},
                        {&EffectManager::playLightRumble, HapticKind::LightImpact},
                        {&EffectManager::playMediumRumble, HapticKind::MediumImpact},
                        {&EffectManager::playHeavyRumble, HapticKind::HeavyImpact}};
  StartScene(true, false);
  for (const Case& c : cases)
    (effects().*c.operation)();
  EXPECT_TRUE(played().empty());
  DataManager::saveData.rumbleEnabled = true;
  for (const Case& c : cases) {
    (effects().*c.operation)();
    EXPECT_EQ(played().back(), c.kind);
  }
}

TEST_F(FeedbackTest, TheWinPatternRunsOnRealTimeAndIgnoresTheSettingOnceBegun) {
  StartScene(true, true);
  // On game time the 0.35 s pattern would stretch to 1.75 s at this scale and not finish in the
  // 0.5 s stepped below, so five pulses prove it uses real time.
  engine().GetTime().SetTimeScale(0.2f);
  effects().playWin();
  std::vector<double> pulseTimes = {0};  // the first pulse plays at once
  // The count already includes the first pulse, played inside playWin(), so the loop below records
  // only the later ones.
  size_t seen = played().size();
  for (int frame = 1; frame <= 100; ++frame) {
    Step(1, 0.005);
    if (frame == 20) DataManager::saveData.rumbleEnabled = false;  // 0.1 s in
    // Each pulse that appeared during this step gets the time at the end of the step, so times are
    // multiples of 0.005.
    for (; seen < played().size(); ++seen)
      pulseTimes.push_back(frame * 0.005);
  }
  EXPECT_EQ(played(),
            (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::LightImpact, HapticKind::MediumImpact,
                                     HapticKind::LightImpact, HapticKind::HeavyImpact}));
  // Stops the test here on a wrong count, because index 4 is read next.
  ASSERT_EQ(pulseTimes.size(), 5u);
  EXPECT_NEAR(pulseTimes[4], 0.35, 0.011);  // the last pulse at 0.25 + 0.025 + 0.05 + 0.025 real seconds

  // With haptics off when it begins, the pattern plays nothing.
  effects().playWin();
  // The setting is still off from the loop above. One real second is well past the length of the
  // pattern, so late pulses would show up.
  Step(200, 0.005);
  EXPECT_EQ(played().size(), 5u);
}

}  // namespace
}  // namespace rubble::testing
