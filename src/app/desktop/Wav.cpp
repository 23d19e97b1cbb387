/*
 * Builds a WAV file as bytes: a 44-byte header with sizes worked out from the sample count, then
 * the samples, low byte first whatever the machine's order.
 */
#include "app/desktop/Wav.h"

#include <string_view>

namespace rubble {
namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
  for (char c : tag)
    out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

std::vector<uint8_t> StereoWav(const std::vector<int16_t>& interleaved, int rate) {
  std::vector<uint8_t> wav;
  auto dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  PutTag(wav, "RIFF");
  // Counts what follows this field: the other 36 header bytes and the samples.
  PutLe(wav, 36 + dataBytes, 4);
  PutTag(wav, "WAVEfmt ");
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 2, 2);  // stereo
  PutLe(wav, static_cast<uint32_t>(rate), 4);
  // Bytes a second, at 4 a stereo frame: 44100 Hz gives 176400.
  PutLe(wav, static_cast<uint32_t>(rate) * 4, 4);
  PutLe(wav, 4, 2);
  PutLe(wav, 16, 2);
  PutTag(wav, "data");
  PutLe(wav, dataBytes, 4);
  for (int16_t sample : interleaved)
    PutLe(wav, static_cast<uint16_t>(sample), 2);
  return wav;
}

}  // namespace rubble
