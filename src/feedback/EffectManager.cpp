/*
 * Turns named haptic requests into pulses on the engine's haptics device. The single-pulse methods
 * go through one helper that checks the player's setting, while playWin starts a sequence that
 * spreads its pulses over later frames. The first component created becomes the shared instance.
 */
#include "feedback/EffectManager.h"

#include "data/DataManager.h"
#include "platform/kit/Haptics.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

Ref<EffectManager> EffectManager::instance = run_statics::FirstValue(EffectManager::instance);

namespace {

void PlayIfEnabled(Engine& engine, HapticKind kind) {
  // Read at each call, so switching the setting takes effect from the next pulse.
  if (DataManager::saveData.rumbleEnabled) engine.GetHaptics().Play(kind);
}

}  // namespace

void EffectManager::OnCreate() {
  if (!instance) instance = this;
}

void EffectManager::playSucsess() {
  PlayIfEnabled(GetEngine(), HapticKind::Success);
}
void EffectManager::playFailure() {
  PlayIfEnabled(GetEngine(), HapticKind::Failure);
}
void EffectManager::playWarning() {
  PlayIfEnabled(GetEngine(), HapticKind::Warning);
}
void EffectManager::playLightRumble() {
  PlayIfEnabled(GetEngine(), HapticKind::LightImpact);
}
void EffectManager::playMediumRumble() {
  PlayIfEnabled(GetEngine(), HapticKind::MediumImpact);
}
void EffectManager::playHeavyRumble() {
  PlayIfEnabled(GetEngine(), HapticKind::HeavyImpact);
}

void EffectManager::playWin() {
  StartSequence(WinVibrate());
}

Sequence EffectManager::WinVibrate() {
  // Checked once: switching haptics off during the pattern doesn't cut it short.
  if (!DataManager::saveData.rumbleEnabled) co_return;
  Haptics& haptics = GetEngine().GetHaptics();
  // Real time: the pattern lasts 0.6 s whatever the time scale.
  haptics.Play(HapticKind::HeavyImpact);
  // Counting the waits, the pulses fall at about 0, 0.25, 0.275, 0.325 and 0.35 s; the last wait
  // only keeps the sequence alive to 0.6 s.
  co_await WaitRealSeconds(0.25);
  haptics.Play(HapticKind::LightImpact);
  co_await WaitRealSeconds(0.025);
  haptics.Play(HapticKind::MediumImpact);
  co_await WaitRealSeconds(0.05);
  haptics.Play(HapticKind::LightImpact);
  co_await WaitRealSeconds(0.025);
  haptics.Play(HapticKind::HeavyImpact);
  co_await WaitRealSeconds(0.25);
}

}  // namespace rubble
