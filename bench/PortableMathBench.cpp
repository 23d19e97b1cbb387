// What our own float maths costs a call beside the C library's, over the angles and values the
// physics asks for (rotations of a few radians, cosines near one, damping powers), since Bullet
// calls them for every body every step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/math/PortableMath.h"

namespace rubble {
namespace {

std::vector<float> Values(float low, float high) {
  std::vector<float> values(4096);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = low + (high - low) * static_cast<float>(i) / static_cast<float>(values.size());
  return values;
}

template <typename Function>
void Unary(benchmark::State& state, Function function, float low, float high) {
  const std::vector<float> values = Values(low, high);
  for (auto _ : state) {
    for (float x : values)
      benchmark::DoNotOptimize(function(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void MathSinOurs(benchmark::State& state) {
  Unary(state, math::Sin, -7.0f, 7.0f);
}
void MathSinLibrary(benchmark::State& state) {
  Unary(
      state, [](float x) { return std::sin(x); }, -7.0f, 7.0f);
}
void MathAcosOurs(benchmark::State& state) {
  Unary(state, math::Acos, -1.0f, 1.0f);
}
void MathAcosLibrary(benchmark::State& state) {
  Unary(
      state, [](float x) { return std::acos(x); }, -1.0f, 1.0f);
}
void MathAtan2Ours(benchmark::State& state) {
  Unary(
      state, [](float y) { return math::Atan2(y, 0.4f); }, -7.0f, 7.0f);
}
void MathAtan2Library(benchmark::State& state) {
  Unary(
      state, [](float y) { return std::atan2(y, 0.4f); }, -7.0f, 7.0f);
}
void MathPowOurs(benchmark::State& state) {
  Unary(
      state, [](float y) { return math::Pow(0.98f, y); }, 0.0f, 2.0f);
}
void MathPowLibrary(benchmark::State& state) {
  Unary(
      state, [](float y) { return std::pow(0.98f, y); }, 0.0f, 2.0f);
}

BENCHMARK(MathSinOurs);
BENCHMARK(MathSinLibrary);
BENCHMARK(MathAcosOurs);
BENCHMARK(MathAcosLibrary);
BENCHMARK(MathAtan2Ours);
BENCHMARK(MathAtan2Library);
BENCHMARK(MathPowOurs);
BENCHMARK(MathPowLibrary);

}  // namespace
}  // namespace rubble
