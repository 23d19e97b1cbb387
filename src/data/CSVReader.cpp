#include "data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <numeric>

#include "platform/io/TextResources.h"

namespace rubble {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Quotes go from both ends, then every backslash anywhere: backslashes are dropped, not read as escapes.
void CleanField(std::string_view field, std::string& cleaned) {
  static_assert(CSVReader::TRIM_CHARS.size() == 1);
  constexpr char kTrim = CSVReader::TRIM_CHARS[0];
  while (!field.empty() && field.front() == kTrim)
    field.remove_prefix(1);
  while (!field.empty() && field.back() == kTrim)
    field.remove_suffix(1);
  cleaned.clear();
  if (field.find('\\') == std::string_view::npos) {
    cleaned.assign(field);
    return;
  }
  std::copy_if(field.begin(), field.end(), std::back_inserter(cleaned), [](char c) { return c != '\\'; });
}

/// Decimal digits with an optional sign, spaces around them allowed.
std::optional<int32_t> ParseWhole(std::string_view text) {
  text = TrimSpaces(text);
  // The parser below takes a minus but not a plus.
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || !(IsDigit(text[0]) || (!plus && text[0] == '-'))) return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Length of the run of digits at the start of `text`.
size_t DigitRun(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n]))
    ++n;
  return n;
}

/// An optional sign, digits with at most one decimal point (at least one digit), and an optional
/// exponent; spaces around it allowed. Digit-group separators, hexadecimal and named values such
/// as "inf" are text, and so is a number beyond the float range.
std::optional<float> ParseDecimal(std::string_view text) {
  text = TrimSpaces(text);
  std::string_view rest = text;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  size_t digits = DigitRun(rest);
  rest.remove_prefix(digits);
  if (!rest.empty() && rest[0] == '.') {
    rest.remove_prefix(1);
    size_t fraction = DigitRun(rest);
    digits += fraction;
    rest.remove_prefix(fraction);
  }
  if (digits == 0) return std::nullopt;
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
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

CSVReader::Value ParseValue(const std::string& cleaned) {
  if (auto whole = ParseWhole(cleaned)) return *whole;
  if (auto decimal = ParseDecimal(cleaned)) return *decimal;
  return cleaned;
}

/// The columns a row of each width holds, in name order, so that cells go in at the end of the
/// row's map without a search. Of columns sharing a name, the last one within the width wins.
class ColumnOrder {
 public:
  explicit ColumnOrder(const std::vector<std::string_view>& names) : names_(names), byWidth_(names.size() + 1) {}

  const std::vector<size_t>& ForWidth(size_t width) {
    std::optional<std::vector<size_t>>& order = byWidth_[width];
    if (!order) {
      order.emplace(width);
      std::iota(order->begin(), order->end(), size_t{0});
      std::stable_sort(order->begin(), order->end(), [&](size_t a, size_t b) { return names_[a] < names_[b]; });
      // Among equal names the stable sort keeps the last column last: keep only that one.
      auto sameName = [&](size_t a, size_t b) { return names_[a] == names_[b]; };
      order->erase(order->begin(), std::unique(order->rbegin(), order->rend(), sameName).base());
    }
    return *order;
  }

 private:
  const std::vector<std::string_view>& names_;
  std::vector<std::optional<std::vector<size_t>>> byWidth_;
};

std::string LoadText(const std::string& file) {
  return text_resources::Load(file).value_or(std::string{});
}

}  // namespace

CsvFormatError::CsvFormatError(size_t line, size_t column, std::string field)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": \"" + field +
                         "\" is not a whole number"),
      line(line),
      column(column),
      field(std::move(field)) {}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Printable characters all sort above both line-break characters.
    if (static_cast<unsigned char>(c) > '\r' || (c != '\r' && c != '\n')) {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // A break of two characters is CR then LF or LF then CR; the same character twice is two breaks.
    char partner = c == '\r' ? '\n' : '\r';
    i += (i + 1 < text.size() && text[i + 1] == partner) ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

void CSVReader::SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  // A comma separates when an even number of quotes follows it on the line. Walking from the end
  // keeps that count as we go, so one pass finds every separator; the pieces come out last first.
  fields.clear();
  size_t end = line.size();
  bool oddQuotesAfter = false;
  for (size_t i = line.size(); i-- > 0;) {
    const char c = line[i];
    // Digits and letters all sort above both separators; one test passes over most of a line.
    if (static_cast<unsigned char>(c) > ',') continue;
    if (c == '"') {
      oddQuotesAfter = !oddQuotesAfter;
    } else if (c == ',' && !oddQuotesAfter) {
      fields.push_back(line.substr(i + 1, end - i - 1));
      end = i;
    }
  }
  fields.push_back(line.substr(0, end));
  std::reverse(fields.begin(), fields.end());
}

std::vector<CSVReader::Row> CSVReader::ReadOriginalFunc(const std::string& file) {
  std::vector<Row> rows;
  const std::string text = LoadText(file);
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() <= 1) return rows;
  // Column names are taken as written, quotes and all.
  std::vector<std::string_view> header;
  SplitFields(lines[0], header);
  ColumnOrder order(header);
  std::vector<std::string_view> fields;
  std::string cleaned;
  for (size_t i = 1; i < lines.size(); ++i) {
    SplitFields(lines[i], fields);
    if (fields[0].empty()) continue;
    Row& row = rows.emplace_back();
    for (size_t j : order.ForWidth(std::min(header.size(), fields.size()))) {
      CleanField(fields[j], cleaned);
      row.emplace_hint(row.end(), header[j], ParseValue(cleaned));
    }
  }
  return rows;
}

std::optional<std::vector<CSVReader::NumberRow>> CSVReader::Read(const std::string& file) {
  const std::string text = LoadText(file);
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 2) return std::nullopt;
  std::vector<NumberRow> rows;
  std::vector<std::string_view> fields;
  SplitFields(lines[0], fields);
  const size_t firstWidth = fields.size();
  std::string cleaned;
  for (size_t i = 0; i < lines.size(); ++i) {
    SplitFields(lines[i], fields);
    if (fields[0].empty()) continue;
    NumberRow row;
    const size_t width = std::min(firstWidth, fields.size());
    for (size_t j = 0; j < width; ++j) {
      CleanField(fields[j], cleaned);
      auto value = ParseWhole(cleaned);
      if (!value) throw CsvFormatError(i + 1, j + 1, cleaned);
      row.emplace(static_cast<int32_t>(j), *value);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace rubble
