#include "data/CsvFields.h"

#include <algorithm>

#include "platform/io/NumberText.h"

namespace rubble::csv {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

/// Length of the run of digits at the start of `text`.
size_t DigitRun(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n]))
    ++n;
  return n;
}

/// A checked decimal without exponent of at most seven digits, `fraction` of them after the point.
/// Both the digits as a whole number and the power of ten are exact floats, so one division
/// rounds as a full parse would.
float ShortDecimal(std::string_view text, size_t fraction) {
  uint32_t digits = 0;
  for (char c : text) {
    if (IsDigit(c)) digits = digits * 10 + static_cast<uint32_t>(c - '0');
  }
  const float value = static_cast<float>(digits) / kPowersOfTen[fraction];
  return text[0] == '-' ? -value : value;
}

}  // namespace

std::string_view TrimQuotes(std::string_view field) {
  static_assert(CSVReader::TRIM_CHARS.size() == 1);
  constexpr char kTrim = CSVReader::TRIM_CHARS[0];
  while (!field.empty() && field.front() == kTrim)
    field.remove_prefix(1);
  while (!field.empty() && field.back() == kTrim)
    field.remove_suffix(1);
  return field;
}

std::string_view CleanInPlace(char* text, size_t begin, size_t end, bool mayHoldBackslashes) {
  const std::string_view field = TrimQuotes(std::string_view(text + begin, end - begin));
  if (!mayHoldBackslashes || field.find('\\') == std::string_view::npos) return field;
  char* first = text + (field.data() - text);
  char* last = std::remove(first, first + field.size(), '\\');
  return {first, static_cast<size_t>(last - first)};
}

std::optional<int32_t> ParseWhole(std::string_view text) {
  text = TrimSpaces(text);
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  if (p == end) return std::nullopt;
  // Saturating just past the range keeps any run of digits, leading zeros included, from wrapping.
  constexpr uint64_t kPastRange = uint64_t{1} << 31 | 1;
  uint64_t value = 0;
  for (; p != end; ++p) {
    if (!IsDigit(*p)) return std::nullopt;
    value = std::min(value * 10 + static_cast<uint64_t>(*p - '0'), kPastRange);
  }
  if (value > (uint64_t{1} << 31) - (negative ? 0 : 1)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

std::optional<float> ParseDecimal(std::string_view text) {
  text = TrimSpaces(text);
  std::string_view rest = text;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  size_t digits = DigitRun(rest);
  rest.remove_prefix(digits);
  size_t fraction = 0;
  if (!rest.empty() && rest[0] == '.') {
    rest.remove_prefix(1);
    fraction = DigitRun(rest);
    digits += fraction;
    rest.remove_prefix(fraction);
  }
  if (digits == 0) return std::nullopt;
  if (rest.empty() && digits <= 7) return ShortDecimal(text, fraction);
  if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E')) {
    rest.remove_prefix(1);
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
    size_t exponent = DigitRun(rest);
    if (exponent == 0) return std::nullopt;
    rest.remove_prefix(exponent);
  }
  if (!rest.empty()) return std::nullopt;
  if (text[0] == '+') text.remove_prefix(1);
  float value = 0;
  if (!ParseNumber(text, value)) return std::nullopt;
  return value;
}

CsvCell TypeAnyField(std::string& text, size_t begin, size_t end, bool mayHoldBackslashes) {
  const std::string_view field = CleanInPlace(text.data(), begin, end, mayHoldBackslashes);
  const CsvCell asText{static_cast<uint32_t>(field.data() - text.data()), static_cast<uint32_t>(field.size())};
  // A number starts with a space, a sign, a digit or a point: anything else is text at once.
  auto mayStartNumber = [](char c) { return IsDigit(c) || c == '+' || c == '-' || c == '.' || IsSpace(c); };
  if (field.empty() || !mayStartNumber(field.front())) return asText;
  if (auto whole = ParseWhole(field)) return {static_cast<uint32_t>(*whole), CsvCell::kWhole};
  if (auto decimal = ParseDecimal(field)) return {BitCast<uint32_t>(*decimal), CsvCell::kFloat};
  return asText;
}

}  // namespace rubble::csv
