#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rubble {

/// A field of a number table that is not a 32-bit whole number. No rows come with it.
class CsvFormatError : public std::runtime_error {
 public:
  CsvFormatError(size_t line, size_t column, std::string field);

  /// Where the field is: line and column count from 1.
  size_t line;
  size_t column;
  /// The field after cleaning.
  std::string field;
};

/// What the rows of one read share: their text, column names and cells. Defined in CSVReader.cpp.
class CsvTable;

/// One row of a headed table: a map from column name to cell. The rows of one read share their
/// column names and text, so a row is cheap to copy; it never changes once read.
class CsvRow {
 public:
  /// A cell: a whole number, a float or text.
  using Value = std::variant<int32_t, float, std::string>;
  /// A column name and its cell. The name stays valid while any row of the same read lives.
  using value_type = std::pair<std::string_view, Value>;

  /// Walks the row's columns in the order they first appear in the table's header.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = CsvRow::value_type;
    using reference = value_type;
    using pointer = void;
    using difference_type = std::ptrdiff_t;

    const_iterator() = default;
    /// The name and a copy of its cell.
    value_type operator*() const;
    const_iterator& operator++() {
      ++slot_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++slot_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.slot_ == b.slot_; }

   private:
    friend class CsvRow;
    const_iterator(const CsvRow* row, uint32_t slot) : row_(row), slot_(slot) {}
    const CsvRow* row_ = nullptr;
    uint32_t slot_ = 0;
  };
  using iterator = const_iterator;

  CsvRow() = default;
  /// A row holding these cells; of pairs sharing a name, the last one wins.
  CsvRow(std::initializer_list<value_type> cells);

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool contains(std::string_view name) const { return SlotOf(name).has_value(); }
  /// A copy of the cell under `name`, or nullopt when the row lacks that column.
  std::optional<Value> Find(std::string_view name) const;
  /// A copy of the cell under `name`; throws std::out_of_range when the row lacks that column.
  Value at(std::string_view name) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  /// The same names with equal cells, in whatever order.
  friend bool operator==(const CsvRow& a, const CsvRow& b);

 private:
  friend class CsvRows;
  CsvRow(std::shared_ptr<const CsvTable> table, uint32_t first, uint32_t size)
      : table_(std::move(table)), first_(first), size_(size) {}
  std::optional<uint32_t> SlotOf(std::string_view name) const;

  std::shared_ptr<const CsvTable> table_;
  /// The row's cells are the table's cells [first_, first_ + size_), one per column name slot;
  /// a short row holds the first size_ slots, since slots follow the header's order.
  uint32_t first_ = 0;
  uint32_t size_ = 0;
};

/// The rows of one read, in line order. They share one table, so the list is cheap to copy and
/// never changes; a row taken from it keeps that table alive on its own.
class CsvRows {
 public:
  using value_type = CsvRow;

  /// Walks the rows in line order.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = CsvRow;
    using reference = CsvRow;
    using pointer = void;
    using difference_type = std::ptrdiff_t;

    const_iterator() = default;
    CsvRow operator*() const { return (*rows_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

   private:
    friend class CsvRows;
    const_iterator(const CsvRows* rows, size_t at) : rows_(rows), at_(at) {}
    const CsvRows* rows_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = const_iterator;

  CsvRows() = default;

  size_t size() const;
  bool empty() const { return size() == 0; }
  /// Row `at`, which must be below size().
  CsvRow operator[](size_t at) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  friend class CSVReader;
  explicit CsvRows(std::shared_ptr<const CsvTable> table) : table_(std::move(table)) {}

  std::shared_ptr<const CsvTable> table_;
};

/// Reads comma-separated tables packaged with the game (text resources, see TextResources.h).
/// Nothing is cached: every call loads and splits the resource again. A name that finds no
/// resource reads as empty text.
class CSVReader {
 public:
  /// A cell of a headed table: a whole number, a float or text.
  using Value = CsvRow::Value;
  /// Column name to cell.
  using Row = CsvRow;
  /// Rows in line order.
  using Rows = CsvRows;
  /// Column index to whole number.
  using NumberRow = std::map<int32_t, int32_t>;

  /// The field separator as a pattern: a comma followed by an even number of double quotes up to
  /// the end of the line, that is a comma outside quoted text. SplitFields gives its pieces; no
  /// pattern engine runs it on a table.
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  /// A line break as a pattern: CR LF, LF CR, LF or CR, tried in that order. SplitLines gives its pieces.
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  /// Stripped from both ends of every field.
  static constexpr std::string_view TRIM_CHARS = "\"";

  /// The table `file` with its first line naming the columns: one row per later line whose first
  /// field is not empty, holding the columns that both the header and the line have. The rows
  /// keep the loaded text alive between them. Throws std::length_error for a text of 4 GiB or more.
  static Rows ReadOriginalFunc(const std::string& file);
  /// The whole-number table `file`, without a header: one row per line whose first field is not
  /// empty, at most as wide as the first line. Nullopt when the text has fewer than two lines.
  /// Throws CsvFormatError on the first field that is not a whole number.
  static std::optional<std::vector<NumberRow>> Read(const std::string& file);

  /// The pieces of `text` between LINE_SPLIT_RE's matches, empty ones included. They point into `text`.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  /// Replaces `fields` with the pieces of `line` between SPLIT_RE's matches, empty ones included.
  /// They point into `line`. Linear in the line's length, however many quotes and commas it has.
  static void SplitFields(std::string_view line, std::vector<std::string_view>& fields);
};

}  // namespace rubble
