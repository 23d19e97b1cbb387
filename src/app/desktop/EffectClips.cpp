/*
 * Builds sound effects by arithmetic instead of loading recordings. SynthesiseEffect looks the
 * clip's name up in kClips and runs its recipe, which fills a mono buffer from noise, filters and
 * oscillators shaped by Decay. A recipe need not mind how loud it gets, because SynthesiseEffect
 * scales the result to a common peak, fades its end and writes it as 16-bit stereo. The generators
 * live inside one recipe call, so a clip comes out the same whatever was made before it.
 */
#include "app/desktop/EffectClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace rubble {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Loud enough to be heard over the music, with room for several effects at once.
constexpr double kPeak = 0.7;

/// A repeatable noise source, so every run makes the same clips.
class Noise {
 public:
  // A xorshift step. A state of 0 would stay 0 for good, but a nonzero seed never leads there.
  // Dividing by 2^31 and taking 1 away puts the result between -1 and 1.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  double Between(double low, double high) { return low + (high - low) * (Next() + 1) / 2; }

 private:
  uint32_t state_ = 0x9e3779b9u;
};

/// Smooths a signal: `amount` near 0 keeps only the low end, 1 keeps everything.
class LowPass {
 public:
  explicit LowPass(double amount) : amount_(amount) {}
  // Moves the output a share of the way to the input: with an amount of 0.25, a step from 0 to 1
  // gives 0.25, then 0.4375.
  double operator()(double in) { return out_ += amount_ * (in - out_); }
  void SetAmount(double amount) { amount_ = amount; }

 private:
  double amount_;
  double out_ = 0;
};

/// A sine whose pitch may change while it sounds.
class Oscillator {
 public:
  double operator()(double hz, double rate) {
    // Adding up the phase, rather than working it out from the time, keeps the wave unbroken when
    // hz changes between samples.
    phase_ += kTwoPi * hz / rate;
    return std::sin(phase_);
  }

 private:
  double phase_ = 0;
};

using Mono = std::vector<double>;

Mono Silence(double seconds, int rate) {
  return Mono(static_cast<size_t>(seconds * rate), 0.0);
}

double Decay(double t, double rate) {
  // Recipes round a sound's start down to a whole sample, so its first time can lie just before 0:
  // at 44100 Hz a start of 0.028 s is sample 1234, about 0.00002 s early. Such a sample is silent
  // rather than louder than full.
  return t < 0 ? 0 : std::exp(-t * rate);
}

Mono Knock(int rate, double seconds, double fromHz, double toHz, double decay, double noiseShare) {
  Mono out = Silence(seconds, rate);
  Noise noise;
  LowPass dull(0.15);
  Oscillator body;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // The pitch glides from fromHz towards toHz: 160 to 110 Hz has reached about 128 Hz after 0.04
    // s. Equal ends give a steady tone.
    double hz = toHz + (fromHz - toHz) * Decay(t, 25);
    out[i] = body(hz, rate) * Decay(t, decay) + noiseShare * dull(noise.Next()) * Decay(t, decay * 2.5);
  }
  return out;
}

Mono WoodCrack(int rate) {
  Mono out = Silence(0.35, rate);
  // Noise and filter run on from one snap to the next, so each snap has its own grain; only the
  // ring starts afresh.
  Noise noise;
  LowPass wood(0.35);
  const double snaps[] = {0, 0.028, 0.065, 0.11, 0.19};
  for (size_t s = 0; s < std::size(snaps); ++s) {
    Oscillator ring;
    double hz = 430 - 35.0 * static_cast<double>(s);
    double loud = 1.0 - 0.15 * static_cast<double>(s);
    for (size_t i = static_cast<size_t>(snaps[s] * rate); i < out.size(); ++i) {
      double dt = static_cast<double>(i) / rate - snaps[s];
      out[i] += loud * (wood(noise.Next()) * Decay(dt, 140) + 0.6 * ring(hz, rate) * Decay(dt, 40));
    }
  }
  return out;
}

Mono GlassBreak(int rate) {
  Mono out = Silence(0.7, rate);
  Noise noise;
  for (int p = 0; p < 14; ++p) {
    // These draws and the hiss below share one noise sequence, so changing their order or the
    // number of tones changes the whole clip.
    double hz = noise.Between(2200, 6500);
    double start = noise.Between(0, 0.25);
    double decay = noise.Between(9, 20);
    Oscillator tinkle;
    for (size_t i = static_cast<size_t>(start * rate); i < out.size(); ++i) {
      double dt = static_cast<double>(i) / rate - start;
      out[i] += 0.25 * tinkle(hz, rate) * Decay(dt, decay);
    }
  }
  LowPass body(0.5);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double n = noise.Next();
    out[i] += 0.5 * (n - body(n)) * Decay(t, 12);  // the hiss: noise with its low end taken out
  }
  return out;
}

Mono Blast(int rate) {
  Mono out = Silence(1.3, rate);
  Noise noise;
  LowPass rumble(0.04);
  Oscillator thump;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // Rises over the first 5 ms, so the blast does not begin with a click.
    double attack = std::min(1.0, t / 0.005);
    double hz = 35 + 25 * Decay(t, 6);
    // So strong a filter leaves about a seventh of the noise's strength, which the factor 4 makes
    // up for.
    out[i] = attack * (4.0 * rumble(noise.Next()) * Decay(t, 3.2) + 0.8 * thump(hz, rate) * Decay(t, 5));
  }
  return out;
}

Mono Whoosh(int rate) {
  const double seconds = 0.45;
  Mono out = Silence(seconds, rate);
  Noise noise;
  LowPass air(0.05);
  LowPass floor(0.01);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // Half a sine wave over the clip: 0 at the start, 1 in the middle and back to 0, so the sound
    // needs no Decay.
    double swell = std::sin(std::numbers::pi * t / seconds);
    // Opens the filter from 0.03 to 0.28, which brightens the sound as it passes. Taking the floor
    // filter's output away below removes the lowest rumble.
    air.SetAmount(0.03 + 0.25 * t / seconds);
    double n = air(noise.Next());
    out[i] = 2.5 * (n - floor(n)) * swell * swell;
  }
  return out;
}

Mono BandSnap(int rate) {
  Mono out = Silence(0.2, rate);
  Noise noise;
  Oscillator twang;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // The pitch wobbles by 2 percent, 30 times a second: between 176.4 and 183.6 Hz.
    double hz = 180 * (1 + 0.02 * std::sin(kTwoPi * 30 * t));
    out[i] = noise.Next() * Decay(t, 400) + 0.8 * twang(hz, rate) * Decay(t, 22);
  }
  return out;
}

Mono Bonk(int rate) {
  Mono out = Silence(0.3, rate);
  Oscillator tone;
  Oscillator overtone;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double hz = 220 + 480 * Decay(t, 12);
    out[i] = (tone(hz, rate) + 0.3 * overtone(2 * hz, rate)) * Decay(t, 10);
  }
  return out;
}

/// Plucked notes, each `semitones` from middle C, starting `gap` seconds apart.
Mono Notes(int rate, const std::vector<int>& semitones, double gap, double decay, double seconds) {
  Mono out = Silence(seconds, rate);
  for (size_t n = 0; n < semitones.size(); ++n) {
    // Twelve semitones double the pitch, so 12 gives 523.26 Hz.
    double hz = 261.63 * std::pow(2.0, semitones[n] / 12.0);
    double start = gap * static_cast<double>(n);
    Oscillator tone;
    Oscillator overtone;
    // A note rings on to the end of the buffer under the later ones. One whose start lies past
    // `seconds` is left out.
    for (size_t i = static_cast<size_t>(start * rate); i < out.size(); ++i) {
      double dt = static_cast<double>(i) / rate - start;
      out[i] += (tone(hz, rate) + 0.3 * overtone(2 * hz, rate)) * Decay(dt, decay);
    }
  }
  return out;
}

const std::pair<std::string_view, std::function<Mono(int)>> kClips[] = {
    {"soft-impact", [](int rate) { return Knock(rate, 0.15, 160, 110, 30, 0.3); }},
    {"hard-impact", [](int rate) { return Knock(rate, 0.3, 110, 50, 14, 0.8); }},
    {"wood-crack", WoodCrack},
    {"glass-break", GlassBreak},
    {"blast", Blast},
    {"launch", Whoosh},
    {"band-snap", BandSnap},
    {"knock-out", Bonk},
    {"click", [](int rate) { return Knock(rate, 0.04, 1800, 1800, 150, 0); }},
    {"win",
     [](int rate) {
       return Notes(rate, {12, 16, 19, 24}, 0.12, 5, 1.0);
     }},
    {"lose",
     [](int rate) {
       return Notes(rate, {7, 3, 0}, 0.22, 3.5, 1.1);
     }},
};

}  // namespace

std::vector<int16_t> SynthesiseEffect(std::string_view clip, int rate) {
  auto it = std::find_if(std::begin(kClips), std::end(kClips), [&](const auto& c) { return c.first == clip; });
  if (it == std::end(kClips)) return {};
  Mono mono = it->second(rate);
  double loudest = 0;
  for (double s : mono)
    loudest = std::max(loudest, std::abs(s));
  // Brings the loudest sample to kPeak, and leaves a silent clip silent instead of dividing by 0.
  double gain = loudest > 0 ? kPeak / loudest : 0;
  std::vector<int16_t> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    // A short fade at the end, so no clip stops on a click.
    double tail = std::min(1.0, static_cast<double>(mono.size() - i) / (0.005 * rate));
    // The clamp keeps the cast within 16 bits even if kPeak were raised above 1.
    auto value = static_cast<int16_t>(std::lround(std::clamp(mono[i] * gain * tail, -1.0, 1.0) * 32767));
    stereo[2 * i] = value;
    stereo[2 * i + 1] = value;
  }
  return stereo;
}

std::vector<std::string_view> EffectClipNames() {
  std::vector<std::string_view> names;
  for (const auto& clip : kClips)
    names.push_back(clip.first);
  return names;
}

}  // namespace rubble
