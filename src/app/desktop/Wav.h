#pragma once

#include <cstdint>
#include <vector>

namespace rubble {

/// A 16-bit stereo PCM WAV file, in memory, of interleaved left/right samples at `rate` Hz.
std::vector<uint8_t> StereoWav(const std::vector<int16_t>& interleaved, int rate);

}  // namespace rubble
