#pragma once

// How the CSV reader cleans a field and tells a whole number, a float and text apart.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "data/CsvTable.h"
#include "platform/core/BitCast.h"

namespace rubble::csv {

/// Strips every quote from both ends of `field`.
std::string_view TrimQuotes(std::string_view field);

/// Cleans text[begin, end) in place: every quote from both ends, then, when the text may hold
/// any, every backslash anywhere. Backslashes are dropped, not read as escapes. Returns the
/// cleaned field, a piece of the same text.
std::string_view CleanInPlace(char* text, size_t begin, size_t end, bool mayHoldBackslashes);

/// Decimal digits with an optional sign, spaces around them allowed, within 32 bits.
std::optional<int32_t> ParseWhole(std::string_view text);

/// An optional sign, digits with at most one decimal point (at least one digit), and an optional
/// exponent; spaces around it allowed. Digit-group separators, hexadecimal and named values such
/// as "inf" are text, and so is a number beyond the float range.
std::optional<float> ParseDecimal(std::string_view text);

/// Cleans and types a field the quick paths below do not take.
CsvCell TypeAnyField(std::string& text, size_t begin, size_t end, bool mayHoldBackslashes);

inline constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

/// The number that the ASCII digits in the low `count` bytes of `digits` spell, the first digit
/// in the lowest byte; `count` is 1 to 8. No branch per digit.
inline uint32_t DigitsValue(uint64_t digits, size_t count) {
  // Digit values, the first in the byte of the highest place, then pairs, fours and all eight combined.
  uint64_t value = (digits & 0x0F0F0F0F0F0F0F0F) << (8 * (8 - count));
  value = (value * 2561) >> 8;
  value = ((value & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  return static_cast<uint32_t>(((value & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

/// Whether a byte can start neither a number nor a quote: a field that starts with one is text as it stands.
inline constexpr struct TextStarts {
  bool is[256] = {};
  constexpr TextStarts() {
    for (int c = 0; c < 256; ++c)
      is[c] = !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ' || c == '\t' || c == '\v' ||
                c == '\f' || c == '"');
  }
  bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
} kStartsText;

/// Cleans text[begin, end) in place and types it: whole number, float or text.
inline CsvCell TypeField(std::string& text, size_t begin, size_t end, bool mayHoldBackslashes) {
  const size_t size = end - begin;
  const char* p = text.data() + begin;
  // Text that needs no cleaning, or only its two end quotes taken off, is taken as it is.
  if (size != 0 && !mayHoldBackslashes) {
    if (kStartsText(p[0]) && p[size - 1] != '"') return {static_cast<uint32_t>(begin), static_cast<uint32_t>(size)};
    if (p[0] == '"' && size >= 3 && p[size - 1] == '"' && kStartsText(p[1]) && p[size - 2] != '"')
      return {static_cast<uint32_t>(begin + 1), static_cast<uint32_t>(size - 2)};
  }
  // Most other cells of a game table are one to eight bytes of digits, some with a point: those
  // need no cleaning either, and are read here without a branch per character.
  if (std::endian::native == std::endian::little && size - 1 < 8 && begin + 8 <= text.size()) {
    uint64_t raw;
    std::memcpy(&raw, p, sizeof raw);
    // Bit 7 of a byte of the field is set when the byte is no digit.
    const uint64_t inField = ~uint64_t{0} >> (8 * (8 - size));
    const uint64_t offset = raw ^ 0x3030303030303030;
    const uint64_t others =
        (((offset & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | offset) & 0x8080808080808080 & inField;
    if (others == 0) return {DigitsValue(raw, size), CsvCell::kWhole};
    const auto point = static_cast<unsigned>(std::countr_zero(others)) / 8;
    if ((others & (others - 1)) == 0 && p[point] == '.' && size > 1) {
      // At most seven digits: both they as a whole number and the power of ten are exact
      // floats, so one division rounds as a full parse would.
      const uint64_t before = (uint64_t{1} << (8 * point)) - 1;
      const uint64_t digits = (raw & before) | ((raw >> 8) & ~before);
      const float value = static_cast<float>(DigitsValue(digits, size - 1)) / kPowersOfTen[size - 1 - point];
      return {BitCast<uint32_t>(value), CsvCell::kFloat};
    }
  }
  return TypeAnyField(text, begin, end, mayHoldBackslashes);
}

}  // namespace rubble::csv
