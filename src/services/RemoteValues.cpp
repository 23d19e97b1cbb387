/*
 * Reads remote text into a typed value, and writes floats and the ad record as JSON.
 * ReadRemoteValue trims the text, then lets two shape checks decide which number parser may run,
 * so words such as "inf" and forms such as "0x10" do not reach a parser. A number that cannot be
 * held falls through to the next form.
 */
#include "services/RemoteValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/io/NumberText.h"
#include "platform/reflect/RecordJson.h"

namespace rubble {
namespace {

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsWholeNumberText(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Digits on both sides of the point are counted together, so "5." and ".5" pass while "." fails.
// An exponent needs a digit of its own, so "1e" fails.
bool IsDecimalText(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  size_t i = 0, digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
    ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
      ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == t.size();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only `a` is lowered, so `b` must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

RemoteValue ReadRemoteValue(std::string_view text) {
  std::string_view t = Trim(text);
  // Whole numbers must be tried first: their text also passes the decimal check, and "7" would
  // come back as a float.
  if (IsWholeNumberText(t)) {
    // from_chars takes a minus sign but not a plus, so the plus is cut off.
    std::string_view digits = t[0] == '+' ? t.substr(1) : t;
    int32_t whole = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    // "2147483648" is out of range for int32_t, so it is not returned here and goes on to be tried
    // as a float.
    if (ec == std::errc() && end == digits.data() + digits.size()) return whole;
  }
  if (IsDecimalText(t)) {
    std::string_view number = t[0] == '+' ? t.substr(1) : t;
    float fraction = 0;
    if (ParseNumber(number, fraction) && std::isfinite(fraction)) return fraction;
  }
  if (EqualsIgnoringCase(t, "true")) return true;
  if (EqualsIgnoringCase(t, "false")) return false;
  return std::monostate{};
}

nlohmann::ordered_json FloatAsJson(float value) {
  // The double nearest the float's shortest text, so that 0.1f is written as 0.1.
  double shortest = 0;
  ParseNumber(ShortestText(value), shortest);
  return shortest;
}

nlohmann::ordered_json RecordAsMap(const ABData& record) {
  // The ordered type keeps the fields in the order of the text; parse throws if the text is not
  // valid JSON.
  return nlohmann::ordered_json::parse(RecordToJson(record));
}

}  // namespace rubble
