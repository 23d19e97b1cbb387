#include "feedback/SoundManager.h"

#include "data/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

namespace {

constexpr std::string_view kClips[] = {"soft-impact", "hard-impact", "wood-crack", "glass-break", "blast", "launch",
                                       "band-snap",   "knock-out",   "click",      "win",         "lose"};
static_assert(std::size(kClips) == SoundManager::kSoundEffectCount);

}  // namespace

std::string_view SoundEffectClip(int32_t effect) {
  if (effect < 0 || effect >= SoundManager::kSoundEffectCount) return {};
  return kClips[effect];
}

Ref<SoundManager> SoundManager::instance = run_statics::FirstValue(SoundManager::instance);

void SoundManager::OnCreate() {
  if (!instance) instance = this;
  // Every effect, the buttons' clicks included, follows the player's sound switch as it is at
  // the moment of the play; the music has a switch of its own.
  GetEngine().GetSoundEffects().SetGate([] { return DataManager::saveData.soundEnabled; });
}

void SoundManager::OnStart() {
  if (DataManager::saveData.musicEnabled && bgMusic) bgMusic->Play();
}

void SoundManager::pauseMusic(bool isPaused) {
  if (!DataManager::saveData.musicEnabled || !bgMusic) return;
  // Stopped, not paused: after an ad the clip starts over from its beginning.
  if (isPaused) {
    bgMusic->Stop();
  } else {
    bgMusic->Play();
  }
}

void SoundManager::soundSettingsChanged() {
  if (!bgMusic) return;
  if (DataManager::saveData.musicEnabled) {
    bgMusic->Play();
  } else {
    bgMusic->Stop();
  }
}

void SoundManager::playSound(soundEffect effect) {
  PlaySoundAtVolume(effect, 1);
}

void SoundManager::PlaySoundAtVolume(soundEffect effect, float volume) {
  if (!DataManager::saveData.soundEnabled) return;
  std::string_view clip = SoundEffectClip(static_cast<int32_t>(effect));
  if (!clip.empty()) GetEngine().GetSoundEffects().Play(clip, volume);
}

void SoundManager::Play(soundEffect effect, float volume) {
  if (SoundManager* sound = instance.Get()) sound->PlaySoundAtVolume(effect, volume);
}

}  // namespace rubble
