#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

/// Reads comma-separated tables packaged with the game (text resources, see TextResources.h).
/// Nothing is cached: every call loads and splits the resource again. A name that finds no
/// resource reads as empty text.
class CSVReader {
 public:
  /// A cell of a headed table: a whole number, a float or text.
  using Value = std::variant<int32_t, float, std::string>;
  /// Column name to cell.
  using Row = std::map<std::string, Value>;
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
  /// field is not empty, holding the columns that both the header and the line have.
  static std::vector<Row> ReadOriginalFunc(const std::string& file);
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
