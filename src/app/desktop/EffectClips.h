#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rubble {

/// The sound effects' clips, made by our own code at start: short knocks, cracks, shatters, a
/// blast, a whoosh, a snap, a bonk, a click and two stingers. Returns interleaved 16-bit stereo
/// samples at `rate` Hz, or none for a clip name it does not know.
std::vector<int16_t> SynthesiseEffect(std::string_view clip, int rate);

/// The names of every clip SynthesiseEffect makes.
std::vector<std::string_view> EffectClipNames();

}  // namespace rubble
