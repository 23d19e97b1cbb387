#include "platform/io/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rubble {
namespace {

// The printing and reading routines of the C library round correctly on every target, so the shortest
// text is the fewest significant digits whose correctly rounded form reads back as the same number.
template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

struct Digits {
  char digits[24];  // the significant digits, no point
  int count = 0;
  int exponent = 0;  // of the first digit
  bool negative = false;
};

template <class T>
Digits ShortestDigits(T value) {
  Digits d;
  char buffer[40];
  auto print = [&](int precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
  };
  // One more digit only ever comes closer, so the fewest that read back are found by halving.
  int low = 1, high = std::numeric_limits<T>::max_digits10;
  while (low < high) {
    int middle = (low + high) / 2;
    print(middle);
    if (ReadBack<T>(buffer) == value) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  print(low);
  // buffer holds "-d.ddde+XX"
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits[d.count++] = *p;
  d.exponent = std::atoi(p + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0')
    --d.count;
  return d;
}

std::string Scientific(const Digits& d) {
  std::string text(d.digits, 1);
  if (d.count > 1) {
    text += '.';
    text.append(d.digits + 1, static_cast<size_t>(d.count - 1));
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

std::string Plain(const Digits& d, double value) {
  std::string text;
  if (d.count <= d.exponent + 1) {
    // A whole number is written with all its digits, exactly, not padded out with zeros.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::abs(value));
    return buffer;
  }
  if (d.exponent < 0) {
    text = "0.";
    text.append(static_cast<size_t>(-d.exponent - 1), '0');
    text.append(d.digits, static_cast<size_t>(d.count));
  } else {
    text.assign(d.digits, static_cast<size_t>(d.exponent + 1));
    text += '.';
    text.append(d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
  }
  return text;
}

template <class T>
void AppendShortestOf(std::string& out, T value) {
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return;
  }
  if (!std::isfinite(value)) {
    if (std::signbit(value)) out += '-';
    out += std::isnan(value) ? "nan" : "inf";
    return;
  }
  Digits d = ShortestDigits(value);
  if (d.negative) out += '-';
  std::string plain = Plain(d, static_cast<double>(value)), scientific = Scientific(d);
  out += plain.size() <= scientific.size() ? plain : scientific;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Whether the whole text is a decimal number as ParseNumber takes it.
bool IsDecimal(std::string_view text) {
  size_t i = 0, n = text.size();
  if (i < n && text[i] == '-') ++i;
  size_t whole = i;
  while (i < n && IsDigit(text[i]))
    ++i;
  size_t digits = i - whole;
  if (i < n && text[i] == '.') {
    size_t fraction = ++i;
    while (i < n && IsDigit(text[i]))
      ++i;
    digits += i - fraction;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = i;
    while (i < n && IsDigit(text[i]))
      ++i;
    if (i == exponent) return false;
  }
  return i == n;
}

template <class T>
bool ParseNumberOf(std::string_view text, T& value) {
  if (!IsDecimal(text)) return false;
  // The C library reads only terminated text; numbers in saves and tables are short.
  char small[64];
  std::string large;
  const char* terminated = small;
  if (text.size() < sizeof small) {
    text.copy(small, text.size());
    small[text.size()] = '\0';
  } else {
    large = text;
    terminated = large.c_str();
  }
  errno = 0;
  T read = ReadBack<T>(terminated);
  if (errno == ERANGE && std::isinf(read)) return false;
  value = read;
  return true;
}

}  // namespace

void AppendShortest(std::string& out, float value) {
  AppendShortestOf(out, value);
}

void AppendShortest(std::string& out, double value) {
  AppendShortestOf(out, value);
}

std::string ShortestText(float value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}

std::string ShortestText(double value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}

bool ParseNumber(std::string_view text, float& value) {
  return ParseNumberOf(text, value);
}

bool ParseNumber(std::string_view text, double& value) {
  return ParseNumberOf(text, value);
}

}  // namespace rubble
