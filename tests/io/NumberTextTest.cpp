/*
 * Compares ShortestText with the text of std::to_chars, tries ParseNumber on accepted and refused
 * spellings, and sends random floats through both. The random values are raw bit patterns from
 * generators with fixed seeds, so a failure comes back on the next run.
 */
#include "platform/io/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace rubble::testing {
namespace {

template <class T>
std::string StandardText(T value) {
  // The shortest text of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 64 leave ample room.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// Copies the bytes instead of converting the number. Bits must be at least as wide as T, which is
// why callers narrow to uint32_t for a float.
template <class T, class Bits>
T FromBits(Bits bits) {
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Saved files written before must read the same and be written the same: the text matches what the
// desktop's standard library writes, number for number.
TEST(NumberTextTest, WritesWhatTheDesktopLibraryWrites) {
  for (float v : {0.1f,
                  0.5f,
                  1.0f,
                  -2.5f,
                  100.0f,
                  1e7f,
                  1.5e7f,
                  123456792.0f,
                  1e20f,
                  3e-5f,
                  1e-4f,
                  0.001f,
                  16777216.0f,
                  0.3f,
                  7000.0f,
                  1e-45f,
                  std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::min(),
                  -0.0f,
                  0.0f,
                  std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN(),
                  -std::numeric_limits<float>::quiet_NaN()}) {
    // Comparing text covers what == on numbers cannot: NaN equals nothing, and -0.0f equals 0.0f
    // although their texts differ.
    EXPECT_EQ(ShortestText(v), StandardText(v)) << StandardText(v);
  }
  for (double v : {0.1, 1.0 / 3, 2.0 / 3, 1e21, 1e22, 123456789012345680.0, 5e-324, 1e-7, 0.30000000000000004}) {
    EXPECT_EQ(ShortestText(v), StandardText(v)) << StandardText(v);
  }
  std::mt19937_64 bits(17);
  for (int i = 0; i < 50000; ++i) {
    float f = FromBits<float>(static_cast<uint32_t>(bits()));
    if (std::isfinite(f)) {
      ASSERT_EQ(ShortestText(f), StandardText(f));
    }
    double d = FromBits<double>(bits());
    if (std::isfinite(d)) {
      ASSERT_EQ(ShortestText(d), StandardText(d));
    }
  }
  // Everyday numbers: scores, times and shares.
  for (int i = -20000; i <= 20000; ++i) {
    // Hundredths from -200.00 to 200.00; many have no exact float, so the shortest digits must be
    // found by rounding.
    float f = static_cast<float>(i) / 100.0f;
    ASSERT_EQ(ShortestText(f), StandardText(f));
  }
}

TEST(NumberTextTest, ReadsDecimalNumbersAndNothingElse) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  for (Case c : {Case{"0", true, 0},     Case{"12.5", true, 12.5}, Case{"-3", true, -3},        Case{".5", true, 0.5},
                 Case{"5.", true, 5},    Case{"1e3", true, 1000},  Case{"2.5E-2", true, 0.025}, Case{"1e+2", true, 100},
                 Case{"", false, 0},     Case{"-", false, 0},      Case{".", false, 0},         Case{"+1", false, 0},
                 Case{" 1", false, 0},   Case{"1 ", false, 0},     Case{"1e", false, 0},        Case{"1e+", false, 0},
                 Case{"0x10", false, 0}, Case{"inf", false, 0},    Case{"nan", false, 0},       Case{"1,5", false, 0},
                 Case{"1e999", false, 0}}) {
    // A refused text must leave the output untouched, so this -1 has to survive the call.
    double value = -1;
    EXPECT_EQ(ParseNumber(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.value : -1) << c.text;
  }
  float f = -1;
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38: the range checked is
  // that of the output type.
  EXPECT_FALSE(ParseNumber("1e39", f));
  EXPECT_EQ(f, -1);
  // The text need not end where the view does: only the view is read.
  std::string_view part = std::string_view("2.75xyz").substr(0, 4);
  ASSERT_TRUE(ParseNumber(part, f));
  EXPECT_EQ(f, 2.75f);
}

TEST(NumberTextTest, EveryWrittenNumberReadsBackAsItself) {
  std::mt19937_64 bits(23);
  for (int i = 0; i < 100000; ++i) {
    float f = FromBits<float>(static_cast<uint32_t>(bits()));
    // ParseNumber refuses "inf" and "nan", so only finite values can make the round trip.
    if (!std::isfinite(f)) continue;
    float back = 0;
    ASSERT_TRUE(ParseNumber(ShortestText(f), back)) << ShortestText(f);
    // Comparing bytes also catches a lost sign on zero, which == would let pass.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << ShortestText(f);
  }
}

}  // namespace
}  // namespace rubble::testing
