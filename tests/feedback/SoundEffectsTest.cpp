/*
 * Checks which sound effects game events trigger, how loud they are, and that the synthesised
 * clips are usable. A fixture starts a scene with music, a ball, blocks, a bomb and a button, then
 * replaces the engine's audio backend with one that records effects. Events are provoked by
 * setting component state and stepping a frame, or by calling the handlers directly. The results
 * are read at two points: the engine's list of played effects and the recording backend, which
 * also keeps the volume. The last test needs no scene and inspects the generated samples
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/EffectClips.h"
#include "data/DataManager.h"
#include "feedback/SoundManager.h"
#include "launch/ProjectileControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "targets/blocks/BlockControl.h"
#include "targets/blocks/Bomb_Control.h"

namespace rubble::testing {
namespace {

/// Remembers what the game asked the audio device to play, with the volume.
class RecordingAudio final : public AudioBackend {
 public:
  struct Heard {
    std::string clip;
    float volume;
  };
  // The list is held by reference because the engine takes ownership of the backend, while the
  // test goes on reading the list. It has to be alive whenever an effect is played.
  explicit RecordingAudio(std::vector<Heard>& plays) : plays_(plays) {}
  // Plays and stops of audio sources are ignored, so music never shows up among the recorded
  // effects.
  void Play(const AudioSource&) override {}
  void Stop(const AudioSource&) override {}
  void PlayEffect(std::string_view clip, float volume) override { plays_.push_back({std::string(clip), volume}); }

 private:
  std::vector<Heard>& plays_;
};

const std::string kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music", "loop": true}},
                                   {"type": "SoundManager", "fields": {"bgMusic": {"object": "Music"}}}]},
  {"name": "Ball", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "ProjectileControls"}]},
  {"name": "Wood", "tag": "Blocks", "position": [5, 0, 0],
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "BlockControl"}]},
  {"name": "Glass", "tag": "Blocks", "position": [-5, 0, 0],
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "BlockControl", "fields": {"isGlass": true}}]},
  {"name": "Bomb", "position": [0, 0, 20], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                                                          {"type": "Bomb_Control"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})";

class SoundEffectsTest : public SceneFixture {
 protected:
  // The music setting is always on, so a silent result can only come from the sound switch. The
  // recorder goes in after Start() and before the first frame.
  void StartScene(bool soundEnabled) {
    DataManager::saveData.soundEnabled = soundEnabled;
    DataManager::saveData.musicEnabled = true;
    WriteScenes({kScene});
    Start();
    engine().SetAudio(std::make_unique<RecordingAudio>(plays_));
    Step();
  }
  const std::vector<std::string>& played() { return engine().GetSoundEffects().Played(); }
  // Calls the contact handler directly instead of simulating a collision, so the strength of the
  // hit is exactly the given speed. An object without ProjectileControls is left untouched.
  void Hit(const char* object, float speed) {
    Contact contact;
    contact.relativeVelocity = Vector3{speed, 0, 0};
    GameObject* target = world().Find(object);
    if (auto* ball = target->GetComponent<ProjectileControls>()) ball->OnContactBegin(contact);
  }
  void Break(const char* object) {
    // Setting life to zero only marks the block; the frame that follows is needed for the block to
    // react and play its sound.
    world().Find(object)->GetComponent<BlockControl>()->life = 0;
    Step();
  }
  std::vector<RecordingAudio::Heard> plays_;
};

TEST_F(SoundEffectsTest, EachEventPlaysItsOwnClipAndReachesTheAudioDevice) {
  StartScene(true);
  Break("Wood");
  Break("Glass");
  // Like a block's life, the flag takes effect in the next frame, whereas the knock-out and the
  // click below need no step.
  world().Find("Bomb")->GetComponent<Bomb_Control>()->explode = true;
  Step();
  SoundManager::instance->playSound(SoundManager::soundEffect::KnockOut);
  world().Find("Canvas/Button")->GetComponent<Button>()->OnPointerClick();
  const std::vector<std::string> expected = {"wood-crack", "glass-break", "blast", "knock-out", "click"};
  EXPECT_EQ(played(), expected);
  // The sizes must match before the loop indexes plays_ by the expected list.
  ASSERT_EQ(plays_.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(plays_[i].clip, expected[i]);
}

TEST_F(SoundEffectsTest, TheSoundSwitchSilencesEveryEffectAndNoneOfTheMusic) {
  StartScene(false);
  AudioSource& music = *world().Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(music.IsPlaying());
  Break("Wood");
  Hit("Ball", 20);
  world().Find("Canvas/Button")->GetComponent<Button>()->OnPointerClick();
  // Goes through the effects by number, which relies on the enumeration running from 0 to
  // kSoundEffectCount - 1 without gaps.
  for (int effect = 0; effect < SoundManager::kSoundEffectCount; ++effect)
    SoundManager::instance->playSound(static_cast<SoundManager::soundEffect>(effect));
  EXPECT_TRUE(played().empty());
  EXPECT_TRUE(plays_.empty());
  EXPECT_TRUE(music.IsPlaying());
  // The switch is read at each play: turned on mid-level, the next effect is heard.
  DataManager::saveData.soundEnabled = true;
  SoundManager::instance->playSound(SoundManager::soundEffect::ButtonClick);
  // A single entry also shows that the effects silenced earlier were dropped and not held back for
  // later.
  EXPECT_EQ(played(), std::vector<std::string>{"click"});
}

TEST_F(SoundEffectsTest, ImpactsSoundByStrengthAndLouderTheHarderTheyHit) {
  StartScene(true);
  struct Case {
    float speed;
    const char* clip;  // nullptr: too soft to be heard
  };
  // The rows probe both thresholds from each side: 3 is still silent and 3.5 is heard, 15 is still
  // soft and 15.5 is hard. Speeds must stay in rising order, because each volume is compared with
  // the one before.
  const Case cases[] = {{2, nullptr},        {3, nullptr},           {3.5f, "soft-impact"},
                        {15, "soft-impact"}, {15.5f, "hard-impact"}, {60, "hard-impact"}};
  float lastVolume = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    size_t before = plays_.size();
    Hit("Ball", c.speed);
    if (!c.clip) {
      EXPECT_EQ(plays_.size(), before);
      continue;
    }
    ASSERT_EQ(plays_.size(), before + 1);
    EXPECT_EQ(plays_.back().clip, c.clip);
    EXPECT_GE(plays_.back().volume, lastVolume);
    EXPECT_LE(plays_.back().volume, 1.0f);
    lastVolume = plays_.back().volume;
  }
  // The hardest hit, at speed 60, has to reach full volume exactly, so the rise ends at the cap of
  // 1.
  EXPECT_EQ(lastVolume, 1.0f);
}

TEST(EffectClipsTest, EveryEffectHasAShortClipThatNeitherClipsNorClicks) {
  constexpr int kRate = 44100;
  for (int effect = 0; effect < SoundManager::kSoundEffectCount; ++effect) {
    std::string_view clip = SoundEffectClip(effect);
    SCOPED_TRACE(std::string(clip));
    std::vector<int16_t> samples = SynthesiseEffect(clip, kRate);
    ASSERT_FALSE(samples.empty());
    // The sample count is halved, which takes two values for each instant; the limit is then 1.5 *
    // 44100 = 66150 instants.
    EXPECT_LT(samples.size() / 2, static_cast<size_t>(1.5 * kRate));
    int loudest = 0;
    // Widening to int before taking the absolute value matters for -32768, whose magnitude does
    // not fit in 16 bits.
    for (int16_t s : samples)
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    // Integer arithmetic puts the peak strictly between 16383 and 24575.
    EXPECT_GT(loudest, 32767 / 2);      // heard over the music
    EXPECT_LT(loudest, 32767 * 3 / 4);  // room left for several at once
    // A clip that stopped far from zero would end in a jump, heard as a click.
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200);
  }
  EXPECT_TRUE(SynthesiseEffect("no-such-clip", kRate).empty());
  // The count itself is the first index past the last effect, and it must give an empty name, not
  // read beyond the table.
  EXPECT_TRUE(SoundEffectClip(SoundManager::kSoundEffectCount).empty());
}

}  // namespace
}  // namespace rubble::testing
