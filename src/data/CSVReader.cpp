#include "data/CSVReader.h"

#include <algorithm>

#include "data/CsvFields.h"
#include "data/CsvScan.h"
#include "data/CsvTable.h"
#include "platform/core/BitCast.h"
#include "platform/core/UninitializedArray.h"
#include "platform/io/TextResources.h"

namespace rubble {
namespace {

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

/// Fills `table`'s cells and rows from the lines after the header, which ends before `from`.
void ReadRows(CsvTable& table, size_t from, const ColumnPlan& plan) {
  const csv::ByteCounts counts = csv::CountBytes(table.text);
  // Every data line follows a break, and every field but a line's first follows a comma: room
  // for that many, set aside once and written only where a cell lands.
  const size_t width = plan.slot.size();
  table.cells = MakeUninitializedArray<CsvCell>(std::min(counts.breaks * width, counts.commas + counts.breaks));
  table.rows = MakeUninitializedArray<CsvRowSpan>(counts.breaks);
  const bool backslashes = counts.backslashes != 0;
  CsvCell* const cells = table.cells.get();
  CsvRowSpan* const rows = table.rows.get();
  size_t rowCount = 0;
  std::string& text = table.text;
  size_t column = 0;
  uint32_t first = 0;
  bool skipped = false;
  csv::ScanFields(
      text, from,
      [&](size_t begin, size_t end) {
        if (column == 0) skipped = begin == end;
        // A name's slot follows those of the columns before it, unless an earlier column shares
        // its name: then this later column replaces that cell.
        if (!skipped && column < width)
          cells[first + plan.slot[column]] = csv::TypeField(text, begin, end, backslashes);
        ++column;
      },
      [&] {
        if (!skipped) {
          const uint32_t size = plan.distinct[std::min(column, width)];
          rows[rowCount++] = {first, size};
          first += size;
        }
        column = 0;
      });
  table.rowCount = rowCount;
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
  table->cells = std::make_unique<CsvCell[]>(cells.size());
  for (const auto& [name, value] : cells) {
    const size_t at = table->text.size();
    table->text += name;
    CsvCell& cell = table->cells[table->AddName(std::string_view(table->text).substr(at))];
    if (const int32_t* whole = std::get_if<int32_t>(&value)) {
      cell = {static_cast<uint32_t>(*whole), CsvCell::kWhole};
    } else if (const float* decimal = std::get_if<float>(&value)) {
      cell = {BitCast<uint32_t>(*decimal), CsvCell::kFloat};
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

size_t CsvRows::size() const {
  return table_ ? table_->rowCount : 0;
}

CsvRow CsvRows::operator[](size_t at) const {
  const CsvRowSpan span = table_->rows[at];
  return CsvRow(table_, span.first, span.size);
}

CsvFormatError::CsvFormatError(size_t line, size_t column, std::string field)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": \"" + field +
                         "\" is not a whole number"),
      line(line),
      column(column),
      field(std::move(field)) {}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  csv::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

void CSVReader::SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  csv::SplitLine(line, fields);
}

CSVReader::Rows CSVReader::ReadOriginalFunc(const std::string& file) {
  auto table = std::make_shared<CsvTable>();
  table->text = text_resources::Load(file).value_or(std::string());
  const std::string_view text = table->text;
  if (text.size() >= CsvCell::kFloat) throw std::length_error("a table of 4 GiB or more cannot be read");
  const size_t headerEnd = csv::LineEnd(text, 0);
  if (headerEnd == text.size()) return Rows();
  // Column names are taken as written, quotes and all.
  std::vector<std::string_view> header;
  csv::SplitLine(text.substr(0, headerEnd), header);
  const ColumnPlan plan = PlanColumns(*table, header);
  ReadRows(*table, csv::PastBreak(text, headerEnd), plan);
  return Rows(std::move(table));
}

std::optional<std::vector<CSVReader::NumberRow>> CSVReader::Read(const std::string& file) {
  std::string loaded = text_resources::Load(file).value_or(std::string());
  const std::string_view text = loaded;
  const size_t firstEnd = csv::LineEnd(text, 0);
  if (firstEnd == text.size()) return std::nullopt;
  std::vector<NumberRow> rows;
  std::vector<std::string_view> fields;
  csv::SplitLine(text.substr(0, firstEnd), fields);
  const size_t firstWidth = fields.size();
  size_t lineNumber = 0;
  csv::ForEachLine(text, [&](std::string_view line) {
    ++lineNumber;
    csv::SplitLine(line, fields);
    if (fields[0].empty()) return;
    NumberRow row;
    const size_t width = std::min(firstWidth, fields.size());
    for (size_t j = 0; j < width; ++j) {
      const size_t begin = static_cast<size_t>(fields[j].data() - text.data());
      const std::string_view cleaned = csv::CleanInPlace(loaded.data(), begin, begin + fields[j].size(), true);
      auto value = csv::ParseWhole(cleaned);
      if (!value) throw CsvFormatError(lineNumber, j + 1, std::string(cleaned));
      row.emplace(static_cast<int32_t>(j), *value);
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

}  // namespace rubble
