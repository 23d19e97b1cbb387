/*
 * Compares the saved music flag with the last value seen, each frame and once more on closing, and
 * notifies the sound manager only when they differ.
 */
#include "ui/MusicSettingFollower.h"

#include "data/DataManager.h"
#include "feedback/SoundManager.h"

namespace rubble {

void MusicSettingFollower::OnCreate() {
  // Starting from the saved value keeps the first frame from counting as a change.
  lastMusicEnabled = DataManager::saveData.musicEnabled;
}

void MusicSettingFollower::OnFrame() {
  Follow();
}

void MusicSettingFollower::OnDisabled() {
  Follow();
}

void MusicSettingFollower::Follow() {
  bool now = DataManager::saveData.musicEnabled;
  if (now == lastMusicEnabled) return;
  lastMusicEnabled = now;
  if (SoundManager* music = SoundManager::instance.Get()) music->soundSettingsChanged();
}

}  // namespace rubble
