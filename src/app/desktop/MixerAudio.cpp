#include "app/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "app/desktop/EffectClips.h"
#include "app/desktop/Wav.h"
#include "platform/runtime/Log.h"

namespace rubble {
namespace {

constexpr int kRate = 44100;
// Effects beyond this many at once take the channel of the one that started longest ago.
constexpr int kEffectChannels = 12;
// Each effect at half the mixer's volume, so that a few at once over the music stay clear of
// the top of the range instead of clipping.
constexpr float kEffectLoudness = 0.5f;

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
  return StereoWav(samples, kRate);
}

class MixerAudio final : public AudioBackend {
 public:
  explicit MixerAudio(std::vector<uint8_t> wav) : wav_(std::move(wav)) {
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size())), 1);
    Mix_AllocateChannels(kEffectChannels);
    // Made now rather than at their first play, so that the first blast does not stall a frame.
    for (std::string_view clip : EffectClipNames())
      EffectChunk(clip);
  }
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : effects_)
      if (chunk) Mix_FreeChunk(chunk);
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
  void PlayEffect(std::string_view clip, float volume) override {
    Mix_Chunk* chunk = EffectChunk(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
      channel = static_cast<int>(std::min_element(startedAt_, startedAt_ + kEffectChannels) - startedAt_);
      Mix_HaltChannel(channel);
      channel = Mix_PlayChannel(channel, chunk, 0);
    }
    if (channel < 0) return;
    startedAt_[channel] = ++plays_;
    Mix_Volume(channel, static_cast<int>(volume * kEffectLoudness * MIX_MAX_VOLUME));
  }

 private:
  /// The clip's chunk, made the first time it is asked for; none for a clip nobody makes.
  Mix_Chunk* EffectChunk(std::string_view clip) {
    auto found = effects_.find(clip);
    if (found != effects_.end()) return found->second;
    std::vector<int16_t> samples = SynthesiseEffect(clip, kRate);
    Mix_Chunk* chunk = nullptr;
    if (!samples.empty()) {
      std::vector<uint8_t> wav = StereoWav(samples, kRate);
      // Mix_LoadWAV_RW copies the samples into the device's format, so the buffer may go.
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    effects_.emplace(std::string(clip), chunk);
    return chunk;
  }

  std::vector<uint8_t> wav_;  // Mix_Music reads from this buffer while it plays
  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*, std::less<>> effects_;
  long startedAt_[kEffectChannels] = {};
  long plays_ = 0;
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
