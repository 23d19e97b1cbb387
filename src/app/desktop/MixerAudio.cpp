#include "app/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"

namespace rubble {
namespace {

constexpr int kRate = 44100;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// A gentle eight-bar loop: a plucked pentatonic melody over a soft bass, as a 16-bit stereo WAV.
std::vector<uint8_t> SynthesiseMusicWav() {
  const double beat = 0.3;
  const int melody[] = {0, 2, 4, 7, 9, 7,  4,  2,  0, 4, 7, 12, 9, 7, 4, 2,
                        0, 2, 4, 2, 0, -3, -5, -3, 0, 4, 7, 9,  7, 4, 2, 0};
  const int bass[] = {-12, -12, -17, -17, -15, -15, -17, -17};
  const int beats = static_cast<int>(std::size(melody));
  const size_t frames = static_cast<size_t>(beats * beat * kRate);
  std::vector<int16_t> samples(frames * 2);
  auto hz = [](int semitones) { return 261.63 * std::pow(2.0, semitones / 12.0); };
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kRate;
    int b = static_cast<int>(t / beat);
    double sinceNote = t - b * beat;
    double pluck = std::exp(-sinceNote * 6.0);
    double lead = std::sin(2 * std::numbers::pi * hz(melody[b % beats]) * t) * pluck;
    lead += 0.3 * std::sin(4 * std::numbers::pi * hz(melody[b % beats]) * t) * pluck;
    int bar = b / 4;
    double low = std::sin(2 * std::numbers::pi * hz(bass[bar % std::size(bass)]) * t) * 0.5;
    double mix = 0.22 * lead + 0.18 * low;
    // Fade the loop's ends so the seam does not click.
    double edge = std::min(1.0, std::min(t, frames / static_cast<double>(kRate) - t) * 50);
    auto value = static_cast<int16_t>(std::clamp(mix * edge, -1.0, 1.0) * 32000);
    samples[2 * i] = value;
    samples[2 * i + 1] = value;
  }
  std::vector<uint8_t> wav;
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  for (char c : std::string("RIFF"))
    wav.push_back(static_cast<uint8_t>(c));
  PutLe(wav, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt "))
    wav.push_back(static_cast<uint8_t>(c));
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 2, 2);  // stereo
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 4, 4);
  PutLe(wav, 4, 2);
  PutLe(wav, 16, 2);
  for (char c : std::string("data"))
    wav.push_back(static_cast<uint8_t>(c));
  PutLe(wav, dataBytes, 4);
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  wav.insert(wav.end(), bytes, bytes + dataBytes);
  return wav;
}

class MixerAudio final : public AudioBackend {
 public:
  explicit MixerAudio(std::vector<uint8_t> wav) : wav_(std::move(wav)) {
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size())), 1);
  }
  ~MixerAudio() override {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool Ready() const { return music_ != nullptr; }

  void Play(const AudioSource& source) override {
    if (!music_ || source.clip != "music") return;
    Mix_VolumeMusic(static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Playing always starts the clip over from its beginning.
    Mix_PlayMusic(music_, source.loop ? -1 : 1);
  }
  void Stop(const AudioSource& source) override {
    if (source.clip == "music") Mix_HaltMusic();
  }

 private:
  std::vector<uint8_t> wav_;  // Mix_Music reads from this buffer while it plays
  Mix_Music* music_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateMixerAudio(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 2048) != 0) {
    log.Info(std::string("No audio device opened (") + SDL_GetError() + "): playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto audio = std::make_unique<MixerAudio>(SynthesiseMusicWav());
  if (!audio->Ready()) {
    log.Info(std::string("The music could not be made (") + Mix_GetError() + "): playing silently");
    return nullptr;
  }
  return audio;
}

}  // namespace rubble
