#include "data/CSVReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/io/TextResources.h"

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

/// The fields of one line, split at the commas that separate.
void SplitLine(std::string_view line, std::vector<std::string_view>& fields) {
  // A comma separates when an even number of quotes follows it on the line, that is when the
  // quotes before it have the parity of all the line's quotes: count them all, then pick.
  fields.clear();
  const ByteMasks first = Classify(line, 0);
  const uint64_t firstParity = PrefixParity(first.quotes);
  uint64_t oddLine = firstParity >> 63;
  for (size_t at = kBlock; at < line.size(); at += kBlock)
    oddLine ^= PrefixParity(Classify(line, at).quotes) >> 63;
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
}

/// Bits n to 63.
uint64_t BitsFrom(unsigned n) {
  return n < 64 ? ~uint64_t{0} << n : 0;
}

/// A block of a line that has not ended yet: where it starts, its commas that may separate, and
/// bit i set when the quotes up to byte i since the scan began are odd.
struct OpenBlock {
  size_t at;
  uint64_t commas;
  uint64_t oddUpTo;
};

/// Reads text[from, end) once, block by block, calling field(begin, end) for every field of every
/// line in order and line() after each line's last field. Every CR and every LF ends a line, so
/// the second character of a two-character break yields an empty line: callers skip lines whose
/// first field is empty. The fields are those SplitLine gives.
template <typename Field, typename Line>
void ScanFields(std::string_view text, size_t from, Field&& field, Line&& line) {
  // A comma separates when an even number of quotes follows it on its line, that is when the
  // quotes up to it have the parity of the quotes up to the line's end: commas of a line still
  // open wait in `open` until its end is seen.
  std::vector<OpenBlock> open;
  size_t start = from;
  uint64_t oddBefore = 0;  // all ones when the quotes before the block are odd
  auto separate = [&](size_t at, uint64_t separators) {
    for (; separators != 0; separators &= separators - 1) {
      const size_t comma = at + static_cast<size_t>(std::countr_zero(separators));
      field(start, comma);
      start = comma + 1;
    }
  };
  auto endLine = [&](size_t at, uint64_t commas, uint64_t oddUpTo, uint64_t oddAtEnd) {
    for (const OpenBlock& block : open)
      separate(block.at, block.commas & ~(block.oddUpTo ^ oddAtEnd));
    open.clear();
    separate(at, commas & ~(oddUpTo ^ oddAtEnd));
  };
  for (size_t at = from; at < text.size(); at += kBlock) {
    const ByteMasks m = Classify(text, at);
    const uint64_t oddUpTo = PrefixParity(m.quotes) ^ oddBefore;
    oddBefore = 0 - (oddUpTo >> 63);
    unsigned lineStart = 0;
    for (uint64_t breaks = m.breaks; breaks != 0; breaks &= breaks - 1) {
      const auto end = static_cast<unsigned>(std::countr_zero(breaks));
      // A break is no quote, so the parity at it is the parity at its line's end.
      const uint64_t oddAtEnd = 0 - ((oddUpTo >> end) & 1);
      endLine(at, m.commas & BitsFrom(lineStart) & ~BitsFrom(end), oddUpTo, oddAtEnd);
      field(start, at + end);
      line();
      start = at + end + 1;
      lineStart = end + 1;
    }
    if (const uint64_t rest = m.commas & BitsFrom(lineStart)) open.push_back({at, rest, oddUpTo});
  }
  // The last line ends with the text; bytes past it hold no quotes, so the parity carried out
  // of the last block is the parity at the end.
  endLine(text.size(), 0, 0, oddBefore);
  field(start, text.size());
  line();
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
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

/// A field of one to eight digits and nothing else, read without a branch per character; nullopt
/// for anything else, which the full parse then types. Eight bytes from `p` must be readable.
std::optional<int32_t> ParseShortDigits(const char* p, size_t size) {
  if constexpr (std::endian::native != std::endian::little) return std::nullopt;
  if (size == 0 || size > 8) return std::nullopt;
  uint64_t raw;
  std::memcpy(&raw, p, sizeof raw);
  // The field is the low `size` bytes; a byte is a digit when its high nibble is 3 and stays 3
  // after adding 6. A carry out of a byte only reaches later bytes, which then fail or lie past the field.
  const unsigned unused = 8 * static_cast<unsigned>(8 - size);
  const uint64_t nibbles = (raw & 0xF0F0F0F0F0F0F0F0) | (((raw + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4);
  if (((nibbles ^ 0x3333333333333333) << unused) != 0) return std::nullopt;
  // Digit values, the first in the byte of the highest place, then pairs, fours and all eight combined.
  uint64_t value = (raw & 0x0F0F0F0F0F0F0F0F) << unused;
  value = (value * 2561) >> 8;
  value = ((value & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  return static_cast<int32_t>(((value & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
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
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  uint32_t digits = 0;
  for (char c : text) {
    if (IsDigit(c)) digits = digits * 10 + static_cast<uint32_t>(c - '0');
  }
  const float value = static_cast<float>(digits) / kPowersOfTen[fraction];
  return text[0] == '-' ? -value : value;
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
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Cleans `field`, a piece of table.text, in place and types it: whole number, float or text.
CsvCell CellOf(CsvTable& table, std::string_view field, bool mayHoldBackslashes) {
  const size_t offset = static_cast<size_t>(field.data() - table.text.data());
  // Most cells of a game table are short runs of digits: those need no cleaning.
  if (offset + 8 <= table.text.size()) {
    if (auto whole = ParseShortDigits(field.data(), field.size()))
      return {static_cast<uint32_t>(*whole), CsvCell::kWhole};
  }
  field = TrimQuotes(field);
  const size_t start = static_cast<size_t>(field.data() - table.text.data());
  if (mayHoldBackslashes && field.find('\\') != std::string_view::npos) {
    char* begin = table.text.data() + start;
    char* end = std::remove(begin, begin + field.size(), '\\');
    field = std::string_view(begin, static_cast<size_t>(end - begin));
  }
  // A number starts with a space, a sign, a digit or a point: anything else is text at once.
  auto mayStartNumber = [](char c) { return IsDigit(c) || c == '+' || c == '-' || c == '.' || IsSpace(c); };
  if (field.empty() || !mayStartNumber(field.front()))
    return {static_cast<uint32_t>(start), static_cast<uint32_t>(field.size())};
  if (auto whole = ParseWhole(field)) return {static_cast<uint32_t>(*whole), CsvCell::kWhole};
  if (auto decimal = ParseDecimal(field)) return {std::bit_cast<uint32_t>(*decimal), CsvCell::kFloat};
  return {static_cast<uint32_t>(start), static_cast<uint32_t>(field.size())};
}

/// How the header's columns land in a row's slots.
struct ColumnPlan {
  /// Per column: its name's slot. A column of a name seen before replaces that cell in rows
  /// that reach it.
  std::vector<uint32_t> slot;
  /// Per width: how many distinct names the first `width` columns have, the first slots all.
  std::vector<uint32_t> distinct;
};

ColumnPlan PlanColumns(CsvTable& table, const std::vector<std::string_view>& header) {
  ColumnPlan plan;
  plan.slot.reserve(header.size());
  plan.distinct.reserve(header.size() + 1);
  plan.distinct.push_back(0);
  table.ReserveNames(header.size());
  for (std::string_view name : header) {
    plan.slot.push_back(table.AddName(name));
    plan.distinct.push_back(static_cast<uint32_t>(table.names.size()));
  }
  return plan;
}

/// How many line breaks (CR or LF), commas and backslashes a text holds.
struct ByteCounts {
  size_t breaks = 0;
  size_t commas = 0;
  size_t backslashes = 0;
};

ByteCounts CountBytes(std::string_view text) {
  ByteCounts counts;
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), comma = _mm_set1_epi8(','), lf = _mm_set1_epi8('\n'),
                cr = _mm_set1_epi8('\r'), backslash = _mm_set1_epi8('\\');
  auto sum = [&](__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, zero);
    return static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  };
  while (text.size() - at >= 16) {
    // Byte counters, summed before any of them can pass 255.
    __m128i breakCounts = zero, commaCounts = zero, backslashCounts = zero;
    for (int k = 0; k < 255 && text.size() - at >= 16; ++k, at += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      breakCounts = _mm_sub_epi8(breakCounts, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
      commaCounts = _mm_sub_epi8(commaCounts, _mm_cmpeq_epi8(v, comma));
      backslashCounts = _mm_sub_epi8(backslashCounts, _mm_cmpeq_epi8(v, backslash));
    }
    counts.breaks += sum(breakCounts);
    counts.commas += sum(commaCounts);
    counts.backslashes += sum(backslashCounts);
  }
#endif
  for (; at < text.size(); ++at) {
    counts.breaks += text[at] == '\n' || text[at] == '\r';
    counts.commas += text[at] == ',';
    counts.backslashes += text[at] == '\\';
  }
  return counts;
}

/// Sets aside the storage of a table's rows and cells once, at upper bounds of their numbers;
/// tells whether the text holds any backslash.
bool ReserveFor(CsvTable& table, std::vector<CsvRow>& rows, size_t columns) {
  const ByteCounts counts = CountBytes(table.text);
  // Every data line follows a break, and every field but a line's first follows a comma.
  rows.reserve(counts.breaks);
  table.cells.reserve(std::min(counts.breaks * columns, counts.commas + counts.breaks));
  return counts.backslashes != 0;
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
  table->text = text_resources::Load(file).value_or(std::string());
  const std::string_view text = table->text;
  if (text.size() >= CsvCell::kFloat) throw std::length_error("a table of 4 GiB or more cannot be read");
  const size_t headerEnd = LineEnd(text, 0);
  if (headerEnd == text.size()) return rows;
  // Column names are taken as written, quotes and all.
  std::vector<std::string_view> header;
  SplitLine(text.substr(0, headerEnd), header);
  const ColumnPlan plan = PlanColumns(*table, header);
  const bool backslashes = ReserveFor(*table, rows, header.size());
  std::vector<CsvCell>& cells = table->cells;
  size_t column = 0;
  uint32_t first = 0;
  bool skipped = false;
  ScanFields(
      text, PastBreak(text, headerEnd),
      [&](size_t begin, size_t end) {
        if (column == 0) {
          first = static_cast<uint32_t>(cells.size());
          skipped = begin == end;
        }
        if (!skipped && column < header.size()) {
          const CsvCell cell = CellOf(*table, text.substr(begin, end - begin), backslashes);
          // A name's slot follows those of the columns before it, unless an earlier column
          // shares its name: then this later column replaces that cell.
          const uint32_t slot = plan.slot[column];
          if (slot == cells.size() - first) {
            cells.push_back(cell);
          } else {
            cells[first + slot] = cell;
          }
        }
        ++column;
      },
      [&] {
        if (!skipped) rows.push_back(Row(table, first, plan.distinct[std::min(column, header.size())]));
        column = 0;
      });
  return rows;
}

std::optional<std::vector<CSVReader::NumberRow>> CSVReader::Read(const std::string& file) {
  const std::string loaded = text_resources::Load(file).value_or(std::string());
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
