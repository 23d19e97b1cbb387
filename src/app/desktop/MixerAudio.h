#pragma once

#include <memory>

#include "platform/audio/AudioSource.h"

namespace rubble {

class Log;

/// Plays the game's audio sources through SDL_mixer. The clips are made by our own code at start
/// (the background music is a short synthesised loop), so nothing is loaded from disk.
/// Returns nullptr, after one info line, when no audio device opens: the game goes on silently.
std::unique_ptr<AudioBackend> CreateMixerAudio(Log& log);

}  // namespace rubble
