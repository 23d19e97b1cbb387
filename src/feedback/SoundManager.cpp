#include "feedback/SoundManager.h"

#include "data/DataManager.h"
#include "platform/audio/AudioSource.h"

namespace rubble {

Ref<SoundManager> SoundManager::instance;

void SoundManager::OnCreate() {
  if (!instance) instance = this;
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

// The game makes no sound effects yet; when it does, soundEnabled is the setting that governs them.
void SoundManager::playSound(soundEffect) {}

}  // namespace rubble
