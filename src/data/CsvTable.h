#pragma once

// What the rows of one CSV read share. Only the reader and its rows see this.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BitCast.h"

#include "data/CSVReader.h"

namespace rubble {

/// A cell in eight bytes: `bits` holds the whole number's or float's bits, or where the text
/// starts in the table's text; `tag` tells which, a text's tag being its length. No initial
/// value, so that a read sets aside room for its cells without writing them twice.
struct CsvCell {
  static constexpr uint32_t kWhole = std::numeric_limits<uint32_t>::max();
  static constexpr uint32_t kFloat = kWhole - 1;
  uint32_t bits;
  uint32_t tag;
};

/// A row's cells are the table's cells [first, first + size), one per column name slot; a short
/// row holds the first `size` slots, since slots follow the header's order.
struct CsvRowSpan {
  uint32_t first;
  uint32_t size;
};

class CsvTable {
 public:
  /// Every name and text cell is a piece of this; a read cleans its fields in place.
  std::string text;
  /// Distinct column names in the order they first appear; a name's position is its slot.
  std::vector<std::string_view> names;
  /// Open addressing by name hash: slot + 1, or 0 for a free entry. Its size is a power of two.
  std::vector<uint32_t> index;
  std::unique_ptr<CsvCell[]> cells;
  /// The rows of a read, in line order: the first rowCount of room set aside for more.
  std::unique_ptr<CsvRowSpan[]> rows;
  size_t rowCount = 0;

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
    if (cell.tag == CsvCell::kFloat) return BitCast<float>(cell.bits);
    return std::string(TextOf(cell));
  }

  /// Equal as values: a whole number never equals a float.
  static bool SameValue(const CsvTable& a, CsvCell x, const CsvTable& b, CsvCell y) {
    if (x.tag != y.tag) return false;
    if (x.tag == CsvCell::kWhole) return x.bits == y.bits;
    if (x.tag == CsvCell::kFloat) return BitCast<float>(x.bits) == BitCast<float>(y.bits);
    return a.TextOf(x) == b.TextOf(y);
  }
};

}  // namespace rubble
