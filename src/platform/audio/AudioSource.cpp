/*
 * Keeps a source's playing flag and call counts up to date whether or not a backend exists, and
 * passes changes on when there is one.
 */
#include "platform/audio/AudioSource.h"

#include "platform/runtime/Engine.h"

namespace rubble {

void AudioSource::Play() {
  playing_ = true;
  ++plays_;
  if (AudioBackend* audio = GetEngine().GetAudio()) audio->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  ++stops_;
  if (AudioBackend* audio = GetEngine().GetAudio()) audio->Stop(*this);
}

// Silences a clip still playing when the source goes. This does not raise stops_, so StopCount
// covers calls to Stop alone.
void AudioSource::OnDestroyed() {
  if (!playing_) return;
  playing_ = false;
  if (AudioBackend* audio = GetEngine().GetAudio()) audio->Stop(*this);
}

}  // namespace rubble
