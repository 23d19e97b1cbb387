#include "data/CSVReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/io/TextResources.h"
#include "platform/runtime/Engine.h"

namespace rubble {

/// A cell in eight bytes: `bits` holds the whole number's or float's bits, or where the text
/// starts in the table's text; `tag` tells which, a text's tag being its length.
struct CsvCell {
  static constexpr uint32_t kWhole = std::numeric_limits<uint32_t>::max();
  static constexpr uint32_t kFloat = kWhole - 1;
  uint32_t bits = 0;
  uint32_t tag = 0;
};

class CsvTable {
 public:
  /// Every name and text cell is a piece of this; a read cleans its fields in place.
  std::string text;
  /// Distinct column names in the order they first appear; a name's position is its slot.
  std::vector<std::string_view> names;
  /// Open addressing by name hash: slot + 1, or 0 for a free entry. Its size is a power of two.
  std::vector<uint32_t> index;
  std::vector<CsvCell> cells;

  /// Makes room for `count` names, so that their views and the index stay put.
  void ReserveNames(size_t count) {
    names.reserve(count);
    index.assign(std::bit_ceil(std::max<size_t>(2 * count, 8)), 0);
  }

  /// The slot of `name`, given one if it has none yet.
  uint32_t AddName(std::string_view name) {
    const size_t mask = index.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(name)&mask;; i = (i + 1) & mask) {
      if (index[i] == 0) {
        names.push_back(name);
        index[i] = static_cast<uint32_t>(names.size());
        return index[i] - 1;
      }
      if (names[index[i] - 1] == name) return index[i] - 1;
    }
  }

  std::optional<uint32_t> SlotOf(std::string_view name) const {
    if (index.empty()) return std::nullopt;
    const size_t mask = index.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(name)&mask; index[i] != 0; i = (i + 1) & mask) {
      if (names[index[i] - 1] == name) return index[i] - 1;
    }
    return std::nullopt;
  }

  std::string_view TextOf(CsvCell cell) const { return std::string_view(text).substr(cell.bits, cell.tag); }

  CsvRow::Value ValueOf(CsvCell cell) const {
    if (cell.tag == CsvCell::kWhole) return static_cast<int32_t>(cell.bits);
    if (cell.tag == CsvCell::kFloat) return std::bit_cast<float>(cell.bits);
    return std::string(TextOf(cell));
  }

  /// Equal as values: a whole number never equals a float.
  static bool SameValue(const CsvTable& a, CsvCell x, const CsvTable& b, CsvCell y) {
    if (x.tag != y.tag) return false;
    if (x.tag == CsvCell::kWhole) return x.bits == y.bits;
    if (x.tag == CsvCell::kFloat) return std::bit_cast<float>(x.bits) == std::bit_cast<float>(y.bits);
    return a.TextOf(x) == b.TextOf(y);
  }
};

namespace {

constexpr size_t kBlock = 64;

/// Which of 64 bytes are quotes, commas, line breaks (CR or LF) and backslashes: bit i for byte i.
struct ByteMasks {
  uint64_t quotes = 0;
  uint64_t commas = 0;
  uint64_t breaks = 0;
  uint64_t backslashes = 0;
};

#if defined(__SSE2__)
ByteMasks ClassifyBlock(const char* p) {
  ByteMasks m;
  const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(','), lf = _mm_set1_epi8('\n'),
                cr = _mm_set1_epi8('\r'), backslash = _mm_set1_epi8('\\');
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    auto bits = [&](__m128i match) { return static_cast<uint64_t>(_mm_movemask_epi8(match)) << (16 * k); };
    m.quotes |= bits(_mm_cmpeq_epi8(v, quote));
    m.commas |= bits(_mm_cmpeq_epi8(v, comma));
    m.breaks |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    m.backslashes |= bits(_mm_cmpeq_epi8(v, backslash));
  }
  return m;
}
#else
ByteMasks ClassifyBlock(const char* p) {
  ByteMasks m;
  for (size_t i = 0; i < kBlock; ++i) {
    const char c = p[i];
    m.quotes |= static_cast<uint64_t>(c == '"') << i;
    m.commas |= static_cast<uint64_t>(c == ',') << i;
    m.breaks |= static_cast<uint64_t>(c == '\n' || c == '\r') << i;
    m.backslashes |= static_cast<uint64_t>(c == '\\') << i;
  }
  return m;
}
#endif

/// The masks of text[at, at + 64), bytes past the end counting as none of the four.
ByteMasks Classify(std::string_view text, size_t at) {
  const size_t n = text.size() - at;
  if (n >= kBlock) return ClassifyBlock(text.data() + at);
  char block[kBlock] = {};
  std::memcpy(block, text.data() + at, n);
  return ClassifyBlock(block);
}

/// Bit i set when bits 0..i of `x` hold an odd number of ones.
uint64_t PrefixParity(uint64_t x) {
  for (int shift = 1; shift < 64; shift *= 2)
    x ^= x << shift;
  return x;
}

/// Where the line starting at `from` ends: its first CR or LF, or the end of the text.
size_t LineEnd(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); at += kBlock) {
    if (const uint64_t breaks = Classify(text, at).breaks) return at + static_cast<size_t>(std::countr_zero(breaks));
  }
  return text.size();
}

/// Where the next line starts after the break at `end`: a break of two characters is CR then LF
/// or LF then CR; the same character twice is two breaks.
size_t PastBreak(std::string_view text, size_t end) {
  const char partner = text[end] == '\r' ? '\n' : '\r';
  return end + ((end + 1 < text.size() && text[end + 1] == partner) ? 2 : 1);
}

/// Calls visit(line) for every piece between line breaks, in order, empty ones included.
template <typename Visit>
void ForEachLine(std::string_view text, size_t from, Visit&& visit) {
  for (;;) {
    const size_t end = LineEnd(text, from);
    visit(text.substr(from, end - from));
    if (end == text.size()) return;
    from = PastBreak(text, end);
  }
}

/// SplitFields, telling also whether the line holds a backslash.
bool SplitLine(std::string_view line, std::vector<std::string_view>& fields) {
  // A comma separates when an even number of quotes follows it on the line, that is when the
  // quotes before it have the parity of all the line's quotes: count them all, then pick.
  fields.clear();
  const ByteMasks first = Classify(line, 0);
  const uint64_t firstParity = PrefixParity(first.quotes);
  uint64_t oddLine = firstParity >> 63;
  bool backslashes = first.backslashes != 0;
  for (size_t at = kBlock; at < line.size(); at += kBlock) {
    const ByteMasks m = Classify(line, at);
    oddLine ^= PrefixParity(m.quotes) >> 63;
    backslashes |= m.backslashes != 0;
  }
  size_t start = 0;
  uint64_t oddBefore = 0;  // all ones when the quotes before the block are odd
  for (size_t at = 0; at < line.size(); at += kBlock) {
    const ByteMasks m = at == 0 ? first : Classify(line, at);
    const uint64_t oddUpTo = (at == 0 ? firstParity : PrefixParity(m.quotes)) ^ oddBefore;
    for (uint64_t seps = m.commas & (oddLine ? oddUpTo : ~oddUpTo); seps != 0; seps &= seps - 1) {
      const size_t comma = at + static_cast<size_t>(std::countr_zero(seps));
      fields.push_back(line.substr(start, comma - start));
      start = comma + 1;
    }
    oddBefore = 0 - (oddUpTo >> 63);
  }
  fields.push_back(line.substr(start));
  return backslashes;
}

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

/// Strips every quote from both ends of `field`.
std::string_view TrimQuotes(std::string_view field) {
  static_assert(CSVReader::TRIM_CHARS.size() == 1);
  constexpr char kTrim = CSVReader::TRIM_CHARS[0];
  while (!field.empty() && field.front() == kTrim)
    field.remove_prefix(1);
  while (!field.empty() && field.back() == kTrim)
    field.remove_suffix(1);
  return field;
}

/// Quotes go from both ends, then every backslash anywhere: backslashes are dropped, not read as escapes.
void CleanField(std::string_view field, std::string& cleaned) {
  field = TrimQuotes(field);
  cleaned.clear();
  std::copy_if(field.begin(), field.end(), std::back_inserter(cleaned), [](char c) { return c != '\\'; });
}

/// Decimal digits with an optional sign, spaces around them allowed, within 32 bits.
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

/// Cleans `field`, a piece of table.text, in place and types it: whole number, float or text.
CsvCell CellOf(CsvTable& table, std::string_view field, bool mayHoldBackslashes) {
  field = TrimQuotes(field);
  const size_t offset = static_cast<size_t>(field.data() - table.text.data());
  if (mayHoldBackslashes && field.find('\\') != std::string_view::npos) {
    char* begin = table.text.data() + offset;
    char* end = std::remove(begin, begin + field.size(), '\\');
    field = std::string_view(begin, static_cast<size_t>(end - begin));
  }
  if (auto whole = ParseWhole(field)) return {static_cast<uint32_t>(*whole), CsvCell::kWhole};
  if (auto decimal = ParseDecimal(field)) return {std::bit_cast<uint32_t>(*decimal), CsvCell::kFloat};
  return {static_cast<uint32_t>(offset), static_cast<uint32_t>(field.size())};
}

/// How the header's columns land in a row's slots.
struct ColumnPlan {
  /// Per column: its name's slot.
  std::vector<uint32_t> slot;
  /// Per column: the next column of the same name, which replaces it in rows that reach it.
  std::vector<size_t> nextSame;
  /// Per width: how many distinct names the first `width` columns have, the first slots all.
  std::vector<uint32_t> distinct;
};

ColumnPlan PlanColumns(CsvTable& table, const std::vector<std::string_view>& header) {
  ColumnPlan plan;
  plan.slot.reserve(header.size());
  plan.nextSame.assign(header.size(), std::numeric_limits<size_t>::max());
  plan.distinct.reserve(header.size() + 1);
  plan.distinct.push_back(0);
  table.ReserveNames(header.size());
  std::vector<size_t> lastColumn;
  lastColumn.reserve(header.size());
  for (size_t j = 0; j < header.size(); ++j) {
    const uint32_t slot = table.AddName(header[j]);
    if (slot == lastColumn.size()) {
      lastColumn.push_back(j);
    } else {
      plan.nextSame[lastColumn[slot]] = j;
      lastColumn[slot] = j;
    }
    plan.slot.push_back(slot);
    plan.distinct.push_back(static_cast<uint32_t>(table.names.size()));
  }
  return plan;
}

/// Upper bounds on a table's rows and cells, so that their storage is set aside once.
void ReserveFor(CsvTable& table, std::vector<CsvRow>& rows, size_t columns) {
  const std::string_view text = table.text;
  size_t breaks = 0, commas = 0;
  for (size_t at = 0; at < text.size(); at += kBlock) {
    const ByteMasks m = Classify(text, at);
    breaks += static_cast<size_t>(std::popcount(m.breaks));
    commas += static_cast<size_t>(std::popcount(m.commas));
  }
  // Every data line follows a break, and every field but a line's first follows a comma.
  rows.reserve(breaks);
  table.cells.reserve(std::min(breaks * columns, commas + breaks));
}

std::string LoadText(const std::string& file) {
  // Read at its known size: growing a stream buffer for a large table costs more than the split.
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return {};
  const auto path = text_resources::Find(engine->GetContent().Root() / "resources", file);
  if (!path) return {};
  std::error_code error;
  const auto size = std::filesystem::file_size(*path, error);
  std::ifstream in(*path, std::ios::binary);
  if (error || !in) return {};
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

CsvRow::CsvRow(std::initializer_list<value_type> cells) {
  auto table = std::make_shared<CsvTable>();
  size_t bytes = 0;
  for (const auto& [name, value] : cells)
    bytes += name.size() + (std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 0);
  // Reserved up front, so that the names' views into the text stay put.
  table->text.reserve(bytes);
  table->ReserveNames(cells.size());
  for (const auto& [name, value] : cells) {
    const size_t at = table->text.size();
    table->text += name;
    const uint32_t slot = table->AddName(std::string_view(table->text).substr(at));
    if (slot == table->cells.size()) table->cells.emplace_back();
    CsvCell& cell = table->cells[slot];
    if (const int32_t* whole = std::get_if<int32_t>(&value)) {
      cell = {static_cast<uint32_t>(*whole), CsvCell::kWhole};
    } else if (const float* decimal = std::get_if<float>(&value)) {
      cell = {std::bit_cast<uint32_t>(*decimal), CsvCell::kFloat};
    } else {
      const std::string& text = std::get<std::string>(value);
      cell = {static_cast<uint32_t>(table->text.size()), static_cast<uint32_t>(text.size())};
      table->text += text;
    }
  }
  size_ = static_cast<uint32_t>(table->names.size());
  table_ = std::move(table);
}

std::optional<uint32_t> CsvRow::SlotOf(std::string_view name) const {
  if (!table_) return std::nullopt;
  auto slot = table_->SlotOf(name);
  if (!slot || *slot >= size_) return std::nullopt;
  return slot;
}

std::optional<CsvRow::Value> CsvRow::Find(std::string_view name) const {
  auto slot = SlotOf(name);
  if (!slot) return std::nullopt;
  return table_->ValueOf(table_->cells[first_ + *slot]);
}

CsvRow::Value CsvRow::at(std::string_view name) const {
  auto value = Find(name);
  if (!value) throw std::out_of_range("no column \"" + std::string(name) + "\" in this row");
  return std::move(*value);
}

CsvRow::value_type CsvRow::const_iterator::operator*() const {
  const CsvTable& table = *row_->table_;
  return {table.names[slot_], table.ValueOf(table.cells[row_->first_ + slot_])};
}

bool operator==(const CsvRow& a, const CsvRow& b) {
  if (a.size_ != b.size_) return false;
  for (uint32_t slot = 0; slot < a.size_; ++slot) {
    // Rows of one read share their slots; others are matched by name.
    const auto other = a.table_ == b.table_ ? slot : b.SlotOf(a.table_->names[slot]);
    if (!other) return false;
    if (!CsvTable::SameValue(*a.table_, a.table_->cells[a.first_ + slot], *b.table_,
                             b.table_->cells[b.first_ + *other]))
      return false;
  }
  return true;
}

CsvFormatError::CsvFormatError(size_t line, size_t column, std::string field)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": \"" + field +
                         "\" is not a whole number"),
      line(line),
      column(column),
      field(std::move(field)) {}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, 0, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

void CSVReader::SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  SplitLine(line, fields);
}

std::vector<CSVReader::Row> CSVReader::ReadOriginalFunc(const std::string& file) {
  std::vector<Row> rows;
  auto table = std::make_shared<CsvTable>();
  table->text = LoadText(file);
  const std::string_view text = table->text;
  if (text.size() >= CsvCell::kFloat) throw std::length_error("a table of 4 GiB or more cannot be read");
  const size_t headerEnd = LineEnd(text, 0);
  if (headerEnd == text.size()) return rows;
  // Column names are taken as written, quotes and all.
  std::vector<std::string_view> header;
  SplitLine(text.substr(0, headerEnd), header);
  const ColumnPlan plan = PlanColumns(*table, header);
  ReserveFor(*table, rows, header.size());
  std::vector<std::string_view> fields;
  ForEachLine(text, PastBreak(text, headerEnd), [&](std::string_view line) {
    const bool backslashes = SplitLine(line, fields);
    if (fields[0].empty()) return;
    const size_t width = std::min(header.size(), fields.size());
    const auto first = static_cast<uint32_t>(table->cells.size());
    const uint32_t size = plan.distinct[width];
    table->cells.resize(first + size);
    for (size_t j = 0; j < width; ++j) {
      if (plan.nextSame[j] < width) continue;
      table->cells[first + plan.slot[j]] = CellOf(*table, fields[j], backslashes);
    }
    rows.push_back(Row(table, first, size));
  });
  return rows;
}

std::optional<std::vector<CSVReader::NumberRow>> CSVReader::Read(const std::string& file) {
  const std::string loaded = LoadText(file);
  const std::string_view text = loaded;
  const size_t firstEnd = LineEnd(text, 0);
  if (firstEnd == text.size()) return std::nullopt;
  std::vector<NumberRow> rows;
  std::vector<std::string_view> fields;
  SplitLine(text.substr(0, firstEnd), fields);
  const size_t firstWidth = fields.size();
  std::string cleaned;
  size_t lineNumber = 0;
  ForEachLine(text, 0, [&](std::string_view line) {
    ++lineNumber;
    SplitLine(line, fields);
    if (fields[0].empty()) return;
    NumberRow row;
    const size_t width = std::min(firstWidth, fields.size());
    for (size_t j = 0; j < width; ++j) {
      CleanField(fields[j], cleaned);
      auto value = ParseWhole(cleaned);
      if (!value) throw CsvFormatError(lineNumber, j + 1, cleaned);
      row.emplace(static_cast<int32_t>(j), *value);
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

}  // namespace rubble
