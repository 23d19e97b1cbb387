/*
 * Gates, records and forwards one-shot clips; the record grows even without a backend, and a
 * refused play leaves no trace.
 */
#include "platform/audio/SoundEffects.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace rubble {

void SoundEffects::Play(std::string_view clip, float volume) {
  if (gate_ && !gate_()) return;
  played_.emplace_back(clip);
  if (backend_) backend_->PlayEffect(clip, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace rubble
