// Packaged tables are read whole on every call, so reading speed is the figure that matters:
// a 10 MB table of short lines, timed through the reader and through its split alone, against
// the same split done by a regular-expression engine running the separator pattern; and one
// 1 MB line of 100,000 fields, which that engine cannot split at all (its recursion overflows
// the stack on lines over about 29 KB).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <string>

#include "data/CSVReader.h"
#include "game/GameTypes.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr size_t kTableBytes = 10u << 20;

/// Rows of a level table: whole numbers, floats, plain and quoted text with commas and doubled quotes.
std::string GenerateTable() {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> number(0, 99999);
  std::string text = "id,name,score,level,note\n";
  while (text.size() < kTableBytes) {
    int n = number(random);
    text += std::to_string(n) + ",\"Block " + std::to_string(n % 977) + ", red\"," + std::to_string(n % 500) + "." +
            std::to_string(n % 10) + "," + std::to_string(n % 60) + (n % 3 ? ",plain\n" : ",\"a \"\"big\"\" one\"\n");
  }
  return text;
}

std::string GenerateWideTable() {
  std::string header, line;
  for (int i = 0; i < 100000; ++i) {
    header += (i ? ",c" : "c") + std::to_string(i);
    line += (i ? "," : "") + std::to_string(i % 100000);
  }
  return header + "\n" + line + "\n";
}

/// A content folder holding the two tables and an engine reading from it, for the whole run.
struct TableWorld {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("rubble-csv-bench-" + std::to_string(::getpid()));
  std::string table = GenerateTable();
  std::string wide = GenerateWideTable();
  std::unique_ptr<Engine> engine;

  TableWorld() {
    std::filesystem::create_directories(root / "content/resources");
    std::ofstream(root / "content/resources/table.csv", std::ios::binary) << table;
    std::ofstream(root / "content/resources/wide.csv", std::ios::binary) << wide;
    EngineSettings settings;
    settings.contentFolder = root / "content";
    settings.dataFolder = root / "data";
    engine = std::make_unique<Engine>(settings, GameTypes());
  }
  ~TableWorld() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

TableWorld& Tables() {
  static TableWorld world;
  return world;
}

/// The pieces the pattern engine finds in `table`, line by line: its lines are short enough for it.
size_t SplitByStdRegex(const std::string& table) {
  static const std::regex lineBreak{std::string(CSVReader::LINE_SPLIT_RE)};
  static const std::regex separator{std::string(CSVReader::SPLIT_RE)};
  size_t pieces = 0;
  for (std::sregex_token_iterator line(table.begin(), table.end(), lineBreak, -1), end; line != end; ++line) {
    const std::string text = *line;
    for (std::sregex_iterator it(text.begin(), text.end(), separator), none; it != none; ++it)
      ++pieces;
    ++pieces;
  }
  return pieces;
}

/// CPU seconds the pattern engine takes over the 10 MB table, measured once per run so that the
/// scan's figures can be stated against it.
double StdRegexSeconds() {
  static const double seconds = [] {
    const std::clock_t start = std::clock();
    benchmark::DoNotOptimize(SplitByStdRegex(Tables().table));
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }();
  return seconds;
}

/// "x_std_regex": how many times faster than the pattern engine an iteration over the table was.
void CountTimesFasterThanStdRegex(benchmark::State& state) {
  state.counters["x_std_regex"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * StdRegexSeconds(), benchmark::Counter::kIsRate);
}

void BM_ReadOriginalFunc(benchmark::State& state) {
  TableWorld& world = Tables();
  StdRegexSeconds();
  for (auto _ : state)
    benchmark::DoNotOptimize(CSVReader::ReadOriginalFunc("table"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.table.size()));
  CountTimesFasterThanStdRegex(state);
}
BENCHMARK(BM_ReadOriginalFunc)->Unit(benchmark::kMillisecond);

void BM_SplitByScan(benchmark::State& state) {
  const std::string& table = Tables().table;
  StdRegexSeconds();
  std::vector<std::string_view> fields;
  for (auto _ : state) {
    size_t pieces = 0;
    for (std::string_view line : CSVReader::SplitLines(table)) {
      CSVReader::SplitFields(line, fields);
      pieces += fields.size();
    }
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
  CountTimesFasterThanStdRegex(state);
}
BENCHMARK(BM_SplitByScan)->Unit(benchmark::kMillisecond);

void BM_SplitByStdRegex(benchmark::State& state) {
  const std::string& table = Tables().table;
  for (auto _ : state)
    benchmark::DoNotOptimize(SplitByStdRegex(table));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_SplitByStdRegex)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadOneMegabyteLine(benchmark::State& state) {
  TableWorld& world = Tables();
  for (auto _ : state)
    benchmark::DoNotOptimize(CSVReader::ReadOriginalFunc("wide"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.wide.size()));
}
BENCHMARK(BM_ReadOneMegabyteLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble
