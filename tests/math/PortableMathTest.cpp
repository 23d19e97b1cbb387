/*
 * Holds the float functions of rubble::math to three kinds of proof. Tables of special arguments
 * demand exact answers, compared bit for bit through SameFloat. Sweeps over inputs from
 * SpreadBetween compare each result with the double-precision library rounded to float, and
 * Agreement tallies the distances in ulps. The last test folds result bits into one hash and
 * compares it with a recorded number, so a change of a single bit there fails even where the
 * sweeps would accept it.
 */
#include "platform/math/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace rubble::math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
// The smallest subnormal, 2^-149, whose bit pattern is the integer 1.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kHalfPi = 1.57079637f;  // pi/2 rounded to float, a little above it
// Lies a little above pi, which is why the table expects sin(kPi) to be about -8.7e-08 and not
// zero.
constexpr float kPi = 3.14159274f;

// Copying the bytes is the defined way to read a float's representation; reading it through a cast
// pointer would break the aliasing rules.
std::uint32_t Bits(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

float FromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Floats in order as whole numbers, so that the gap between two is their distance in ulps.
std::int64_t Ordinal(float x) {
  // Floats are stored as sign and magnitude, so the magnitude is negated when the top bit is set.
  // Both zeros map to 0, which puts -0 and +0 no ulps apart, while kTiny is 1 and -kTiny is -1.
  // The result is 64 bits wide because the gap between two far floats of opposite sign does not
  // fit in 32.
  std::uint32_t bits = Bits(x);
  return (bits >> 31) ? -static_cast<std::int64_t>(bits & 0x7FFFFFFFu) : static_cast<std::int64_t>(bits);
}

// Equal bits, or both NaN: the sign of zero counts.
::testing::AssertionResult SameFloat(float expected, float actual) {
  // Plain == would not do here: it calls -0 and +0 equal and NaN unequal to itself. NaNs match
  // whatever their sign or payload.
  if ((std::isnan(expected) && std::isnan(actual)) || Bits(expected) == Bits(actual))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << " (0x" << std::hex << Bits(expected) << "), got "
                                       << actual << " (0x" << Bits(actual) << ")";
}

using Unary = float (*)(float);
using Binary = float (*)(float, float);

// One call and its exact answer; the name serves only to label a failure.
struct UnaryCase {
  const char* name;
  Unary function;
  float x;
  float expected;
};

// Exact answers: signed zeros, the domain's ends, infinities, NaNs, subnormals, huge angles.
const UnaryCase kUnaryCases[] = {
    {"sin", Sin, 0.0f, 0.0f},
    {"sin", Sin, -0.0f, -0.0f},
    {"sin", Sin, kTiny, kTiny},
    {"sin", Sin, -1e-30f, -1e-30f},
    {"sin", Sin, kHalfPi, 1.0f},
    {"sin", Sin, -kHalfPi, -1.0f},
    {"sin", Sin, kPi, -8.74227766e-08f},
    {"sin", Sin, kMax, -0.521876514f},
    {"sin", Sin, 1e22f, -0.734081507f},
    {"sin", Sin, kInf, kNan},
    {"sin", Sin, -kInf, kNan},
    {"sin", Sin, kNan, kNan},
    {"cos", Cos, 0.0f, 1.0f},
    {"cos", Cos, -0.0f, 1.0f},
    {"cos", Cos, kHalfPi, -4.37113883e-08f},
    {"cos", Cos, kPi, -1.0f},
    {"cos", Cos, kMax, 0.853021026f},
    {"cos", Cos, kInf, kNan},
    {"tan", Tan, -0.0f, -0.0f},
    {"tan", Tan, kHalfPi, -22877332.0f},
    {"tan", Tan, kTiny, kTiny},
    {"tan", Tan, kNan, kNan},
    {"asin", Asin, -0.0f, -0.0f},
    {"asin", Asin, 1.0f, kHalfPi},
    {"asin", Asin, -1.0f, -kHalfPi},
    {"asin", Asin, kTiny, kTiny},
    {"asin", Asin, 1.00000012f, kNan},
    {"asin", Asin, -kInf, kNan},
    {"acos", Acos, 1.0f, 0.0f},
    {"acos", Acos, -1.0f, kPi},
    {"acos", Acos, 0.0f, kHalfPi},
    {"acos", Acos, -0.0f, kHalfPi},
    {"acos", Acos, -1.00000012f, kNan},
    {"acos", Acos, kNan, kNan},
    {"atan", Atan, -0.0f, -0.0f},
    {"atan", Atan, 1.0f, 0.785398185f},
    {"atan", Atan, kInf, kHalfPi},
    {"atan", Atan, -kInf, -kHalfPi},
    {"atan", Atan, kMax, kHalfPi},
    {"atan", Atan, kTiny, kTiny},
    {"exp", Exp, 0.0f, 1.0f},
    {"exp", Exp, -0.0f, 1.0f},
    {"exp", Exp, 1.0f, 2.71828175f},
    {"exp", Exp, -1.0f, 0.36787945f},
    {"exp", Exp, 88.7f, 3.32597686e+38f},
    {"exp", Exp, 88.73f, kInf},
    {"exp", Exp, -103.0f, kTiny},
    {"exp", Exp, -104.0f, 0.0f},
    {"exp", Exp, kInf, kInf},
    {"exp", Exp, -kInf, 0.0f},
    {"exp", Exp, kNan, kNan},
    {"log", Log, 1.0f, 0.0f},
    {"log", Log, 0.0f, -kInf},
    {"log", Log, -0.0f, -kInf},
    {"log", Log, -1.0f, kNan},
    {"log", Log, kTiny, -103.278931f},
    {"log", Log, kMax, 88.7228394f},
    {"log", Log, kInf, kInf},
    {"log", Log, kNan, kNan},
};

TEST(PortableMathTest, SpecialArgumentsGiveTheLibraryAnswers) {
  for (const UnaryCase& c : kUnaryCases)
    EXPECT_TRUE(SameFloat(c.expected, c.function(c.x))) << c.name << "(" << c.x << ")";
}

// x and y are the first and second arguments by position, so in the atan2 rows x holds the
// ordinate and y the abscissa.
struct BinaryCase {
  const char* name;
  Binary function;
  float x, y;
  float expected;
};

const BinaryCase kBinaryCases[] = {
    // atan2(y, x): the quadrant follows the signs, zeros included.
    {"atan2", Atan2, 0.0f, 0.0f, 0.0f},
    {"atan2", Atan2, -0.0f, 0.0f, -0.0f},
    {"atan2", Atan2, 0.0f, -0.0f, kPi},
    {"atan2", Atan2, -0.0f, -0.0f, -kPi},
    {"atan2", Atan2, 0.0f, -3.0f, kPi},
    {"atan2", Atan2, -0.0f, -3.0f, -kPi},
    {"atan2", Atan2, 2.0f, 0.0f, kHalfPi},
    {"atan2", Atan2, -2.0f, -0.0f, -kHalfPi},
    {"atan2", Atan2, 1.0f, 1.0f, 0.785398185f},
    {"atan2", Atan2, 1.0f, -1.0f, 2.3561945f},
    {"atan2", Atan2, -1.0f, -1.0f, -2.3561945f},
    {"atan2", Atan2, kInf, kInf, 0.785398185f},
    {"atan2", Atan2, -kInf, -kInf, -2.3561945f},
    {"atan2", Atan2, kInf, -5.0f, kHalfPi},
    {"atan2", Atan2, 5.0f, -kInf, kPi},
    {"atan2", Atan2, -5.0f, kInf, -0.0f},
    {"atan2", Atan2, kTiny, kMax, 0.0f},
    {"atan2", Atan2, kMax, kTiny, kHalfPi},
    {"atan2", Atan2, kNan, 1.0f, kNan},
    {"atan2", Atan2, 1.0f, kNan, kNan},
    // pow(x, y): one wins over NaN, negative bases need whole exponents, zeros keep odd signs.
    {"pow", Pow, kNan, 0.0f, 1.0f},
    {"pow", Pow, 1.0f, kNan, 1.0f},
    {"pow", Pow, kNan, 1.0f, kNan},
    {"pow", Pow, 2.0f, kNan, kNan},
    {"pow", Pow, 2.0f, 10.0f, 1024.0f},
    {"pow", Pow, 2.0f, -149.0f, kTiny},
    {"pow", Pow, 2.0f, 128.0f, kInf},
    {"pow", Pow, 10.0f, -46.0f, 0.0f},
    {"pow", Pow, -2.0f, 3.0f, -8.0f},
    {"pow", Pow, -2.0f, 2.0f, 4.0f},
    {"pow", Pow, -2.0f, 0.5f, kNan},
    {"pow", Pow, -8.0f, 16777216.0f, kInf},
    {"pow", Pow, 4.0f, 0.5f, 2.0f},
    {"pow", Pow, 0.0f, -1.0f, kInf},
    {"pow", Pow, -0.0f, -1.0f, -kInf},
    {"pow", Pow, -0.0f, -2.0f, kInf},
    {"pow", Pow, -0.0f, 3.0f, -0.0f},
    {"pow", Pow, -0.0f, 0.5f, 0.0f},
    {"pow", Pow, -1.0f, kInf, 1.0f},
    {"pow", Pow, -1.0f, -kInf, 1.0f},
    {"pow", Pow, 0.5f, kInf, 0.0f},
    {"pow", Pow, 0.5f, -kInf, kInf},
    {"pow", Pow, -3.0f, kInf, kInf},
    {"pow", Pow, kInf, -2.0f, 0.0f},
    {"pow", Pow, -kInf, 3.0f, -kInf},
    {"pow", Pow, -kInf, -3.0f, -0.0f},
    {"pow", Pow, -kInf, 0.5f, kInf},
    {"pow", Pow, 0.999f, 80000.0f, 1.73582461e-35f},
    // fmod(x, y): exact, with x's sign; NaN for y = 0 or infinite x.
    {"fmod", Fmod, 5.5f, 2.0f, 1.5f},
    {"fmod", Fmod, -5.5f, 2.0f, -1.5f},
    {"fmod", Fmod, 5.5f, -2.0f, 1.5f},
    {"fmod", Fmod, -4.0f, 2.0f, -0.0f},
    {"fmod", Fmod, 1.0f, 3.0f, 1.0f},
    {"fmod", Fmod, -0.0f, 3.0f, -0.0f},
    {"fmod", Fmod, 3.0f, kInf, 3.0f},
    {"fmod", Fmod, kMax, 3.0f, 0.0f},
    {"fmod", Fmod, kMax, kTiny, 0.0f},
    {"fmod", Fmod, 3.0f * kTiny, 2.0f * kTiny, kTiny},
    {"fmod", Fmod, 1.0f, 0.0f, kNan},
    {"fmod", Fmod, kInf, 1.0f, kNan},
    {"fmod", Fmod, 1.0f, kNan, kNan},
};

TEST(PortableMathTest, SpecialArgumentPairsGiveTheLibraryAnswers) {
  for (const BinaryCase& c : kBinaryCases)
    EXPECT_TRUE(SameFloat(c.expected, c.function(c.x, c.y))) << c.name << "(" << c.x << ", " << c.y << ")";
}

// Running tally of one comparison. worstAt keeps the first input that reached the largest
// distance, since a later equal distance does not replace it.
struct Agreement {
  std::int64_t worstUlps = 0;
  float worstAt = 0;
  long exact = 0;
  long count = 0;
  void Add(float x, float ours, float reference) {
    ++count;
    // Two NaNs count as an exact match and must return before Ordinal, which would measure a
    // meaningless distance between their payloads. A NaN on one side only falls through and lands
    // at least two ulps from any finite float, so it breaks the one-ulp limit.
    if (std::isnan(ours) && std::isnan(reference)) {
      ++exact;
      return;
    }
    std::int64_t ulps = std::llabs(Ordinal(ours) - Ordinal(reference));
    if (ulps == 0) ++exact;
    if (ulps > worstUlps) {
      worstUlps = ulps;
      worstAt = x;
    }
  }
  // With nothing added this is 0/0, a NaN, which fails the >= checks instead of passing them on an
  // empty sweep.
  double ExactShare() const { return static_cast<double>(exact) / static_cast<double>(count); }
};

// Floats between two positive ones spread evenly over their exponents, and the same negated.
std::vector<float> SpreadBetween(float low, float high, int count, bool withNegatives) {
  std::vector<float> values;
  // Both ends must be positive with low below high: only then do the bit patterns rise with the
  // values, so that equal steps in bits give each power of two the same number of samples.
  std::uint32_t first = Bits(low), last = Bits(high);
  // count is a target, not a promise. From 0.5 to 2 the patterns span 16777216, and 40000 gives a
  // step of 419 and 40042 values. An even quotient is raised by one. count must not be zero.
  std::uint32_t step = (last - first) / static_cast<std::uint32_t>(count) | 1u;  // odd: every last bit
  // The second condition ends the loop if adding the step wraps past 32 bits. high itself is
  // included only if a step lands on it.
  for (std::uint32_t bits = first; bits <= last && bits >= first; bits += step) {
    values.push_back(FromBits(bits));
    if (withNegatives) values.push_back(-FromBits(bits));
  }
  return values;
}

// The type of reference picks the double overload of std::sin and its kin.
struct SweepCase {
  const char* name;
  Unary ours;
  double (*reference)(double);
  std::vector<float> inputs;
};

// Against the double-precision library rounded to float, which is the correctly rounded result but
// for the rare input whose double lands next to a rounding boundary: ours must be within one ulp
// everywhere and exactly that float nearly always.
TEST(PortableMathTest, SweepsRoundAsTheDoubleLibraryDoes) {
  constexpr int kCount = 40000;
  // The wide sweeps give each power of two only about 175 samples, so the ranges near the origin
  // and near one get their own. The exp range runs past overflow above and underflow to zero
  // below. log takes no negatives, as their NaN pairs would count as exact and pad the share.
  const SweepCase cases[] = {
      {"sin", Sin, std::sin, SpreadBetween(1e-30f, kMax, kCount, true)},
      {"sin near the origin", Sin, std::sin, SpreadBetween(0.5f, 64.0f, kCount, true)},
      {"cos", Cos, std::cos, SpreadBetween(1e-30f, kMax, kCount, true)},
      {"cos near the origin", Cos, std::cos, SpreadBetween(0.5f, 64.0f, kCount, true)},
      {"tan", Tan, std::tan, SpreadBetween(1e-30f, kMax, kCount, true)},
      {"asin", Asin, std::asin, SpreadBetween(1e-30f, 1.0f, kCount, true)},
      {"acos", Acos, std::acos, SpreadBetween(1e-30f, 1.0f, kCount, true)},
      {"atan", Atan, std::atan, SpreadBetween(kTiny, kMax, kCount, true)},
      {"exp", Exp, std::exp, SpreadBetween(1e-30f, 110.0f, kCount, true)},
      {"log", Log, std::log, SpreadBetween(kTiny, kMax, kCount, false)},
      {"log near one", Log, std::log, SpreadBetween(0.5f, 2.0f, kCount, false)},
  };
  for (const SweepCase& c : cases) {
    Agreement agreement;
    for (float x : c.inputs)
      agreement.Add(x, c.ours(x), static_cast<float>(c.reference(x)));
    EXPECT_LE(agreement.worstUlps, 1) << c.name << " at " << agreement.worstAt;
    // With about 80000 inputs this leaves room for some 8 results that are one ulp off, or about 4
    // in the log sweeps.
    EXPECT_GE(agreement.ExactShare(), 0.9999) << c.name;
    RecordProperty(std::string(c.name) + " exact share", std::to_string(agreement.ExactShare()));
  }
}

TEST(PortableMathTest, SweepsOfPairsRoundAsTheDoubleLibraryDoes) {
  // About 800 values, so the nested loops below try some 640000 pairs.
  const std::vector<float> spread = SpreadBetween(1e-20f, 1e20f, 400, true);
  const std::vector<float> bases = SpreadBetween(1e-6f, 1e6f, 400, false);
  const std::vector<float> exponents = SpreadBetween(1e-3f, 90.0f, 400, true);
  Agreement atan2, pow;
  long fmodDiffers = 0;
  for (float a : spread) {
    for (float b : spread) {
      // Widening one argument is enough to select the double overload; with two floats the
      // reference would be the float version.
      atan2.Add(a, Atan2(a, b), static_cast<float>(std::atan2(static_cast<double>(a), b)));
      // Mismatches are counted, not expected one by one, so that a broken Fmod gives one failure
      // and not thousands.
      if (!SameFloat(std::fmod(a, b), Fmod(a, b))) ++fmodDiffers;
    }
  }
  // Bases stay positive because the exponents are mostly fractional, and a negative base would
  // then give NaN.
  for (float x : bases) {
    for (float y : exponents)
      pow.Add(x, Pow(x, y), static_cast<float>(std::pow(static_cast<double>(x), y)));
  }
  // Large exponents where the product y log x decides many bits of the result.
  for (float y : SpreadBetween(100.0f, 1e6f, 20000, true))
    pow.Add(y, Pow(0.9999f, y), static_cast<float>(std::pow(static_cast<double>(0.9999f), y)));
  EXPECT_LE(atan2.worstUlps, 1);
  EXPECT_GE(atan2.ExactShare(), 0.9999);
  EXPECT_LE(pow.worstUlps, 1) << "at base " << pow.worstAt;
  EXPECT_GE(pow.ExactShare(), 0.9999);
  EXPECT_EQ(fmodDiffers, 0);  // fmod is exact, so every library's agrees with it
  RecordProperty("atan2 exact share", std::to_string(atan2.ExactShare()));
  RecordProperty("pow exact share", std::to_string(pow.ExactShare()));
}

// The whole point: these bits, written down on x86-64, come out of every build (Arm, the browser).
TEST(PortableMathTest, EveryBuildComputesTheSameBits) {
  // The starting value, the inputs and the order of the mix calls all shape the final number, so
  // changing one of them means recording it anew.
  std::uint64_t hash = 1469598103934665603ull;
  // Unsigned multiplication wraps modulo 2^64 on every platform, so the hash itself adds no
  // differences. Multiplying after each xor makes the order count.
  auto mix = [&hash](float value) { hash = (hash ^ Bits(value)) * 1099511628211ull; };
  for (float x : SpreadBetween(1e-6f, 1e6f, 5000, true)) {
    mix(Sin(x));
    mix(Cos(x));
    mix(Tan(x));
    mix(Atan(x));
    mix(Atan2(x, 0.3f));
    // Scaled to within 100 either way, which still reaches infinity at the top and subnormal
    // results at the bottom.
    mix(Exp(x / 1e4f));
    // The absolute value here and in Pow avoids NaN, whose bits can differ between processors.
    mix(Log(std::fabs(x)));
    mix(Pow(std::fabs(x), 0.7f));
    mix(Fmod(x, 0.7f));
    // Dividing by the top of the range keeps the argument within -1 to 1, the domain of Asin and
    // Acos.
    mix(Asin(x / 1e6f));
    mix(Acos(x / 1e6f));
  }
  // A mismatch does not say which function moved; the tables and sweeps above help to narrow it
  // down.
  EXPECT_EQ(hash, 2521509866589846154ull);
}

}  // namespace
}  // namespace rubble::math
